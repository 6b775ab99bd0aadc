#include "platform/linux/linux_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A registry key path becomes an INI group; a value name becomes a key in it.
// Value names may hold '/', which QSettings would read as a group separator.
QString iniKey(const std::string &key, const std::string &name)
{
    QString group = qs(key);
    group.replace('\\', '/');
    while (group.contains(QLatin1String("//")))
        group.replace(QLatin1String("//"), QLatin1String("/"));
    while (group.startsWith('/'))
        group.remove(0, 1);
    while (group.endsWith('/'))
        group.chop(1);
    QString value = qs(name);
    value.replace('%', QLatin1String("%25")).replace('/', QLatin1String("%2F")).replace('\\', QLatin1String("%5C"));
    if (value.isEmpty())
        value = QStringLiteral("(Default)");
    return group.isEmpty() ? value : group + '/' + value;
}

StartResult failed(long code, const QString &why)
{
    StartResult r;
    r.ok = false;
    r.code = code;
    r.error = why.toStdString();
    return r;
}

StartResult startDetached(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    QString resolved = program;
    if (!program.contains('/')) {
        resolved = QStandardPaths::findExecutable(program);
        if (resolved.isEmpty())
            return failed(ENOENT, QStringLiteral("program not found: %1").arg(program));
    } else {
        QFileInfo info(program);
        if (!info.exists())
            return failed(ENOENT, QStringLiteral("no such file: %1").arg(program));
        if (!info.isFile() || !info.isExecutable())
            return failed(EACCES, QStringLiteral("not an executable file: %1").arg(program));
    }
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
        return failed(ENOENT, QStringLiteral("no such folder: %1").arg(workingDir));
    QProcess process;
    process.setProgram(resolved);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return failed(process.error() == QProcess::FailedToStart ? ENOENT : EIO,
                      QStringLiteral("could not start %1: %2").arg(resolved, process.errorString()));
    StartResult r;
    r.ok = true;
    r.code = 0;
    return r;
}

QString lowerFileName(const QString &path) { return QFileInfo(path).fileName().toLower(); }

}  // namespace

// ---- Registry ----------------------------------------------------------------

LinuxRegistry::LinuxRegistry() : m_path(defaultPath()) {}
LinuxRegistry::LinuxRegistry(const QString &iniPath) : m_path(iniPath) {}

QString LinuxRegistry::defaultPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/cn.kenmora.tavlen/registry.ini");
}

std::optional<std::string> LinuxRegistry::getString(const std::string &key, const std::string &name)
{
    QSettings ini(m_path, QSettings::IniFormat);
    const QVariant v = ini.value(iniKey(key, name));
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QStringList)  // an unquoted list written by hand
        return v.toStringList().join(',').toStdString();
    return v.toString().toStdString();
}

bool LinuxRegistry::setString(const std::string &key, const std::string &name, const std::string &value)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings ini(m_path, QSettings::IniFormat);
    ini.setValue(iniKey(key, name), qs(value));
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool LinuxRegistry::remove(const std::string &key, const std::string &name)
{
    if (!QFileInfo::exists(m_path))
        return true;
    QSettings ini(m_path, QSettings::IniFormat);
    ini.remove(iniKey(key, name));
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// ---- Processes ---------------------------------------------------------------

StartResult LinuxProcesses::shellExecute(const std::string &verb, const std::string &file,
                                         const std::vector<std::string> &arguments, const std::string &workingDir,
                                         int showMode)
{
    Q_UNUSED(verb);  // "runas" has no meaning here: the program starts as the user
    Q_UNUSED(showMode);
    const QString program = qs(file);
    QStringList args;
    for (const auto &a : arguments)
        args << qs(a);
    const QString name = lowerFileName(program);

    if (name == QLatin1String("explorer.exe") || name == QLatin1String("explorer")) {
        // "/select,<path>" shows the folder holding <path>; a plain path opens that folder.
        QString target = args.join(' ');
        if (target.startsWith(QLatin1String("/select,"), Qt::CaseInsensitive)) {
            target = target.mid(8).trimmed();
            if (target.size() >= 2 && target.startsWith('"') && target.endsWith('"'))
                target = target.mid(1, target.size() - 2);
            target = target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
        }
        if (target.isEmpty())
            return failed(EINVAL, QStringLiteral("no folder to open"));
        return startDetached(QStringLiteral("xdg-open"), {target}, QString());
    }
    if (name == QLatin1String("control.exe") || name == QLatin1String("control") ||
        name.endsWith(QLatin1String(".cpl")))
        return failed(ENOSYS, QStringLiteral("no control panel on this system: %1").arg(program));
    if (program.startsWith(QLatin1String("http://")) || program.startsWith(QLatin1String("https://")))
        return startDetached(QStringLiteral("xdg-open"), {program}, QString());
    return startDetached(program, args, qs(workingDir));
}

std::string LinuxProcesses::executablePath()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty())
        return self.toStdString();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    return {};
}

std::uint32_t LinuxProcesses::currentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool LinuxProcesses::processRunsExecutable(std::uint32_t pid, const std::string &executableName)
{
    if (pid == 0 || executableName.empty())
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.isEmpty())
        return false;
    return QFileInfo(exe).fileName() == QFileInfo(qs(executableName)).fileName();
}

// ---- Window shell ------------------------------------------------------------

namespace {
// Sets a window flag; a visible window is shown again (the change hides it).
void setFlagKeepingVisibility(QWidget *w, Qt::WindowType flag, bool on)
{
    if (w->windowFlags().testFlag(flag) == on)
        return;
    const bool visible = w->isVisible();
    w->setWindowFlag(flag, on);
    if (visible)
        w->show();
}

QWidget *ownWindow(WindowHandle window)
{
    if (window == 0)
        return nullptr;
    QWidget *w = QWidget::find(static_cast<WId>(window));
    return w ? w->window() : nullptr;
}
}  // namespace

bool LinuxWindowShell::setTopmost(WindowHandle window, bool topmost)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    setFlagKeepingVisibility(w, Qt::WindowStaysOnTopHint, topmost);
    return true;
}

bool LinuxWindowShell::setSize(WindowHandle window, int width, int height)
{
    QWidget *w = ownWindow(window);
    if (!w || width <= 0 || height <= 0)
        return false;
    w->resize(width, height);
    return true;
}

bool LinuxWindowShell::setForeground(WindowHandle window)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
    return true;
}

bool LinuxWindowShell::close(WindowHandle window)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    // Posted, as a window message would be: the window closes on the next turn of the loop.
    QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
    return true;
}

bool LinuxWindowShell::windowBelongsToExecutable(WindowHandle window, const std::string &executableName)
{
    if (!ownWindow(window))
        return false;  // windows of other processes cannot be told apart here
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).fileName() == QFileInfo(qs(executableName)).fileName();
}

namespace {
// Sets or clears the skip-taskbar and skip-pager states of an X11 window: on
// an unmapped window the property itself (the window manager reads it when the
// window is mapped; Qt keeps states it does not own), on a mapped one the
// window manager's client message.
bool setX11SkipTaskbar(QWidget *w, bool skip, bool mapped)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const ::Window window = ::Window(w->windowHandle() ? w->windowHandle()->winId() : w->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    if (mapped) {
        for (Atom a : wanted) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = state;
            e.xclient.format = 32;
            e.xclient.data.l[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
            e.xclient.data.l[1] = long(a);
            e.xclient.data.l[3] = 1;  // a normal application
            XSendEvent(display, DefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &e);
        }
    }
    // The property as well: without a window manager nobody else writes it.
    std::vector<Atom> atoms;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        const Atom *list = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (std::find(std::begin(wanted), std::end(wanted), list[i]) == std::end(wanted))
                atoms.push_back(list[i]);
        XFree(data);
    }
    if (skip)
        atoms.insert(atoms.end(), std::begin(wanted), std::end(wanted));
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(atoms.data()), int(atoms.size()));
    XFlush(display);
    return true;
}
// Qt rewrites _NET_WM_STATE when it maps a window with states of its own
// (topmost): each time the window is shown, the skip state goes on again
// once the window is mapped (the next turn of the loop).
class SkipTaskbarKeeper : public QObject {
public:
    explicit SkipTaskbarKeeper(QWidget *w) : QObject(w), m_widget(w) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                if (m_widget->isVisible())
                    setX11SkipTaskbar(m_widget, m_widget->property("tavlenSkipTaskbar").toBool(), true);
            });
        }
        return false;
    }

private:
    QWidget *m_widget;
};

}  // namespace

bool LinuxWindowShell::setToolWindow(WindowHandle window, bool toolWindow)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Qt rewrites _NET_WM_STATE when it maps a window with states of its
        // own (topmost): the state is applied again each time the window is mapped.
        w->setProperty("tavlenSkipTaskbar", toolWindow);
        if (!w->property("tavlenSkipTaskbarWatched").toBool()) {
            w->setProperty("tavlenSkipTaskbarWatched", true);
            w->installEventFilter(new SkipTaskbarKeeper(w));
        }
        QWindow *handle = w->windowHandle();
        return setX11SkipTaskbar(w, toolWindow, handle && handle->isVisible());
    }
    setFlagKeepingVisibility(w, Qt::Tool, toolWindow);
    return true;
}

namespace {
constexpr int kGwlStyle = -16, kGwlExStyle = -20;
constexpr std::int64_t kPopupStyle = 0x86000000, kCaptionStyle = 0x00CF0000;
constexpr std::int64_t kExToolWindow = 0x80, kExAppWindow = 0x40000;
}  // namespace

std::optional<std::int64_t> LinuxWindowShell::windowLong(WindowHandle window, int index)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return std::nullopt;
    if (index == kGwlStyle)
        return w->windowFlags().testFlag(Qt::FramelessWindowHint) ? kPopupStyle : kCaptionStyle;
    if (index == kGwlExStyle) {
        const bool tool = w->property("tavlenSkipTaskbar").toBool() || w->windowFlags().testFlag(Qt::Tool);
        return tool ? kExToolWindow : kExAppWindow;
    }
    return std::nullopt;
}

bool LinuxWindowShell::setWindowLong(WindowHandle window, int index, std::int64_t value)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    if (index == kGwlStyle) {
        setFlagKeepingVisibility(w, Qt::FramelessWindowHint, (value & kPopupStyle) == kPopupStyle);
        return true;
    }
    if (index == kGwlExStyle)
        return setToolWindow(window, (value & kExToolWindow) != 0);
    return false;
}

bool LinuxWindowShell::refreshFrame(WindowHandle window)
{
    return ownWindow(window) != nullptr;  // a flag change takes effect at once here
}

bool LinuxWindowShell::isWindowVisible(WindowHandle window)
{
    QWidget *w = ownWindow(window);
    return w && w->isVisible();
}

bool LinuxWindowShell::showWindow(WindowHandle window, int command)
{
    QWidget *w = ownWindow(window);
    if (!w)
        return false;
    switch (command) {
    case 0: w->hide(); return true;
    case 4: {
        const bool before = w->testAttribute(Qt::WA_ShowWithoutActivating);
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, before);
        return true;
    }
    case 5: w->show(); return true;
    default: return false;
    }
}

// ---- Screens -----------------------------------------------------------------

std::vector<ScreenInfo> LinuxScreens::screens()
{
    std::vector<ScreenInfo> out;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *s : QGuiApplication::screens()) {
        const double dpr = s->devicePixelRatio();
        const QRect g = s->geometry();
        ScreenInfo info;
        info.frame.left = g.x() * dpr;
        info.frame.top = g.y() * dpr;
        info.frame.right = (g.x() + g.width()) * dpr;
        info.frame.bottom = (g.y() + g.height()) * dpr;
        const QRect a = s->availableGeometry();
        info.visibleFrame.left = a.x() * dpr;
        info.visibleFrame.top = a.y() * dpr;
        info.visibleFrame.right = (a.x() + a.width()) * dpr;
        info.visibleFrame.bottom = (a.y() + a.height()) * dpr;
        info.scaleFactor = dpr;
        info.primary = s == primary;
        out.push_back(info);
    }
    return out;
}

}  // namespace platform
