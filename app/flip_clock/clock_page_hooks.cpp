#include "flip_clock/clock_page_hooks.h"

#include "flip_clock/custom_time_picker_dialog.h"
#include "utils/utils.h"

ClockPageHooks::ClockPageHooks()
    : pickCustomTime(showCustomTimePicker),
      startDesktopWidget([](int index) { return Utils::createPlugin(index); })
{
}

ClockPageHooks &ClockPageHooks::instance()
{
    static ClockPageHooks hooks;
    return hooks;
}

void ClockPageHooks::reset() { *this = ClockPageHooks{}; }
