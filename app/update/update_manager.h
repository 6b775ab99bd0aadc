#pragma once
// The update check and the installer download.
//
// The check asks the API server once per process; every later caller gets the
// stored answer without a request. A check that failed (no answer, a status
// other than 200, a reply that cannot be read) is reported as failed to every
// caller, never as "up to date". The reply is read into a copy, so a key of
// the wrong type leaves nothing half-filled behind.
//
// The reply also carries the remote advertising configuration. This program
// shows no advertising: the configuration is read leniently and recorded
// (fail-closed: all three flags stored as false), and nothing acts on it.
//
// An offer is only an offer when its new version is newer than this one,
// compared number by number ("2.10" is newer than "2.9"); an older, equal or
// unreadable version is no offer, so a server cannot send anyone back.
//
// A download goes into a fresh folder of its own below Folders::temp() (see
// UpdateDownload for its limits); _downloadPath names the installer once it
// has arrived, and discardDownload removes the folder after the start or a
// refusal.
#include "ad/ad_sdk_initialization_decision.h"
#include "update/update_info.h"

#include <QPointer>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class UpdateDownload;

class UpdateManager {
public:
    static inline bool _checkStarted = false;
    // The check has answered with what the server has (it did not fail).
    static inline bool _checkAnswered = false;
    static inline QString _downloadPath;
    static inline QString _version;
    static inline QString _versionOverride;
    static inline int _newUserAdFreeDays = 0;
    static inline UpdateInfo _updateInfo;

    static void init();
    static void setAppVersionOverride(const QString &version);
    // done runs once on the UI loop: the shared info, or nullopt when the
    // check failed. A call while the first check waits gets the info as it is.
    static void checkUpdate(std::function<void(std::optional<UpdateInfo>)> done);
    // This program fetches nothing: always false.
    static bool refreshRemoteAdConfig();
    // progress: received / total, or -1 while the total is unknown. Returns
    // the running download (abort() ends it with no file and no state call).
    static QPointer<UpdateDownload> startDownload(const QString &url, std::function<void(double)> progress,
                                                  std::function<void(DownloadState)> state);
    static QString downloadFileName() { return QStringLiteral("tavlen_latest.exe"); }
    // Removes the folder of the last download with its installer.
    static void discardDownload();
    // The offer could not be carried out (its installer was refused): this
    // process treats it as no offer; the next start asks again.
    static void withdrawOffer();
    // Whether offered is a later version than running (both "n.n.n...").
    static bool isNewerVersion(const QString &offered, const QString &running);
    // The longest reply of the update check.
    static constexpr qint64 checkReplyMaxBytes = 256 * 1024;

    // The advertising policy of this program: constant.
    static AdSdkInitializationDecision adSdkInitializationDecision(bool consentCurrent);
    static bool isInAdFreeGracePeriod() { return false; }
    static int adFreeRemainingHours() { return 0; }
    static bool canShowSplashAds() { return false; }

    // Reading a reply's "data" object: the info, or nullopt (error says why)
    // when a key holds the wrong type.
    static std::optional<UpdateInfo> _readUpdateData(const nlohmann::ordered_json &data, QString *error);
    // The day count of a complete and valid remote advertising configuration.
    static std::optional<int> _readRemoteAdConfig(const nlohmann::ordered_json &data);
    static void _applyRemoteAdConfig(const nlohmann::ordered_json &data);

    static void reset();  // tests

private:
    static inline bool _checkFailed = false;
};
