// The addresses the sign-in helper composes: the sign-in address on both
// roads, the redirect page and the QR-connect address, with the arguments as
// the command line hands them over.
#include "core/sign_in.h"

#include <gtest/gtest.h>

using namespace wendlow;

namespace {

const SignInHosts kHosts{"account.example.test", "redirect.example.test", "open.example.test", "wx0123456789abcdef"};

const std::string kLoginPrefix = "https://account.example.test/v1/tavlen/user/login/weixin";

TEST(WendlowPercentEncode, KeepsOnlyLettersAndDigits)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"1.0.2", "1%2E0%2E2"},
        {"a-b_c.d~e f", "a%2Db%5Fc%2Ed%7Ee%20f"},
        {"%&=?#/+", "%25%26%3D%3F%23%2F%2B"},
        {"\xE5\xBE\xAE", "%E5%BE%AE"},  // 微
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

TEST(WendlowArguments, TakeTheFiveAfterTheProgramAndIgnoreExtras)
{
    const auto none = ArgumentsFromCommandLine({u"Wendlow.exe"});
    EXPECT_TRUE(none.state.empty() && none.version.empty() && none.deviceId.empty());

    const auto two = ArgumentsFromCommandLine({u"Wendlow.exe", u"0", u"1.0.2"});
    EXPECT_EQ(two.state, u"0");
    EXPECT_EQ(two.version, u"1.0.2");
    EXPECT_TRUE(two.channel.empty() && two.platform.empty() && two.deviceId.empty());

    const auto all = ArgumentsFromCommandLine({u"W", u"s", u"v", u"c", u"p", u"d", u"extra", u"more"});
    EXPECT_EQ(all.state, u"s");
    EXPECT_EQ(all.version, u"v");
    EXPECT_EQ(all.channel, u"c");
    EXPECT_EQ(all.platform, u"p");
    EXPECT_EQ(all.deviceId, u"d");

    EXPECT_TRUE(ArgumentsFromCommandLine({}).state.empty());
}

TEST(WendlowLoginUrl, MembersInOrderWithDefaults)
{
    struct Case {
        const char *what;
        SignInArguments arguments;
        std::string query;
    } cases[] = {
        {"no arguments", {}, "?version=desktop&app_version=desktop&channel=&platform=&device_id="},
        {"all five",
         {u"0", u"1.0.2", u"store", u"3", u"ab-cd"},
         "?version=1%2E0%2E2&app_version=1%2E0%2E2&channel=store&platform=3&device_id=ab%2Dcd"},
        {"empty version takes the default",
         {u"0", u"", u"c", u"", u""},
         "?version=desktop&app_version=desktop&channel=c&platform=&device_id="},
        {"values cannot add members",
         {u"0", u"1&platform=9", u"a b", u"", u"x?y#z"},
         "?version=1%26platform%3D9&app_version=1%26platform%3D9&channel=a%20b&platform=&device_id=x%3Fy%23z"},
        {"non-ASCII as UTF-8", {u"", u"", u"\u5FAE", u"", u""},
         "?version=desktop&app_version=desktop&channel=%E5%BE%AE&platform=&device_id="},
        {"a lone surrogate as U+FFFD", {u"", u"", u"", u"", std::u16string(1, char16_t(0xD800))},
         "?version=desktop&app_version=desktop&channel=&platform=&device_id=%EF%BF%BD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildLoginUrl(kHosts, c.arguments, false), kLoginPrefix + c.query) << c.what;
}

TEST(WendlowLoginUrl, BrowserRoadAddsTheRedirectPageLast)
{
    EXPECT_EQ(BuildRedirectPageUrl(kHosts), "https://redirect.example.test/redirect/tavlen?tavlen://user/login?token=");
    EXPECT_EQ(BuildLoginUrl(kHosts, {}, true),
              kLoginPrefix +
                  "?version=desktop&app_version=desktop&channel=&platform=&device_id="
                  "&redirect_url=https%3A%2F%2Fredirect%2Eexample%2Etest%2Fredirect%2Ftavlen%3Ftavlen%3A%2F%2Fuser%2F"
                  "login%3Ftoken%3D");
}

TEST(WendlowQrConnectUrl, EncodesTheSignInAddressOnceMore)
{
    EXPECT_EQ(BuildQrConnectUrl(kHosts, {}, false),
              "https://open.example.test/connect/qrconnect?appid=wx0123456789abcdef"
              "&redirect_uri=https%3A%2F%2Faccount%2Eexample%2Etest%2Fv1%2Ftavlen%2Fuser%2Flogin%2Fweixin"
              "%3Fversion%3Ddesktop%26app%5Fversion%3Ddesktop%26channel%3D%26platform%3D%26device%5Fid%3D"
              "&response_type=code&scope=snsapi_login&state=");

    const std::string withVersion = BuildQrConnectUrl(kHosts, {u"0", u"1.0.2", u"", u"", u"a-b"}, false);
    EXPECT_NE(withVersion.find("%3Fversion%3D1%252E0%252E2%26app%5Fversion%3D1%252E0%252E2%26"), std::string::npos);
    EXPECT_NE(withVersion.find("device%5Fid%3Da%252Db&"), std::string::npos);
    EXPECT_TRUE(withVersion.ends_with("&response_type=code&scope=snsapi_login&state=0")) << withVersion;

    // The browser road: the redirect page address encoded twice.
    const std::string browser = BuildQrConnectUrl(kHosts, {u"0"}, true);
    EXPECT_NE(browser.find("%26redirect%5Furl%3Dhttps%253A%252F%252Fredirect%252Eexample%252Etest%252Fredirect%252F"
                           "tavlen%253Ftavlen%253A%252F%252Fuser%252Flogin%253Ftoken%253D&response_type=code"),
              std::string::npos)
        << browser;
}

TEST(WendlowQrConnectUrl, StateIsEncodedLikeTheOtherValues)
{
    struct Case {
        std::u16string state;
        std::string sent;
    } cases[] = {
        {u"0", "state=0"},
        {u"1234567", "state=1234567"},
        {u"", "state="},
        {u"1&appid=wxevil", "state=1%26appid%3Dwxevil"},
        {u"a#b", "state=a%23b"},
    };
    for (const auto &c : cases) {
        const std::string url = BuildQrConnectUrl(kHosts, {c.state}, false);
        EXPECT_TRUE(url.ends_with("&scope=snsapi_login&" + c.sent)) << url;
        EXPECT_EQ(url.find("appid="), url.rfind("appid=")) << url;
    }
}

TEST(WendlowQrConnectUrl, LongArgumentsMakeALongerAddressNotACutOne)
{
    const std::u16string longId(3000, u'x');
    const std::string url = BuildQrConnectUrl(kHosts, {u"0", u"", u"", u"", longId}, false);
    EXPECT_GT(url.size(), 3000u);
    EXPECT_NE(url.find(std::string(3000, 'x') + "&response_type=code"), std::string::npos);
    EXPECT_TRUE(url.ends_with("state=0"));
}

}  // namespace
