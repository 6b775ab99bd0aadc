#pragma once
// One installer download into the temporary folder. The bytes go to a
// QSaveFile, which is committed under the final name only when the answer was
// 200 and every announced byte arrived; any other end (another status, 206
// included, a cut-off transfer, a write error, abort) leaves no file. A new
// download starts over: nothing is resumed.
#include "update/update_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    UpdateDownload(QUrl url, QString path, std::function<void(double)> progress,
                   std::function<void(DownloadState)> state);
    ~UpdateDownload() override;

    void start();
    // Ends the download without a state call; the partial file goes.
    void abort();

private:
    void onMetaData();
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void fail(const QString &why);

    QUrl m_url;
    QString m_path;
    std::function<void(double)> m_progress;
    std::function<void(DownloadState)> m_state;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    QSaveFile *m_file = nullptr;
    qint64 m_announced = -1;
    qint64 m_written = 0;
    bool m_done = false;
};
