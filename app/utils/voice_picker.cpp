#include "utils/voice_picker.h"

#include "design/app_theme.h"
#include "design/sound_tile.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "settings/stored_sound_values.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr AppIcons::Icon kMusicNote = 0xe405;
}

VoicePickerWidget::VoicePickerWidget(QList<BimSoundInfo> soundList, int selected, QWidget *parent)
    : QWidget(parent), sounds(std::move(soundList)), selectedIndex(selected)
{
    setObjectName(QStringLiteral("voice-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *caption = new QHBoxLayout;
    caption->setSpacing(6);
    auto *note = new QLabel;
    note->setFont(AppIcons::font(16));
    note->setText(QString(QChar(kMusicNote)));
    note->setStyleSheet(QStringLiteral("color: #8A919E"));
    auto *title = new QLabel(S::current().selectVoice());
    title->setFont(AppTheme::font(12));
    title->setStyleSheet(QStringLiteral("color: #8A919E"));
    caption->addWidget(note);
    caption->addWidget(title, 1);
    column->addLayout(caption);

    // The dialog's content width with room for the scroll bar.
    auto *grid = new SoundTileGrid(0.9, 340 - 8);
    for (int i = 0; i < sounds.size(); ++i) {
        auto *tile = new SoundTile(materialIconByName(sounds[i].icon), _getLocalizedBimSoundName(sounds[i].nameKey), 2);
        tile->setObjectName(QStringLiteral("voice-tile-%1").arg(i));
        connect(tile, &QAbstractButton::clicked, this, [this, i] { tap(i); });
        grid->addTile(tile);
        m_tiles << tile;
    }
    auto *canvas = new QWidget;
    auto *canvasColumn = new QVBoxLayout(canvas);
    canvasColumn->setContentsMargins(0, 0, 0, 0);
    canvasColumn->addWidget(grid, 0, Qt::AlignHCenter);
    canvasColumn->addStretch(1);
    column->addWidget(AppTheme::verticalScrollArea(canvas), 1);
    refresh();
}

void VoicePickerWidget::refresh()
{
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(i == selectedIndex);
}

void VoicePickerWidget::tap(int index)
{
    if (index < 0 || index >= sounds.size())
        return;
    selectedIndex = index;
    refresh();
    // The stored tick volume, not the audio panel's unsaved one.
    PlayerManager::playPreview(PlayerManager::bimSoundPath(sounds[index].id), false, StoredSound::bimVolume());
}

QString VoicePickerWidget::_getLocalizedBimSoundName(const QString &key)
{
    using Text = QString (S::*)() const;
    static const QList<std::pair<QString, Text>> names = {
        {QStringLiteral("bimSoundQuartzClock"), &S::bimSoundQuartzClock},
        {QStringLiteral("bimSoundStopwatch"), &S::bimSoundStopwatch},
        {QStringLiteral("bimSoundPunchClock"), &S::bimSoundPunchClock},
        {QStringLiteral("bimSoundGrandfatherClock"), &S::bimSoundGrandfatherClock},
        {QStringLiteral("bimSoundKitchenTimer"), &S::bimSoundKitchenTimer},
        {QStringLiteral("bimSoundStopwatchClick"), &S::bimSoundStopwatchClick},
        {QStringLiteral("bimSoundWindUpClock"), &S::bimSoundWindUpClock},
        {QStringLiteral("bimSoundFlipClock"), &S::bimSoundFlipClock},
        {QStringLiteral("bimSoundCuckooClock"), &S::bimSoundCuckooClock},
        {QStringLiteral("bimSoundDigitalBeep"), &S::bimSoundDigitalBeep},
        {QStringLiteral("bimSoundChessClock"), &S::bimSoundChessClock},
        {QStringLiteral("bimSoundPocketWatch"), &S::bimSoundPocketWatch},
    };
    for (const auto &[name, text] : names)
        if (name == key)
            return (S::current().*text)();
    return key;
}

void showVoicePickerDialog(QWidget *context, std::function<void(int)> onSelected, int currentIndex,
                           const QList<BimSoundInfo> &sounds)
{
    const S *scoped = S::maybeOf(context);
    const S &s = scoped ? *scoped : S::current();
    auto *picker = new VoicePickerWidget(sounds, currentIndex);
    CommonDialogOptions o;
    o.title = s.selectVoice();
    o.height = 380;
    o.onOkPressed = [onSelected = std::move(onSelected)](QWidget *content) {
        if (auto *p = qobject_cast<VoicePickerWidget *>(content); p && onSelected)
            onSelected(p->selectedIndex);
        PlayerManager::stopPreview();
        return okDone();
    };
    showCommonDialog(context, picker, std::move(o));
}
