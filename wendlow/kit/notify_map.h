#pragma once
// Control notifications and the static tables that route them. A window class
// lists (type, control name, handler) entries ending in an empty entry, and
// names its base's table; dispatch looks through the class's own table first,
// then the base's. An empty control name matches every control. Handlers are
// member pointers, so a virtual handler reaches the most derived override.
#include <cstdint>
#include <string>
#include <string_view>

namespace duikit {

class CControlUI;

struct TNotifyUI {
    std::u16string sType;
    CControlUI *pSender = nullptr;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

template <class Target>
struct NotifyMapEntry {
    const char16_t *type;
    const char16_t *control;
    void (Target::*handler)(TNotifyUI &);
};

template <class Target>
struct NotifyMap {
    const NotifyMap *base;
    const NotifyMapEntry<Target> *entries;
};

template <class Target>
const NotifyMapEntry<Target> *FindNotifyEntry(const NotifyMap<Target> *map, std::u16string_view type,
                                              std::u16string_view controlName)
{
    for (; map; map = map->base)
        for (const auto *entry = map->entries; entry && entry->handler; ++entry)
            if (type == entry->type && (std::u16string_view(entry->control).empty() || controlName == entry->control))
                return entry;
    return nullptr;
}

// Calls the first matching handler on target; false when none matched.
template <class Target>
bool DispatchNotify(Target &target, const NotifyMap<Target> *map, TNotifyUI &msg, std::u16string_view controlName)
{
    const auto *entry = FindNotifyEntry(map, msg.sType, controlName);
    if (!entry)
        return false;
    (target.*(entry->handler))(msg);
    return true;
}

}  // namespace duikit
