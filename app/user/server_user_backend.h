#pragma once
// The account requests as the API server knows them: paths, query keys and
// bodies, the failure mapping of each, and what the successful replies change
// in the user record and the stored token.
#include "user/user_manager.h"

class ServerUserBackend : public UserBackend {
public:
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
};
