#pragma once
// The tick-sound picker: the built-in tick sounds as tiles, the current one
// highlighted. A tap highlights a sound and plays it once at the stored tick
// volume; OK hands the highlighted position to the caller. The picker stores
// nothing.
#include "settings/bim_sound_info.h"

#include <QList>
#include <QWidget>
#include <functional>

class SoundTile;

class VoicePickerWidget : public QWidget {
    Q_OBJECT
public:
    VoicePickerWidget(QList<BimSoundInfo> sounds, int selectedIndex, QWidget *parent = nullptr);

    const QList<BimSoundInfo> sounds;
    // The highlighted position: written on every tap, read by the dialog's OK.
    int selectedIndex;

    SoundTile *tile(int index) const { return m_tiles.value(index); }
    // A tap on the tile at index: highlight it, then preview its sound once.
    void tap(int index);

    // The text of a tick sound's name key; any other key comes back as it is.
    static QString _getLocalizedBimSoundName(const QString &key);

private:
    void refresh();
    QList<SoundTile *> m_tiles;
};

// Shows the picker in the common dialog ("Select a voice", 380 high, Cancel
// and OK) and returns at once. OK calls onSelected with the highlighted
// position, then stops the preview; Cancel and close call nothing and let a
// playing preview run to its end.
void showVoicePickerDialog(QWidget *context, std::function<void(int)> onSelected, int currentIndex,
                           const QList<BimSoundInfo> &sounds);
