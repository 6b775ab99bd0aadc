#pragma once
// The audio dialog of the main window: the tick sound (on/off, which sound,
// volume) and white noise (on/off, which of twelve, volume) in one panel,
// stored only by Save. The rules live in _AudioControlPanelState; this file
// draws them and forwards the controls. Only the desktop panel is built (in
// the dialog frame, with the Save bar); the touch panel never occurs here.
#include "audio/audio_control_panel_state.h"

#include <QFuture>
#include <QList>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QLabel;
class SoundTile;
class SoundTileGrid;
class TvSlider;

// A volume row: icons either side of the slider and the percentage.
class AudioVolumeRow : public QWidget {
    Q_OBJECT
public:
    AudioVolumeRow(double value, std::function<void(double)> onChanged, bool compact, QWidget *parent = nullptr);
    void setValue(double value);
    TvSlider *slider() const { return m_slider; }
    QString percent() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvSlider *m_slider;
    QLabel *m_percent;
    bool m_compact;
};

class AudioControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit AudioControlPanel(QWidget *parent = nullptr);
    ~AudioControlPanel() override;  // stops the preview

    const bool mobileLayout = false;
    const bool inFrame = true;

    _AudioControlPanelState &state() { return m_state; }

    // Parts, found by tests.
    QAbstractButton *bimSwitch() const { return m_bimSwitch; }
    QWidget *bimChip() const { return m_chip; }
    QString bimChipText() const;
    AudioVolumeRow *bimVolumeRow() const { return m_bimVolume; }
    QAbstractButton *whiteNoiseSwitch() const { return m_noiseSwitch; }
    SoundTile *whiteNoiseTile(WhiteNoiseType type) const;
    QWidget *whiteNoiseGrid() const;
    AudioVolumeRow *whiteNoiseVolumeRow() const { return m_noiseVolume; }
    QAbstractButton *saveButton() const { return m_save; }
    double whiteNoiseOpacity() const;  // 1, or 0.5 while white noise is off

    void _onSelectBimSound();
    void _onSavePressed();
    void _onClosePressed();

    QSize sizeHint() const override;

private:
    QWidget *_buildBimAudioCard();
    QWidget *_buildSaveButton();
    void refresh();
    void closeWith(_AudioControlPanelCloseAction action);

    _AudioControlPanelState m_state;
    bool m_saving = false;
    QWidget *m_canvas = nullptr;
    QWidget *m_bimCard = nullptr;
    QAbstractButton *m_bimSwitch = nullptr;
    QWidget *m_chip = nullptr;
    QLabel *m_chipText = nullptr;
    QLabel *m_bimIcon = nullptr;
    AudioVolumeRow *m_bimVolume = nullptr;
    QAbstractButton *m_noiseSwitch = nullptr;
    SoundTileGrid *m_grid = nullptr;
    AudioVolumeRow *m_noiseVolume = nullptr;
    QAbstractButton *m_save = nullptr;
};

// Opens the audio dialog over context (420 wide, at most min(0.82 × the
// window's height, 620) high; a click outside closes it). The future ends
// when it has closed and its follow-up has run: the preview stopped, then
// after a Save that asks for it the main window's restart, otherwise, unless
// fromSettings, the clock page replaced by a fresh one.
QFuture<void> showAudioControlPanel(QWidget *context, bool fromSettings = false);
