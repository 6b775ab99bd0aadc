#pragma once
// What happened, as the usage reports name it. The numbers go on the wire and
// never change; a member becomes an action (a numbered GET), a named event (a
// JSON POST) or both, as StatManager::report decides from this table.
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

enum class ActionType {
    startup = 3,
    action4 = 4,  // an action of its own, never sent by this program
    settings = 7,
    screenSaver = 8,
    widget = 9,
    showSkinSettings = 13,
    showBasicSettings = 14,
    showAddSkinSettings = 15,
    adSdkInitSuccess = 17,
    adSdkInitFail = 18,
    adSplashLoaded = 19,
    adSplashShow = 20,
    adSplashClick = 21,
    adSplashFail = 22,
    adRewardLoaded = 23,
    adRewardShow = 24,
    adRewardClick = 25,
    adRewardReward = 26,
    adRewardSkipped = 27,
    adRewardFail = 28,
    showFocusStats = 43,
    focusComplete = 44,
    focusShare = 45,
    adPolicyEvaluated = 46,
    adSdkInitAttempt = 47,
    adSplashRequest = 48,
    adSplashSkippedByPolicy = 49,
    adRewardRequest = 50,
};

// Text parameters of an event, in the order they are sent.
using ReportParams = QList<QPair<QString, QString>>;

// The event name of a member; empty for startup (an action first) and the
// members that send no event.
QString actionEventName(ActionType action);
// A member by its name in code ("startup", "showFocusStats"); nullopt when
// there is none.
std::optional<ActionType> actionTypeFromName(const QString &name);
