#include "flip_clock/background_carousel_controller.h"

#include "flip_clock/clock_control_widgets.h"
#include "platform/periodic_timer.h"
#include "settings/settings_manager.h"

#include <cmath>

namespace {

// The theme's values in memory, the carousel left running: the screensaver
// role's theme step.
void applyThemeInMemoryKeepingCarousel(const ThemeItem &theme)
{
    const bool play = SettingsManager::_backgroundImagePlay;
    const auto current = SettingsManager::_carouselCustomImage;
    SettingsManager::_applyThemeInMemory(theme);
    SettingsManager::_backgroundImagePlay = play;
    SettingsManager::_carouselCustomImage = current;
}

int newPosition(int current, int count, std::optional<int> direction)
{
    if (!direction)
        return SettingsManager::nextCarouselPosition(current, count, SettingsManager::backgroundCarouselOrder(),
                                                     BackgroundCarousel::RandomSource::next());
    return BackgroundCarousel::stepCarouselPosition(current, count, *direction);
}

}  // namespace

BackgroundCarouselController::BackgroundCarouselController(QObject *parent, bool listenToRevision) : QObject(parent)
{
    m_timer = new PeriodicTimer(this);
    if (listenToRevision)
        connect(&SettingsManager::backgroundCarouselRevision(), &BackgroundCarouselRevision::changed, this,
            [this] { _onBackgroundCarouselSettingsChanged(); });
}

BackgroundCarouselController::~BackgroundCarouselController() = default;

bool BackgroundCarouselController::timerActive() const { return m_timer->isActive(); }
int BackgroundCarouselController::periodMs() const { return m_timer->isActive() ? m_timer->periodMs() : 0; }

QList<ThemeItem> BackgroundCarouselController::_availableCarouselThemes()
{
    return SettingsManager::getBackgroundCarouselThemes();
}

bool BackgroundCarouselController::_sameImageSkin(const ImageSkinItem &a, const ImageSkinItem &b)
{
    return BackgroundCarousel::sameImageSkin(a, b);
}

void BackgroundCarouselController::playBackgroundImage()
{
    m_timer->stop();
    if (m_disposed)
        return;
    if (!SettingsManager::_backgroundImagePlay) {
        SettingsManager::_carouselCustomImage.reset();
        return;
    }
    const auto interval = SettingsManager::getBackgroundImageFreqByIndex(SettingsManager::_backgroundImageFreqIndex);
    if (!interval)
        return;
    if (SettingsManager::backgroundCarouselMode() == BackgroundCarouselMode::theme) {
        SettingsManager::_carouselCustomImage.reset();
    } else {
        const QList<ImageSkinItem> images = SettingsManager::getCarouselCustomImages();
        auto holds = [&](const ImageSkinItem &item) {
            for (const ImageSkinItem &entry : images)
                if (_sameImageSkin(entry, item))
                    return true;
            return false;
        };
        if (images.isEmpty()) {
            SettingsManager::_carouselCustomImage.reset();
        } else if (!(SettingsManager::_carouselCustomImage && holds(*SettingsManager::_carouselCustomImage))) {
            const auto selected = SettingsManager::getSelectedCarouselCustomImage();
            SettingsManager::_carouselCustomImage = (selected && holds(*selected)) ? *selected : images.first();
        }
    }
    m_timer->start(interval->minutes * 60 * 1000, [this] { _advanceBackgroundCarousel(); });
}

void BackgroundCarouselController::_advanceBackgroundCarousel() { _switchBackgroundCarousel(); }

void BackgroundCarouselController::_switchBackgroundCarousel(std::optional<int> direction)
{
    if (m_switching || m_disposed || !SettingsManager::_backgroundImagePlay)
        return;
    m_switching = true;
    if (SettingsManager::backgroundCarouselMode() == BackgroundCarouselMode::theme) {
        const QList<ThemeItem> themes = _availableCarouselThemes();
        if (themes.isEmpty()) {
            m_switching = false;
            return;
        }
        const int current = BackgroundCarousel::themePosition(themes, SettingsManager::_themeIndex);
        const ThemeItem &next = themes[newPosition(current, int(themes.size()), direction)];
        if (SettingsManager::_runMode == RunMode::screenSaver) {
            applyThemeInMemoryKeepingCarousel(next);
            finishSwitch(true, direction);
            return;
        }
        whenWritten(SettingsManager::applyTheme(next), this, [this, direction] { finishSwitch(true, direction); });
        return;
    }
    const QList<ImageSkinItem> images = SettingsManager::getCarouselCustomImages();
    if (images.isEmpty()) {
        m_switching = false;
        return;
    }
    const ImageSkinItem *current = SettingsManager::_carouselCustomImage ? &*SettingsManager::_carouselCustomImage
                                                                         : nullptr;
    const int position = BackgroundCarousel::imagePosition(images, current);
    SettingsManager::_carouselCustomImage = images[newPosition(position, int(images.size()), direction)];
    finishSwitch(true, direction);
}

void BackgroundCarouselController::finishSwitch(bool rebuild, std::optional<int> direction)
{
    if (rebuild && !m_disposed && m_rebuild)
        m_rebuild();
    if (direction && !m_disposed)
        playBackgroundImage();
    m_switching = false;
}

void BackgroundCarouselController::_onBackgroundCarouselSettingsChanged()
{
    if (m_disposed)
        return;
    playBackgroundImage();
    if (m_rebuild)
        m_rebuild();
}

void BackgroundCarouselController::dispose()
{
    m_disposed = true;
    m_timer->stop();
    disconnect(&SettingsManager::backgroundCarouselRevision(), nullptr, this, nullptr);
}

void BackgroundCarouselController::onDragEnd(std::optional<double> velocity, bool touchLayout)
{
    const double d = m_dragDistance;
    m_dragDistance = 0;
    if (!touchLayout)
        return;
    const double v = velocity.value_or(0);
    if (std::abs(d) < 48 && std::abs(v) < 500)
        return;
    const double value = std::abs(d) >= 48 ? d : v;
    _switchBackgroundCarousel(value < 0 ? 1 : -1);
}
