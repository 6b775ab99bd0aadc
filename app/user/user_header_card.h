#pragma once
// The card at the top of the account page: the signed-in user's round head
// image and name, or, with nobody signed in, an invitation to sign in. It
// keeps nothing: the page makes a new one whenever the record changes. The
// card is dark when its palette's window colour is dark.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ElidedLabel;
#include "user/network_avatar.h"
struct UserInfo;

class UserHeaderCard : public QWidget {
    Q_OBJECT
public:
    // With onTap the card shows a chevron and a tap anywhere on it calls it.
    explicit UserHeaderCard(std::function<void()> onTap = {}, QWidget *parent = nullptr);

    const std::function<void()> onTap;

    // The name to show: the decoded nickname, the phone number, the e-mail
    // address (each trimmed), else "User".
    static QString _displayName(const UserInfo &record);
    // Blank or absent: false; else whether the trimmed address begins with
    // "http://" or "https://", exactly so written.
    static bool _isValidImageUrl(const std::optional<QString> &url);

    bool isDark() const;
    // The avatar shown: the network avatar (null when the default shows).
    NetworkAvatar *networkAvatar() const { return m_network; }
    QWidget *avatarBox() const { return m_avatarBox; }
    QString nameText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *_buildNetworkAvatar(const QString &url);
    QWidget *_buildDefaultAvatar();
    void applyShadow();

    QWidget *m_avatarBox = nullptr;
    QPointer<NetworkAvatar> m_network;
    ElidedLabel *m_name = nullptr;
    QList<QWidget *> m_texts;
};

// The default avatar: a square in a gradient of the accent colour (top left
// full, bottom right at 65%) with a white person outline of 36.
void paintDefaultAvatar(QPainter &painter, const QRectF &rect);
