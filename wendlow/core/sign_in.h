#pragma once
// What the sign-in helper composes and recognises, without <windows.h>:
// the sign-in, redirect-page and QR-connect addresses, the command line's five
// arguments, the rule that recognises the account server's completed sign-in
// page, the body text taken from it and the bytes of the result file.
//
// Addresses are composed in growing strings: an argument of any length makes a
// longer address, never a cut one.
#include "core/text_convert.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wendlow {

// The hosts the helper talks to (build settings in the program; tests pass
// their own). Each is a bare host name reached over https.
struct SignInHosts {
    std::string accountServer;
    std::string redirectPage;
    std::string weChatOpen;
    std::string weChatAppId;
};

// The account server's WeChat sign-in path.
inline constexpr std::string_view kSignInPath = "/v1/tavlen/user/login/weixin";
// The application's sign-in URL, the redirect page's whole query.
inline constexpr std::string_view kAppLoginUrl = "tavlen://user/login?token=";
inline constexpr std::u16string_view kResultFileName = u"WendlowResult.txt";

// The command line's positional arguments; a missing one is empty, extras are
// ignored. Argument 0 (the program) is not among them.
struct SignInArguments {
    WideText state;
    WideText version;
    WideText channel;
    WideText platform;
    WideText deviceId;
};
// From the split command line, argument 0 first.
SignInArguments ArgumentsFromCommandLine(const std::vector<WideText> &argv);

// Letters and digits stay; every other byte becomes %XX (upper-case hex).
std::string PercentEncode(std::string_view utf8);

// https://<account server>/v1/tavlen/user/login/weixin?version=..&app_version=
// ..&channel=..&platform=..&device_id=..[&redirect_url=..]; version defaults to
// "desktop".
std::string BuildLoginUrl(const SignInHosts &hosts, const SignInArguments &arguments, bool withRedirectUrl);

// https://<redirect page>/redirect/tavlen?tavlen://user/login?token=
std::string BuildRedirectPageUrl(const SignInHosts &hosts);

// https://<open host>/connect/qrconnect?appid=..&redirect_uri=<encoded sign-in
// address>&response_type=code&scope=snsapi_login&state=<encoded state>.
std::string BuildQrConnectUrl(const SignInHosts &hosts, const SignInArguments &arguments, bool withRedirectUrl);

// True only for https://<account server, ASCII case>[:443]<sign-in path>
// followed by nothing, a query or a fragment: no user information, no other
// port, no look-alike host or path.
bool IsSignInAddress(std::u16string_view address, std::string_view accountServerHost);

// The text between the first body start tag (any letter case, attributes
// allowed) and the first body end tag after it; nothing when either is missing.
std::optional<WideText> CutBody(std::u16string_view outerHtml);

// The result file's bytes: UTF-8 without a byte-order mark, every line feed
// written as a carriage return and a line feed (as a text-mode write would).
std::string ResultFileBytes(std::u16string_view body);

}  // namespace wendlow
