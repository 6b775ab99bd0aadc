#pragma once
// What the clock page calls in other areas: the moment engine, keep-awake,
// the update service, the welcome tour, the focus and countdown flows, the
// carousel, the account. Each member starts as the real call into its area;
// tests replace them with recorders.
#include "moment/countdown_moment.h"
#include "update/update_info.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class FlipClockPage;
class TimeStream;
class QObject;


struct FlipClockPageServices {
    // --- moment engine (it has no timer; it reads the page's time stream) ---
    // The page's handler for a reached moment: the store's record and the
    // trigger time in milliseconds.
    using MomentReached = std::function<void(const CountdownMomentRef &moment, qint64 triggerMillis)>;
    std::function<void(MomentReached handler)> setMomentReachedCallback;
    // The page's handler for a moment a few seconds ahead (it loads the video).
    std::function<void(MomentReached handler)> setMomentUpcomingCallback;
    std::function<void()> initMomentEngine;                 // not awaited; failures are the engine's to print
    std::function<void(TimeStream *stream)> subscribeMomentEngine;
    // Ends the engine's subscription when it is to this stream (a replaced
    // page's disposal may come after the new page subscribed).
    std::function<void(TimeStream *stream)> disposeMomentEngine;
    // Plays the celebration over the page (the page's moment playback, which
    // reports its end to the engine).
    std::function<void(FlipClockPage *page, const CountdownMomentRef &moment, qint64 triggerMillis)> playMoment;

    // --- platform ---------------------------------------------------------
    std::function<void(bool on)> keepAwake;

    // --- update service: checks once per process, every caller gets the same answer
    // (nullopt: the check failed, which is never "up to date").
    std::function<void(std::function<void(std::optional<UpdateInfo> info)> done)> checkUpdate;
    std::function<void(FlipClockPage *page, const UpdateInfo &info)> showUpdateDialog;

    // --- first run, account, focus ------------------------------------------
    std::function<void(FlipClockPage *page, std::function<void()> onContinue)> showWelcomeDialog;
    std::function<bool()> isLogin;
    std::function<void(bool force)> focusCloudSync;  // not awaited
    // The signed-in user changed; the page listens while it lives.
    std::function<void(QObject *context, std::function<void()> listener)> listenUserStatus;
    std::function<void(QObject *context)> unlistenUserStatus;
    // White noise after the first frame (the focus flow decides what plays).
    std::function<void(FlipClockPage *page)> delayedAutoPlayWhiteNoise;

    // --- background carousel -------------------------------------------------
    std::function<void(QObject *context, std::function<void()> listener)> listenCarouselRevision;
    std::function<void(QObject *context)> unlistenCarouselRevision;
    std::function<void(FlipClockPage *page)> startBackgroundCarousel;

    // --- countdown end -------------------------------------------------------
    // The countdown-completed dialog of a main-window countdown, opened after
    // the chime and not awaited; the page then stores time mode and is
    // replaced. Closing the dialog hands back the countdownEnd tick owner and
    // resumes white noise (settings/countdown_completed_dialog.h).
    std::function<void(FlipClockPage *page)> showCountdownCompleted;

    // --- page replacement ----------------------------------------------------
    // Replaces the page with a new one built from the stored settings, without
    // transition.
    std::function<void(FlipClockPage *page)> replacePage;

    static FlipClockPageServices &instance();
    void reset();  // the real calls again

private:
    FlipClockPageServices();
};
