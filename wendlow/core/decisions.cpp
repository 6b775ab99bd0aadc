#include "core/decisions.h"

namespace wendlow {

ClickAction DecideClick(ClickedControl sender)
{
    switch (sender) {
    case ClickedControl::closeButton:
        return ClickAction::quit;
    case ClickedControl::openBrowser:
        return ClickAction::openBrowserThenQuit;
    case ClickedControl::other:
        break;
    }
    return ClickAction::none;
}

bool KeyQuits(std::uint32_t virtualKey) { return virtualKey == kVirtualKeyEscape; }

bool SystemCommandQuits(std::uintptr_t command) { return (command & 0xFFF0) == kSystemCommandClose; }

bool DpiChangeApplies(std::int64_t nowSeconds, std::int64_t lastAppliedSeconds)
{
    return nowSeconds >= lastAppliedSeconds && nowSeconds - lastAppliedSeconds >= 2;
}

}  // namespace wendlow
