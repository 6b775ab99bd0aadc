#pragma once
#include "common/test_support.h"
#include "generated/intl/localization_scope.h"
#include "generated/intl/message_lookup.h"

// Every test starts as a new process would: no catalogue registered, no
// default locale name, no current S, no Qt translations installed.
class IntlTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        TestSupport::IsolatedTest::SetUp();
        resetIntl();
    }
    void TearDown() override
    {
        resetIntl();
        TestSupport::IsolatedTest::TearDown();
    }
    static void resetIntl()
    {
        intl::resetMessageLookupForTests();
        intl::resetCurrentAccessorForTests();
        intl::resetToolkitLocaleForTests();
    }
    static intl::LocaleCode locale(const char *language, const char *country = "")
    {
        return {QString::fromLatin1(language), QString::fromLatin1(country)};
    }
};
