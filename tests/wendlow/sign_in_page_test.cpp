// The completed sign-in page: which addresses count as the account server's
// sign-in page, the body text taken from its markup and the result file's bytes.
#include "core/sign_in.h"

#include <gtest/gtest.h>

using namespace wendlow;

namespace {

TEST(WendlowRecognition, OnlyTheAccountServersSignInPath)
{
    const std::string host = "account.example.test";
    struct Case {
        std::u16string address;
        bool signIn;
    } cases[] = {
        {u"https://account.example.test/v1/tavlen/user/login/weixin?code=c&state=0", true},
        {u"https://account.example.test/v1/tavlen/user/login/weixin", true},
        {u"HTTPS://Account.Example.TEST/v1/tavlen/user/login/weixin?code=c", true},
        {u"https://account.example.test:443/v1/tavlen/user/login/weixin?x", true},
        {u"https://account.example.test/v1/tavlen/user/login/weixin#top", true},
        // Not the server, not the path, not https.
        {u"about:blank", false},
        {u"", false},
        {u"https://open.example.test/connect/qrconnect?redirect_uri=https%3A%2F%2Faccount.example.test"
         u"/v1/tavlen/user/login/weixin",
         false},
        {u"https://evil.test/account.example.test/v1/tavlen/user/login/weixin", false},
        {u"https://evil.test/?u=/account.example.test/v1/tavlen/user/login/weixin", false},
        {u"https://account.example.test.evil.test/v1/tavlen/user/login/weixin", false},
        {u"https://xaccount.example.test/v1/tavlen/user/login/weixin", false},
        {u"https://account.example.test@evil.test/v1/tavlen/user/login/weixin", false},
        {u"https://user@account.example.test/v1/tavlen/user/login/weixin", false},
        {u"https://account.example.test:8443/v1/tavlen/user/login/weixin", false},
        {u"http://account.example.test/v1/tavlen/user/login/weixin", false},
        {u"https://account.example.test/v1/tavlen/user/login/weixin2", false},
        {u"https://account.example.test/v1/tavlen/user/login/weixin/", false},
        {u"https://account.example.test/V1/tavlen/user/login/weixin", false},
        {u"https://account.example.test/x/v1/tavlen/user/login/weixin", false},
        {u"https://account.example.test\\v1/tavlen/user/login/weixin", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSignInAddress(c.address, host), c.signIn) << std::string(c.address.begin(), c.address.end());
    EXPECT_FALSE(IsSignInAddress(u"https:///v1/tavlen/user/login/weixin", ""));
}

TEST(WendlowBody, TextBetweenTheBodyTags)
{
    struct Case {
        const char *what;
        std::u16string html;
        std::optional<std::u16string> body;
    } cases[] = {
        {"upper case", u"<BODY>{\"code\":0}</BODY>", u"{\"code\":0}"},
        {"lower case", u"<html><body>{\"t\":1}</body></html>", u"{\"t\":1}"},
        {"mixed case", u"<Body>x</bOdY>", u"x"},
        {"upper start, lower end", u"<BODY>a</body>", u"a"},
        {"empty", u"<BODY></BODY>", u""},
        {"attributes", u"<body class=\"a>b\" id='c'>text</body>", u"text"},
        {"line breaks kept", u"<BODY>a\r\nb\nc</BODY>", u"a\r\nb\nc"},
        {"first end tag", u"<body>a</body>b</body>", u"a"},
        {"not a body tag first", u"<bodyx>no</bodyx><body>yes</body>", u"yes"},
        {"non-ASCII", u"<body>\u5FAE\U0001F600</body>", u"\u5FAE\U0001F600"},
        {"no body", u"<html><head></head></html>", std::nullopt},
        {"nothing", u"", std::nullopt},
        {"start tag only", u"<body>text", std::nullopt},
        {"end tag only", u"text</body>", std::nullopt},
        {"end before start", u"</body>x<body>", std::nullopt},
        {"unterminated start tag", u"<body class=\"x>text</body>", std::nullopt},
        {"cut short", u"<body", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutBody(c.html), c.body) << c.what;
}

TEST(WendlowResultFile, Utf8WithoutMarkAndCarriageReturnBeforeEachLineFeed)
{
    struct Case {
        std::u16string body;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"{\"token\":\"t\"}", "{\"token\":\"t\"}"},
        {u"a\nb\n", "a\r\nb\r\n"},
        // As a text-mode write: a carriage return already there stays.
        {u"a\r\nb", "a\r\r\nb"},
        {u"\u5FAE\u4FE1", "\xE5\xBE\xAE\xE4\xBF\xA1"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResultFileBytes(c.body), c.bytes);
}

}  // namespace
