#include "flip_clock/clock_page_hooks.h"

#include "audio/audio_control_panel.h"
#include "flip_clock/custom_time_picker_dialog.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "moment/moment_template_backdrop.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "user/avatar_widget.h"
#include "utils/utils.h"

namespace {

// The page's own countdown flows (countdown_flow.cpp).
void withPageState(QWidget *page, void (_FlipClockPageState::*flow)())
{
    if (auto *clockPage = qobject_cast<FlipClockPage *>(page))
        if (_FlipClockPageState *state = clockPage->state())
            (state->*flow)();
}

QWidget *makeAtmosphereBackdrop(QWidget *parent, const QString &atmosphereId, bool animated)
{
    return new MomentTemplateBackdrop(atmosphereId, animated, false, 15, nullptr, parent);
}

}  // namespace

ClockPageHooks::ClockPageHooks()
    : onTapCountdown([](QWidget *page) { withPageState(page, &_FlipClockPageState::onTapCountdown); }),
      toggleCountdownPaused(
          [](QWidget *page) { withPageState(page, &_FlipClockPageState::_toggleCountdownPaused); }),
      switchToCompact([](QWidget *page) {
          if (auto *clockPage = qobject_cast<FlipClockPage *>(page))
              if (_FlipClockPageState *state = clockPage->state())
                  state->_switchRunningTimerToDesktopCompact();
      }),
      pickCustomTime(showCustomTimePicker),
      toggleFocusControls([](QWidget *page) { withPageState(page, &_FlipClockPageState::_toggleFocusControls); }),
      atmosphereBackdrop(makeAtmosphereBackdrop),
      startDesktopWidget([](int index) { return Utils::createPlugin(index); })
{
}

ClockPageHooks &ClockPageHooks::instance()
{
    static ClockPageHooks hooks;
    return hooks;
}

void ClockPageHooks::reset() { *this = ClockPageHooks{}; }

void installPageOpeners()
{
    ClockPageHooks &hooks = ClockPageHooks::instance();
    const PageContents &c = PageContents::instance();
    hooks.openMoments = nullptr;
    hooks.openSkinSettings = nullptr;
    hooks.openBasicSettings = nullptr;
    hooks.accountWidget = [](QWidget *parent, ClockPageHooks::Closed changed) -> QWidget * {
        return new AvatarWidget(std::move(changed), nullptr, parent);
    };
    hooks.openAudioPanel = [](QWidget *page, ClockPageHooks::Closed closed) {
        showAudioControlPanel(page).then(QtFuture::Launch::Sync, [closed] {
            if (closed)
                closed();
        });
    };
    if (c.momentList) {
        hooks.openMoments = [](QWidget *page, ClockPageHooks::Closed closed) {
            showCountdownMomentPage(page).then(QtFuture::Launch::Sync, [closed] {
                if (closed)
                    closed();
            });
        };
    }
    if (c.skinSettings)
        hooks.openSkinSettings = [](QWidget *page, ClockPageHooks::Closed closed) { showSkinSetingsPage(page, closed); };
    if (c.basicSettings)
        hooks.openBasicSettings = [](QWidget *page, ClockPageHooks::Closed closed) {
            showBasicSetingsPage(page, closed);
        };
}
