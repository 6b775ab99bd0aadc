#include "update/update_manager.h"

#include "platform/folders.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "update/update_download.h"
#include "user/api_client.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The same version the reports send: the application's, else this build's.
QString packageVersion()
{
    if (StatManager::packageVersion)
        return StatManager::packageVersion();
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(TAVLEN_VERSION) : version;
}

bool readText(const Json &data, const char *key, QString &out, QString *error)
{
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
        return false;
    }
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

bool readInt(const Json &data, const char *key, int &out, QString *error)
{
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return true;
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<int>::max())) ||
        (!it->is_number_unsigned() && (it->get<qint64>() > std::numeric_limits<int>::max() ||
                                       it->get<qint64>() < std::numeric_limits<int>::min()))) {
        *error = QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key));
        return false;
    }
    out = int(it->get<qint64>());
    return true;
}

// A flag: a bool as it is, a number not 0, a text "true"/"1"/"false"/"0".
std::optional<bool> lenientFlag(const Json &v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string()) {
        const QString t = QString::fromStdString(v.get<std::string>()).trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
    }
    return std::nullopt;
}

// A day count: an integer, a finite number without a fraction, or a text of
// an integer; never negative.
std::optional<int> lenientDays(const Json &v)
{
    qint64 days = -1;
    if (v.is_number_unsigned()) {
        days = v.get<quint64>() > quint64(std::numeric_limits<int>::max()) ? -1 : qint64(v.get<quint64>());
    } else if (v.is_number_integer()) {
        days = v.get<qint64>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= std::numeric_limits<int>::max())
            days = qint64(d);
    } else if (v.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            days = n;
    }
    if (days < 0 || days > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(days);
}

// A version as numbers: "2.10.1" -> {2, 10, 1}; nullopt when a part is not
// a plain number (letters, signs, an empty part) or there is no part at all.
std::optional<std::vector<qulonglong>> versionNumbers(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::vector<qulonglong> parts;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        parts.push_back(part.toULongLong());
    }
    return parts;
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

}  // namespace

bool UpdateManager::isNewerVersion(const QString &offered, const QString &running)
{
    const auto a = versionNumbers(offered);
    const auto b = versionNumbers(running);
    if (!a || !b)
        return false;
    // Missing parts count as 0: 2.1 and 2.1.0 are the same version.
    const std::size_t n = std::max(a->size(), b->size());
    for (std::size_t i = 0; i < n; ++i) {
        const qulonglong x = i < a->size() ? (*a)[i] : 0;
        const qulonglong y = i < b->size() ? (*b)[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

void UpdateManager::init()
{
    // Each download gets a fresh folder of its own; the path is known once it has arrived.
    _downloadPath.clear();
    qDebug().noquote() << "DownloadFilePath: " +
                              QDir::toNativeSeparators(QDir(Folders::temp()).filePath(
                                  QStringLiteral("tavlen_update-XXXXXX/") + downloadFileName()));
    _version = packageVersion();
    if (_version.isEmpty() && !_versionOverride.isEmpty())
        _version = _versionOverride;
    qDebug().noquote() << "Version: " + _version;
    _newUserAdFreeDays = 0;
}

void UpdateManager::setAppVersionOverride(const QString &version)
{
    if (!version.isEmpty())
        _versionOverride = version;
}

std::optional<UpdateInfo> UpdateManager::_readUpdateData(const Json &data, QString *error)
{
    if (!data.is_object()) {
        *error = QStringLiteral("\"data\" is not an object");
        return std::nullopt;
    }
    UpdateInfo info;
    info.version = _updateInfo.version;
    const bool ok = readInt(data, "type", info.type, error) && readText(data, "logs", info.logs, error) &&
                    readText(data, "url", info.url, error) && readInt(data, "url_type", info.urlType, error) &&
                    readText(data, "new_version", info.newVersion, error) &&
                    readText(data, "bottom_text", info.bottomText, error) &&
                    readText(data, "bottom_url", info.bottomUrl, error);
    if (!ok)
        return std::nullopt;
    // Only web addresses are downloaded or opened.
    if (!info.url.isEmpty() && !isWebAddress(QUrl(info.url, QUrl::StrictMode))) {
        qDebug().noquote() << "checkUpdate: the update address is not a web address; no update offered";
        info.type = 0;
        info.url.clear();
    }
    if (!info.bottomUrl.isEmpty() && !isWebAddress(QUrl(info.bottomUrl, QUrl::StrictMode)))
        info.bottomUrl.clear();
    // Never back, never the same again: only a newer version is an offer.
    if (info.type > 0 && !isNewerVersion(info.newVersion, _version)) {
        qDebug().noquote() << QStringLiteral("checkUpdate: version \"%1\" is not newer than this one (\"%2\"); no update offered")
                                  .arg(info.newVersion, _version);
        info.type = 0;
    }
    return info;
}

std::optional<int> UpdateManager::_readRemoteAdConfig(const Json &data)
{
    static const char *const keys[] = {"enable_ad", "enable_splash_ad", "enable_reward_ad", "new_user_ad_free_days"};
    for (const char *key : keys) {
        if (!data.is_object() || !data.contains(key)) {
            qDebug().noquote() << "Remote ad config is incomplete; keep ads fail-closed";
            return std::nullopt;
        }
    }
    const auto days = lenientDays(data["new_user_ad_free_days"]);
    if (!lenientFlag(data["enable_ad"]) || !lenientFlag(data["enable_splash_ad"]) ||
        !lenientFlag(data["enable_reward_ad"]) || !days) {
        qDebug().noquote() << "Remote ad config contains invalid values; keep ads fail-closed";
        return std::nullopt;
    }
    return days;
}

void UpdateManager::_applyRemoteAdConfig(const Json &data)
{
    const auto days = _readRemoteAdConfig(data);
    if (!days)
        return;
    _newUserAdFreeDays = *days;
    // This program shows no advertising, whatever the server allows.
    SettingsManager::setItem(QStringLiteral("adEnabled"), false);
    SettingsManager::setItem(QStringLiteral("splashAdEnabled"), false);
    SettingsManager::setItem(QStringLiteral("rewardAdEnabled"), false);
    SettingsManager::setItem(QStringLiteral("newUserAdFreeDays"), *days);
}

void UpdateManager::checkUpdate(std::function<void(std::optional<UpdateInfo>)> done)
{
    if (_checkStarted) {
        std::optional<UpdateInfo> answer;
        if (!_checkFailed)
            answer = _updateInfo;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
        return;
    }
    _checkStarted = true;
    _updateInfo.version = _version;

    ApiRequest request;
    request.shape = ApiRequest::Shape::get;
    request.path = QStringLiteral("update/check");
    request.query = {{QStringLiteral("channel"), SettingsManager::_channel},
                     {QStringLiteral("version"), _version},
                     {QStringLiteral("platform"), QString::number(StatManager::apiPlatform())},
                     {QStringLiteral("language"), QString::number(SettingsManager::_languageIndex)}};
    request.maxReplyBytes = checkReplyMaxBytes;
    qDebug().noquote() << "checkUpdate url:" + ApiConfig::baseUrl() + QStringLiteral("/v1/tavlen/update/check?") +
                              QString::fromLatin1(encodeQuery(request.query));
    sendApiRequest(request, RetryPolicy::updateCheck(), [done](const ApiOutcome &o) {
        QString error;
        if (o.kind != ApiOutcome::Kind::response) {
            error = o.errorText;
        } else {
            qDebug().noquote() << QStringLiteral("checkUpdate http response %1 body:").arg(o.status) +
                                      decodeReplyText(o.body, o.contentType);
            ErrorInfo info;
            std::optional<Json> reply;
            if (o.status != 200)
                error = QStringLiteral("status %1").arg(o.status);
            else if (!(reply = readApiReply(o.body, o.contentType, info)))
                error = QStringLiteral("the reply is not a JSON object");
            else if (info.errcode == 0 && reply->contains("data") && !(*reply)["data"].is_null()) {
                const Json &data = (*reply)["data"];
                if (auto read = _readUpdateData(data, &error)) {
                    _updateInfo = *read;
                    _applyRemoteAdConfig(data);
                }
            }
        }
        qDebug().noquote() << "checkUpdate http close";
        if (!error.isEmpty()) {
            qDebug().noquote() << "checkUpdate http error:" + error;
            _checkFailed = true;
            done(std::nullopt);
            return;
        }
        _checkAnswered = true;
        done(_updateInfo);
    });
}

bool UpdateManager::refreshRemoteAdConfig() { return false; }

QPointer<UpdateDownload> UpdateManager::startDownload(const QString &url, std::function<void(double)> progress,
                                                      std::function<void(DownloadState)> state)
{
    qDebug().noquote() << "StartDownload url:" + url;
    qDebug().noquote() << "tempPath: " + QDir::toNativeSeparators(Folders::temp());
    _downloadPath.clear();
    if (state)
        state(DownloadState::inProgress);
    auto *download = new UpdateDownload(QUrl(url, QUrl::StrictMode), Folders::temp(), downloadFileName(),
                                        std::move(progress), {});
    QPointer<UpdateDownload> running(download);
    // The path is known once the installer has arrived in its own folder.
    download->setStateCallback([running, state = std::move(state)](DownloadState s) {
        if (s == DownloadState::success && running)
            _downloadPath = running->path();
        if (state)
            state(s);
    });
    download->start();
    return download;
}

void UpdateManager::discardDownload()
{
    if (_downloadPath.isEmpty())
        return;
    // Only a folder this program made for a download: below the temporary
    // folder, under its own name pattern.
    const QFileInfo file(_downloadPath);
    const QFileInfo folder(file.absolutePath());
    if (folder.fileName().startsWith(QLatin1String("tavlen_update-")) &&
        QFileInfo(folder.absolutePath()).canonicalFilePath() == QFileInfo(Folders::temp()).canonicalFilePath()) {
        if (!QDir(folder.absoluteFilePath()).removeRecursively())
            qDebug().noquote() << "The installer's folder could not be removed (still in use)";
    }
    _downloadPath.clear();
}

void UpdateManager::withdrawOffer()
{
    _updateInfo.type = 0;
}

AdSdkInitializationDecision UpdateManager::adSdkInitializationDecision(bool) { return AdSdkInitializationDecision::unsupported; }

void UpdateManager::reset()
{
    _checkStarted = false;
    _checkFailed = false;
    _checkAnswered = false;
    _downloadPath.clear();
    _version.clear();
    _versionOverride.clear();
    _newUserAdFreeDays = 0;
    _updateInfo = UpdateInfo();
}
