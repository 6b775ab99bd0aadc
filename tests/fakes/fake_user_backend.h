#pragma once
// A stand-in for the API server behind UserManager's requests, for tests of
// the account screens: every call is recorded (operation name and arguments,
// passwords as given) and answered with the result set for that operation,
// (0, "") otherwise. A held operation completes only when the test releases
// it, so a screen's busy state can be looked at.
//
//   auto backend = FakeUserBackend::install();
//   backend->results["login"] = {-3, "密码错误"};
//   ... drive the dialog ...
//   EXPECT_EQ(backend->calls.back().name, "login");
//
// It changes no user state: a test that needs a signed-in user sets
// UserManager::_userInfo and the token itself.
#include "user/user_manager.h"

#include <QPromise>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FakeUserBackend : public UserBackend {
public:
    struct Call {
        std::string name;
        QStringList arguments;
    };

    static std::shared_ptr<FakeUserBackend> install();  // UserManager::reset puts the server back

    std::vector<Call> calls;
    std::map<std::string, ErrorInfo> results;  // by operation name
    bool tokenValid = false;                   // the answer of signInWithToken
    std::set<std::string> held;                // operations that wait for release()
    // Completes the held calls of this operation with their results.
    void release(const std::string &name);

    QFuture<ErrorInfo> requestUserInfo(const QString &token) override;
    QFuture<TokenSignIn> signInWithToken(const QString &token) override;
    QFuture<ErrorInfo> login(const QString &email, const QString &password) override;
    QFuture<ErrorInfo> loginByPhone(const QString &phone, const QString &password) override;
    QFuture<ErrorInfo> signup(const QString &email, const QString &password) override;
    QFuture<ErrorInfo> signupByPhone(const QString &phone, const QString &code, const QString &password) override;
    QFuture<ErrorInfo> checkEmail(const QString &email) override;
    QFuture<ErrorInfo> checkPhone(const QString &phone) override;
    QFuture<ErrorInfo> sendSmsCode(const QString &phone, int purpose) override;
    QFuture<ErrorInfo> sendEmailCode(const QString &email, int purpose) override;
    QFuture<ErrorInfo> bindEmailWithCode(const QString &email, const QString &code,
                                         const std::optional<QString> &password, const QString &token) override;
    QFuture<ErrorInfo> bindPhoneWithCode(const QString &phone, const QString &code,
                                         const std::optional<QString> &password, const QString &token) override;
    QFuture<ErrorInfo> resetPasswordByEmail(const QString &email, const QString &code,
                                            const QString &newPassword) override;
    QFuture<ErrorInfo> resetPasswordByPhone(const QString &phone, const QString &code,
                                            const QString &newPassword) override;
    QFuture<ErrorInfo> updatePassword(const QString &password, const QString &newPassword,
                                      const QString &token) override;
    QFuture<ErrorInfo> deleteAccount(const QString &password, const QString &token) override;
    QFuture<ErrorInfo> unbindEmailWithPassword(const QString &password, const QString &token) override;
    QFuture<ErrorInfo> unbindPhoneWithPassword(const QString &password, const QString &token) override;
    QFuture<ErrorInfo> unbindWeixin(const QString &token) override;
    QFuture<ErrorInfo> updateNickname(const QString &nickname, const QString &token) override;

private:
    QFuture<ErrorInfo> answer(const std::string &name, QStringList arguments);
    std::vector<std::pair<std::string, std::shared_ptr<QPromise<ErrorInfo>>>> m_waiting;
};
