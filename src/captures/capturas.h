#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class FrameWorker;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QThread;

// "Capturas do vídeo": the candidates of a video as thumbnails while they are
// decoded (on a thread of their own), up to four ticked, saved as PNG.
class Tfrm_capturas : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maxTicked = 4;

    explicit Tfrm_capturas(QWidget *parent = nullptr);
    // Cancels the round; waits at most for the picture being decoded.
    ~Tfrm_capturas() override;

    // Starts on `videoPath`: the first round of candidates begins arriving.
    // False, with a message box, when the frames module cannot be loaded.
    bool start(const QString &videoPath);

    const QString &videoPath() const { return m_videoPath; }
    bool roundRunning() const { return m_roundRunning; }
    // The ticked pictures' times, in the order of the video.
    QList<qint64> tickedTimes() const;

    // Where the pictures of `videoPath` are saved unless the member says
    // otherwise: beside the video, or under the member's Pictures folder
    // when the video's folder cannot be written.
    static QString defaultFolder(const QString &videoPath);
    // Tests put the Pictures folder in a temporary one; empty restores it.
    static void setPicturesFolderForTests(const QString &folder);

signals:
    // The ticked pictures were saved by "Enviar e preencher": their files, in
    // the order of the video, for whoever sends them to an image host.
    void framesSaved(const QStringList &pngPaths);

public slots:
    void btn_outrasClick();
    void btn_cancelarClick();
    // Saves the ticked pictures; the files written, empty on failure.
    QStringList btn_salvarClick();
    void btn_abrirpastaClick();
    void btn_enviarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    struct Shown
    {
        QImage picture;
        qint64 timeMs;
    };

    void buildControls();
    void sizeToScreen();
    void startWorker(const QString &videoPath);
    void stopWorker();
    void requestRound();
    void addCandidate(const QImage &picture, const QImage &thumbnail, qint64 timeMs, bool good);
    void finishRound(int offered, bool cancelled);
    void showFailure(const QString &reason);
    void itemTicked(QListWidgetItem *item);
    int tickedCount() const;
    void updateButtons();
    void updateSendButton();

    QLabel *m_video = nullptr;
    QListWidget *m_list = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_others = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_openFolder = nullptr;
    QPushButton *m_send = nullptr;

    QString m_videoPath;
    QThread *m_thread = nullptr;
    FrameWorker *m_worker = nullptr;
    QList<Shown> m_shown;
    bool m_roundRunning = false;
    bool m_firstRound = true;
    QString m_savedFolder;
    bool m_sizedToScreen = false;
};
