#pragma once
// Reading a network reply's body with a cap on its size, for every client of
// ours that downloads something of a size it knows in advance (API replies,
// head images, web pictures).
//
// The reply's own read buffer is limited to the cap, so Qt stops taking bytes
// off the socket while we have not read them; a declared Content-Length over
// the cap is refused before a body byte is read; the body is moved out of the
// reply as it comes and the reply is aborted as soon as it passes the cap.
// Memory stays within about twice the cap whatever the server sends.
#include <QByteArray>
#include <QObject>

class QNetworkReply;

class CappedReply : public QObject {
    Q_OBJECT
public:
    // Starts reading reply's body; the reader belongs to the reply.
    static CappedReply *attach(QNetworkReply *reply, qint64 cap);

    // The body read so far, plus what is still in the reply (at most the cap).
    QByteArray body();
    // The reply announced or sent more than the cap and was aborted.
    bool tooLarge() const { return m_tooLarge; }
    qint64 cap() const { return m_cap; }

private:
    CappedReply(QNetworkReply *reply, qint64 cap);
    void checkDeclaredLength();
    void readAvailable();
    void refuse();

    QNetworkReply *m_reply;
    qint64 m_cap;
    QByteArray m_body;
    bool m_tooLarge = false;
};
