#include "flip_clock/clock_page_layout.h"

QString pageLayerName(PageLayer layer)
{
    switch (layer) {
    case PageLayer::background: return QStringLiteral("background");
    case PageLayer::lightweightMoment: return QStringLiteral("lightweightMoment");
    case PageLayer::video: return QStringLiteral("video");
    case PageLayer::clock: return QStringLiteral("clock");
    case PageLayer::dateLine: return QStringLiteral("dateLine");
    case PageLayer::battery: return QStringLiteral("battery");
    case PageLayer::focus: return QStringLiteral("focus");
    case PageLayer::bottomLine: return QStringLiteral("bottomLine");
    case PageLayer::topLeftRow: return QStringLiteral("topLeftRow");
    case PageLayer::mainActionBar: return QStringLiteral("mainActionBar");
    case PageLayer::bottomRow: return QStringLiteral("bottomRow");
    }
    return {};
}

QString mainActionKey(MainAction action)
{
    switch (action) {
    case MainAction::account: return QStringLiteral("action-account");
    case MainAction::mobileApp: return QStringLiteral("action-mobile-app");
    case MainAction::moments: return QStringLiteral("action-moments");
    case MainAction::pauseResume: return QStringLiteral("action-pause-resume");
    case MainAction::miniTimer: return QStringLiteral("running-timer-enter-compact");
    case MainAction::countdown: return QStringLiteral("action-countdown");
    case MainAction::audio: return QStringLiteral("action-audio");
    case MainAction::skin: return QStringLiteral("action-skin");
    case MainAction::basicSettings: return QStringLiteral("action-basic-settings");
    }
    return {};
}

namespace ClockPageLayout {

bool dateSwitch(const ClockPageFacts &f) { return f.mode == FlipClockMode::time ? f.showDate : f.showCurrentTime; }

double bottomLineY(bool controlsVisible) { return controlsVisible ? 0.75 : 0.9; }

bool shows(const ClockPageFacts &f, PageLayer layer)
{
    const bool controlRows = f.controlsVisible && !f.focusActive && f.noMomentShows();
    const bool mainWindow = f.role == RunMode::settings;
    switch (layer) {
    case PageLayer::background: return true;
    case PageLayer::lightweightMoment: return f.lightweightMoment;
    case PageLayer::video: return f.momentPlays && f.hasVideoController;
    case PageLayer::clock: return !(f.momentPlays && !f.momentShowsClock);
    case PageLayer::dateLine:
        if (f.focusActive || !dateSwitch(f))
            return false;
        return !(f.momentPlays && !f.momentShowsDate);
    case PageLayer::battery: return f.showBattery && f.noMomentShows();
    case PageLayer::focus: return mainWindow && f.focusActive && f.noMomentShows();
    case PageLayer::bottomLine: {
        if (f.lightweightMoment && f.momentPlays)
            return false;
        if (f.momentPlays)
            return f.momentShowsSlogan && (f.momentHasSlogan || (f.hasSlogan && !f.focusActive));
        return f.hasSlogan && !f.focusActive;
    }
    case PageLayer::topLeftRow:
    case PageLayer::mainActionBar: return controlRows;
    case PageLayer::bottomRow: return f.controlsVisible && f.storedTimeMode && f.noMomentShows();
    }
    return false;
}

QList<PageLayer> visibleLayers(const ClockPageFacts &f)
{
    QList<PageLayer> out;
    for (int i = int(PageLayer::background); i <= int(PageLayer::bottomRow); ++i) {
        if (shows(f, PageLayer(i)))
            out.append(PageLayer(i));
    }
    return out;
}

QList<MainAction> mainActions(const ClockPageFacts &f)
{
    if (!shows(f, PageLayer::mainActionBar))
        return {};
    QList<MainAction> out;
    const bool time = f.storedTimeMode;
    if (time)
        out << MainAction::account << MainAction::mobileApp << MainAction::moments;
    else
        out << MainAction::pauseResume;
    if (f.canSwitchToCompact)
        out << MainAction::miniTimer;
    out << MainAction::countdown;
    if (time)
        out << MainAction::audio << MainAction::skin << MainAction::basicSettings;
    return out;
}

}  // namespace ClockPageLayout
