// The settings store's themes, background pictures, carousel and picture
// migrations: the rules over the fields that settings_manager.h declares.
#include "settings/settings_manager.h"

#include "process/logger.h"
#include "settings/local_image_store.h"
#include "settings/settings_services.h"
#include "settings/theme_visual_migration.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>

namespace {

// Developer prints go to the console, not to the log.
void print(const QString &text) { qDebug().noquote() << text; }

std::string k(const QString &text) { return text.toStdString(); }

QFuture<void> queued(const char *key, const OrderedJson &value)
{
    return SettingsManager::_setScreenSaverBackedItem(QString::fromLatin1(key), value);
}

// Waits for a write the start-up needs done; logs a failure and goes on.
void awaitLogged(QFuture<void> future, const char *what)
{
    try {
        future.waitForFinished();
    } catch (const SettingsWriteError &error) {
        logInfo(QStringLiteral("Settings: %1 could not be written: %2").arg(QLatin1String(what), error.message()));
    } catch (const std::exception &error) {
        logInfo(QStringLiteral("Settings: %1 could not be written: %2")
                    .arg(QLatin1String(what), QString::fromUtf8(error.what())));
    }
}

// A write of the migrations, straight into the main file (not through the
// queue), awaited.
void writeDirect(const JsonFileStore::Changes &changes, const char *what)
{
    if (!SettingsManager::_prefs)
        return;
    awaitLogged(SettingsManager::_prefs->apply(changes), what);
}

// The stored value of a key as an int, or fallback when absent or not an int.
int storedInt(const char *key, int fallback)
{
    const OrderedJson v = SettingsManager::getItem(QString::fromLatin1(key));
    if (v.is_number_integer())
        return int(std::clamp<qint64>(v.get<qint64>(), INT_MIN, INT_MAX));
    return fallback;
}

bool isUsableLocal(const ImageSkinItem &item)
{
    return item.type != SkinType::local || QFileInfo(item.url).isFile();
}

bool sameImageSkin(const ImageSkinItem &a, const ImageSkinItem &b) { return BackgroundCarousel::sameImageSkin(a, b); }

const ThemeItem &themeZero() { return *ThemeAssets::getThemeItem(0); }

}  // namespace

// ============================================================================
// Built-in themes
// ============================================================================

const QList<ThemeItem> &SettingsManager::themeList() { return ThemeAssets::themeList(); }
const ThemeItem *SettingsManager::getThemeItem(int index) { return ThemeAssets::getThemeItem(index); }
QString SettingsManager::getThemeBackgroundImage(int index) { return ThemeAssets::getThemeBackgroundImage(index); }
QString SettingsManager::getThemeAtmosphereId(int index) { return ThemeAssets::getThemeAtmosphereId(index); }
const ThemeItem *SettingsManager::getImageThemeByUrl(const QString &path) { return ThemeAssets::getImageThemeByUrl(path); }

QString SettingsManager::getCurrentThemeBackgroundImage()
{
    if (_backgroundImagePlay && backgroundCarouselMode() == BackgroundCarouselMode::myImages && _carouselCustomImage)
        return QString();
    return getThemeBackgroundImage(_themeIndex);
}

QString SettingsManager::getCurrentThemeAtmosphereId()
{
    if (_backgroundImagePlay && backgroundCarouselMode() == BackgroundCarouselMode::myImages && _carouselCustomImage)
        return QString();
    return getThemeAtmosphereId(_themeIndex);
}

QFuture<void> SettingsManager::applyTheme(const ThemeItem &theme)
{
    // Each setter changes its field at once and queues its write; the queue
    // keeps them in this order, so the last one ends after all of them.
    setThemeIndex(theme.index);
    setBackgroundColor(theme.backgroundColor);
    setDigitBackgroundColor(theme.digitBackgroundColor);
    setDigitColor(theme.digitColor);
    setDateColor(theme.dateColor);
    setSloganColor(theme.sloganColor);
    setBatteryColor(theme.batteryColor);
    setDigitBackgroundOpacity(theme.digitBackgroundOpacity);
    setDigitScale(ThemeAssets::kDigitScale);
    setDigitTextScale(ThemeAssets::kDigitTextScale);
    setDigitSpacing(ThemeAssets::kDigitSpacing);
    setEnableTextShadow(theme.hasDecorativeBackground());
    return setBackgroundImageIndex(-1);
}

void SettingsManager::_applyThemeInMemory(const ThemeItem &theme)
{
    _themeIndex = theme.index;
    _backgroundColor = theme.backgroundColor;
    _digitBackgroundColor = theme.digitBackgroundColor;
    _digitColor = theme.digitColor;
    _dateColor = theme.dateColor;
    _sloganColor = theme.sloganColor;
    _batteryColor = theme.batteryColor;
    _digitBackgroundOpacity = theme.digitBackgroundOpacity;
    _digitScale = ThemeAssets::kDigitScale;
    _digitTextScale = ThemeAssets::kDigitTextScale;
    _digitSpacing = ThemeAssets::kDigitSpacing;
    _enableTextShadow = theme.hasDecorativeBackground();
    _backgroundImageIndex = -1;
    _backgroundImagePlay = false;
    _carouselCustomImage.reset();
}

// ============================================================================
// Background pictures
// ============================================================================

QList<ImageSkinItem> SettingsManager::_defaultImageSkinList() { return ImageSkinList::defaultList(); }

void SettingsManager::initDefaultSkinItem() { _imageSkinList = _defaultImageSkinList(); }

bool SettingsManager::_appendMissingDefaultSkinItems()
{
    QSet<QString> urls;
    for (const ImageSkinItem &item : _imageSkinList)
        urls.insert(item.url);
    bool appended = false;
    for (const ImageSkinItem &item : _defaultImageSkinList()) {
        if (!urls.contains(item.url)) {
            _imageSkinList.append(item);
            urls.insert(item.url);
            appended = true;
        }
    }
    return appended;
}

int SettingsManager::addImageSkins(const QList<ImageSkinItem> &items)
{
    QFuture<void> written;
    return appendImageSkins(items, written).size();
}

QFuture<int> SettingsManager::addImageSkinsStored(const QList<ImageSkinItem> &items)
{
    QFuture<void> written;
    const QList<ImageSkinItem> added = appendImageSkins(items, written);
    if (added.isEmpty())
        return QtFuture::makeReadyFuture(0);
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    QFuture<int> result = promise->future();
    written.then(QCoreApplication::instance(), [promise, added](QFuture<void> write) {
        try {
            write.waitForFinished();
            promise->addResult(int(added.size()));
        } catch (...) {
            // Not stored: the list in memory goes back to what the file holds.
            QSet<QString> gone;
            for (const ImageSkinItem &item : added)
                gone.insert(item.identity());
            const auto drop = [&gone](const ImageSkinItem &item) { return gone.contains(item.identity()); };
            _imageSkinList.removeIf(drop);
            _imageSkinNonFolderList.removeIf(drop);
            BackgroundCarouselRevision::instance().increment();
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return result;
}

QList<ImageSkinItem> SettingsManager::appendImageSkins(const QList<ImageSkinItem> &items, QFuture<void> &written)
{
    QList<ImageSkinItem> appended;
    QSet<QString> identities;
    for (const ImageSkinItem &item : _imageSkinNonFolderList)
        identities.insert(item.identity());
    for (const ImageSkinItem &given : items) {
        ImageSkinItem item = given;
        if (item.type == SkinType::builtin)
            item.url = ThemeAssets::canonicalize(item.url);
        const QString identity = item.identity();
        if (identities.contains(identity))
            continue;
        identities.insert(identity);
        _imageSkinList.append(item);
        _imageSkinNonFolderList.append(item);
        appended.append(item);
    }
    if (appended.isEmpty())
        return appended;
    written = queued("imageSkinList", ImageSkinList::encode(_imageSkinList));
    BackgroundCarouselRevision::instance().increment();
    return appended;
}

bool SettingsManager::containsImageSkin(const ImageSkinItem &item)
{
    const QString identity = item.identity();
    for (const ImageSkinItem &entry : _imageSkinNonFolderList) {
        if (entry.identity() == identity)
            return true;
    }
    return false;
}

QFuture<void> SettingsManager::removeImageSkinByIndex(int index)
{
    if (index < 0 || index >= _imageSkinNonFolderList.size())
        return QtFuture::makeReadyFuture();
    const ImageSkinItem entry = _imageSkinNonFolderList[index];
    const bool wasShowing = _carouselCustomImage && sameImageSkin(*_carouselCustomImage, entry);
    if (entry.type == SkinType::local) {
        print(QStringLiteral("removeImageSkinByIndex:") + entry.url);
        // Only a copy in the picture pool is ours to delete; an entry that
        // points elsewhere leaves its file where it is.
        if (LocalImageStore::isInsidePool(entry.url)) {
            if (!LocalImageStore::deletePoolFile(entry.url))
                logInfo(QStringLiteral("Picture file could not be deleted: ") + entry.url);
        } else if (QFileInfo::exists(entry.url)) {
            logInfo(QStringLiteral("Picture removed from the list; its file is outside the picture folder and stays: ") +
                    entry.url);
        }
    }
    _imageSkinNonFolderList.removeAt(index);
    if (index < _imageSkinList.size())
        _imageSkinList.removeAt(index);
    QFuture<void> write = queued("imageSkinList", ImageSkinList::encode(_imageSkinList));
    // The stored choice keeps naming the same picture: none when it was the
    // one removed, one less when an earlier entry went.
    if (index == _backgroundImageIndex)
        setBackgroundImageIndex(-1);
    else if (index < _backgroundImageIndex)
        setBackgroundImageIndex(_backgroundImageIndex - 1);
    if (wasShowing)
        _carouselCustomImage.reset();
    if (_backgroundImagePlay && backgroundCarouselMode() == BackgroundCarouselMode::myImages &&
        getCarouselCustomImages().size() < 2)
        setBackgroundImagePlay(false);
    else
        BackgroundCarouselRevision::instance().increment();
    return write;
}

bool SettingsManager::_backgroundImageSelectionIsMissing()
{
    const int i = _backgroundImageIndex;
    if (i < 0)
        return false;
    if (i >= _imageSkinList.size())
        return true;
    const ImageSkinItem &entry = _imageSkinList[i];
    if (entry.url.trimmed().isEmpty())
        return true;
    if (entry.type == SkinType::local && !QFileInfo(entry.url).isFile())
        return true;
    if (entry.type == SkinType::builtin && !getImageThemeByUrl(entry.url))
        return true;
    return false;
}

bool SettingsManager::repairMissingBackgroundSelection()
{
    if (!_backgroundImageSelectionIsMissing())
        return false;
    _applyThemeInMemory(themeZero());
    setBackgroundImagePlay(false);
    applyTheme(themeZero());
    return true;
}

std::optional<ImageSkinItem> SettingsManager::getBackgroundImageSkin()
{
    if (_backgroundImagePlay && backgroundCarouselMode() == BackgroundCarouselMode::myImages && _carouselCustomImage)
        return _carouselCustomImage;
    if (_backgroundImageSelectionIsMissing()) {
        repairMissingBackgroundSelection();
        return std::nullopt;
    }
    if (_backgroundImageIndex >= 0) {
        print(QStringLiteral("getBackgroundImageSkin backgroundImageIndex:") + QString::number(_backgroundImageIndex));
        return _imageSkinList[_backgroundImageIndex];
    }
    return std::nullopt;
}

bool SettingsManager::hasActiveBackgroundImage()
{
    if (_backgroundImagePlay && backgroundCarouselMode() == BackgroundCarouselMode::myImages && _carouselCustomImage)
        return true;
    if (const ThemeItem *theme = getThemeItem(_themeIndex); theme && theme->hasDecorativeBackground())
        return true;
    return _backgroundImageIndex >= 0 && _backgroundImageIndex < _imageSkinList.size();
}

QString SettingsManager::_currentScreenSaverBackgroundImagePath()
{
    const QString themePicture = getCurrentThemeBackgroundImage();
    if (!themePicture.isEmpty())
        return themePicture;
    if (const auto skin = getBackgroundImageSkin())
        return skin->url;
    return QString();
}

// ============================================================================
// Background carousel
// ============================================================================

BackgroundCarouselRevision &SettingsManager::backgroundCarouselRevision() { return BackgroundCarouselRevision::instance(); }

BackgroundCarouselMode SettingsManager::backgroundCarouselMode()
{
    return BackgroundCarousel::modeFromIndex(_backgroundCarouselMode);
}

BackgroundCarouselOrder SettingsManager::backgroundCarouselOrder()
{
    return BackgroundCarousel::orderFromIndex(_backgroundCarouselOrder);
}

ThemeCarouselScope SettingsManager::backgroundCarouselThemeScope()
{
    return BackgroundCarousel::scopeFromIndex(_backgroundCarouselThemeScope);
}

ThemeCategory SettingsManager::backgroundCarouselThemeCategory()
{
    return BackgroundCarousel::categoryFromIndex(_backgroundCarouselThemeCategory);
}

std::set<ThemeCategory> SettingsManager::backgroundCarouselThemeCategories()
{
    return BackgroundCarousel::categoriesFromMask(_backgroundCarouselThemeCategoriesMask,
                                                  backgroundCarouselThemeCategory());
}

int SettingsManager::backgroundImageFreqIndex() { return BackgroundCarousel::clampFreqIndex(_backgroundImageFreqIndex); }

QFuture<void> SettingsManager::setBackgroundImagePlay(bool value)
{
    _backgroundImagePlay = value;
    if (!value)
        _carouselCustomImage.reset();
    QFuture<void> write = queued("backgroundImagePlay", value);
    // Listeners read memory, which already holds the new value.
    BackgroundCarouselRevision::instance().increment();
    return write;
}

QFuture<void> SettingsManager::setBackgroundImageFreqIndex(int value)
{
    _backgroundImageFreqIndex = BackgroundCarousel::clampFreqIndex(value);
    return queued("backgroundImageFreqIndex", _backgroundImageFreqIndex);
}

QFuture<void> SettingsManager::setBackgroundCarouselThemeCategory(int value)
{
    if (!themeCategoryFromIndex(value, nullptr))
        return QtFuture::makeReadyFuture();
    _backgroundCarouselThemeCategory = value;
    return queued("backgroundCarouselThemeCategory", value);
}

QFuture<void> SettingsManager::setBackgroundCarouselThemeCategories(const QList<ThemeCategory> &categories)
{
    const int mask = BackgroundCarousel::maskFromCategories(std::set<ThemeCategory>(categories.begin(), categories.end()));
    if (mask == 0)
        return QtFuture::makeReadyFuture();
    return setBackgroundCarouselThemeCategoriesMask(mask);
}

QList<TimeDescItem> SettingsManager::getBackgroundImageFreqList() { return BackgroundCarousel::getBackgroundImageFreqList(); }

std::optional<TimeDescItem> SettingsManager::getBackgroundImageFreqByIndex(int index)
{
    TimeDescItem item;
    if (!BackgroundCarousel::getBackgroundImageFreqByIndex(index, &item))
        return std::nullopt;
    return item;
}

QList<ImageSkinItem> SettingsManager::getCarouselCustomImages()
{
    QList<ImageSkinItem> out;
    for (const ImageSkinItem &item : _imageSkinNonFolderList) {
        if (isUsableLocal(item))
            out.append(item);
    }
    return out;
}

std::optional<ImageSkinItem> SettingsManager::getSelectedCarouselCustomImage()
{
    if (_backgroundImageIndex >= 0 && _backgroundImageIndex < _imageSkinList.size()) {
        const ImageSkinItem &entry = _imageSkinList[_backgroundImageIndex];
        if (isUsableLocal(entry))
            return entry;
    }
    const ThemeItem *theme = getThemeItem(_themeIndex);
    if (theme && !theme->backgroundImage.isEmpty()) {
        const QString picture = ThemeAssets::canonicalize(theme->backgroundImage);
        for (const ImageSkinItem &item : _imageSkinNonFolderList) {
            if (ThemeAssets::canonicalize(item.url) == picture)
                return item;
        }
    }
    return std::nullopt;
}

QList<ThemeItem> SettingsManager::getThemeCarouselList(ThemeCategory category, const std::set<ThemeCategory> &categories,
                                                       ThemeCarouselScope scope)
{
    return BackgroundCarousel::getThemeCarouselList(category, categories, scope);
}

QList<ThemeItem> SettingsManager::getBackgroundCarouselThemes()
{
    return getThemeCarouselList(backgroundCarouselThemeCategory(), backgroundCarouselThemeCategories(),
                                backgroundCarouselThemeScope());
}

int SettingsManager::nextCarouselPosition(int current, int count, BackgroundCarouselOrder order, qint64 random)
{
    return BackgroundCarousel::nextCarouselPosition(current, count, order, random);
}

QList<ThemeItem> SettingsManager::getCarouselThemeList(ThemeCategory category)
{
    return ThemeAssets::getCarouselThemeList(category);
}

QList<ThemeItem> SettingsManager::getThemeListByCategory(ThemeCategory category)
{
    return ThemeAssets::getThemeListByCategory(category);
}

QList<ThemeItem> SettingsManager::getFeaturedThemeList() { return ThemeAssets::getFeaturedThemeList(); }

// ============================================================================
// Migrations of the start-up load
// ============================================================================

void SettingsManager::_migrateImageThemeVisuals()
{
    if (storedInt("imageThemeVisualRevision", 0) >= ThemeVisualMigration::kRevision)
        return;
    const ThemeAppearance current{_backgroundColor, _digitBackgroundColor, _digitBackgroundOpacity, _digitColor,
                                  _dateColor,       _sloganColor,          _batteryColor};
    const ThemeVisualMigration::Result result = ThemeVisualMigration::migrate(_themeIndex, current);
    const ThemeAppearance &a = result.appearance;
    _backgroundColor = a.backgroundColor;
    _digitBackgroundColor = a.digitBackgroundColor;
    _digitBackgroundOpacity = a.digitBackgroundOpacity;
    _digitColor = a.digitColor;
    _dateColor = a.dateColor;
    _sloganColor = a.sloganColor;
    _batteryColor = a.batteryColor;
    for (const QString &key : result.changedKeys) {
        OrderedJson value;
        if (key == QLatin1String("backgroundColor")) value = a.backgroundColor;
        else if (key == QLatin1String("digitBackgroundColor")) value = a.digitBackgroundColor;
        else if (key == QLatin1String("digitBackgroundOpacity")) value = a.digitBackgroundOpacity;
        else if (key == QLatin1String("digitColor")) value = a.digitColor;
        else if (key == QLatin1String("dateColor")) value = a.dateColor;
        else if (key == QLatin1String("sloganColor")) value = a.sloganColor;
        else if (key == QLatin1String("batteryColor")) value = a.batteryColor;
        writeDirect({{k(key), value}}, "a theme colour");
    }
    writeDirect({{"imageThemeVisualRevision", ThemeVisualMigration::kRevision}}, "imageThemeVisualRevision");
}

void SettingsManager::initSkinImageList(bool migrateOldFolders)
{
    const OrderedJson stored = getItem(QStringLiteral("imageSkinList"));
    std::string text;
    bool malformed = false;
    if (stored.is_string()) {
        text = stored.get<std::string>();
    } else if (!stored.is_null()) {
        malformed = true;  // not a text at all: nothing in it can be read
        if (_prefs)
            _prefs->keepCopyAside(QStringLiteral("imageSkinList is not a text"));
        logInfo(QStringLiteral("Stored picture list is not a text; using the built-in pictures"));
    }

    if (text.empty()) {
        print(QStringLiteral("Set ImageSkinList to default"));
        initDefaultSkinItem();
    } else {
        const ImageSkinList::Decoded decoded = ImageSkinList::decode(text);
        if (decoded.malformed()) {
            malformed = true;
            const QString problems = decoded.problems.join(QStringLiteral("; "));
            if (_prefs)
                _prefs->keepCopyAside(QStringLiteral("imageSkinList: ") + problems);
            else
                keepMalformedValueAside(QStringLiteral("imageSkinList"), text, decoded.problems);
            logInfo(QStringLiteral("Stored picture list could not be read in full (%1); going on with %2 entries")
                        .arg(problems)
                        .arg(decoded.items.size()));
        }
        if (decoded.parsed)
            _imageSkinList = decoded.items;
        else
            initDefaultSkinItem();  // nothing could be read: the built-in pictures
    }

    const bool haveStoredList = !text.empty() && !malformed;
    if (haveStoredList && storedInt("imageSkinCatalogRevision", 0) >= 2) {
        _imageSkinNonFolderList = _imageSkinList;
        if (migrateOldFolders)
            _migrateLegacyImageFolderToPool();
        return;
    }
    // A list that could not be read in full is written back as read, so the
    // bad text is not met again at every start (a copy was kept aside).
    if (_appendMissingDefaultSkinItems() || malformed)
        writeDirect({{"imageSkinList", ImageSkinList::encode(_imageSkinList)}}, "imageSkinList");
    writeDirect({{"imageSkinCatalogRevision", 2}}, "imageSkinCatalogRevision");
    _imageSkinNonFolderList = _imageSkinList;
    if (migrateOldFolders)
        _migrateLegacyImageFolderToPool();
}

void SettingsManager::_clearLegacyImageFolderSettings()
{
    _localImageFolder.clear();
    _localImageFolderList.clear();
    writeDirect({{"localImageFolder", std::string()},
                 {"localImageFolderList", std::string("[]")},
                 {"legacyImageFolderSelectedPath", std::nullopt}},
                "the old picture folder setting");
}

void SettingsManager::_applyLegacyImageFallback()
{
    _applyThemeInMemory(themeZero());
    awaitLogged(setBackgroundImagePlay(false), "backgroundImagePlay");
    awaitLogged(applyTheme(themeZero()), "theme 0");
}

void SettingsManager::_migrateLegacyImageFolderToPool()
{
    if (_runMode != RunMode::settings)
        return;
    if (_localImageFolder.isEmpty() && _localImageFolderList.isEmpty())
        return;

    // The first run is the one that has not yet recorded the selected picture.
    // Only that run may replace the user's appearance with theme 0.
    const bool firstRun = !(_prefs && _prefs->contains("legacyImageFolderSelectedPath"));

    QStringList candidates = _localImageFolderList;
    bool listed = false;
    if (!_localImageFolder.isEmpty()) {
        const FileListResult found = FileScanner::listFiles(_localImageFolder);
        if (found.code == 0 || found.code == 1) {
            candidates.clear();
            for (const QFileInfo &file : found.files)
                candidates << file.filePath();
            listed = true;
        }
    }

    if (candidates.isEmpty()) {
        // Nothing left to bring over: the folder is gone or empty and no file
        // was recorded. Mark the setting done so later starts leave the
        // appearance alone.
        if (firstRun)
            _applyLegacyImageFallback();
        logInfo(QStringLiteral("Old picture folder setting: no pictures left to bring over%1")
                    .arg(listed || _localImageFolder.isEmpty() ? QString() : QStringLiteral(" (folder not found)")));
        _clearLegacyImageFolderSettings();
        exportMacScreenSaverConfig();
        return;
    }

    // The selected source: recorded by the first run, else the candidate at
    // the old selection's position.
    QString selectedSource;
    const OrderedJson recorded = getItem(QStringLiteral("legacyImageFolderSelectedPath"));
    if (recorded.is_string()) {
        const QString text = QString::fromStdString(recorded.get<std::string>());
        selectedSource = text.isEmpty() ? QString() : LocalImageStore::normalizePath(text);
    } else {
        if (_backgroundImageIndex >= 0 && _backgroundImageIndex < candidates.size())
            selectedSource = LocalImageStore::normalizePath(candidates[_backgroundImageIndex]);
        writeDirect({{"legacyImageFolderSelectedPath", k(selectedSource)}}, "legacyImageFolderSelectedPath");
    }

    const CacheLocalImagesResult copies = LocalImageStore::cacheFiles(candidates, /*stableFileNames=*/true);
    if (!copies.ok()) {
        // The pool folder cannot be made: leave everything as it is and try
        // again at the next start.
        logInfo(QStringLiteral("Old picture folder setting not brought over: ") + copies.error);
        return;
    }

    // Sources that no longer exist will not come back; only a copy that failed
    // for another reason is worth another try.
    bool retryable = false;
    for (const QString &failed : copies.failed) {
        if (QFileInfo::exists(LocalImageStore::normalizePath(failed)))
            retryable = true;
    }

    if (copies.cached.isEmpty()) {
        if (firstRun)
            _applyLegacyImageFallback();
        if (!retryable)
            _clearLegacyImageFolderSettings();
        else
            logInfo(QStringLiteral("Old picture folder setting: no picture could be copied; trying again at the next start"));
        exportMacScreenSaverConfig();
        return;
    }

    QHash<QString, int> indexByPath;
    for (int i = 0; i < _imageSkinList.size(); ++i) {
        if (_imageSkinList[i].type == SkinType::local)
            indexByPath.insert(LocalImageStore::normalizePath(_imageSkinList[i].url), i);
    }
    QHash<QString, QString> poolPathBySource;
    QSet<QString> appendedNow;
    for (const CachedLocalImage &copy : copies.cached) {
        const QString poolPath = LocalImageStore::normalizePath(copy.path);
        poolPathBySource.insert(copy.sourcePath, poolPath);
        if (indexByPath.contains(poolPath))
            continue;
        const ImageSkinItem entry{SkinType::local, poolPath};
        _imageSkinList.append(entry);
        _imageSkinNonFolderList.append(entry);
        indexByPath.insert(poolPath, int(_imageSkinList.size()) - 1);
        appendedNow.insert(poolPath);
    }
    if (!appendedNow.isEmpty())
        writeDirect({{"imageSkinList", ImageSkinList::encode(_imageSkinList)}}, "imageSkinList");

    const QString selectedPool = poolPathBySource.value(selectedSource);
    const QString chosen = !selectedPool.isEmpty() ? selectedPool
                                                   : LocalImageStore::normalizePath(copies.cached.first().path);
    // Select on the first run, or when the chosen picture has only now been
    // brought over; a later start keeps whatever the user chose since.
    if (firstRun || appendedNow.contains(chosen)) {
        _backgroundImageIndex = indexByPath.value(chosen);
        _themeIndex = -1;
        _carouselCustomImage.reset();
        writeDirect({{"backgroundImageIndex", _backgroundImageIndex}}, "backgroundImageIndex");
        writeDirect({{"themeIndex", -1}}, "themeIndex");
    }

    if (!retryable)
        _clearLegacyImageFolderSettings();
    else
        logInfo(QStringLiteral("Old picture folder setting: %1 picture(s) could not be copied; trying again at the next start")
                    .arg(copies.failed.size()));
    exportMacScreenSaverConfig();
}

void SettingsManager::installThemeServices()
{
    SettingsServices &services = SettingsServices::instance();
    services.resetImageSkinList = [] { initDefaultSkinItem(); };
    services.themeHasDecorativeBackground = [](int index) {
        const ThemeItem *theme = ThemeAssets::getThemeItem(index);
        return theme && theme->hasDecorativeBackground();
    };
    services.migrateThemeVisuals = [] { _migrateImageThemeVisuals(); };
    services.loadImageSkins = [](bool migrateOldFolders) {
        initSkinImageList(migrateOldFolders);
        repairMissingBackgroundSelection();
        print(QStringLiteral("imageSkinList length:") + QString::number(_imageSkinList.size()) +
              QStringLiteral(" backgroundImageIndex:") + QString::number(_backgroundImageIndex));
        print(QStringLiteral("BackgroundImageIndex:") + QString::number(_backgroundImageIndex));
    };
}
