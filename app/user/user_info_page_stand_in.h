#pragma once
// A stand-in for the account page's pushed form (UserInfoPage with inDialog
// false) until the account page provides it: who is signed in, nothing to
// change. PageContents::userInfoPageInRoute makes it.
#include <QWidget>
#include <functional>

class _UserInfoPageStandIn : public QWidget {
    Q_OBJECT
public:
    explicit _UserInfoPageStandIn(std::function<void()> onChanged, QWidget *parent = nullptr);
    const std::function<void()> onChanged;
};
