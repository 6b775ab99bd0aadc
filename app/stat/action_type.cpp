#include "stat/action_type.h"

namespace {

struct Row {
    ActionType action;
    const char *name;
    const char *event;
};

constexpr Row kRows[] = {
    {ActionType::startup, "startup", ""},
    {ActionType::action4, "action4", ""},
    {ActionType::settings, "settings", "settings_open"},
    {ActionType::screenSaver, "screenSaver", "screen_saver_open"},
    {ActionType::widget, "widget", "widget_open"},
    {ActionType::showSkinSettings, "showSkinSettings", "skin_settings_show"},
    {ActionType::showBasicSettings, "showBasicSettings", "basic_settings_show"},
    {ActionType::showAddSkinSettings, "showAddSkinSettings", "add_skin_settings_show"},
    {ActionType::adSdkInitSuccess, "adSdkInitSuccess", "ad_sdk_init_success"},
    {ActionType::adSdkInitFail, "adSdkInitFail", "ad_sdk_init_fail"},
    {ActionType::adSplashLoaded, "adSplashLoaded", "ad_splash_loaded"},
    {ActionType::adSplashShow, "adSplashShow", "ad_splash_show"},
    {ActionType::adSplashClick, "adSplashClick", "ad_splash_click"},
    {ActionType::adSplashFail, "adSplashFail", "ad_splash_fail"},
    {ActionType::adRewardLoaded, "adRewardLoaded", "ad_reward_loaded"},
    {ActionType::adRewardShow, "adRewardShow", "ad_reward_show"},
    {ActionType::adRewardClick, "adRewardClick", "ad_reward_click"},
    {ActionType::adRewardReward, "adRewardReward", "ad_reward_reward"},
    {ActionType::adRewardSkipped, "adRewardSkipped", "ad_reward_skipped"},
    {ActionType::adRewardFail, "adRewardFail", "ad_reward_fail"},
    {ActionType::showFocusStats, "showFocusStats", "focus_stats_show"},
    {ActionType::focusComplete, "focusComplete", "focus_complete"},
    {ActionType::focusShare, "focusShare", "focus_share"},
    {ActionType::adPolicyEvaluated, "adPolicyEvaluated", "ad_policy_evaluated"},
    {ActionType::adSdkInitAttempt, "adSdkInitAttempt", "ad_sdk_init_attempt"},
    {ActionType::adSplashRequest, "adSplashRequest", "ad_splash_request"},
    {ActionType::adSplashSkippedByPolicy, "adSplashSkippedByPolicy", "ad_splash_skipped_by_policy"},
    {ActionType::adRewardRequest, "adRewardRequest", "ad_reward_request"},
};

}  // namespace

QString actionEventName(ActionType action)
{
    for (const Row &r : kRows)
        if (r.action == action)
            return QString::fromLatin1(r.event);
    return {};
}

std::optional<ActionType> actionTypeFromName(const QString &name)
{
    for (const Row &r : kRows)
        if (name == QLatin1String(r.name))
            return r.action;
    return std::nullopt;
}
