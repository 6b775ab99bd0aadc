#include "ad/ad_manager.h"

#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "update/update_manager.h"

namespace {
constexpr int kLastPolicyWithoutConsent = 20260817;

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString adSdkInitializationDecisionText(AdSdkInitializationDecision decision)
{
    switch (decision) {
    case AdSdkInitializationDecision::unsupported:
        return QStringLiteral("unsupported");
    case AdSdkInitializationDecision::privacyNotAccepted:
        return QStringLiteral("privacy_not_accepted");
    case AdSdkInitializationDecision::remoteConfigNotReady:
        return QStringLiteral("remote_config_not_ready");
    case AdSdkInitializationDecision::serverDisabled:
        return QStringLiteral("server_disabled");
    case AdSdkInitializationDecision::newUserAdFreePeriod:
        return QStringLiteral("new_user_ad_free_period");
    case AdSdkInitializationDecision::allow:
        return QStringLiteral("allow");
    }
    return QStringLiteral("unsupported");
}

AdManager &AdManager::instance()
{
    if (!_instance)
        _instance.reset(new AdManager);
    return *_instance;
}

bool AdManager::privacyConsentCurrent()
{
    return SettingsManager::_agreePrivacy && SettingsManager::_privacyPolicyVersion > kLastPolicyWithoutConsent;
}

void AdManager::reportPolicyState(const QString &context)
{
    if (_policyReported)
        return;
    _policyReported = true;
    const bool consent = privacyConsentCurrent();
    const AdSdkInitializationDecision decision = UpdateManager::adSdkInitializationDecision(consent);
    const ReportParams params{
        {QStringLiteral("context"), context},
        {QStringLiteral("ad_source"), QStringLiteral("oset")},
        {QStringLiteral("ads_supported"), flag(false)},
        {QStringLiteral("privacy_consent_current"), flag(consent)},
        {QStringLiteral("remote_config_ready"), flag(false)},
        {QStringLiteral("ad_enabled"), flag(false)},
        {QStringLiteral("splash_enabled"), flag(false)},
        {QStringLiteral("reward_enabled"), flag(false)},
        {QStringLiteral("first_install_eligible"), flag(false)},
        {QStringLiteral("new_user_ad_free_days"), QString::number(UpdateManager::_newUserAdFreeDays)},
        {QStringLiteral("in_ad_free_period"), flag(UpdateManager::isInAdFreeGracePeriod())},
        {QStringLiteral("ad_free_remaining_hours"), QString::number(UpdateManager::adFreeRemainingHours())},
        {QStringLiteral("decision"), adSdkInitializationDecisionText(decision)},
    };
    StatManager::report(ActionType::adPolicyEvaluated, params);
}

void AdManager::reset() { _instance.reset(); }
