#pragma once
// One installer download. Each download gets a fresh folder of its own below
// the temporary folder, open to this user only; the bytes go to a QSaveFile
// in it, which is committed under the final name only when the answer was
// 200 and every announced byte arrived. Any other end (another status, 206
// included, a cut-off or stalled transfer, a body over the cap, a write
// error, abort) removes the folder with what was in it. A new download starts
// over: nothing is resumed.
//
// What a hostile or broken server cannot do here:
// - keep it waiting: 30 s without a byte (on Timers) ends it as failed;
// - fill the disk: the body is capped (its announced length, at most the build
//   setting TAVLEN_INSTALLER_MAX_BYTES); a longer announcement fails before a
//   byte is read, a longer or endless body when it passes the cap;
// - read or swap the file: the folder is the user's alone and made afresh;
// - lower the transport: https only (plain http only to this machine, for the
//   dev build and the tests), and a redirect never leaves https.
#include "update/update_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTemporaryDir;

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // The installer goes to folderBase/<fresh folder>/fileName.
    UpdateDownload(QUrl url, QString folderBase, QString fileName, std::function<void(double)> progress,
                   std::function<void(DownloadState)> state);
    ~UpdateDownload() override;

    // The installer's path once the download has succeeded (empty before).
    QString path() const { return m_path; }
    void setStateCallback(std::function<void(DownloadState)> state) { m_state = std::move(state); }
    void start();
    // Ends the download without a state call; the folder goes.
    void abort();

    static constexpr int stallTimeoutMs = 30000;
    // The cap on a body: the build setting, or what a test set (0: the build's).
    static qint64 maxBytes();
    static void setMaxBytesForTests(qint64 bytes);
    // https anywhere; plain http only to a loopback address.
    static bool allowedAddress(const QUrl &url);

private:
    void onMetaData();
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void fail(const QString &why);
    void armStallTimer();

    QUrl m_url;
    QString m_base;
    QString m_fileName;
    QString m_path;
    std::function<void(double)> m_progress;
    std::function<void(DownloadState)> m_state;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryDir> m_folder;
    QSaveFile *m_file = nullptr;
    qint64 m_announced = -1;
    qint64 m_written = 0;
    int m_stallGeneration = 0;
    bool m_done = false;
};
