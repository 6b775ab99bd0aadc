#include "audio/audio_control_panel.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_tiles.h"
#include "design/sound_tile.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "shell/app_services.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"
#include "utils/utils.h"
#include "utils/voice_picker.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr AppIcons::Icon kEqualizer = 0xe01d;
constexpr AppIcons::Icon kMusicNote = 0xe405;
constexpr AppIcons::Icon kSpa = 0xeb4c;
constexpr AppIcons::Icon kVolumeDown = 0xe04d;
constexpr AppIcons::Icon kVolumeUp = 0xe050;
constexpr quint32 kGrey = 0xFF8A919E;
constexpr int kInset = 16;

QLabel *iconLabel(AppIcons::Icon icon, double size, quint32 colour, QWidget *parent = nullptr)
{
    auto *label = new QLabel(QString(QChar(icon)), parent);
    label->setFont(AppIcons::font(size));
    label->setStyleSheet(QStringLiteral("color: %1").arg(AppTheme::color(colour).name(QColor::HexArgb)));
    return label;
}

void setIconColour(QLabel *label, quint32 colour)
{
    label->setStyleSheet(QStringLiteral("color: %1").arg(AppTheme::color(colour).name(QColor::HexArgb)));
}

QLabel *titleLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::font(15, 600));
    return label;
}

void setOpacity(QWidget *w, double opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            w->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

double opacityOf(const QWidget *w)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

}  // namespace

// --- AudioVolumeRow ----------------------------------------------------------

AudioVolumeRow::AudioVolumeRow(double value, std::function<void(double)> onChanged, bool compact, QWidget *parent)
    : QWidget(parent), m_compact(compact)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? QMargins(0, 0, 0, 0) : QMargins(12, 6, 12, 6));
    row->setSpacing(6);
    row->addWidget(iconLabel(kVolumeDown, 20, kGrey));
    TvSlider::Options o;
    o.value = value;
    o.onChanged = [this, onChanged = std::move(onChanged)](double v) {
        if (onChanged)
            onChanged(v);
    };
    m_slider = new TvSlider(o);
    row->addWidget(m_slider, 1);
    row->addWidget(iconLabel(kVolumeUp, 20, kGrey));
    m_percent = new QLabel(ScaleSettingTile::percentText(value));
    m_percent->setObjectName(QStringLiteral("volume-percent"));
    m_percent->setFixedWidth(36);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percent->setFont(AppTheme::font(12, 600));
    m_percent->setStyleSheet(QStringLiteral("color: #2374D9"));
    row->addWidget(m_percent);
}

void AudioVolumeRow::setValue(double value)
{
    m_slider->setValue(value);
    m_percent->setText(ScaleSettingTile::percentText(value));
}

QString AudioVolumeRow::percent() const { return m_percent->text(); }

void AudioVolumeRow::paintEvent(QPaintEvent *)
{
    if (m_compact)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::color(AppTheme::accent, 0.25), 1));
    p.setBrush(AppTheme::color(AppTheme::accent, 0.06));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// --- AudioControlPanel -------------------------------------------------------

namespace {

// The tick card: outlined in the accent colour while the tick sound is on.
class BimCard : public QWidget {
public:
    using QWidget::QWidget;
    bool on = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(on ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::cardBorder), on ? 1.5 : 1));
        p.setBrush(AppTheme::color(AppTheme::surface));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
};

}  // namespace

AudioControlPanel::AudioControlPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("audio-control-panel"));
    m_state.start();
    const S &s = S::current();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_canvas = new QWidget;
    auto *content = new QVBoxLayout(m_canvas);
    content->setContentsMargins(kInset, 8, kInset, kInset);
    content->setSpacing(12);
    content->addWidget(_buildBimAudioCard());

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E3E6EB"));
    content->addWidget(divider);

    auto *noiseHeader = new QHBoxLayout;
    noiseHeader->setSpacing(8);
    noiseHeader->addWidget(iconLabel(kSpa, 22, AppTheme::accent));
    noiseHeader->addWidget(titleLabel(s.whiteNoise()), 1);
    auto *noiseSwitch = new ThemedSwitch;
    noiseSwitch->setObjectName(QStringLiteral("white-noise-switch"));
    noiseSwitch->setChecked(m_state._whiteNoiseEnabled);
    connect(noiseSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        m_state._onWhiteNoiseEnableChanged(on);
        refresh();
    });
    m_noiseSwitch = noiseSwitch;
    noiseHeader->addWidget(noiseSwitch);
    content->addLayout(noiseHeader);

    // 420 less the insets and room for the scroll bar.
    m_grid = new SoundTileGrid(1.25, 420 - 2 * kInset - 8);
    m_grid->setObjectName(QStringLiteral("white-noise-grid"));
    for (int i = 0; i < m_state._whiteNoiseItems.size(); ++i) {
        const WhiteNoiseItem &item = m_state._whiteNoiseItems[i];
        auto *tile = new SoundTile(item.icon, _AudioControlPanelState::_getLocalizedWhiteNoiseName(item.nameKey), 1);
        tile->setObjectName(QStringLiteral("white-noise-tile-%1").arg(int(item.type)));
        const WhiteNoiseType type = item.type;
        connect(tile, &QAbstractButton::clicked, this, [this, type] {
            m_state._onWhiteNoiseChanged(type);
            refresh();
        });
        m_grid->addTile(tile);
    }
    content->addWidget(m_grid, 0, Qt::AlignHCenter);

    m_noiseVolume = new AudioVolumeRow(m_state._whiteNoiseVolume, [this](double v) {
        m_state._onWhiteNoiseVolumeChanged(v);
        refresh();
    }, false);
    m_noiseVolume->setObjectName(QStringLiteral("white-noise-volume"));
    content->addWidget(m_noiseVolume);
    content->addStretch(1);

    column->addWidget(AppTheme::verticalScrollArea(m_canvas), 1);
    column->addWidget(_buildSaveButton());
    refresh();
}

AudioControlPanel::~AudioControlPanel() { PlayerManager::stopPreview(); }

QWidget *AudioControlPanel::_buildBimAudioCard()
{
    const S &s = S::current();
    auto *card = new BimCard;
    card->setObjectName(QStringLiteral("bim-audio-card"));
    m_bimCard = card;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_bimIcon = iconLabel(kEqualizer, 22, AppTheme::accent);
    row->addWidget(m_bimIcon);
    row->addWidget(titleLabel(s.bimSound()), 1);

    auto *chipBody = new QWidget;
    auto *chipRow = new QHBoxLayout(chipBody);
    chipRow->setContentsMargins(10, 4, 10, 4);
    chipRow->setSpacing(4);
    chipRow->addWidget(iconLabel(kMusicNote, 14, AppTheme::accent));
    m_chipText = new QLabel;
    m_chipText->setFont(AppTheme::font(12, 600));
    m_chipText->setStyleSheet(QStringLiteral("color: #2374D9"));
    chipRow->addWidget(m_chipText);
    chipBody->setStyleSheet(QStringLiteral("background: #1A2374D9; border-radius: 12px"));
    m_chip = new TvFocusable(chipBody, [this] { _onSelectBimSound(); }, 12);
    m_chip->setObjectName(QStringLiteral("bim-sound-chip"));
    row->addWidget(m_chip);

    auto *bimSwitch = new ThemedSwitch;
    bimSwitch->setObjectName(QStringLiteral("bim-sound-switch"));
    bimSwitch->setChecked(m_state._bimSoundEnabled);
    connect(bimSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        m_state._onBimSoundToggle(on);
        refresh();
    });
    m_bimSwitch = bimSwitch;
    row->addWidget(bimSwitch);
    column->addLayout(row);

    m_bimVolume = new AudioVolumeRow(m_state._bimVolume, [this](double v) {
        m_state._onBimVolumeChanged(v);
        refresh();
    }, true);
    m_bimVolume->setObjectName(QStringLiteral("bim-volume"));
    column->addWidget(m_bimVolume);
    return card;
}

QWidget *AudioControlPanel::_buildSaveButton()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("audio-save-bar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E3E6EB"));
    column->addWidget(line);
    auto *button = new QPushButton(S::current().ok());
    button->setObjectName(QStringLiteral("audio-save-button"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(15, 600));
    button->setMinimumHeight(44);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2374D9; color: white; border: none; border-radius: 12px; }"
        "QPushButton:hover { background: #3A84E0; }"
        "QPushButton:disabled { background: #DADDE3; color: #8A919E; }"));
    connect(button, &QPushButton::clicked, this, [this] { _onSavePressed(); });
    m_save = button;
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(kInset, 12, kInset, 14);
    inner->addWidget(button);
    column->addLayout(inner);
    return bar;
}

QString AudioControlPanel::bimChipText() const { return m_chipText->text(); }

SoundTile *AudioControlPanel::whiteNoiseTile(WhiteNoiseType type) const
{
    for (SoundTile *tile : m_grid->tiles())
        if (tile->objectName() == QStringLiteral("white-noise-tile-%1").arg(int(type)))
            return tile;
    return nullptr;
}

QWidget *AudioControlPanel::whiteNoiseGrid() const { return m_grid; }

double AudioControlPanel::whiteNoiseOpacity() const { return opacityOf(m_grid); }

void AudioControlPanel::refresh()
{
    const _AudioControlPanelState &st = m_state;
    m_bimSwitch->setChecked(st._bimSoundEnabled);
    static_cast<BimCard *>(m_bimCard)->on = st._bimSoundEnabled;
    m_bimCard->update();
    setIconColour(m_bimIcon, st._bimSoundEnabled ? AppTheme::accent : kGrey);
    const BimSoundInfo &sound = SettingsManager::_bimSoundList.at(st._bimSoundIndex);
    m_chipText->setText(VoicePickerWidget::_getLocalizedBimSoundName(sound.nameKey));
    m_chip->setVisible(st._bimSoundEnabled);
    m_bimVolume->setVisible(st._bimSoundEnabled);
    m_bimVolume->setValue(st._bimVolume);

    m_noiseSwitch->setChecked(st._whiteNoiseEnabled);
    for (const WhiteNoiseItem &item : st._whiteNoiseItems)
        whiteNoiseTile(item.type)->setSelected(st._selectedWhiteNoise == item.type);
    const double opacity = st._whiteNoiseEnabled ? 1.0 : 0.5;
    setOpacity(m_grid, opacity);
    const bool realType = st._selectedWhiteNoise && *st._selectedWhiteNoise != WhiteNoiseType::none;
    m_noiseVolume->setVisible(realType);
    setOpacity(m_noiseVolume, opacity);
    m_noiseVolume->setValue(st._whiteNoiseVolume);

    m_save->setEnabled(!m_saving && st._hasAnyChanges());
}

void AudioControlPanel::_onSelectBimSound()
{
    QPointer<AudioControlPanel> self(this);
    showVoicePickerDialog(this, [self](int index) {
        if (!self)
            return;
        self->m_state._onBimSoundPicked(index);
        self->refresh();
    }, m_state._bimSoundIndex, SettingsManager::_bimSoundList);
}

void AudioControlPanel::closeWith(_AudioControlPanelCloseAction action)
{
    closeCommonDialog(this, QVariant::fromValue(int(action)));
}

void AudioControlPanel::_onSavePressed()
{
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    QPointer<AudioControlPanel> self(this);
    QFuture<void> saved = m_state._onSavePressed([self](_AudioControlPanelCloseAction action) {
        if (self)
            self->closeWith(action);
    });
    saved.then(QCoreApplication::instance(), [self](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            // A failed write: the dialog stays open with its values, so Save can be pressed again.
            if (self) {
                self->m_saving = false;
                self->refresh();
            }
        }
    });
}

void AudioControlPanel::_onClosePressed()
{
    PlayerManager::stopPreview();
    closeWith(_AudioControlPanelCloseAction::none);
}

QSize AudioControlPanel::sizeHint() const
{
    const int width = 420;
    const int content = m_canvas->layout()->sizeHint().height();
    return QSize(width, content + 72);
}

QFuture<void> showAudioControlPanel(QWidget *context, bool fromSettings)
{
    auto *panel = new AudioControlPanel;
    QPointer<AudioControlPanel> guard(panel);
    DesktopDialogFrame::Options o;
    o.title = S::current().audioControl();
    o.centerTitle = true;
    o.expandContent = true;
    o.onClose = [guard] {
        if (guard)
            guard->_onClosePressed();
        return QtFuture::makeReadyFuture();
    };
    auto *frame = new DesktopDialogFrame(panel, std::move(o));
    const double windowHeight = context ? context->window()->height() : 620;
    const double limit = std::min(0.82 * windowHeight, 620.0);
    const double height = std::min(limit, double(frame->headerHeight() + panel->sizeHint().height()));
    QFuture<QVariant> dialog =
        showFramedDialog(context, frame, QSizeF(420, height), true, QMarginsF(56, 48, 56, 48));

    QPointer<QWidget> caller(context);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    dialog.then(QCoreApplication::instance(), [promise, caller, fromSettings](QFuture<QVariant> closed) {
        const QVariant result = closed.resultCount() > 0 ? closed.result() : QVariant();
        PlayerManager::stopPreview();
        if (result.isValid() && result.toInt() == int(_AudioControlPanelCloseAction::restartDesktopSettings)) {
            Utils::restartSettings();
        } else if (caller && !fromSettings) {
            AppServices::rebuildClockPageAt(caller.data());
        }
        promise->finish();
    });
    return promise->future();
}
