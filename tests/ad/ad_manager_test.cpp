// The advertising-policy report: once per process, its parameters in order,
// and the consent rule. Made before the identity is known, it waits in the
// report queue, where the test reads it.
#include "ad/ad_manager.h"
#include "common/test_support.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "update/update_manager.h"

#include <gtest/gtest.h>

namespace {

class AdManagerTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::init(RunMode::settings);
    }
};

TEST_F(AdManagerTest, OneReportPerProcessWithTheFirstContext)
{
    UpdateManager::_newUserAdFreeDays = 7;
    AdManager::instance().reportPolicyState("cold_start");
    AdManager::instance().reportPolicyState("first_install_consent");
    ASSERT_EQ(StatManager::_pendingReports.size(), 1);
    const auto &[action, params] = StatManager::_pendingReports.front();
    EXPECT_EQ(action, ActionType::adPolicyEvaluated);
    const ReportParams expected{{"context", "cold_start"},
                                {"ad_source", "oset"},
                                {"ads_supported", "false"},
                                {"privacy_consent_current", "false"},
                                {"remote_config_ready", "false"},
                                {"ad_enabled", "false"},
                                {"splash_enabled", "false"},
                                {"reward_enabled", "false"},
                                {"first_install_eligible", "false"},
                                {"new_user_ad_free_days", "7"},
                                {"in_ad_free_period", "false"},
                                {"ad_free_remaining_hours", "0"},
                                {"decision", "unsupported"}};
    EXPECT_EQ(params, expected);
}

TEST_F(AdManagerTest, ConsentIsCurrentOnlyForAPolicyAfter20260817)
{
    struct Case {
        bool agreed;
        int version;
        const char *current;
    } cases[] = {{true, 20260817, "false"}, {true, 20260818, "true"}, {false, 20260818, "false"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        AdManager::reset();
        StatManager::_pendingReports.clear();
        SettingsManager::_agreePrivacy = c.agreed;
        SettingsManager::_privacyPolicyVersion = c.version;
        AdManager::instance().reportPolicyState("cold_start");
        ASSERT_EQ(StatManager::_pendingReports.size(), 1);
        EXPECT_EQ(StatManager::_pendingReports.front().second.value(3),
                  qMakePair(QStringLiteral("privacy_consent_current"), QString::fromLatin1(c.current)));
    }
    // Whatever the consent, the decision on this program is "unsupported".
    EXPECT_EQ(UpdateManager::adSdkInitializationDecision(true), AdSdkInitializationDecision::unsupported);
}

}  // namespace
