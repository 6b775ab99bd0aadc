#pragma once
#include <QString>

// Whether an advertising kit may start, and why not. This program has none,
// so it only ever decides `unsupported`.
enum class AdSdkInitializationDecision {
    unsupported,
    privacyNotAccepted,
    remoteConfigNotReady,
    serverDisabled,
    newUserAdFreePeriod,
    allow,
};

QString adSdkInitializationDecisionText(AdSdkInitializationDecision decision);
