#include "user/server_user_backend.h"

#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/api_client.h"
#include "user/pwdhash.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// Completes a future once.
template <typename T>
struct Completion {
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    Completion() { promise->start(); }
    QFuture<T> future() const { return promise->future(); }
    void operator()(const T &value) const
    {
        promise->addResult(value);
        promise->finish();
    }
};

// What a request does with a readable status-200 reply; it calls complete
// with the result (after any waits). Returns false when the payload has not
// the form the request expects (an unreadable reply: nothing was changed).
using OnReply = std::function<bool(const Json &reply, ErrorInfo info, std::function<void(ErrorInfo)> complete)>;
// What a request does with a status other than 200 (the mapping's default otherwise).
using OnStatus = std::function<bool(int status, std::function<void(ErrorInfo)> complete)>;

struct Exchange {
    ApiRequest request;
    FailureMapping mapping = FailureMapping::networkError;
    std::function<QString(const QString &failure)> transportText;  // network-error text of a transport failure
    OnReply onReply;
    OnStatus onStatus;
    std::optional<ErrorInfo> unreadable;  // replaces the mapping of an unreadable reply
};

QFuture<ErrorInfo> run(Exchange x)
{
    Completion<ErrorInfo> complete;
    sendApiRequest(x.request, RetryPolicy::standard(), [x, complete](const ApiOutcome &o) {
        ErrorInfo info;
        auto transportFailure = [&](const QString &failure) {
            if (x.unreadable) {
                complete(*x.unreadable);
                return;
            }
            mapTransportFailure(info, x.mapping, x.transportText ? x.transportText(failure) : QString());
            complete(info);
        };
        if (o.kind != ApiOutcome::Kind::response)
            return transportFailure(o.errorText);
        if (o.status != 200) {
            if (x.onStatus && x.onStatus(o.status, complete))
                return;
            mapStatusFailure(info, o.status, x.mapping);
            complete(info);
            return;
        }
        const auto reply = readApiReply(o.body, o.contentType, info);
        if (!reply)
            return transportFailure(QStringLiteral("the reply could not be read"));
        if (!x.onReply) {
            complete(info);
            return;
        }
        if (!x.onReply(*reply, info, complete))
            transportFailure(QStringLiteral("the reply could not be read"));
    });
    return complete.future();
}

QueryItems withCommonKeys(QueryItems own)
{
    appendCommonKeys(own, StatManager::_channel);
    return own;
}

ApiRequest get(const QString &path, QueryItems query, std::optional<QString> token = std::nullopt)
{
    ApiRequest r;
    r.shape = ApiRequest::Shape::get;
    r.path = path;
    r.query = std::move(query);
    r.authorization = std::move(token);
    return r;
}

ApiRequest postJson(const QString &path, const QList<QPair<QString, QString>> &fields,
                    std::optional<QString> token = std::nullopt)
{
    ApiRequest r;
    r.shape = ApiRequest::Shape::postJson;
    r.path = path;
    r.body = Json::object();
    for (const auto &[k, v] : fields)
        r.body[k.toStdString()] = v.toStdString();
    r.authorization = std::move(token);
    return r;
}

// A sign-in's end: token and record stored together, then the listeners are
// told; a reply that names no user or a failed write is a failed sign-in.
void completeSignIn(const QString &token, const std::optional<UserInfo> &record, std::function<void(ErrorInfo)> complete)
{
    UserManager::_completeSignIn(token, record).then(QCoreApplication::instance(), [complete](ErrorInfo result) {
        complete(result);
    });
}

// The token of a success reply, empty when it has none of the right type.
QString replyToken(const Json &reply)
{
    const auto token = reply.find("token");
    return token != reply.end() && token->is_string() ? QString::fromStdString(token->get<std::string>()) : QString();
}

// The sign-in result: the token and the whole record, both required.
OnReply signInResult(bool hasPasswordDefault)
{
    return [hasPasswordDefault](const Json &reply, ErrorInfo info, std::function<void(ErrorInfo)> complete) {
        if (info.errcode != 0) {
            complete(info);
            return true;
        }
        std::optional<UserInfo> record;
        if (const auto user = reply.find("user_info"); user != reply.end())
            record = UserManager::_readServerUserInfo(*user, hasPasswordDefault);
        completeSignIn(replyToken(reply), record, complete);
        return true;
    };
}

// Sign-in by e-mail or phone: silent, except on the TV platform.
Exchange signIn(ApiRequest request, bool hasPasswordDefault)
{
    Exchange x;
    x.request = std::move(request);
    if (StatManager::isTv()) {
        x.mapping = FailureMapping::networkError;
        x.transportText = [](const QString &failure) { return UserManager::_networkErrorMessage(failure); };
    } else {
        x.mapping = FailureMapping::silent;
    }
    x.onReply = signInResult(hasPasswordDefault);
    return x;
}

Exchange plain(ApiRequest request, FailureMapping mapping)
{
    Exchange x;
    x.request = std::move(request);
    x.mapping = mapping;
    return x;
}

QString purposeText(int purpose) { return QString::number(purpose); }

// The user-info request and what its reply says, before anything is applied.
struct UserInfoReply {
    ErrorInfo info;
    std::optional<UserInfo> record;  // errcode 0 with a readable user_info
    bool loginExpired = false;       // status 401
    bool unreachable = false;        // no answer: transport failure, time-out or 5xx
};

void fetchUserInfo(const QString &token, std::function<void(UserInfoReply)> done)
{
    QueryItems query;
    appendCommonKeys(query, SettingsManager::_channel);
    query.append({QStringLiteral("refresh_token"), QStringLiteral("0")});
    sendApiRequest(get(QStringLiteral("user/info"), query, token), RetryPolicy::userRecordRefresh(),
                   [done](const ApiOutcome &o) {
                       UserInfoReply r;
                       if (o.kind == ApiOutcome::Kind::timedOut) {
                           r.info = {-1, ApiTexts::timedOut()};
                           r.unreachable = true;
                       } else if (o.kind == ApiOutcome::Kind::transportError) {
                           r.info = {-1, o.errorText};
                           r.unreachable = true;
                       } else if (o.status == 401) {
                           r.loginExpired = true;
                           r.info = {401, ApiTexts::loginExpired()};
                       } else if (o.status != 200) {
                           r.info = {o.status, ApiTexts::httpStatus(o.status)};
                           r.unreachable = o.status >= 500;
                       } else if (const auto reply = readApiReply(o.body, o.contentType, r.info); !reply) {
                           r.info = {-1, QStringLiteral("the reply could not be read")};
                       } else if (r.info.errcode == 0) {
                           if (const auto user = reply->find("user_info"); user != reply->end()) {
                               QString error;
                               r.record = UserManager::_readServerUserInfo(*user, false, &error);
                               if (!r.record) {
                                   r.info = {-1, error};
                               } else if (r.record->id <= 0) {
                                   // A record of nobody is no reason to sign anyone out.
                                   r.record.reset();
                                   r.info = {-1, QStringLiteral("the reply names no user")};
                               }
                           }
                       }
                       done(r);
                   });
}

}  // namespace

QFuture<ErrorInfo> ServerUserBackend::requestUserInfo(const QString &token)
{
    Completion<ErrorInfo> complete;
    fetchUserInfo(token, [token, complete](const UserInfoReply &r) {
        // A reply to a token that is no longer the stored one changes nothing.
        const bool current = SettingsManager::_userToken == token;
        if (r.loginExpired && current) {
            qDebug().noquote() << "⚠️ 登录已过期，执行登出";
            whenFinished(UserManager::logout(), [r, complete](std::optional<QString>) { complete(r.info); });
            return;
        }
        if (r.record && current) {
            UserManager::_userInfo = *r.record;
            whenFinished(UserManager::_saveUserInfo(), [r, complete](std::optional<QString>) {
                userStatusChangeNotifier().update(true);
                complete(r.info);
            });
            return;
        }
        complete(r.info);
    });
    return complete.future();
}

QFuture<TokenSignIn> ServerUserBackend::signInWithToken(const QString &token)
{
    Completion<TokenSignIn> complete;
    fetchUserInfo(token, [token, complete](const UserInfoReply &r) {
        if (r.unreachable) {
            qDebug().noquote() << "Sign-in token not checked: the account server could not be reached: " + r.info.errmsg;
            complete(TokenSignIn::unreachable);
            return;
        }
        if (!r.record || r.info.errcode != 0 || r.record->id <= 0) {
            complete(TokenSignIn::refused);
            return;
        }
        completeSignIn(token, r.record, [complete](ErrorInfo result) {
            complete(result.ok() ? TokenSignIn::signedIn : TokenSignIn::notSaved);
        });
    });
    return complete.future();
}

QFuture<ErrorInfo> ServerUserBackend::login(const QString &email, const QString &password)
{
    return run(signIn(get(QStringLiteral("user/login/email"),
                          withCommonKeys({{QStringLiteral("email"), email},
                                          {QStringLiteral("password"), Pwdhash::of(password)}})),
                      false));
}

QFuture<ErrorInfo> ServerUserBackend::loginByPhone(const QString &phone, const QString &password)
{
    return run(signIn(get(QStringLiteral("user/login/phone"),
                          withCommonKeys({{QStringLiteral("phone"), phone},
                                          {QStringLiteral("password"), Pwdhash::of(password)}})),
                      false));
}

QFuture<ErrorInfo> ServerUserBackend::signup(const QString &email, const QString &password)
{
    Exchange x = plain(get(QStringLiteral("user/signup/email"),
                           withCommonKeys({{QStringLiteral("email"), email},
                                           {QStringLiteral("password"), Pwdhash::of(password)}})),
                       FailureMapping::silent);
    x.onReply = signInResult(true);
    return run(x);
}

QFuture<ErrorInfo> ServerUserBackend::signupByPhone(const QString &phone, const QString &code, const QString &password)
{
    Exchange x = plain(get(QStringLiteral("user/signup/phone"),
                           withCommonKeys({{QStringLiteral("phone"), phone},
                                           {QStringLiteral("code"), code},
                                           {QStringLiteral("password"), Pwdhash::of(password)}})),
                       FailureMapping::networkError);
    x.onReply = [](const Json &reply, ErrorInfo info, std::function<void(ErrorInfo)> complete) {
        if (info.errcode != 0) {
            complete(info);
            return true;
        }
        std::optional<UserInfo> record;
        // The patch itself must name the new user: an id above 0.
        if (const auto user = reply.find("user_info"); user != reply.end() && user->is_object() &&
                                                        UserManager::_parseIntValue(user->value("id", Json()), 0) > 0)
            record = UserManager::_patchedUserInfo(UserManager::_userInfo, *user);
        completeSignIn(replyToken(reply), record, complete);
        return true;
    };
    return run(x);
}

QFuture<ErrorInfo> ServerUserBackend::checkEmail(const QString &email)
{
    return run(plain(get(QStringLiteral("user/check/email"), {{QStringLiteral("email"), email}}), FailureMapping::silent));
}

QFuture<ErrorInfo> ServerUserBackend::checkPhone(const QString &phone)
{
    return run(plain(get(QStringLiteral("user/check/phone"), {{QStringLiteral("phone"), phone}}),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::sendSmsCode(const QString &phone, int purpose)
{
    return run(plain(postJson(QStringLiteral("user/sms_code"),
                              {{QStringLiteral("phone"), phone}, {QStringLiteral("from"), purposeText(purpose)}}),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::sendEmailCode(const QString &email, int purpose)
{
    return run(plain(postJson(QStringLiteral("user/email_code"),
                              {{QStringLiteral("email"), email}, {QStringLiteral("from"), purposeText(purpose)}}),
                     FailureMapping::networkError));
}

namespace {
QList<QPair<QString, QString>> bindFields(const char *addressKey, const QString &address, const QString &code,
                                          const std::optional<QString> &password)
{
    QList<QPair<QString, QString>> fields{{QString::fromLatin1(addressKey), address}, {QStringLiteral("code"), code}};
    if (password && !password->isEmpty())
        fields.append({QStringLiteral("password"), *password});  // a binding's new password goes as typed
    return fields;
}
}  // namespace

QFuture<ErrorInfo> ServerUserBackend::bindEmailWithCode(const QString &email, const QString &code,
                                                        const std::optional<QString> &password, const QString &token)
{
    return run(plain(postJson(QStringLiteral("user/bind/email"), bindFields("email", email, code, password), token),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::bindPhoneWithCode(const QString &phone, const QString &code,
                                                        const std::optional<QString> &password, const QString &token)
{
    return run(plain(postJson(QStringLiteral("user/bind/phone"), bindFields("phone", phone, code, password), token),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::resetPasswordByEmail(const QString &email, const QString &code,
                                                           const QString &newPassword)
{
    return run(plain(postJson(QStringLiteral("user/reset/password/email"),
                              {{QStringLiteral("email"), email},
                               {QStringLiteral("code"), code},
                               {QStringLiteral("new_password"), Pwdhash::of(newPassword)}}),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::resetPasswordByPhone(const QString &phone, const QString &code,
                                                           const QString &newPassword)
{
    return run(plain(postJson(QStringLiteral("user/reset/password/phone"),
                              {{QStringLiteral("phone"), phone},
                               {QStringLiteral("code"), code},
                               {QStringLiteral("new_password"), Pwdhash::of(newPassword)}}),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::updatePassword(const QString &password, const QString &newPassword,
                                                     const QString &token)
{
    return run(plain(get(QStringLiteral("user/update/password"),
                         withCommonKeys({{QStringLiteral("password"), Pwdhash::of(password)},
                                         {QStringLiteral("new_password"), Pwdhash::of(newPassword)}}),
                         token),
                     FailureMapping::silent));
}

QFuture<ErrorInfo> ServerUserBackend::deleteAccount(const QString &password, const QString &token)
{
    ApiRequest request;
    request.shape = ApiRequest::Shape::postQuery;
    request.path = QStringLiteral("user/delete");
    request.query = withCommonKeys({{QStringLiteral("password"), Pwdhash::of(password)}});
    request.authorization = token;
    Exchange x = plain(request, FailureMapping::silent);
    x.unreadable = ErrorInfo{-1, ApiTexts::requestFailed()};
    x.onReply = [](const Json &, ErrorInfo info, std::function<void(ErrorInfo)> complete) {
        if (info.errcode != 0) {
            complete(info);
            return true;
        }
        whenFinished(UserManager::logout(), [info, complete](std::optional<QString> error) {
            // Deleted on the server, but the sign-out could not be stored: say so.
            complete(error ? ErrorInfo{1, S::current().saveFailed(*error)} : info);
        });
        return true;
    };
    x.onStatus = [](int status, std::function<void(ErrorInfo)> complete) {
        if (status != 401)
            return false;  // nothing is set: (1, empty)
        whenFinished(UserManager::logout(),
                     [complete](std::optional<QString>) { complete({401, ApiTexts::loginExpired()}); });
        return true;
    };
    return run(x);
}

QFuture<ErrorInfo> ServerUserBackend::unbindEmailWithPassword(const QString &password, const QString &token)
{
    return run(plain(postJson(QStringLiteral("user/unbind/email"),
                              {{QStringLiteral("password"), Pwdhash::of(password)}}, token),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::unbindPhoneWithPassword(const QString &password, const QString &token)
{
    return run(plain(postJson(QStringLiteral("user/unbind/phone"),
                              {{QStringLiteral("password"), Pwdhash::of(password)}}, token),
                     FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::unbindWeixin(const QString &token)
{
    ApiRequest request;
    request.shape = ApiRequest::Shape::postQuery;
    request.path = QStringLiteral("user/unbind/weixin");
    request.authorization = token;
    return run(plain(request, FailureMapping::networkError));
}

QFuture<ErrorInfo> ServerUserBackend::updateNickname(const QString &nickname, const QString &token)
{
    Exchange x = plain(postJson(QStringLiteral("user/update/nickname"), {{QStringLiteral("nick_name"), nickname}}, token),
                       FailureMapping::networkError);
    x.onReply = [nickname](const Json &reply, ErrorInfo info, std::function<void(ErrorInfo)> complete) {
        if (info.errcode != 0) {
            complete(info);
            return true;
        }
        if (const auto user = reply.find("user_info"); user != reply.end() && user->is_object()) {
            UserManager::_applyUserInfoPatch(*user);
        } else {
            // Stored in the server's form (Base64 of the UTF-8 bytes), so a
            // name that happens to read as Base64 still shows as typed.
            UserManager::_userInfo.nickname = QString::fromLatin1(nickname.toUtf8().toBase64());
            UserManager::_userInfo.nicknameManual = true;
        }
        whenFinished(UserManager::_saveUserInfo(), [info, complete](std::optional<QString>) {
            userStatusChangeNotifier().update(true);
            complete(info);
        });
        return true;
    };
    x.onStatus = [](int status, std::function<void(ErrorInfo)> complete) {
        if (status != 401)
            return false;
        whenFinished(UserManager::logout(),
                     [complete](std::optional<QString>) { complete({401, ApiTexts::loginExpired()}); });
        return true;
    };
    return run(x);
}
