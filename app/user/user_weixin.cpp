// UserManager's handling of the WeChat replies that the sign-in helper hands
// over (weixin/weixin_manager.h runs the helper).
#include "settings/settings_manager.h"
#include "user/account_form.h"
#include "user/user_manager.h"
#include "utils/limited_json.h"

#include <QCoreApplication>
#include <QPromise>
#include <QRegularExpression>

#include <memory>

namespace {

const QString kBindFailed = QStringLiteral("绑定失败");

std::optional<OrderedJson> parseObjectOrText(const QString &text, QString *error)
{
    const QByteArray bytes = text.toUtf8();
    JsonParseError parseError;
    auto value = parseLimitedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())), &parseError);
    if (!value && error)
        *error = parseError.tooDeep ? QStringLiteral("the reply is nested too deep") : QStringLiteral("the reply is not JSON");
    return value;
}

std::shared_ptr<QPromise<ErrorInfo>> startedPromise()
{
    auto promise = std::make_shared<QPromise<ErrorInfo>>();
    promise->start();
    return promise;
}

void finishWith(const std::shared_ptr<QPromise<ErrorInfo>> &promise, const ErrorInfo &result)
{
    promise->addResult(result);
    promise->finish();
}

// The end of the JSON value that starts at from (an object, array, text or
// plain word), or the text's end when it does not close.
qsizetype valueEnd(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i >= text.size())
        return text.size();
    const QChar first = text.at(i);
    if (first == QLatin1Char('"')) {
        for (++i; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\\'))
                ++i;
            else if (text.at(i) == QLatin1Char('"'))
                return i + 1;
        }
        return text.size();
    }
    if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
        int depth = 0;
        bool inText = false;
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (inText) {
                if (c == QLatin1Char('\\'))
                    ++i;
                else if (c == QLatin1Char('"'))
                    inText = false;
            } else if (c == QLatin1Char('"')) {
                inText = true;
            } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return text.size();
    }
    while (i < text.size() && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('}'))
        ++i;
    return i;
}

// Replaces the value of every member named key (with any white space
// around its colon) by "<redacted>".
QString redactMember(QString text, const QString &key)
{
    const QString quoted = QLatin1Char('"') + key + QLatin1Char('"');
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(quoted, from);
        if (at < 0)
            return text;
        qsizetype colon = at + quoted.size();
        while (colon < text.size() && text.at(colon).isSpace())
            ++colon;
        if (colon >= text.size() || text.at(colon) != QLatin1Char(':')) {
            from = at + quoted.size();
            continue;
        }
        const qsizetype end = valueEnd(text, colon + 1);
        const QString replacement = quoted + QStringLiteral(":\"<redacted>\"");
        text.replace(at, end - at, replacement);
        from = at + replacement.size();
    }
}

}  // namespace

QString UserManager::_maskWeixinReply(const QString &text)
{
    auto redact = [](const QString &t) {
        return redactMember(redactMember(t, QStringLiteral("token")), QStringLiteral("user_info"));
    };
    // The readers also take quotes written as escapes (\", \u0022) or as
    // HTML entities (&quot;, &#34;, &#x22;, any case, also &amp;-encoded):
    // each round turns one layer of them into plain quotes and masks again.
    static const QRegularExpression quoteForms(QStringLiteral(R"(&(?:amp;)*(?:quot|#0*34|#x0*22);|\\+(?:"|u0022))"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString masked = redact(text);
    for (int round = 0; round < 8 && masked.contains(quoteForms); ++round)
        masked = redact(masked.replace(quoteForms, QStringLiteral("\"")));
    return masked;
}

QString UserManager::_htmlReplyText(const QString &text)
{
    QString t = text.trimmed();
    const QString lower = t.toLower();
    const qsizetype a = lower.indexOf(QLatin1String("<body"));
    if (a >= 0) {
        const qsizetype b = lower.indexOf(QLatin1Char('>'), a);
        const qsizetype c = b >= 0 ? lower.indexOf(QLatin1String("</body>"), b + 1) : -1;
        if (b >= 0 && c > b)
            t = t.mid(b + 1, c - b - 1).trimmed();
    }
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&#34;"), QLatin1String("\""));
    t.replace(QLatin1String("&#x22;"), QLatin1String("\""));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return t;
}

QString UserManager::_extractWeixinPayload(const QString &text)
{
    QString t = _htmlReplyText(text);
    t.replace(QLatin1String("\\\""), QLatin1String("\""));
    return t;
}

QFuture<ErrorInfo> UserManager::loginByWeixin(const QString &reply)
{
    auto promise = startedPromise();
    QFuture<ErrorInfo> future = promise->future();
    const ErrorInfo unreadable{1, {}};
    QString text = reply.trimmed();
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    accountDebug(QStringLiteral("strResponse: ") + _maskWeixinReply(text));

    const auto value = parseObjectOrText(text, nullptr);
    if (!value || !value->is_object()) {
        finishWith(promise, unreadable);
        return future;
    }
    const OrderedJson &map = *value;
    qint64 errcode = -1;
    if (const auto it = map.find("errcode"); it != map.end() && !it->is_null()) {
        if (!it->is_number_integer() ||
            (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
            finishWith(promise, unreadable);
            return future;
        }
        errcode = it->get<qint64>();
    }
    if (errcode != 0) {
        finishWith(promise, ErrorInfo{errcode, {}});
        return future;
    }

    // Every value is checked before anything is assigned: a reply of the
    // wrong shape changes nothing and counts as failed.
    QString token;
    if (const auto it = map.find("token"); it != map.end() && !it->is_null()) {
        if (!it->is_string()) {
            finishWith(promise, unreadable);
            return future;
        }
        token = QString::fromStdString(it->get<std::string>());
    }
    std::optional<UserInfo> record;
    if (const auto it = map.find("user_info"); it != map.end() && !it->is_null()) {
        if (!it->is_object()) {
            finishWith(promise, unreadable);
            return future;
        }
        OrderedJson fields = OrderedJson::object();
        for (const auto &[key, v] : it->items())
            if (!v.is_null())  // null reads as absent
                fields[key] = v;
        QString error;
        record = _readServerUserInfo(fields, false, &error);
        if (!record) {
            accountDebug(QStringLiteral("loginByWeixin: ") + error);
            finishWith(promise, unreadable);
            return future;
        }
    }

    // A success that names no user (no usable token, no record of a user)
    // is no sign-in: nothing changes.
    if (!_isUsableToken(token) || !record || record->id <= 0) {
        accountDebug(QStringLiteral("loginByWeixin: the reply names no user"));
        finishWith(promise, unreadable);
        return future;
    }
    _completeSignIn(token, record).then(QCoreApplication::instance(), [promise](ErrorInfo result) {
        finishWith(promise, result);
    });
    return future;
}

QFuture<ErrorInfo> UserManager::applyWeixinBindResponse(const QString &reply, const QString &token)
{
    auto promise = startedPromise();
    QFuture<ErrorInfo> future = promise->future();
    const ErrorInfo failed{-1, kBindFailed};
    auto fail = [&](const QString &error) {
        accountDebug(QStringLiteral("applyWeixinBindResponse error: ") + error);
        finishWith(promise, failed);
        return future;
    };

    const QString text = _extractWeixinPayload(reply);
    accountDebug(QStringLiteral("bindWeixin response: ") + _maskWeixinReply(text));
    QString error;
    auto value = parseObjectOrText(text, &error);
    if (!value)
        return fail(error);
    if (value->is_string()) {  // a JSON document sent as a JSON text
        value = parseObjectOrText(_extractWeixinPayload(QString::fromStdString(value->get<std::string>())), &error);
        if (!value)
            return fail(error);
    }
    if (!value->is_object()) {
        finishWith(promise, failed);
        return future;
    }
    const OrderedJson &map = *value;
    auto member = [&map](const char *key) {
        const auto it = map.find(key);
        return it == map.end() ? OrderedJson() : *it;
    };
    auto textOf = [](const OrderedJson &v) {
        return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false,
                                                                                     OrderedJson::error_handler_t::replace));
    };
    const qint64 errcode = _parseIntValue(member("errcode"), -1);
    QString errmsg;
    if (const OrderedJson m = member("errmsg"); !m.is_null())
        errmsg = textOf(m);
    else if (const OrderedJson m2 = member("msg"); !m2.is_null())
        errmsg = textOf(m2);
    if (errcode != 0) {
        finishWith(promise, ErrorInfo{errcode, errmsg});
        return future;
    }

    const OrderedJson info = member("user_info");
    if (info.is_object()) {
        _applyUserInfoPatch(info);
        whenFinished(_saveUserInfo(), [promise, errmsg](std::optional<QString>) {
            userStatusChangeNotifier().update(true);
            finishWith(promise, ErrorInfo{0, errmsg});
        });
        return future;
    }
    auto *watcher = new QFutureWatcher<ErrorInfo>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise, errmsg] {
        watcher->deleteLater();
        const QFuture<ErrorInfo> f = watcher->future();
        const ErrorInfo refreshed = f.resultCount() > 0 ? f.result() : ErrorInfo{-1, kBindFailed};
        finishWith(promise, refreshed.ok() ? ErrorInfo{0, errmsg} : refreshed);
    });
    watcher->setFuture(requestUserInfo(token));
    return future;
}
