#pragma once
// The advertising policy. This program shows no advertising and starts no
// advertising kit; once per process it reports that decision, with the
// inputs it was made from, as the usage event "ad_policy_evaluated".
#include "ad/ad_sdk_initialization_decision.h"

#include <QString>
#include <memory>

class AdManager {
public:
    static AdManager &instance();

    // The first call of the process reports; later calls do nothing.
    void reportPolicyState(const QString &context);

    // Privacy consent is current when it was given for a policy newer than
    // the one of 17 August 2026.
    static bool privacyConsentCurrent();

    bool _policyReported = false;

    static void reset();  // tests

private:
    static inline std::unique_ptr<AdManager> _instance;
};
