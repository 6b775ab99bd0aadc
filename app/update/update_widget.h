#pragma once
// The update offer: the version line and change notes, a progress bar while
// the installer downloads, and the buttons. The download runs while the
// dialog is open; closing the dialog ends it and leaves no file. When it has
// arrived the installer is checked and started (InstallerLauncher) and the
// program exits. A refused or failed start keeps an optional dialog open to
// try again; a forced offer is then withdrawn and its dialog closes, so no
// offer can hold the window for good. A download without a byte for 30 s
// fails (downloadFailed), the button offers it again.
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QAbstractButton;
class UpdateDownload;

class UpdateWidget : public QWidget {
    Q_OBJECT
public:
    UpdateWidget(QString text, QString url, int urlType, bool forced, bool compact, QWidget *parent = nullptr);
    ~UpdateWidget() override;

    bool downloading() const { return _downloading; }
    double progress() const { return _progress; }
    QProgressBar *progressBar() const { return m_bar; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *upgradeButton() const { return m_upgrade; }
    // The percentage over the bar ("50.00%"); empty while the total is unknown.
    static QString percentText(double progress);

    void upgrade();  // the raised button
    // received / total, or -1 while the total is unknown.
    void setProgress(double progress);

private:
    void rebuild();
    void onState(int state);
    void startInstaller();

    QString m_text;
    QString m_url;
    int m_urlType;
    bool m_forced;
    bool m_compact;
    double _progress = 0;
    bool _downloading = false;
    bool m_installerPending = false;  // arrived, not yet started
    QPointer<UpdateDownload> m_download;
    QLabel *m_textLabel = nullptr;
    QProgressBar *m_bar = nullptr;
    QWidget *m_buttons = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QAbstractButton *m_upgrade = nullptr;
};

// Opens the dialog over context and returns at once. It clears the screen
// saver's exit on input while it is open; a close other than the installer's
// start allows it again. A forced dialog has no Cancel and ignores clicks
// outside. urlType 1 opens url in the browser instead of downloading it.
void showUpdateDialog(QWidget *context, const QString &url, const QString &text, bool forced, const QString &title,
                      int height, int urlType = 0);

struct UpdateInfo;
// Offers info's update over context: the title detectedNewVersion and the
// text "v<new version> <notes>". An offer to download an installer opens no
// dialog where no installer can be started (InstallerLauncher): a forced one
// would trap the user. false when nothing opened.
bool showUpdateOffer(QWidget *context, const UpdateInfo &info, bool forced, int height);
// Whether this build can carry info's offer out: a web page to open, or an
// installer where an installer launcher exists.
bool updateOfferUsable(const UpdateInfo &info);
