#pragma once
// A leaderboard row's picture: a 34 × 34 circle with the picture at the
// row's head address, or a light-blue placeholder with a person icon.
//
// Only http and https addresses are asked for. A reply larger than
// maxBytes is cut off, and the bytes are decoded under an allocation limit
// straight to the circle's size; anything that is not such a picture keeps
// the placeholder. The request ends with the widget. Shown pictures are kept
// in memory by address, so a rebuilt leaderboard does not load them again.
#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

class CappedReply;
class QNetworkAccessManager;

class _LeaderboardAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 34;
    static constexpr qint64 maxBytes = 2 << 20;
    static constexpr int allocationLimitMb = 64;
    static constexpr int maxSide = 8192;  // a picture wider or taller is refused

    _LeaderboardAvatar(const QString &headUrl, QNetworkAccessManager *network, QWidget *parent = nullptr);

    // Whether an address is one to load (trimmed, http:// or https://).
    static bool loadable(const QString &headUrl);
    // The picture of the bytes at the circle's size (device pixels), or a
    // null image when they are no picture or too large.
    static QImage decode(const QByteArray &bytes, int sidePixels);

    bool showsPicture() const { return !m_picture.isNull(); }
    bool loading() const { return m_reply; }

    QSize sizeHint() const override { return QSize(size, size); }

Q_SIGNALS:
    void loadEnded(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finished();
    int sidePixels() const;

    QPointer<QNetworkReply> m_reply;
    QString m_key;
    QPointer<CappedReply> m_body;
    QImage m_picture;
};
