#include "flip_clock/clock_page_hooks.h"

ClockPageHooks &ClockPageHooks::instance()
{
    static ClockPageHooks hooks;
    return hooks;
}

void ClockPageHooks::reset() { *this = ClockPageHooks{}; }
