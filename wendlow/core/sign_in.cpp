#include "core/sign_in.h"

#include <algorithm>

namespace wendlow {

namespace {

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool equalsAsciiNoCase(std::u16string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWithNoCase(std::u16string_view text, std::size_t at, std::string_view prefix)
{
    return at + prefix.size() <= text.size() && equalsAsciiNoCase(text.substr(at, prefix.size()), prefix);
}

// The first "<body" (any case) that starts a body tag, and the end of that tag.
struct StartTag {
    std::size_t begin = 0;
    std::size_t end = 0;  // just past '>'
};

std::optional<StartTag> findBodyStart(std::u16string_view html)
{
    for (std::size_t at = 0; at + 5 <= html.size(); ++at) {
        if (html[at] != u'<' || !startsWithNoCase(html, at + 1, "body"))
            continue;
        std::size_t i = at + 5;
        if (i >= html.size())
            return std::nullopt;
        const char16_t next = html[i];
        const bool space = next == u' ' || next == u'\t' || next == u'\r' || next == u'\n' || next == u'\f';
        if (next != u'>' && !space && next != u'/')
            continue;  // <bodyx ...
        // Attributes: a '>' inside quotes does not end the tag.
        char16_t quote = 0;
        for (; i < html.size(); ++i) {
            const char16_t c = html[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return StartTag{at, i + 1};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::size_t> findBodyEnd(std::u16string_view html, std::size_t from)
{
    for (std::size_t at = from; at + 7 <= html.size(); ++at)
        if (html[at] == u'<' && startsWithNoCase(html, at, "</body>"))
            return at;
    return std::nullopt;
}

}  // namespace

SignInArguments ArgumentsFromCommandLine(const std::vector<WideText> &argv)
{
    SignInArguments arguments;
    WideText *fields[] = {&arguments.state, &arguments.version, &arguments.channel, &arguments.platform,
                          &arguments.deviceId};
    for (std::size_t i = 0; i < 5 && i + 1 < argv.size(); ++i)
        *fields[i] = argv[i + 1];
    return arguments;
}

std::string PercentEncode(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string BuildRedirectPageUrl(const SignInHosts &hosts)
{
    return "https://" + hosts.redirectPage + "/redirect/tavlen?" + std::string(kAppLoginUrl);
}

std::string BuildLoginUrl(const SignInHosts &hosts, const SignInArguments &arguments, bool withRedirectUrl)
{
    const std::string version = PercentEncode(ArgumentToUtf8(arguments.version, "desktop"));
    std::string url = "https://" + hosts.accountServer + std::string(kSignInPath);
    url += "?version=" + version;
    url += "&app_version=" + version;
    url += "&channel=" + PercentEncode(ArgumentToUtf8(arguments.channel));
    url += "&platform=" + PercentEncode(ArgumentToUtf8(arguments.platform));
    url += "&device_id=" + PercentEncode(ArgumentToUtf8(arguments.deviceId));
    if (withRedirectUrl)
        url += "&redirect_url=" + PercentEncode(BuildRedirectPageUrl(hosts));
    return url;
}

std::string BuildQrConnectUrl(const SignInHosts &hosts, const SignInArguments &arguments, bool withRedirectUrl)
{
    const std::string login = BuildLoginUrl(hosts, arguments, withRedirectUrl);
    // The state is encoded like every other value: "0" and numeric ids come
    // out unchanged, and no text can add members to the query.
    const std::string state = PercentEncode(WideToUtf8(arguments.state));
    return "https://" + hosts.weChatOpen + "/connect/qrconnect?appid=" + hosts.weChatAppId +
           "&redirect_uri=" + PercentEncode(login) + "&response_type=code&scope=snsapi_login&state=" + state;
}

bool IsSignInAddress(std::u16string_view address, std::string_view accountServerHost)
{
    constexpr std::string_view scheme = "https://";
    if (accountServerHost.empty() || !startsWithNoCase(address, 0, scheme))
        return false;
    const std::u16string_view rest = address.substr(scheme.size());
    const std::size_t authorityEnd = std::min(rest.find_first_of(u"/?#\\"), rest.size());
    const std::u16string_view authority = rest.substr(0, authorityEnd);
    if (authority.find(u'@') != std::u16string_view::npos)
        return false;
    std::u16string_view host = authority;
    const std::size_t colon = authority.find(u':');
    if (colon != std::u16string_view::npos) {
        host = authority.substr(0, colon);
        const std::u16string_view port = authority.substr(colon + 1);
        if (!port.empty() && port != u"443")
            return false;
    }
    if (!equalsAsciiNoCase(host, accountServerHost))
        return false;
    const std::u16string_view pathAndMore = rest.substr(authorityEnd);
    const std::size_t pathEnd = std::min(pathAndMore.find_first_of(u"?#"), pathAndMore.size());
    const std::u16string_view path = pathAndMore.substr(0, pathEnd);
    if (path.size() != kSignInPath.size())
        return false;
    return std::equal(path.begin(), path.end(), kSignInPath.begin(),
                      [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
}

std::optional<WideText> CutBody(std::u16string_view outerHtml)
{
    const auto start = findBodyStart(outerHtml);
    if (!start)
        return std::nullopt;
    const auto end = findBodyEnd(outerHtml, start->end);
    if (!end)
        return std::nullopt;
    return WideText(outerHtml.substr(start->end, *end - start->end));
}

std::string ResultFileBytes(std::u16string_view body)
{
    const std::string utf8 = WideToUtf8(body);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    for (const char c : utf8) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace wendlow
