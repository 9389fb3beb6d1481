// The floor the start-up benchmark compares against: a fixed 844 x 614 window
// with the main window's page control (Geral and the registry's sheets, empty)
// and a menu bar, and nothing else. It quits
// once the window has been painted for the first time, as
// `rozevuz --quit-after-start` does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

#include "core/tabs/tabs.h"

namespace {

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
    tabs->addTab(new QWidget, QStringLiteral("Geral"));
    for (const SheetEntry &sheet : contentSheets())
        tabs->addTab(new QWidget, sheet.caption);
    window.setCentralWidget(tabs);
    window.setFixedSize(window.sizeHint());
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
