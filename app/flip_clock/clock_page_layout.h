#pragma once
// Which layers and controls the clock page shows, for its role, mode and the
// flows that run. Pure rules: the page's widgets follow them.
#include "flip_clock/flip_clock_mode.h"
#include "process/run_mode.h"

#include <QList>
#include <QString>

// The page's layers, back to front.
enum class PageLayer {
    background,
    lightweightMoment,
    video,
    clock,
    dateLine,
    battery,
    focus,
    bottomLine,
    topLeftRow,
    mainActionBar,
    bottomRow,
};
QString pageLayerName(PageLayer layer);

// The main action bar's buttons, left to right.
enum class MainAction { account, mobileApp, moments, pauseResume, miniTimer, countdown, audio, skin, basicSettings };
QString mainActionKey(MainAction action);  // the button's object name

// What the rules look at.
struct ClockPageFacts {
    RunMode role = RunMode::settings;
    FlipClockMode mode = FlipClockMode::time;  // the page's own mode
    bool storedTimeMode = true;                // the setting "flipClockMode" is 0
    bool controlsVisible = true;
    bool focusActive = false;
    bool lightweightMoment = false;            // a moment celebrated without a video
    bool momentVideoPlaying = false;           // _isMomentVideoPlaying
    // The moment playback state (_VideoState).
    bool momentPlays = false;                  // isPlaying
    bool momentShowsClock = true;
    bool momentShowsDate = true;
    bool momentShowsSlogan = true;
    bool momentHasSlogan = false;
    bool hasVideoController = false;
    // Settings and values worked out at the build.
    bool showDate = true;
    bool showCurrentTime = true;
    bool showBattery = false;
    bool hasSlogan = false;                    // the page's own slogan text is not empty
    bool canSwitchToCompact = false;           // _canSwitchRunningTimerToDesktopCompact

    bool noMomentShows() const { return !momentVideoPlaying && !lightweightMoment; }
};

namespace ClockPageLayout {

// The layers present, back to front.
QList<PageLayer> visibleLayers(const ClockPageFacts &facts);
bool shows(const ClockPageFacts &facts, PageLayer layer);
// The buttons of the main action bar, left to right (empty when the bar is absent).
QList<MainAction> mainActions(const ClockPageFacts &facts);
// The date-line switch: showDate in time mode, showCurrentTime otherwise.
bool dateSwitch(const ClockPageFacts &facts);
// The bottom line's vertical alignment: 0.75 under shown controls, else 0.9.
double bottomLineY(bool controlsVisible);

// Fixed places and sizes of the page.
inline constexpr double dateLineY = -0.85;
inline constexpr double batteryX = 0.9, batteryY = -0.85;
inline constexpr double topLeftX = -0.95, topLeftY = -0.95;
inline constexpr double mainActionsX = 0.9, mainActionsY = -0.95;
inline constexpr double bottomRowY = 0.9;
inline constexpr double textPixelSize = 20;
inline constexpr int frameRadius = 16;
inline constexpr int inputReadyDelayMs = 500;

}  // namespace ClockPageLayout
