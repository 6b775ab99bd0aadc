#pragma once
// The audio panel's working values and rules, without widgets: the tick
// sound (on, which of the twelve, volume) and white noise (on, which type,
// volume), read from the settings store when the panel opens and stored
// only by Save. Picking a white noise previews it at once, looping; the
// tick controls play nothing here.
#include "settings/settings_types.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;

// The audio dialog's result (never stored).
enum class _AudioControlPanelCloseAction { none, restartDesktopSettings };

// One tile of the white-noise grid.
struct WhiteNoiseItem {
    WhiteNoiseType type;
    QString nameKey;
    char16_t icon;  // a glyph of the Material icon font
};

class _AudioControlPanelState {
public:
    // The working fields from the store (values checked on read).
    _AudioControlPanelState();

    // Takes the opening values; runs once, when the panel starts.
    void start();
    bool started() const { return m_started; }

    // The opening values: reading one before start() throws.
    bool initialBimSoundEnabled() const { return _initialBimSoundEnabled.value(); }
    int initialBimSoundIndex() const { return _initialBimSoundIndex.value(); }
    double initialBimVolume() const { return _initialBimVolume.value(); }
    bool initialWhiteNoiseEnabled() const { return _initialWhiteNoiseEnabled.value(); }
    WhiteNoiseType initialSelectedWhiteNoise() const { return _initialSelectedWhiteNoise.value(); }
    double initialWhiteNoiseVolume() const { return _initialWhiteNoiseVolume.value(); }

    bool _bimSoundEnabled;
    int _bimSoundIndex;  // 0..11
    double _bimVolume;   // 0..1
    WhiteNoiseType _storedWhiteNoise;
    std::optional<WhiteNoiseType> _selectedWhiteNoise;
    bool _whiteNoiseEnabled;
    double _whiteNoiseVolume;  // 0..1
    const QList<WhiteNoiseItem> _whiteNoiseItems;

    // The twelve tiles, in grid order.
    static QList<WhiteNoiseItem> whiteNoiseItems();

    void _onBimSoundToggle(bool value);
    void _onBimSoundPicked(int index);  // the tick-sound picker's result
    void _onBimVolumeChanged(double value);
    void _onWhiteNoiseEnableChanged(bool value);
    void _onWhiteNoiseChanged(WhiteNoiseType type);
    void _onWhiteNoiseVolumeChanged(double value);

    // Whether the Save button is enabled: any of the six values moved
    // (a volume by more than 0.01).
    bool _hasAnyChanges() const;
    // What Save acts on: as above, but a white noise chosen and then switched
    // off is no change.
    bool _hasEffectiveChanges() const;
    // The white-noise type Save stores: the selection while white noise is
    // on, else 0.
    int _typeToStore() const;
    // True exactly in the main window's role.
    static bool _shouldRestartDesktopSettings();

    // Save: without an effective change closes at once with none; otherwise
    // the five writes in order, each awaited, the preview stopped, white
    // noise set to what now applies, and close. A failed write fails the
    // future there: nothing later runs and close is not called.
    QFuture<void> _onSavePressed(std::function<void(_AudioControlPanelCloseAction)> close);

    // The remote-control handling of a tile's keys: this desktop program
    // never runs on that platform, so every event is left unhandled.
    static bool _handleWhiteNoiseItemKey(int index, const QKeyEvent *event);

    static QString _getLocalizedWhiteNoiseName(const QString &key);

private:
    void previewSelected();

    bool m_started = false;
    std::optional<bool> _initialBimSoundEnabled;
    std::optional<int> _initialBimSoundIndex;
    std::optional<double> _initialBimVolume;
    std::optional<bool> _initialWhiteNoiseEnabled;
    std::optional<WhiteNoiseType> _initialSelectedWhiteNoise;
    std::optional<double> _initialWhiteNoiseVolume;
};
