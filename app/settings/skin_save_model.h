#pragma once
// What the skin dialog's Save hands over, as plain values: the tab shown and,
// for each tab, what it would store. The skin page fills it from its tabs;
// saveSkinSettings stores it.
#include "settings/theme_assets.h"

#include <QFuture>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The fourteen values of the custom-look tab, and whether Save switches the
// background carousel off first.
struct CustomLookValues {
    quint32 backgroundColor = 0;
    quint32 digitBackgroundColor = 0;
    quint32 digitColor = 0;
    quint32 dateColor = 0;
    quint32 sloganColor = 0;
    quint32 batteryColor = 0;
    int digitBackgroundOpacity = 255;
    bool enableTextShadow = false;
    bool enableFlipClockTexture = false;
    double digitScale = 1.0;
    double digitTextScale = 1.0;
    double digitSpacing = 40.0;
    int backgroundImageIndex = -1;
    int themeIndex = -1;
    bool stopCarousel = false;
};

// The themes tab: the theme of the card activated last (none when no card
// was), the tab's theme index (-1 when a picture is current) and whether the
// user picked another theme than the stored one.
struct ThemeTabChoice {
    std::optional<ThemeItem> activated;
    int themeIndex = -1;
    bool themeChanged = false;

    // The activated card's theme, else the built-in theme at themeIndex;
    // none when neither is there.
    std::optional<ThemeItem> selectedThemeItem() const;
};

struct SkinSaveModel {
    int tabIndex = 0;  // 0: themes; otherwise the custom look
    ThemeTabChoice themes;
    CustomLookValues custom;
};

// Stores the model: on the custom-look tab the carousel switch (when asked)
// and the fourteen values in a fixed order, on the themes tab the carousel
// switch (when the theme changed) and the theme; each write awaited before
// the next. Then asks for the main window's restart (not awaited). A failed
// write fails the future and stops there: nothing after it is stored and no
// restart follows. The themes tab with no theme to apply stores nothing and
// does not restart.
QFuture<void> saveSkinSettings(const SkinSaveModel &model);

// Runs the steps one after another, each once the previous one's future has
// completed, on the event loop of the application. The first failure ends
// the run with that failure.
QFuture<void> runInOrder(std::vector<std::function<QFuture<void>()>> steps);
