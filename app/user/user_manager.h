#pragma once
// The signed-in user of the process and the account requests.
//
// State: one UserInfo (_userInfo), kept enciphered under "userInfo" of the
// user settings file; the token lives in the settings store. Signed in exactly
// when _userInfo.id > 0. Every change is announced on
// userStatusChangeNotifier().
//
// Requests: static operations that complete with an ErrorInfo and never
// throw. They are a facade over a UserBackend: the real one talks to the API
// server (user_requests.cpp); screen tests install a fake with setBackend.
// Diagnostics go to the debug output and never hold a token, a password or
// the record.
#include "user/error_info.h"
#include "user/token_sign_in.h"
#include "user/user_info.h"
#include "user/user_record_cipher.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

// The signed-in state as a bool. update() notifies also when the value is
// unchanged; a change notifies once more, so listeners run twice on a change.
class UserStatusChangeNotifier : public QObject {
    Q_OBJECT
public:
    bool value() const { return m_value; }
    void update(bool value);
    void reset() { m_value = false; }

Q_SIGNALS:
    void changed(bool value);

private:
    bool m_value = false;
};
UserStatusChangeNotifier &userStatusChangeNotifier();

// The account requests. Every operation completes with an ErrorInfo.
class UserBackend {
public:
    virtual ~UserBackend() = default;
    virtual QFuture<ErrorInfo> requestUserInfo(const QString &token) = 0;
    // Checks a sign-in token from a redirect (a user-info request with it)
    // and signs in when the server confirms it.
    virtual QFuture<TokenSignIn> signInWithToken(const QString &token) = 0;

    virtual QFuture<ErrorInfo> login(const QString &email, const QString &password) = 0;
    virtual QFuture<ErrorInfo> loginByPhone(const QString &phone, const QString &password) = 0;
    virtual QFuture<ErrorInfo> signup(const QString &email, const QString &password) = 0;
    virtual QFuture<ErrorInfo> signupByPhone(const QString &phone, const QString &code, const QString &password) = 0;
    virtual QFuture<ErrorInfo> checkEmail(const QString &email) = 0;
    virtual QFuture<ErrorInfo> checkPhone(const QString &phone) = 0;
    virtual QFuture<ErrorInfo> sendSmsCode(const QString &phone, int purpose) = 0;
    virtual QFuture<ErrorInfo> sendEmailCode(const QString &email, int purpose) = 0;
    virtual QFuture<ErrorInfo> bindEmailWithCode(const QString &email, const QString &code,
                                                 const std::optional<QString> &password, const QString &token) = 0;
    virtual QFuture<ErrorInfo> bindPhoneWithCode(const QString &phone, const QString &code,
                                                 const std::optional<QString> &password, const QString &token) = 0;
    virtual QFuture<ErrorInfo> resetPasswordByEmail(const QString &email, const QString &code,
                                                    const QString &newPassword) = 0;
    virtual QFuture<ErrorInfo> resetPasswordByPhone(const QString &phone, const QString &code,
                                                    const QString &newPassword) = 0;
    virtual QFuture<ErrorInfo> updatePassword(const QString &password, const QString &newPassword,
                                              const QString &token) = 0;
    virtual QFuture<ErrorInfo> deleteAccount(const QString &password, const QString &token) = 0;
    virtual QFuture<ErrorInfo> unbindEmailWithPassword(const QString &password, const QString &token) = 0;
    virtual QFuture<ErrorInfo> unbindPhoneWithPassword(const QString &password, const QString &token) = 0;
    virtual QFuture<ErrorInfo> unbindWeixin(const QString &token) = 0;
    virtual QFuture<ErrorInfo> updateNickname(const QString &nickname, const QString &token) = 0;
};

// Purpose code of a verification code (sent as "from").
enum class CodePurpose { signup = 1, resetPassword = 3, bind = 4 };

class UserManager {
public:
    static inline UserInfo _userInfo;
    static QByteArray _encryptKey();  // the build's 32-character key
    static inline const QByteArray _encryptIV = QByteArray(16, '\0');
    static inline std::optional<UserRecordCipher> _encrypter;

    // Loads the stored record (the settings store's start-up, files open).
    static void init();
    static bool isLogin() { return _userInfo.id > 0; }
    static QFuture<ErrorInfo> requestUserInfo(const QString &token);
    // Signs out: record reset, token cleared, the signed-out record stored
    // (token and record in one write); the notification follows 50 ms later.
    // When that write fails the user stays signed in, in memory as in the
    // file, and the future fails with the write's error.
    static QFuture<void> logout();
    // Stores the current record; the future fails when the write did.
    static QFuture<void> _saveUserInfo();
    // Stores token and record in one write and only then takes the record
    // into memory (the settings store takes the token). A failed write
    // changes nothing; the future fails with its error.
    static QFuture<void> _storeAccount(const QString &token, const UserInfo &record);
    // The end of every sign-in: a usable token and a record of a user (id
    // above 0) are stored together, then listeners are told, so they find
    // the token in place. Anything else changes nothing and gives the
    // failure to show: signInFailed for a reply that names no user,
    // saveFailed when the write failed.
    static QFuture<ErrorInfo> _completeSignIn(const QString &token, const std::optional<UserInfo> &record);
    // A token the server can be sent: not empty, visible ASCII only.
    static bool _isUsableToken(const QString &token);

    static QString decodeNickname(const QString &text);
    static bool _parseBoolValue(const nlohmann::ordered_json &value);
    static qint64 _parseIntValue(const nlohmann::ordered_json &value, qint64 fallback);
    // The full reading of a server record into a copy of the current one; the
    // copy is whole or nothing (nullopt, with the field that failed in *error).
    static std::optional<UserInfo> _readServerUserInfo(const nlohmann::ordered_json &map, bool hasPasswordDefault,
                                                       QString *error = nullptr);
    static void _applyUserInfoPatch(const nlohmann::ordered_json &map);
    // The patch reading applied to a copy of base.
    static UserInfo _patchedUserInfo(const UserInfo &base, const nlohmann::ordered_json &map);
    // The TV platform's text for a failed sign-in transport.
    static QString _networkErrorMessage(const QString &failure);

    // --- the account requests (see UserBackend) ---
    static QFuture<TokenSignIn> signInWithToken(const QString &token);
    static QFuture<ErrorInfo> login(const QString &email, const QString &password);
    static QFuture<ErrorInfo> loginByPhone(const QString &phone, const QString &password);
    static QFuture<ErrorInfo> signup(const QString &email, const QString &password);
    static QFuture<ErrorInfo> signupByPhone(const QString &phone, const QString &code, const QString &password);
    static QFuture<ErrorInfo> checkEmail(const QString &email);
    static QFuture<ErrorInfo> checkPhone(const QString &phone);
    static QFuture<ErrorInfo> sendSmsCode(const QString &phone, CodePurpose purpose);
    static QFuture<ErrorInfo> sendEmailCode(const QString &email, CodePurpose purpose);
    static QFuture<ErrorInfo> bindEmailWithCode(const QString &email, const QString &code,
                                                const std::optional<QString> &password, const QString &token);
    static QFuture<ErrorInfo> bindPhoneWithCode(const QString &phone, const QString &code,
                                                const std::optional<QString> &password, const QString &token);
    static QFuture<ErrorInfo> resetPasswordByEmail(const QString &email, const QString &code,
                                                   const QString &newPassword);
    static QFuture<ErrorInfo> resetPasswordByPhone(const QString &phone, const QString &code,
                                                   const QString &newPassword);
    static QFuture<ErrorInfo> updatePassword(const QString &password, const QString &newPassword,
                                             const QString &token);
    static QFuture<ErrorInfo> deleteAccount(const QString &password, const QString &token);
    static QFuture<ErrorInfo> unbindEmailWithPassword(const QString &password, const QString &token);
    static QFuture<ErrorInfo> unbindPhoneWithPassword(const QString &password, const QString &token);
    static QFuture<ErrorInfo> unbindWeixin(const QString &token);
    static QFuture<ErrorInfo> updateNickname(const QString &nickname, const QString &token);

    // --- WeChat: the replies the sign-in helper hands over ---
    // A sign-in reply: errcode 0 with a text token stores the token and, when
    // "user_info" came, the record (and notifies). Every type is checked before
    // anything is assigned; a reply that fails a check gives errcode 1 and
    // changes nothing.
    static QFuture<ErrorInfo> loginByWeixin(const QString &text);
    // A binding reply for the signed-in user: its "user_info" is applied as a
    // patch, or without one the record is refreshed with token. Not an object,
    // or any failure: errcode -1, "绑定失败".
    static QFuture<ErrorInfo> applyWeixinBindResponse(const QString &text, const QString &token);
    // The JSON inside an HTML body, entity and quote escapes undone.
    static QString _extractWeixinPayload(const QString &text);
    // The text of an HTML reply's body (the whole text when it has none),
    // trimmed, with the quote, ampersand and angle-bracket entities decoded.
    static QString _htmlReplyText(const QString &text);
    // A reply as diagnostics may show it: the token's and user_info's values
    // replaced by "<redacted>".
    static QString _maskWeixinReply(const QString &text);

    static UserBackend &backend();
    static void setBackend(std::shared_ptr<UserBackend> backend);  // null = the server
    // The clock page follows the signed-in state while it lives.
    static void listenUserStatus(QObject *context, std::function<void()> listener);
    static void unlistenUserStatus(QObject *context);
    static void reset();  // tests: signed out, notifier false, the server backend
};

// Runs next on the UI loop once the future has finished, with the failure's
// text when it failed.
void whenFinished(const QFuture<void> &future, std::function<void(std::optional<QString> error)> next);
