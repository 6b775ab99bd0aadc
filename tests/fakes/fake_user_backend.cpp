#include "fakes/fake_user_backend.h"

std::shared_ptr<FakeUserBackend> FakeUserBackend::install()
{
    auto backend = std::make_shared<FakeUserBackend>();
    UserManager::setBackend(backend);
    return backend;
}

QFuture<ErrorInfo> FakeUserBackend::answer(const std::string &name, QStringList arguments)
{
    calls.push_back({name, std::move(arguments)});
    auto promise = std::make_shared<QPromise<ErrorInfo>>();
    promise->start();
    QFuture<ErrorInfo> future = promise->future();
    if (held.count(name)) {
        m_waiting.emplace_back(name, promise);
    } else {
        const auto it = results.find(name);
        promise->addResult(it == results.end() ? ErrorInfo{0, QString()} : it->second);
        promise->finish();
    }
    return future;
}

void FakeUserBackend::release(const std::string &name)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->first != name) {
            ++it;
            continue;
        }
        const auto r = results.find(name);
        it->second->addResult(r == results.end() ? ErrorInfo{0, QString()} : r->second);
        it->second->finish();
        it = m_waiting.erase(it);
    }
}

namespace {
QString optionalText(const std::optional<QString> &v) { return v ? *v : QStringLiteral("(none)"); }
}  // namespace

QFuture<ErrorInfo> FakeUserBackend::requestUserInfo(const QString &t) { return answer("requestUserInfo", {t}); }
QFuture<TokenSignIn> FakeUserBackend::signInWithToken(const QString &t)
{
    calls.push_back({"signInWithToken", {t}});
    QPromise<TokenSignIn> p;
    p.start();
    p.addResult(tokenValid ? TokenSignIn::signedIn : TokenSignIn::refused);
    p.finish();
    return p.future();
}
QFuture<ErrorInfo> FakeUserBackend::login(const QString &e, const QString &p) { return answer("login", {e, p}); }
QFuture<ErrorInfo> FakeUserBackend::loginByPhone(const QString &ph, const QString &p) { return answer("loginByPhone", {ph, p}); }
QFuture<ErrorInfo> FakeUserBackend::signup(const QString &e, const QString &p) { return answer("signup", {e, p}); }
QFuture<ErrorInfo> FakeUserBackend::signupByPhone(const QString &ph, const QString &c, const QString &p)
{
    return answer("signupByPhone", {ph, c, p});
}
QFuture<ErrorInfo> FakeUserBackend::checkEmail(const QString &e) { return answer("checkEmail", {e}); }
QFuture<ErrorInfo> FakeUserBackend::checkPhone(const QString &ph) { return answer("checkPhone", {ph}); }
QFuture<ErrorInfo> FakeUserBackend::sendSmsCode(const QString &ph, int purpose)
{
    return answer("sendSmsCode", {ph, QString::number(purpose)});
}
QFuture<ErrorInfo> FakeUserBackend::sendEmailCode(const QString &e, int purpose)
{
    return answer("sendEmailCode", {e, QString::number(purpose)});
}
QFuture<ErrorInfo> FakeUserBackend::bindEmailWithCode(const QString &e, const QString &c, const std::optional<QString> &p,
                                                      const QString &t)
{
    return answer("bindEmailWithCode", {e, c, optionalText(p), t});
}
QFuture<ErrorInfo> FakeUserBackend::bindPhoneWithCode(const QString &ph, const QString &c, const std::optional<QString> &p,
                                                      const QString &t)
{
    return answer("bindPhoneWithCode", {ph, c, optionalText(p), t});
}
QFuture<ErrorInfo> FakeUserBackend::resetPasswordByEmail(const QString &e, const QString &c, const QString &n)
{
    return answer("resetPasswordByEmail", {e, c, n});
}
QFuture<ErrorInfo> FakeUserBackend::resetPasswordByPhone(const QString &ph, const QString &c, const QString &n)
{
    return answer("resetPasswordByPhone", {ph, c, n});
}
QFuture<ErrorInfo> FakeUserBackend::updatePassword(const QString &p, const QString &n, const QString &t)
{
    return answer("updatePassword", {p, n, t});
}
QFuture<ErrorInfo> FakeUserBackend::deleteAccount(const QString &p, const QString &t) { return answer("deleteAccount", {p, t}); }
QFuture<ErrorInfo> FakeUserBackend::unbindEmailWithPassword(const QString &p, const QString &t)
{
    return answer("unbindEmailWithPassword", {p, t});
}
QFuture<ErrorInfo> FakeUserBackend::unbindPhoneWithPassword(const QString &p, const QString &t)
{
    return answer("unbindPhoneWithPassword", {p, t});
}
QFuture<ErrorInfo> FakeUserBackend::unbindWeixin(const QString &t) { return answer("unbindWeixin", {t}); }
QFuture<ErrorInfo> FakeUserBackend::updateNickname(const QString &n, const QString &t) { return answer("updateNickname", {n, t}); }
