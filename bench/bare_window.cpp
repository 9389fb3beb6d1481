// The floor the start-up benchmark compares against: a fixed 844 x 614 window
// with the main window's page control (Geral and the registry's sheets, empty)
// and a menu bar; on Geral, the main window's labels (the welcome lines and
// the captions of its three fields) with the main window's fonts, and
// nothing else: no pictures, no fields. It is built with the program's
// compiler flags and linker (see bench/CMakeLists.txt) and quits once the
// window has been painted for the first time, as
// `rozevuz --quit-after-start` does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

#include "core/tabs/tabs.h"

namespace {

using namespace Qt::StringLiterals;

class QuitAfterFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_painted = false;
};

// Geral's labels where the main window puts them.
QWidget *geralLabels()
{
    auto *page = new QWidget;
    auto *welcome = new QLabel(u"Bem-Vindo ao Rozevuz id Arurora do Kalvora"_s, page);
    auto *choose = new QLabel(u"Escolha uma opção nas abas superiores"_s, page);
    for (QLabel *label : {welcome, choose}) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
    }
    welcome->setGeometry(10, 150, 816, 34);
    choose->setGeometry(10, 188, 816, 30);
    // A caption sits 2 pixels above its field, 16 high.
    for (const FieldDef &field : generalFields()) {
        auto *caption = new QLabel(field.caption, page);
        caption->setGeometry(field.geometry.left(), field.geometry.top() - 18,
                             caption->fontMetrics().horizontalAdvance(field.caption) + 4, 16);
    }
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    for (const char *name : {"Arquivo", "Kalvora", "Pesquisar", "Upload", "Ajuda"})
        window.menuBar()->addMenu(QString::fromUtf8(name));
    auto *tabs = new QTabWidget;
    tabs->setFixedSize(844, 614);
    tabs->addTab(geralLabels(), QStringLiteral("Geral"));
    for (const SheetEntry &sheet : contentSheets())
        tabs->addTab(new QWidget, sheet.caption);
    window.setCentralWidget(tabs);
    window.setFixedSize(window.sizeHint());
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
