#pragma once
// What the clock page's controls call in other areas. An area fills its hook
// when its screen lands; a control whose hook is empty is shown but disabled.
// Tests replace the hooks with recorders.
#include "platform/platform.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

struct ClockPageHooks {
    using Closed = std::function<void()>;
    // A settings screen over the page; `closed` runs once it has closed.
    using OpenScreen = std::function<void(QWidget *page, Closed closed)>;

    OpenScreen openMoments;        // the moments list
    OpenScreen openAudioPanel;     // the audio panel
    OpenScreen openSkinSettings;   // the skin settings
    OpenScreen openBasicSettings;  // the basic settings

    // The account button (avatar); `changed` rebuilds the page when the user changes.
    std::function<QWidget *(QWidget *parent, Closed changed)> accountWidget;

    // The countdown button: the timer-type picker in time mode, leaving the
    // timer in the other modes.
    std::function<void(QWidget *page)> onTapCountdown;
    std::function<void(QWidget *page)> toggleCountdownPaused;
    std::function<void(QWidget *page)> switchToCompact;

    // The custom start-time picker: done gets the picked time, or nullopt
    // when the picker was dismissed. Filled from the start with the page's own
    // dialog (custom_time_picker_dialog.h).
    std::function<void(QWidget *page, const QDateTime &initial,
                       std::function<void(std::optional<QDateTime> picked)> done)>
        pickCustomTime;

    // A tap on the page while a focus session runs shows or hides the focus controls.
    std::function<void(QWidget *page)> toggleFocusControls;

    // The backdrop of an atmosphere theme (the moments area's template
    // backdrop), made as a child of parent; animated only in a screensaver
    // window. Empty: the theme's colour shows.
    std::function<QWidget *(QWidget *parent, const QString &atmosphereId, bool animated)> atmosphereBackdrop;

    // Starts the desktop widget process of that widget index and answers how
    // the start went (Utils::createPlugin by default); empty keeps the
    // button disabled.
    std::function<platform::StartResult(int index)> startDesktopWidget;

    ClockPageHooks();
    static ClockPageHooks &instance();
    // Every hook empty, but the page's own (countdown, pause, the switch to
    // the mini widget, custom time picker, focus controls, atmosphere
    // backdrop) and the widget start.
    void reset();
};

// Fills the clock page's audio hook and its account button (AvatarWidget),
// and its moments, skin and basic-settings hooks with the main window's
// openers (show_pages.h) whose screens exist; the others stay empty (their
// buttons disabled). The tick and white-noise protocol around them is the page's.
void installPageOpeners();
