#include "utils/utils.h"

#include "generated/intl/s.h"
#include "process/run_mode.h"
#include "shell/app_window.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "shell/single_instance.h"
#include "platform/folders.h"
#include "platform/timers.h"
#include "utils/toast.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <algorithm>
#include <cmath>

namespace {

#ifdef Q_OS_WIN
const QString kOwnName = QStringLiteral("Tavlen.exe");
const QString kWendlowName = QStringLiteral("Wendlow.exe");
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
#else
const QString kOwnName = QStringLiteral("Tavlen");
const QString kWendlowName = QStringLiteral("Wendlow");
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
#endif

QString ownExecutable() { return QString::fromStdString(platform::processes().executablePath()); }

platform::StartResult notAvailable(const QString &what)
{
    platform::StartResult r;
    r.ok = false;
    r.code = ENOENT;
    r.error = QStringLiteral("%1 is not available").arg(what).toStdString();
    logInfo(QStringLiteral("Start failed: %1").arg(QString::fromStdString(r.error)));
    return r;
}

}  // namespace

platform::StartResult Utils::start(const std::string &verb, const QString &file, const QStringList &arguments,
                                   int showMode)
{
    std::vector<std::string> args;
    args.reserve(arguments.size());
    for (const QString &a : arguments)
        args.push_back(a.toStdString());
    platform::StartResult r = platform::processes().shellExecute(verb, file.toStdString(), args, std::string(), showMode);
    if (!r.ok)
        logInfo(QStringLiteral("Start failed: %1 (%2) %3")
                    .arg(QFileInfo(file).fileName())
                    .arg(r.code)
                    .arg(QString::fromStdString(r.error)));
    return r;
}

void Utils::delayedExit(int ms)
{
    Timers::singleShot(ms, [] { ProcessExit::exit(0); });
}

void Utils::restartSettings()
{
    Timers::singleShot(1000, [] {
        // The replacement must not find this process still holding the main-instance role.
        const bool held = SingleInstance::isHeld();
        SingleInstance::OnArguments onArguments = SingleInstance::onArguments();
        SingleInstance::release();
        const platform::StartResult r = start("open", ownExecutable(), {}, 1);
        qDebug().noquote() << "restartSettings result" << r.code << (r.ok ? "ok" : "failed");
        if (r.ok) {
            delayedExit(0);
            return;
        }
        // Nothing replaces this window: it stays, and stays the main instance.
        logInfo(QStringLiteral("Restart failed: the new process did not start; the window stays"));
        if (held && !SingleInstance::guard({}, std::move(onArguments)))
            return;  // another main instance took over meanwhile
        AppToast::show(AppWindow::instance(), S::current().restartFailed());
    });
}

platform::StartResult Utils::createPlugin(int index, bool replaceExisting)
{
    OrderedJson json;
    json["name"] = "plugin";
    json["plugin_index"] = index;
    json["replace_existing"] = replaceExisting;
    QStringList args{encodeLaunchArgument(json), QStringLiteral("--desktop-widget")};
    if (replaceExisting)
        args << QStringLiteral("--desktop-widget-replace");
    return start("open", ownExecutable(), args, 5);
}

platform::StartResult Utils::showPluginSettings(int index, platform::WindowHandle handle)
{
    OrderedJson json;
    json["name"] = "plugin_settings";
    json["plugin_index"] = index;
    json["window_handle"] = static_cast<std::uint64_t>(handle);
    return start("open", ownExecutable(), {encodeLaunchArgument(json)}, 5);
}

QString Utils::siblingPath(const QString &exePath, const QString &ownName, const QString &siblingName,
                           Qt::CaseSensitivity cs)
{
    if (exePath.isEmpty() || ownName.isEmpty() || siblingName.isEmpty())
        return {};
    qsizetype cut = exePath.lastIndexOf('/');
    if (cs == Qt::CaseInsensitive)  // Windows paths: either separator
        cut = std::max(cut, exePath.lastIndexOf('\\'));
    const QString fileName = exePath.mid(cut + 1);
    if (fileName.compare(ownName, cs) != 0)
        return {};
    return exePath.left(cut + 1) + siblingName;
}

QString Utils::screenSaverFile()
{
#ifdef Q_OS_WIN
    return siblingPath(ownExecutable(), kOwnName, QStringLiteral("Tavlen.scr"), kNameCase);
#else
    return {};  // no screensaver file on this system
#endif
}

QString Utils::getWendlowExeFile() { return siblingPath(ownExecutable(), kOwnName, kWendlowName, kNameCase); }

QString Utils::getWendlowResultFile()
{
    return QDir::toNativeSeparators(QDir(Folders::temp()).filePath(QStringLiteral("WendlowResult.txt")));
}

platform::StartResult Utils::executeScreenSaver()
{
#ifdef Q_OS_WIN
    const QString file = screenSaverFile();
    if (file.isEmpty())
        return notAvailable(QStringLiteral("The screensaver file"));
    return start("", file, {}, 5);
#else
    // No screensaver file here: the program starts its own screensaver role
    // on every monitor (numbered from 1), as the file does on Windows.
    const int monitors = std::max(1, int(platform::screens().screens().size()));
    platform::StartResult started;
    for (int monitor = 1; monitor <= monitors; ++monitor) {
        OrderedJson json;
        json["name"] = "screen_saver";
        json["screen_index"] = monitor;
        started = start("open", ownExecutable(), {encodeLaunchArgument(json)}, 5);
        if (!started.ok)
            return started;
    }
    return started;
#endif
}

platform::StartResult Utils::locateScreenSaver()
{
    const QString file = screenSaverFile();
    if (file.isEmpty())
        return notAvailable(QStringLiteral("The screensaver file"));
    return start("", QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), QDir::toNativeSeparators(file)}, 5);
}

platform::StartResult Utils::openSystemScreenSaver()
{
    return start("open", QStringLiteral("control"), {QStringLiteral("desk.cpl,screensaver,@screensaver")}, 5);
}

bool Utils::registeredValueIsOurScreensaver(const std::optional<std::string> &value)
{
    if (!value || value->empty())
        return false;
    const QString path = QString::fromStdString(*value);
    if (!path.toLower().contains(QLatin1String("tavlen.scr")))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool Utils::systemTakesScreenSaverFile()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool Utils::isScreensaverInstalled()
{
#ifdef Q_OS_WIN
    return registeredValueIsOurScreensaver(platform::registry().getString("Control Panel\\Desktop", "SCRNSAVE.EXE"));
#else
    return false;
#endif
}

bool Utils::setWindowTopmost(platform::WindowHandle window, bool topmost)
{
    if (window == 0)
        return false;
    return platform::windowShell().setTopmost(window, topmost);
}

bool Utils::setWindowSize(platform::WindowHandle window, const QSizeF &size)
{
    if (window == 0 || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return false;
    return platform::windowShell().setSize(window, static_cast<int>(std::trunc(size.width())),
                                           static_cast<int>(std::trunc(size.height())));
}

bool Utils::setForeground(platform::WindowHandle window)
{
    if (window == 0)
        return false;
    return platform::windowShell().setForeground(window);
}

bool Utils::isOutScreen(const platform::Rect &r)
{
    const auto list = platform::screens().screens();
    if (list.empty())
        return true;
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
        return true;
    if (r.left >= r.right || r.top >= r.bottom)
        return true;
    for (const auto &s : list) {
        const platform::Rect &f = s.frame;
        const bool overlaps = r.left < f.right && r.right > f.left && r.top < f.bottom && r.bottom > f.top;
        const bool topLeftIn = f.left <= r.left && r.left < f.right && f.top <= r.top && r.top < f.bottom;
        const bool bottomRightIn = f.left <= r.right && r.right < f.right && f.top <= r.bottom && r.bottom < f.bottom;
        if (overlaps || topLeftIn || bottomRightIn)
            return false;
    }
    return true;
}

QString Utils::md5String(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
