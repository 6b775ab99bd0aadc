#pragma once
// Which layout the shared controls take: the television layout (remote-control
// focus, dialogs that fit the screen) and the touch layout. The analytics
// client knows the device and answers (StatManager::isTv and
// usesTouchMobileLayout fill the questions in); unanswered, the desktop layout.
#include <functional>

struct DeviceLayout {
    std::function<bool()> isTv;
    std::function<bool()> usesTouchMobileLayout;

    static DeviceLayout &instance();

    // The answers; false while a question is not filled in.
    static bool tv();
    static bool touchMobile();
};
