#include "flip_clock/clock_page_hooks.h"

#include "flip_clock/custom_time_picker_dialog.h"

ClockPageHooks::ClockPageHooks() : pickCustomTime(showCustomTimePicker) {}

ClockPageHooks &ClockPageHooks::instance()
{
    static ClockPageHooks hooks;
    return hooks;
}

void ClockPageHooks::reset() { *this = ClockPageHooks{}; }
