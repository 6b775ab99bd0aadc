#pragma once
// The identity of this installation and process, as every online request
// sends it: platform, application version, distribution channel, device
// identifier, operating-system text and screen size. init() fills it once per
// role start; readers use the static fields directly.
//
// The layout questions (TV, touch layout, pages as dialogs) are answered here
// too, because the platform decides them. On this desktop program they are
// fixed (no TV, no touch layout, dialogs always); tests of the other variants
// set an override.
#include "stat/action_type.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QWidget;

// Members by number, which is what goes on the wire. `unkown` is spelt the
// way the servers and stored files know it.
enum class PlatformType {
    unkown = 0,
    windows = 1,
    macOS = 2,
    linux = 3,
    android = 4,
    iPhone = 5,
    androidPad = 6,
    iPad = 7,
    tv = 8,
    windowsGlobal = 9,
};

// The platform code of the statistics service and of the API server.
int statPlatformCode(PlatformType type);
int apiPlatformCode(PlatformType type);
const char *platformTypeName(PlatformType type);

class StatManager {
public:
    static inline PlatformType _platform = PlatformType::unkown;
    static inline QString _osName;
    static inline QString _appVersion;
    static inline QString _appVersionOverride;
    static inline QString _channel;
    static inline QString _deviceId;
    static inline double _screenWidth = 0;
    static inline double _screenHeight = 0;
    static inline QString _screenSize;
    // Whether init has run; reports made before are queued (statistics reports).
    static inline bool _initialized = false;

    // Fills the identity; done runs on the UI loop once it is complete. A first
    // start derives the device identifier without blocking the loop.
    static void init(bool loadDesktopScreenSize = true, std::function<void()> done = {});
    // Kept unless empty; used only when the platform reports no version.
    static void setAppVersionOverride(const QString &version);

    static int apiPlatform();
    static bool isTv();
    static bool usesTouchMobileLayout();
    static bool usesDialogLayout(const QWidget *context = nullptr);
    // Learns the screen size from a root view when init found none; true
    // only when it did.
    static bool initScreenSize(const QWidget *context);

    // Tests of the touch and TV variants.
    struct Layout {
        bool tv = false;
        bool touchMobile = false;
        bool dialog = true;
    };
    static void overrideLayoutForTests(std::optional<Layout> layout);

    // The version the package reports (the application's version); tests
    // replace it to reach the override.
    static inline std::function<QString()> packageVersion;

    // --- usage reports (stat_reports.cpp) ------------------------------------
    // Fire-and-forget: a failure is printed and nothing else happens. Before
    // init has finished, reports are queued (the newest 100) and sent, in the
    // order they were made, when it ends.
    static QFuture<void> report(ActionType action, std::optional<ReportParams> params = std::nullopt);
    // The installer run (after init): user 0, action 1 then "app_install";
    // action 2.
    static QFuture<void> reportInstallFromInstaller(const QString &installMethod, bool silent);
    static QFuture<void> reportUninstallFromInstaller();
    // The report service's base address; empty = the build's (tests).
    static void setReportBase(const QString &base);

    static inline QList<QPair<ActionType, ReportParams>> _pendingReports;
    static constexpr int kMaxPendingReports = 100;

    // Replays the queue; init calls it last. Tests replace it to see when.
    static inline std::function<void()> _sendPendingReports;

    static void reset();  // tests

    static QFuture<void> _reportToKmdata(ActionType action, qint64 userId, const ReportParams &params);
    static QFuture<void> _reportActionToKmdata(int code, qint64 userId);
    static QFuture<void> _reportEventToKmdata(const QString &event, qint64 userId, const std::optional<ReportParams> &params);
    static QList<QPair<QByteArray, QByteArray>> _reportHeaders(bool json = false);
    // The action request's query: form-encoded (a blank as '+'), an empty
    // value as a bare key.
    static QByteArray _actionQuery(int code, qint64 userId);
    static nlohmann::ordered_json _eventBody(const QString &event, qint64 userId, const std::optional<ReportParams> &params);

private:
    static void _replayPendingReports();
    static void _finishInit(bool loadDesktopScreenSize, const std::function<void()> &done);
    static QString _wholeSize(double width, double height);
};
