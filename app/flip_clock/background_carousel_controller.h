#pragma once
// The background carousel as the clock page runs it: a periodic timer at the
// chosen interval, one switching step (the next theme of the scope, or the
// next of the user's pictures), and a restart whenever the carousel's
// revision changes. Every clock page runs its own, in the main window and in
// each screensaver window.
//
// A screensaver process changes the theme in memory only: several of them
// run at once and every one ends on the first input, so none of them writes
// the settings file.
#include "settings/background_carousel.h"
#include "settings/image_skin_item.h"
#include "settings/theme_assets.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class PeriodicTimer;

class BackgroundCarouselController : public QObject {
    Q_OBJECT
public:
    // listenToRevision: restart by itself on a revision change (the page
    // instead hears the revision through its services and calls play).
    explicit BackgroundCarouselController(QObject *parent = nullptr, bool listenToRevision = true);
    ~BackgroundCarouselController() override;

    // Asked after a switch and after a settings change, while the page is mounted.
    void setRebuild(std::function<void()> rebuild) { m_rebuild = std::move(rebuild); }

    // (Re)starts the carousel; the first change comes one full interval later.
    void playBackgroundImage();
    // The timer's step.
    void _advanceBackgroundCarousel();
    // One switch; with a direction (>= 0 forward, < 0 backward) the timer
    // restarts so the next automatic change is a full interval away.
    void _switchBackgroundCarousel(std::optional<int> direction = std::nullopt);
    // The listener of the carousel's revision.
    void _onBackgroundCarouselSettingsChanged();
    // Stops the timer and the listening (the page's dispose).
    void dispose();

    bool timerActive() const;
    int periodMs() const;
    bool switching() const { return m_switching; }

    static QList<ThemeItem> _availableCarouselThemes();
    static bool _sameImageSkin(const ImageSkinItem &a, const ImageSkinItem &b);

    // Horizontal drags of the touch layout (never used on the desktop).
    void onDragStart() { m_dragDistance = 0; }
    void onDragUpdate(double dx) { m_dragDistance += dx; }
    void onDragCancel() { m_dragDistance = 0; }
    void onDragEnd(std::optional<double> velocity, bool touchLayout);

private:
    void finishSwitch(bool rebuild, std::optional<int> direction);

    PeriodicTimer *m_timer = nullptr;
    std::function<void()> m_rebuild;
    bool m_switching = false;
    bool m_disposed = false;
    double m_dragDistance = 0;
};
