#include "user/user_manager.h"

#include "build_config.h"
#include "generated/intl/s.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "user/server_user_backend.h"
#include "utils/future_steps.h"
#include "utils/limited_json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace {

std::shared_ptr<UserBackend> &installedBackend()
{
    static std::shared_ptr<UserBackend> b;
    return b;
}

void debugLine(const QString &line) { qDebug().noquote() << line; }

// The clock page's listeners of the signed-in state, by page.
QHash<QObject *, QMetaObject::Connection> &pageListeners()
{
    static QHash<QObject *, QMetaObject::Connection> h;
    return h;
}

}  // namespace

void whenFinished(const QFuture<void> &future, std::function<void(std::optional<QString> error)> next)
{
    auto *watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, future, next] {
        watcher->deleteLater();
        std::optional<QString> error;
        try {
            QFuture<void>(future).waitForFinished();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown failure");
        }
        next(error);
    });
    watcher->setFuture(future);
}

// ---------------------------------------------------------------------------
// Notifier
// ---------------------------------------------------------------------------

void UserStatusChangeNotifier::update(bool value)
{
    if (value != m_value) {
        m_value = value;
        Q_EMIT changed(value);
    }
    Q_EMIT changed(value);
}

UserStatusChangeNotifier &userStatusChangeNotifier()
{
    static UserStatusChangeNotifier notifier;
    return notifier;
}

// ---------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------

QByteArray UserManager::_encryptKey() { return QByteArray(BuildConfig::userRecordKey); }

void UserManager::init()
{
    _encrypter.emplace(_encryptKey());
    bool migrate = false;
    std::optional<OrderedJson> stored = SettingsManager::getUserItem();
    if (!stored) {
        const OrderedJson old = SettingsManager::getItem(QStringLiteral("userInfo"));
        if (old.is_null())
            return;  // nobody has signed in on this installation
        stored = old;
        migrate = true;
        debugLine(QStringLiteral("UserManager: Found old userInfo in prefs, will migrate"));
    }

    // Only the error's kind is written: a parser message would quote the record.
    auto fail = [](const QString &kind) { debugLine(QStringLiteral("Failed to load userInfo: ") + kind); };
    if (!stored->is_string())
        return fail(QStringLiteral("the stored record is not a text"));
    QString error;
    const auto plain = _encrypter->decrypt(QString::fromStdString(stored->get<std::string>()), &error);
    if (!plain)
        return fail(error);
    // Invalid UTF-8 becomes replacement characters, which no key or type check misses.
    const QByteArray text = QString::fromUtf8(*plain).toUtf8();
    JsonParseError parseError;
    const auto map = parseLimitedJson(std::string_view(text.constData(), std::size_t(text.size())), &parseError);
    if (!map)
        return fail(parseError.tooDeep ? QStringLiteral("the deciphered record is nested too deep")
                                       : QStringLiteral("the deciphered record is not JSON"));
    const auto record = UserInfo::fromMap(*map, &error);
    if (!record)
        return fail(error);
    _userInfo = *record;

    if (migrate) {
        // The old copy goes only once the user file really holds the record.
        whenFinished(_saveUserInfo(), [](std::optional<QString> saveError) {
            if (saveError) {
                debugLine(QStringLiteral("UserManager: User info not migrated; the old copy stays"));
                return;
            }
            debugLine(QStringLiteral("UserManager: User info migrated to userPrefs"));
            whenFinished(SettingsManager::deleteItem(), [](std::optional<QString> error) {
                if (error)
                    debugLine(QStringLiteral("UserManager: Failed to delete old userInfo: ") + *error);
                else
                    debugLine(QStringLiteral("UserManager: Deleted old userInfo from prefs"));
            });
        });
    }
    if (isLogin())
        userStatusChangeNotifier().update(true);
}

namespace {
QString storedFormOf(const UserInfo &record)
{
    if (!UserManager::_encrypter)
        UserManager::_encrypter.emplace(UserManager::_encryptKey());
    const std::string json = record.toMap().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return UserManager::_encrypter->encrypt(QByteArray::fromStdString(json));
}

QString errorTextOf(const QFuture<void> &future)
{
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const SettingsWriteError &e) {
        return e.message().isEmpty() ? QStringLiteral("the write failed") : e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("the write failed");
    }
    return {};
}

// Runs next with the future's error text (empty on success) once it has finished.
void afterWrite(const QFuture<void> &future, std::function<void(const QString &error)> next)
{
    auto *watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, future, next] {
        watcher->deleteLater();
        next(errorTextOf(future));
    });
    watcher->setFuture(future);
}
}  // namespace

QFuture<void> UserManager::_saveUserInfo()
{
    const QString stored = storedFormOf(_userInfo);
    if (stored.isEmpty()) {
        debugLine(QStringLiteral("Failed to save userInfo: the record could not be enciphered"));
        return FutureSteps::failed(QStringLiteral("the record could not be enciphered"));
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    afterWrite(SettingsManager::setUserItem(stored), [promise](const QString &error) {
        if (!error.isEmpty()) {
            debugLine(QStringLiteral("Failed to save userInfo: ") + error);
            promise->setException(SettingsWriteError(error));
        }
        promise->finish();
    });
    return future;
}

QFuture<void> UserManager::_storeAccount(const QString &token, const UserInfo &record)
{
    const QString stored = storedFormOf(record);
    if (stored.isEmpty())
        return FutureSteps::failed(QStringLiteral("the record could not be enciphered"));
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    afterWrite(SettingsManager::setUserAccount(token, stored), [promise, record](const QString &error) {
        if (error.isEmpty())
            _userInfo = record;
        else
            promise->setException(SettingsWriteError(error));
        promise->finish();
    });
    return future;
}

bool UserManager::_isUsableToken(const QString &token)
{
    if (token.isEmpty())
        return false;
    for (const QChar c : token)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

QFuture<ErrorInfo> UserManager::_completeSignIn(const QString &token, const std::optional<UserInfo> &record)
{
    if (!_isUsableToken(token) || !record || record->id <= 0) {
        debugLine(QStringLiteral("Sign-in refused: the reply names no user (%1)")
                      .arg(!_isUsableToken(token) ? QStringLiteral("no usable token") : QStringLiteral("no user record")));
        return QtFuture::makeReadyFuture(ErrorInfo{1, S::current().signInFailed()});
    }
    auto promise = std::make_shared<QPromise<ErrorInfo>>();
    promise->start();
    QFuture<ErrorInfo> future = promise->future();
    afterWrite(_storeAccount(token, *record), [promise](const QString &error) {
        ErrorInfo result{0, {}};
        if (error.isEmpty()) {
            userStatusChangeNotifier().update(true);
        } else {
            debugLine(QStringLiteral("Sign-in not stored: ") + error);
            result = ErrorInfo{1, S::current().saveFailed(error)};
        }
        promise->addResult(result);
        promise->finish();
    });
    return future;
}

QFuture<void> UserManager::logout()
{
    const UserInfo previous = _userInfo;
    _userInfo.reset();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    afterWrite(_storeAccount(QString(), UserInfo()), [promise, previous](const QString &error) {
        if (!error.isEmpty()) {
            // Token and record stay as the file has them: still signed in.
            debugLine(QStringLiteral("Logout error: ") + error);
            if (!isLogin())
                _userInfo = previous;
            promise->setException(SettingsWriteError(error));
            promise->finish();
            return;
        }
        // Listeners that run before this already see the signed-out record.
        Timers::singleShot(50, [] { userStatusChangeNotifier().update(false); });
        debugLine(QStringLiteral("Logout completed"));
        promise->finish();
    });
    return future;
}

// ---------------------------------------------------------------------------
// Readings
// ---------------------------------------------------------------------------

QString UserManager::decodeNickname(const QString &text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return text;
    const QByteArray ascii = text.toLatin1();
    if (QString::fromLatin1(ascii) != text)
        return text;
    // Standard or URL-safe alphabet, padding required.
    const bool urlSafe = ascii.contains('-') || ascii.contains('_');
    const auto bytes = QByteArray::fromBase64Encoding(
        ascii, (urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding) |
                   QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes.decoded);
    if (decoder.hasError())
        return text;
    return decoded;
}

bool UserManager::_parseBoolValue(const nlohmann::ordered_json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_null())
        return false;
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    const QString lower = QString::fromStdString(text).toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("1");
}

qint64 UserManager::_parseIntValue(const nlohmann::ordered_json &value, qint64 fallback)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<quint64>();
        return v > quint64(std::numeric_limits<qint64>::max()) ? fallback : qint64(v);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
            return fallback;
        return qint64(d);
    }
    if (value.is_null())
        return fallback;
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    bool ok = false;
    const qint64 v = QString::fromStdString(text).toLongLong(&ok);
    return ok ? v : fallback;
}

std::optional<UserInfo> UserManager::_readServerUserInfo(const nlohmann::ordered_json &map, bool hasPasswordDefault,
                                                         QString *error)
{
    auto fail = [error](const char *key) -> std::optional<UserInfo> {
        if (error)
            *error = QStringLiteral("\"%1\" in user_info has the wrong type").arg(QLatin1String(key));
        return std::nullopt;
    };
    if (!map.is_object())
        return fail("user_info");
    UserInfo u = _userInfo;
    if (const auto it = map.find("id"); it == map.end()) {
        u.id = 0;
    } else if (!it->is_number_integer() ||
               (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        return fail("id");
    } else {
        u.id = it->get<qint64>();
    }
    const std::pair<const char *, QString UserInfo::*> texts[] = {
        {"email", &UserInfo::email}, {"head_url", &UserInfo::headimg},   {"nick_name", &UserInfo::nickname},
        {"phone", &UserInfo::phone}, {"weixin_id", &UserInfo::weixinId}, {"qq", &UserInfo::qq},
    };
    for (const auto &[key, field] : texts) {
        const auto it = map.find(key);
        if (it == map.end())
            u.*field = QString();
        else if (!it->is_string())
            return fail(key);
        else
            u.*field = QString::fromStdString(it->get<std::string>());
    }
    if (const auto it = map.find("has_password"); it == map.end())
        u.hasPassword = hasPasswordDefault;
    else if (!it->is_boolean())
        return fail("has_password");
    else
        u.hasPassword = it->get<bool>();
    const auto manual = map.find("nickname_manual");
    u.nicknameManual = _parseBoolValue(manual == map.end() ? nlohmann::ordered_json() : *manual);
    return u;
}

UserInfo UserManager::_patchedUserInfo(const UserInfo &base, const nlohmann::ordered_json &map)
{
    const UserInfo current = _userInfo;
    _userInfo = base;
    _applyUserInfoPatch(map);
    UserInfo patched = _userInfo;
    _userInfo = current;
    return patched;
}

void UserManager::_applyUserInfoPatch(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        return;
    auto text = [](const nlohmann::ordered_json &v) {
        if (v.is_null())
            return QString();
        return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
    };
    if (const auto it = map.find("id"); it != map.end())
        _userInfo.id = _parseIntValue(*it, _userInfo.id);
    const std::pair<const char *, QString UserInfo::*> texts[] = {
        {"email", &UserInfo::email}, {"head_url", &UserInfo::headimg},   {"nick_name", &UserInfo::nickname},
        {"phone", &UserInfo::phone}, {"weixin_id", &UserInfo::weixinId}, {"qq", &UserInfo::qq},
    };
    for (const auto &[key, field] : texts)
        if (const auto it = map.find(key); it != map.end())
            _userInfo.*field = text(*it);
    if (const auto it = map.find("has_password"); it != map.end())
        _userInfo.hasPassword = _parseBoolValue(*it);
    if (const auto it = map.find("nickname_manual"); it != map.end())
        _userInfo.nicknameManual = _parseBoolValue(*it);
}

QString UserManager::_networkErrorMessage(const QString &failure)
{
    for (const char *marker : {"CERTIFICATE_VERIFY_FAILED", "certificate is not yet valid", "certificate has expired"})
        if (failure.contains(QLatin1String(marker)))
            return QStringLiteral("系统日期或时间不正确，请在电视设置中校准后重试");
    return QStringLiteral("网络请求失败");
}

// ---------------------------------------------------------------------------
// Facade
// ---------------------------------------------------------------------------

UserBackend &UserManager::backend()
{
    auto &b = installedBackend();
    if (!b)
        b = std::make_shared<ServerUserBackend>();
    return *b;
}

void UserManager::setBackend(std::shared_ptr<UserBackend> backend) { installedBackend() = std::move(backend); }

QFuture<ErrorInfo> UserManager::requestUserInfo(const QString &token) { return backend().requestUserInfo(token); }
QFuture<TokenSignIn> UserManager::signInWithToken(const QString &token) { return backend().signInWithToken(token); }
QFuture<ErrorInfo> UserManager::login(const QString &e, const QString &p) { return backend().login(e, p); }
QFuture<ErrorInfo> UserManager::loginByPhone(const QString &ph, const QString &p) { return backend().loginByPhone(ph, p); }
QFuture<ErrorInfo> UserManager::signup(const QString &e, const QString &p) { return backend().signup(e, p); }
QFuture<ErrorInfo> UserManager::signupByPhone(const QString &ph, const QString &c, const QString &p)
{
    return backend().signupByPhone(ph, c, p);
}
QFuture<ErrorInfo> UserManager::checkEmail(const QString &e) { return backend().checkEmail(e); }
QFuture<ErrorInfo> UserManager::checkPhone(const QString &ph) { return backend().checkPhone(ph); }
QFuture<ErrorInfo> UserManager::sendSmsCode(const QString &ph, CodePurpose purpose)
{
    return backend().sendSmsCode(ph, int(purpose));
}
QFuture<ErrorInfo> UserManager::sendEmailCode(const QString &e, CodePurpose purpose)
{
    return backend().sendEmailCode(e, int(purpose));
}
QFuture<ErrorInfo> UserManager::bindEmailWithCode(const QString &e, const QString &c, const std::optional<QString> &p,
                                                  const QString &t)
{
    return backend().bindEmailWithCode(e, c, p, t);
}
QFuture<ErrorInfo> UserManager::bindPhoneWithCode(const QString &ph, const QString &c, const std::optional<QString> &p,
                                                  const QString &t)
{
    return backend().bindPhoneWithCode(ph, c, p, t);
}
QFuture<ErrorInfo> UserManager::resetPasswordByEmail(const QString &e, const QString &c, const QString &n)
{
    return backend().resetPasswordByEmail(e, c, n);
}
QFuture<ErrorInfo> UserManager::resetPasswordByPhone(const QString &ph, const QString &c, const QString &n)
{
    return backend().resetPasswordByPhone(ph, c, n);
}
QFuture<ErrorInfo> UserManager::updatePassword(const QString &p, const QString &n, const QString &t)
{
    return backend().updatePassword(p, n, t);
}
QFuture<ErrorInfo> UserManager::deleteAccount(const QString &p, const QString &t) { return backend().deleteAccount(p, t); }
QFuture<ErrorInfo> UserManager::unbindEmailWithPassword(const QString &p, const QString &t)
{
    return backend().unbindEmailWithPassword(p, t);
}
QFuture<ErrorInfo> UserManager::unbindPhoneWithPassword(const QString &p, const QString &t)
{
    return backend().unbindPhoneWithPassword(p, t);
}
QFuture<ErrorInfo> UserManager::unbindWeixin(const QString &t) { return backend().unbindWeixin(t); }
QFuture<ErrorInfo> UserManager::updateNickname(const QString &n, const QString &t) { return backend().updateNickname(n, t); }

void UserManager::listenUserStatus(QObject *context, std::function<void()> listener)
{
    auto &listeners = pageListeners();
    QObject::disconnect(listeners.take(context));
    listeners.insert(context, QObject::connect(&userStatusChangeNotifier(), &UserStatusChangeNotifier::changed, context,
                                               [listener](bool) { listener(); }));
}

void UserManager::unlistenUserStatus(QObject *context) { QObject::disconnect(pageListeners().take(context)); }

void UserManager::reset()
{
    _userInfo.reset();
    _encrypter.reset();
    userStatusChangeNotifier().reset();
    userStatusChangeNotifier().disconnect();
    pageListeners().clear();
    installedBackend().reset();
}
