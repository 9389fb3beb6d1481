#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "codes/preview_html.h"
#include "core/bbcode/bbcode.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QThread;
class PreviewImages;
class PreviewDocument;

// The post as the forum shows it, above the list of the tag check's findings.
// A post is read and laid out as rich text on a worker thread, so a very
// large one never freezes the window; the view shows the previous post until
// the new one is ready. Images load in the background.
class PostPreview : public QWidget
{
    Q_OBJECT

public:
    explicit PostPreview(QWidget *parent = nullptr);
    ~PostPreview() override;

    // Starts showing `text` (line breaks as LF). A newer call while one is
    // being built replaces it.
    void showPost(const QString &text);

    bool isBuilding() const { return m_worker != nullptr; }
    const QList<bbcode::Finding> &findings() const { return m_findings; }
    PreviewImages *images() const { return m_images; }

protected:
    void hideEvent(QHideEvent *event) override;

signals:
    // The member clicked a finding: its tag's place in the text.
    void findingChosen(qsizetype start, qsizetype length);
    // The view now shows the last post given.
    void shown();

private:
    struct Result;

    void startBuild();
    void takeResult();
    void showFindings();
    void chooseFinding(QListWidgetItem *item);
    void imageArrived(const QString &address);
    void refreshImages();

    QTextBrowser *m_view = nullptr;
    QLabel *m_summary = nullptr;
    QListWidget *m_list = nullptr;
    PreviewImages *m_images = nullptr;
    QPointer<PreviewDocument> m_document;
    QList<bbcode::Finding> m_findings;

    QString m_pending;
    bool m_hasPending = false;
    QThread *m_worker = nullptr;
    std::shared_ptr<Result> m_result;
    // Images arrive one by one; the layout is redone once for those that came together.
    QTimer m_relayout;
    QStringList m_arrived;
};
