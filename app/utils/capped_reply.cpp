#include "utils/capped_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

CappedReply *CappedReply::attach(QNetworkReply *reply, qint64 cap) { return new CappedReply(reply, cap); }

CappedReply::CappedReply(QNetworkReply *reply, qint64 cap) : QObject(reply), m_reply(reply), m_cap(std::max<qint64>(cap, 1))
{
    reply->setReadBufferSize(m_cap);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { checkDeclaredLength(); });
    connect(reply, &QIODevice::readyRead, this, [this] { readAvailable(); });
    checkDeclaredLength();  // a reply from a cache may have its headers already
}

void CappedReply::checkDeclaredLength()
{
    if (m_tooLarge)
        return;
    bool known = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > m_cap)
        refuse();
}

void CappedReply::readAvailable()
{
    if (m_tooLarge)
        return;
    m_body += m_reply->read(m_cap + 1 - m_body.size());
    if (m_body.size() > m_cap)
        refuse();
}

void CappedReply::refuse()
{
    m_tooLarge = true;
    m_body.clear();
    m_body.squeeze();
    m_reply->abort();
}

QByteArray CappedReply::body()
{
    if (!m_tooLarge)
        readAvailable();
    return m_tooLarge ? QByteArray() : m_body;
}
