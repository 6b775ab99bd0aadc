#include "flip_clock/clock_page_hooks.h"

#include "flip_clock/custom_time_picker_dialog.h"
#include "moment/moment_template_backdrop.h"
#include "utils/utils.h"

namespace {
QWidget *makeAtmosphereBackdrop(QWidget *parent, const QString &atmosphereId, bool animated)
{
    return new MomentTemplateBackdrop(atmosphereId, animated, false, 15, nullptr, parent);
}
}  // namespace

ClockPageHooks::ClockPageHooks()
    : pickCustomTime(showCustomTimePicker), atmosphereBackdrop(makeAtmosphereBackdrop),
      startDesktopWidget([](int index) { return Utils::createPlugin(index); })
{
}

ClockPageHooks &ClockPageHooks::instance()
{
    static ClockPageHooks hooks;
    return hooks;
}

void ClockPageHooks::reset() { *this = ClockPageHooks{}; }
