#include "stat/stat_manager.h"

#include "design/device_layout.h"
#include "platform/platform.h"
#include "settings/settings_manager.h"
#include "stat/device_id_windows.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSysInfo>
#include <QUuid>
#include <QWidget>

#include <cmath>

namespace {

std::optional<StatManager::Layout> &layoutOverride()
{
    static std::optional<StatManager::Layout> o;
    return o;
}

// The shared controls ask this client which layout the device takes.
[[maybe_unused]] const bool kAnswersDeviceLayout = [] {
    DeviceLayout::instance().isTv = &StatManager::isTv;
    DeviceLayout::instance().usesTouchMobileLayout = &StatManager::usesTouchMobileLayout;
    return true;
}();

struct Codes {
    PlatformType type;
    int stat;
    int api;
    const char *name;
};
constexpr Codes kCodes[] = {
    {PlatformType::unkown, 0, 0, "unkown"},   {PlatformType::windows, 0, 1, "windows"},
    {PlatformType::macOS, 1, 2, "macOS"},     {PlatformType::linux, 2, 3, "linux"},
    {PlatformType::android, 3, 4, "android"}, {PlatformType::iPhone, 4, 5, "iPhone"},
    {PlatformType::androidPad, 5, 6, "androidPad"}, {PlatformType::iPad, 6, 7, "iPad"},
    {PlatformType::tv, 7, 4, "tv"},           {PlatformType::windowsGlobal, 0, 9, "windowsGlobal"},
};

const Codes &codes(PlatformType type)
{
    for (const Codes &c : kCodes)
        if (c.type == type)
            return c;
    return kCodes[0];
}

QString defaultPackageVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral(TAVLEN_VERSION) : v;
}

}  // namespace

int statPlatformCode(PlatformType type) { return codes(type).stat; }
int apiPlatformCode(PlatformType type) { return codes(type).api; }
const char *platformTypeName(PlatformType type) { return codes(type).name; }

void StatManager::setAppVersionOverride(const QString &version)
{
    if (!version.isEmpty())
        _appVersionOverride = version;
}

int StatManager::apiPlatform() { return isTv() ? 4 : apiPlatformCode(_platform); }

bool StatManager::isTv() { return layoutOverride() ? layoutOverride()->tv : _platform == PlatformType::tv; }

bool StatManager::usesTouchMobileLayout() { return layoutOverride() ? layoutOverride()->touchMobile : false; }

bool StatManager::usesDialogLayout(const QWidget *) { return layoutOverride() ? layoutOverride()->dialog : true; }

void StatManager::overrideLayoutForTests(std::optional<Layout> layout) { layoutOverride() = layout; }

QString StatManager::_wholeSize(double width, double height)
{
    return QStringLiteral("%1x%2").arg(qint64(std::trunc(width))).arg(qint64(std::trunc(height)));
}

void StatManager::init(bool loadDesktopScreenSize, std::function<void()> done)
{
    _osName = QSysInfo::prettyProductName();
    qDebug().noquote() << "OSName: " + _osName;
    _appVersion = packageVersion ? packageVersion() : defaultPackageVersion();
    if (_appVersion.isEmpty() && !_appVersionOverride.isEmpty())
        _appVersion = _appVersionOverride;
    qDebug().noquote() << "Version: " + _appVersion;
    // The API servers know this program as the Windows one on every desktop.
    _platform = PlatformType::windows;
    _channel = SettingsManager::_channel;

    _deviceId = SettingsManager::_deviceId;
    if (!_deviceId.isEmpty()) {
        _finishInit(loadDesktopScreenSize, done);
        return;
    }
    DeviceIdWindows::uniqueIdentifier([loadDesktopScreenSize, done](const QString &answer) {
        _deviceId = answer;
        if (_deviceId.isEmpty())
            _deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        _deviceId = _deviceId.trimmed();
        SettingsManager::setDeviceId(_deviceId);
        _finishInit(loadDesktopScreenSize, done);
    });
}

void StatManager::_finishInit(bool loadDesktopScreenSize, const std::function<void()> &done)
{
    qDebug().noquote() << QStringLiteral("Platform: PlatformType.%1 DeviceID: %2")
                              .arg(QLatin1String(platformTypeName(_platform)), _deviceId);
    if (loadDesktopScreenSize) {
        const auto list = platform::screens().screens();
        // The window opens on the primary screen.
        const platform::ScreenInfo *chosen = list.empty() ? nullptr : &list.front();
        for (const auto &s : list)
            if (s.primary)
                chosen = &s;
        if (chosen) {
            _screenWidth = chosen->frame.right - chosen->frame.left;
            _screenHeight = chosen->frame.bottom - chosen->frame.top;
        }
        _screenSize = _wholeSize(_screenWidth, _screenHeight);
        qDebug().noquote() << QStringLiteral("ScreenWidth:%1 ScreenHeight:%2").arg(_screenWidth).arg(_screenHeight);
    }
    _initialized = true;
    if (_sendPendingReports)
        _sendPendingReports();
    else
        _replayPendingReports();
    if (done)
        done();
}

bool StatManager::initScreenSize(const QWidget *context)
{
    if (_screenWidth > 0 && _screenHeight > 0)
        return false;
    if (!context)
        return false;
    const double ratio = context->devicePixelRatioF();
    _screenWidth = context->width() * ratio;
    _screenHeight = context->height() * ratio;
    _screenSize = _wholeSize(_screenWidth, _screenHeight);
    qDebug().noquote() << QStringLiteral("ScreenWidth:%1 ScreenHeight:%2").arg(_screenWidth).arg(_screenHeight);
    return true;
}

void StatManager::reset()
{
    _platform = PlatformType::unkown;
    _osName.clear();
    _appVersion.clear();
    _appVersionOverride.clear();
    _channel.clear();
    _deviceId.clear();
    _screenWidth = _screenHeight = 0;
    _screenSize.clear();
    _initialized = false;
    packageVersion = nullptr;
    _sendPendingReports = nullptr;
    _pendingReports.clear();
    setReportBase({});
    layoutOverride().reset();
    DeviceIdWindows::reset();
}
