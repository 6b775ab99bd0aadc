#include "weixin/weixin_manager.h"

#include "weixin/weixin_dialog.h"

#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "user/account_form.h"
#include "user/user_manager.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QStringDecoder>

namespace {

const QString kNotFound = QStringLiteral("Wendlow.exe not found. Please rebuild the Windows helper first.");
const QString kFailed = QStringLiteral("WeChat login failed.");

QPointer<QProcess> &helper()
{
    static QPointer<QProcess> process;
    return process;
}

void errorTip(const QPointer<QWidget> &context, const QString &text)
{
    if (context)
        showIconTips(context, text, 2000, AppIcons::errorOutline);
}

QFuture<bool> ready(bool value) { return QtFuture::makeReadyFuture(value); }

// What is left of an attempt once the helper has ended with code 0.
void readAndApply(const QPointer<QWidget> &context, bool bind, const QString &resultFile,
                  const std::function<void(bool)> &finish, const std::function<void(const QString &)> &failed)
{
    QFile file(resultFile);
    if (!file.exists())
        return finish(false);  // closed, or finished in the browser
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("the result file could not be read: ") + file.errorString());
    const QByteArray bytes = file.read(WeixinManager::maxResultBytes + 1);
    const bool tooLarge = bytes.size() > WeixinManager::maxResultBytes;
    file.close();
    if (!file.remove())
        return failed(QStringLiteral("the result file could not be deleted: ") + file.errorString());
    if (tooLarge)
        return failed(QStringLiteral("the result file is larger than 1 MiB"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failed(QStringLiteral("the result file is not UTF-8"));
    if (text.trimmed().isEmpty())
        return finish(false);

    const QFuture<ErrorInfo> applied =
        bind ? UserManager::applyWeixinBindResponse(text, SettingsManager::_userToken) : UserManager::loginByWeixin(text);
    // The reply is applied even when the form has gone; only the tips need it.
    whenReady<ErrorInfo>(applied, QCoreApplication::instance(), [context, finish](ErrorInfo result) {
        if (result.ok())
            return finish(true);
        errorTip(context, result.errmsg.isEmpty() ? S::current().wendlowFailed(int(result.errcode)) : result.errmsg);
        finish(false);
    });
}

}  // namespace

bool WeixinManager::signInAvailable()
{
#ifdef Q_OS_WIN
    return true;
#else
    if (StatManager::isTv())
        return true;
    // The helper is a Windows program: a Linux install has none beside the
    // executable, and then the sign-in is not offered at all.
    const QString helper = Utils::getWendlowExeFile();
    return !helper.isEmpty() && QFileInfo(helper).isExecutable();
#endif
}

QFuture<void> WeixinManager::init()
{
    accountDebug(QStringLiteral("WeixinManager.init() 开始初始化，当前状态: _initialized=") +
                 (s_initialized ? QStringLiteral("true") : QStringLiteral("false")));
    if (s_initialized) {
        accountDebug(QStringLiteral("WeixinManager 已初始化，跳过"));
    } else {
        accountDebug(QStringLiteral("非移动端平台，跳过微信初始化"));
        s_initialized = true;
    }
    return QtFuture::makeReadyFuture();
}

QStringList WeixinManager::wendlowArguments(bool bind)
{
    const QString version = StatManager::_appVersion.isEmpty() ? QStringLiteral("desktop") : StatManager::_appVersion;
    return {bind ? QString::number(UserManager::_userInfo.id) : QStringLiteral("0"), version,
            SettingsManager::_channel, QString::number(StatManager::apiPlatform()), StatManager::_deviceId};
}

bool WeixinManager::attemptRunning() { return !helper().isNull(); }

void WeixinManager::resetForTests()
{
    s_initialized = false;
    _loginSuccessListeners.clear();
    _loginErrorListeners.clear();
    s_bridge.reset();
    if (QProcess *process = helper()) {
        helper() = nullptr;
        process->disconnect();
        process->kill();
        process->waitForFinished(5000);
        delete process;
    }
}

QFuture<bool> _runWindowsWendlow(QWidget *context, bool bind)
{
    QPointer<QWidget> ctx(context);
    if (WeixinManager::attemptRunning())
        return ready(false);  // one attempt at a time
    const QString exe = Utils::getWendlowExeFile();
    if (exe.isEmpty() || !QFileInfo(exe).isFile()) {
        errorTip(ctx, kNotFound);
        return ready(false);
    }

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    auto finish = [promise](bool value) {
        promise->addResult(value);
        promise->finish();
    };
    auto failed = [ctx, finish](const QString &error) {
        accountDebug(QStringLiteral("Windows WeChat login failed: ") + error);
        errorTip(ctx, kFailed);
        finish(false);
    };

    const QString resultFile = Utils::getWendlowResultFile();
    if (QFileInfo::exists(resultFile) && !QFile::remove(resultFile)) {
        failed(QStringLiteral("the old result file could not be deleted"));
        return future;
    }

    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(exe);
    process->setArguments(WeixinManager::wendlowArguments(bind));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    helper() = process;
    auto done = [process] {
        if (helper() == process)
            helper() = nullptr;
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // a crash or a failed wait ends in finished()
        const QString text = process->errorString();
        done();
        failed(text);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [ctx, bind, resultFile, done, finish, failed](int exitCode, QProcess::ExitStatus status) {
                         done();
                         if (status == QProcess::CrashExit)
                             return failed(QStringLiteral("the helper ended abnormally"));
                         if (exitCode != 0) {
                             errorTip(ctx, S::current().wendlowFailed(exitCode));
                             return finish(false);
                         }
                         readAndApply(ctx, bind, resultFile, finish, failed);
                     });
    process->start();
    return future;
}

namespace {
bool onTv() { return StatManager::isTv(); }

// The TV's web dialog: true only after a sign-in or binding.
QFuture<bool> webDialog(QWidget *context, bool bind)
{
    return showWeChatDialog(context, bind).then(QCoreApplication::instance(), [](std::optional<bool> result) {
        return result.value_or(false);
    });
}
}  // namespace

QFuture<bool> onWeixinLoginSubmit(QWidget *context)
{
    QPointer<QWidget> ctx(context);
    if (onTv())
        return webDialog(context, false).then(QCoreApplication::instance(),
                                              [ctx](bool signedIn) { return signedIn && !ctx.isNull(); });
    return _runWindowsWendlow(context).then(QCoreApplication::instance(),
                                            [ctx](bool signedIn) { return signedIn && !ctx.isNull(); });
}

QFuture<bool> onWeixinBindSubmit(QWidget *context)
{
    QPointer<QWidget> ctx(context);
    return (onTv() ? webDialog(context, true) : _runWindowsWendlow(context, true)).then(QCoreApplication::instance(), [ctx](bool bound) {
        if (!bound || !ctx)
            return bound;
        showIconTips(ctx, S::of(ctx.data()).wechatBindSuccess(), 1000, AppIcons::checkCircle);
        return true;
    });
}
