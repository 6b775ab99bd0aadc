#include "utils/countdown_picker/focus_settings_section.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "focus/focus_texts.h"
#include "focus/focus_white_noise_choice.h"
#include "generated/intl/s.h"
#include "settings/show_pages.h"
#include "utils/common_dialog.h"
#include "utils/countdown_picker/focus_section_model.h"
#include "utils/countdown_picker/focus_white_noise_picker.h"
#include "utils/future_steps.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kAccent = 0xFF2374D9;
constexpr QRgb kSelectedFill = 0xFFEFF5FD;
constexpr QRgb kPlainFill = 0xFFF6F8FB;

// A bordered white card (or a preset's tinted one) that reacts to a tap.
class TapCard : public QWidget {
public:
    TapCard(std::function<void()> tap, QWidget *parent = nullptr) : QWidget(parent), m_tap(std::move(tap))
    {
        if (m_tap)
            setCursor(Qt::PointingHandCursor);
    }
    void setLook(QRgb fill, QRgb border, double width = 1)
    {
        m_fill = fill;
        m_border = border;
        m_width = width;
        update();
    }
    bool selected() const { return m_border == kAccent; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(m_width / 2, m_width / 2, -m_width / 2, -m_width / 2);
        p.setPen(QPen(QColor::fromRgba(m_border), m_width));
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawRoundedRect(r, 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_tap();
    }

private:
    std::function<void()> m_tap;
    QRgb m_fill = 0xFFFFFFFF;
    QRgb m_border = AppTheme::cardBorder;
    double m_width = 1;
};

class IconView : public QWidget {
public:
    IconView(char16_t icon, double size, QColor color, QWidget *parent = nullptr)
        : QWidget(parent), m_icon(icon), m_size(size), m_color(color)
    {
        setFixedSize(int(size) + 4, int(size) + 4);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppIcons::paint(p, QRectF(rect()), m_icon, m_size, m_color);
    }

private:
    char16_t m_icon;
    double m_size;
    QColor m_color;
};

// A label that runs an action when tapped.
class TapLabel : public QLabel {
public:
    TapLabel(const QString &text, std::function<void()> tap, QWidget *parent = nullptr)
        : QLabel(text, parent), m_tap(std::move(tap))
    {
        if (m_tap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_tap && event->button() == Qt::LeftButton)
            m_tap();
        else
            QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_tap;
};

// The white-noise chip: icon, name and volume, down arrow, accent on a light tint.
class NoiseChip : public QWidget {
public:
    NoiseChip(std::function<void()> tap, QWidget *parent) : QWidget(parent), m_tap(std::move(tap))
    {
        setObjectName(QStringLiteral("focus-white-noise-chip"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(34);
    }
    void set(int key, const QString &text)
    {
        m_key = key;
        m_text = text;
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(QFontMetricsF(AppTheme::font(13, 600)).horizontalAdvance(m_text))) + 36 + 32, 34);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(kAccent, 0.10));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const QColor accent = QColor::fromRgba(kAccent);
        AppIcons::paint(p, QRectF(10, 7, 20, 20), focusWhiteNoiseIcon(m_key >= 1 && m_key <= 12 ? m_key : 1), 18,
                        accent);
        const QFont f = AppTheme::font(13, 600);
        p.setFont(f);
        p.setPen(accent);
        const QRectF text(36, 0, width() - 36 - 28, height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, text.width()));
        AppIcons::paint(p, QRectF(width() - 28, 7, 20, 20), AppIcons::arrowDropDown, 20, accent);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_tap)
            m_tap();
    }

private:
    std::function<void()> m_tap;
    int m_key = 1;
    QString m_text;
};

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEF0F4;"));
    return line;
}

QVBoxLayout *cardColumn(QWidget *card)
{
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 6, 14, 6);
    column->setSpacing(0);
    return column;
}

}  // namespace

FocusSettingsSection::FocusSettingsSection(_CountdownPickerWidgetState &state, QWidget *runModes,
                                           std::function<void()> redraw, QWidget *parent)
    : QWidget(parent), m_state(state), m_redraw(std::move(redraw))
{
    setObjectName(QStringLiteral("focus-settings-section"));
    const S &s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // 1: the statistics entry.
    auto *stats = new TapCard([this] { _openFocusStatsFromCountdownPicker(); }, this);
    stats->setObjectName(QStringLiteral("focus-stats-entry"));
    {
        auto *row = new QHBoxLayout(stats);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto *tile = new QWidget(stats);
        tile->setFixedSize(36, 36);
        tile->setStyleSheet(QStringLiteral("background: #E8F0FB; border-radius: 9px;"));
        auto *tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(new IconView(AppIcons::insights, 20, QColor::fromRgba(kAccent), tile), 0, Qt::AlignCenter);
        row->addWidget(tile);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(s.focusStatsTitle(), stats);
        title->setFont(AppTheme::font(14, 600));
        auto *subtitle = new QLabel(s.focusStatsEntrySubtitle(), stats);
        subtitle->setFont(AppTheme::font(12));
        subtitle->setStyleSheet(QStringLiteral("color: #8A8F99;"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        row->addWidget(new IconView(AppIcons::chevronRight, 20, AppTheme::color(AppTheme::textSecondary), stats));
    }
    column->addWidget(stats);

    // 2: the timer-mode selector.
    AppSegmentedControl::Options o;
    o.segments = {s.focusTimedMode(), s.focusFreeMode()};
    o.icons = {AppIcons::timer, AppIcons::selfImprovement};
    o.iconSize = 18;
    o.selected = {true, false};
    o.minSegmentWidth = 0;
    o.segmentPadding = 4;
    o.role = AppSelectionRole::setting;
    o.onPressed = [this](int index) {
        FocusSection::selectTimerMode(m_state.widget(), index == 0 ? FocusTimerMode::timed : FocusTimerMode::free);
        changed();
    };
    m_modes = new AppSegmentedControl(o, this);
    m_modes->setObjectName(QStringLiteral("focus-mode-selector"));
    m_modes->segmentContent(0)->setObjectName(QStringLiteral("focus-mode-timed-option"));
    m_modes->segmentContent(1)->setObjectName(QStringLiteral("focus-mode-free-option"));
    m_modes->segmentLabel(0)->setObjectName(QStringLiteral("focus-timer-mode-timed"));
    m_modes->segmentLabel(1)->setObjectName(QStringLiteral("focus-timer-mode-free"));
    column->addWidget(m_modes, 0, Qt::AlignHCenter);

    // 3: the rule line.
    auto *rule = new QLabel(s.focusStatisticsRule(), this);
    rule->setObjectName(QStringLiteral("focus-statistics-rule"));
    rule->setAlignment(Qt::AlignCenter);
    rule->setFont(AppTheme::font(12));
    rule->setStyleSheet(QStringLiteral("color: #8A8F99;"));
    column->addWidget(rule);

    // 4: the run modes.
    if (runModes) {
        runModes->setParent(this);
        column->addWidget(runModes);
    }

    // 5: the preset cards and the custom length (timed only).
    m_timedBlock = new QWidget(this);
    m_timedBlock->setObjectName(QStringLiteral("focus-timed-block"));
    {
        auto *block = new QVBoxLayout(m_timedBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(12);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        const struct {
            int seconds;
            QString title, subtitle;
        } presets[] = {
            {FocusSection::kFocusPreset, s.focusDurationMinutes(25),
             s.focusPreset() + QStringLiteral(" · ") + s.focusPomodoroCount(1)},
            {FocusSection::kDeepFocusPreset, s.focusDurationMinutes(50),
             s.focusDeepPreset() + QStringLiteral(" · ") + s.focusPomodoroCount(2)},
        };
        for (const auto &preset : presets) {
            const int seconds = preset.seconds;
            auto *card = new TapCard(
                [this, seconds] {
                    FocusSection::selectPreset(m_state.widget(), seconds);
                    changed();
                },
                m_timedBlock);
            card->setObjectName(QStringLiteral("focus-preset-%1").arg(seconds));
            card->setFixedHeight(72);
            auto *texts = new QVBoxLayout(card);
            texts->setContentsMargins(12, 8, 12, 8);
            auto *title = new QLabel(preset.title, card);
            title->setObjectName(QStringLiteral("title"));
            title->setFont(AppTheme::font(20, 600));
            auto *subtitle = new QLabel(preset.subtitle, card);
            subtitle->setObjectName(QStringLiteral("subtitle"));
            subtitle->setFont(AppTheme::font(12));
            texts->addWidget(title);
            texts->addWidget(subtitle);
            row->addWidget(card, 1);
            m_presets.append({seconds, card});
        }
        block->addLayout(row);

        auto *custom = new TapCard([this] { _openFocusDurationPicker(); }, m_timedBlock);
        custom->setObjectName(QStringLiteral("focus-custom-duration"));
        auto *texts = new QVBoxLayout(custom);
        texts->setContentsMargins(14, 10, 14, 10);
        texts->setSpacing(2);
        auto *label = new QLabel(s.focusDuration(), custom);
        label->setFont(AppTheme::font(12));
        label->setStyleSheet(QStringLiteral("color: #8A8F99;"));
        m_customLength = new QLabel(custom);
        m_customLength->setObjectName(QStringLiteral("focus-custom-length"));
        m_customLength->setFont(AppTheme::font(26, 600));
        m_customLength->setStyleSheet(QStringLiteral("color: #2374D9;"));
        m_customPomodoros = new QLabel(custom);
        m_customPomodoros->setObjectName(QStringLiteral("focus-custom-pomodoros"));
        m_customPomodoros->setFont(AppTheme::font(12));
        m_customPomodoros->setStyleSheet(QStringLiteral("color: #8A8F99;"));
        texts->addWidget(label);
        texts->addWidget(m_customLength);
        texts->addWidget(m_customPomodoros);
        block->addWidget(custom);
        m_custom = custom;
    }
    column->addWidget(m_timedBlock);

    // 6: the sound card.
    auto *sound = new TapCard({}, this);
    sound->setObjectName(QStringLiteral("focus-sound-card"));
    {
        QVBoxLayout *rows = cardColumn(sound);
        rows->addWidget(switchRow(
            QStringLiteral("focus-white-noise-switch"), AppIcons::musicNote, s.focusWhiteNoise(), true,
            [this](bool on) {
                FocusSection::setWhiteNoiseEnabled(m_state.widget(), on);
                changed();
            },
            &m_noiseSwitch, [this] { _openFocusWhiteNoisePicker(); }));
        m_chipLine = new QWidget(sound);
        m_chipLine->setObjectName(QStringLiteral("focus-white-noise-selection"));
        auto *chipRow = new QHBoxLayout(m_chipLine);
        chipRow->setContentsMargins(34, 2, 0, 6);
        m_chip = new NoiseChip([this] { _openFocusWhiteNoisePicker(); }, m_chipLine);
        chipRow->addWidget(m_chip);
        chipRow->addStretch(1);
        rows->addWidget(m_chipLine);
        m_volumeLine = new QWidget(sound);
        m_volumeLine->setObjectName(QStringLiteral("focus-white-noise-volume-line"));
        auto *volumeRow = new QHBoxLayout(m_volumeLine);
        volumeRow->setContentsMargins(30, 0, 0, 4);
        volumeRow->addWidget(new IconView(AppIcons::volumeDown, 20, AppTheme::color(AppTheme::textSecondary), m_volumeLine));
        TvSlider::Options so;
        so.min = 0;
        so.max = 1;
        so.divisions = 20;
        so.value = m_state.widget().focus.whiteNoiseVolume;
        so.onChanged = [this](double v) {
            m_state.widget().focus.whiteNoiseVolume = v;
            if (m_volume)
                m_volume->setValue(v);
            changed();
        };
        m_volume = new TvSlider(so, m_volumeLine);
        m_volume->setObjectName(QStringLiteral("focus-white-noise-volume"));
        volumeRow->addWidget(m_volume, 1);
        volumeRow->addWidget(new IconView(AppIcons::volumeUp, 20, AppTheme::color(AppTheme::textSecondary), m_volumeLine));
        rows->addWidget(m_volumeLine);
        rows->addWidget(divider(sound));
        rows->addWidget(switchRow(QStringLiteral("focus-tick-switch"), AppIcons::equalizer, s.bimSound(), false,
                                  [this](bool on) {
                                      m_state.widget().focus.tickEnabled = on;
                                      changed();
                                  },
                                  &m_tickSwitch));
        m_endSoundBlock = new QWidget(sound);
        auto *endRows = new QVBoxLayout(m_endSoundBlock);
        endRows->setContentsMargins(0, 0, 0, 0);
        endRows->setSpacing(0);
        endRows->addWidget(divider(m_endSoundBlock));
        endRows->addWidget(switchRow(QStringLiteral("focus-end-sound-switch"), AppIcons::notificationsActive,
                                     s.focusEndSound(), false,
                                     [this](bool on) {
                                         m_state.widget().focus.endSoundEnabled = on;
                                         changed();
                                     },
                                     &m_endSoundSwitch));
        rows->addWidget(m_endSoundBlock);
    }
    column->addWidget(sound);

    // 7: the behaviour card.
    auto *behaviour = new TapCard({}, this);
    behaviour->setObjectName(QStringLiteral("focus-behavior-card"));
    {
        QVBoxLayout *rows = cardColumn(behaviour);
        m_autoBreakBlock = new QWidget(behaviour);
        auto *timedRows = new QVBoxLayout(m_autoBreakBlock);
        timedRows->setContentsMargins(0, 0, 0, 0);
        timedRows->setSpacing(0);
        timedRows->addWidget(switchRow(QStringLiteral("focus-auto-break-switch"), AppIcons::moreTime, s.focusAutoBreak(),
                                       false,
                                       [this](bool on) {
                                           FocusSection::setAutoBreak(m_state.widget(), on);
                                           changed();
                                       },
                                       &m_autoBreakSwitch));
        timedRows->addWidget(divider(m_autoBreakBlock));
        auto *breakRow = new TapCard([this] { _openFocusBreakDurationPicker(); }, m_autoBreakBlock);
        breakRow->setObjectName(QStringLiteral("focus-break-duration"));
        breakRow->setLook(0x00FFFFFF, 0x00FFFFFF, 0);
        breakRow->setFixedHeight(48);
        auto *breakLayout = new QHBoxLayout(breakRow);
        breakLayout->setContentsMargins(0, 0, 0, 0);
        breakLayout->setSpacing(10);
        breakLayout->addWidget(new IconView(AppIcons::selfImprovement, 22, AppTheme::color(0xFF8A8F99), breakRow));
        auto *breakLabel = new QLabel(s.focusBreakDuration(), breakRow);
        breakLabel->setFont(AppTheme::font(14, 500));
        breakLayout->addWidget(breakLabel, 1);
        m_breakValue = new QLabel(breakRow);
        m_breakValue->setObjectName(QStringLiteral("focus-break-value"));
        m_breakValue->setFont(AppTheme::font(14, 600));
        m_breakValue->setStyleSheet(QStringLiteral("color: #2374D9;"));
        breakLayout->addWidget(m_breakValue);
        breakLayout->addWidget(new IconView(AppIcons::chevronRight, 20, AppTheme::color(AppTheme::textSecondary), breakRow));
        timedRows->addWidget(breakRow);
        timedRows->addWidget(divider(m_autoBreakBlock));
        timedRows->addWidget(switchRow(QStringLiteral("focus-loop-switch"), AppIcons::repeat, s.focusLoop(), false,
                                       [this](bool on) {
                                           FocusSection::setLoop(m_state.widget(), on);
                                           changed();
                                       },
                                       &m_loopSwitch));
        timedRows->addWidget(divider(m_autoBreakBlock));
        rows->addWidget(m_autoBreakBlock);
        rows->addWidget(switchRow(QStringLiteral("focus-seconds-switch"), AppIcons::timer, s.displaySeconds(), false,
                                  [this](bool on) {
                                      m_state.widget().focus.showSeconds = on;
                                      changed();
                                  },
                                  &m_secondsSwitch));
    }
    column->addWidget(behaviour);
    refresh();
}

QWidget *FocusSettingsSection::switchRow(const QString &id, char16_t icon, const QString &label, bool emphasized,
                                         std::function<void(bool)> onChange, ThemedSwitch **out,
                                         std::function<void()> onLabelTap)
{
    auto *row = new QWidget(this);
    row->setObjectName(id + QStringLiteral("-row"));
    row->setFixedHeight(48);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new IconView(icon, 22, emphasized ? QColor::fromRgba(kAccent) : AppTheme::color(0xFF8A8F99), row));
    auto *text = new TapLabel(label, std::move(onLabelTap), row);
    text->setFont(AppTheme::font(14, emphasized ? 600 : 500));
    if (emphasized)
        text->setStyleSheet(QStringLiteral("color: #2374D9;"));
    layout->addWidget(text, 1);
    auto *toggle = new ThemedSwitch(row);
    toggle->setObjectName(id);
    toggle->setAccessibleName(label);
    connect(toggle, &QAbstractButton::toggled, this, [this, onChange](bool on) {
        if (!m_refreshing)
            onChange(on);
    });
    layout->addWidget(toggle);
    *out = toggle;
    return row;
}

void FocusSettingsSection::changed()
{
    if (m_redraw)
        m_redraw();
    else
        refresh();
}

QWidget *FocusSettingsSection::presetCard(int seconds) const
{
    for (const auto &[length, card] : m_presets)
        if (length == seconds)
            return card;
    return nullptr;
}

QString FocusSettingsSection::chipText() const { return static_cast<NoiseChip *>(m_chip)->text(); }

bool FocusSettingsSection::timedRowsShown() const { return !m_timedBlock->isHidden(); }

void FocusSettingsSection::refresh()
{
    m_refreshing = true;
    const CountdownPickerWidget &w = m_state.widget();
    const FocusSettingsValues &f = w.focus;
    const bool timed = FocusSection::timerMode(w) == FocusTimerMode::timed;
    m_modes->setSelected({timed, !timed});
    m_timedBlock->setVisible(timed);
    m_endSoundBlock->setVisible(timed);
    m_autoBreakBlock->setVisible(timed);
    for (const auto &[seconds, card] : m_presets) {
        auto *tap = static_cast<TapCard *>(card);
        const bool selected = FocusSection::presetSelected(w, seconds);
        tap->setLook(selected ? kSelectedFill : kPlainFill, selected ? kAccent : 0xFFDDE2EA, selected ? 1.5 : 1);
        for (QLabel *label : card->findChildren<QLabel *>())
            label->setStyleSheet(selected ? QStringLiteral("color: #2374D9;")
                                          : label->objectName() == QLatin1String("title") ? QStringLiteral("color: #1F2329;")
                                                                                          : QStringLiteral("color: #A0A6B0;"));
    }
    m_customLength->setText(focusDurationText(f.focusDurationSeconds));
    m_customPomodoros->setText(focusPomodoroText(f.focusDurationSeconds));
    m_noiseSwitch->setChecked(f.whiteNoiseEnabled);
    m_chipLine->setVisible(f.whiteNoiseEnabled);
    m_volumeLine->setVisible(f.whiteNoiseEnabled);
    const int key = f.whiteNoiseKey > 0 ? f.whiteNoiseKey : 1;
    static_cast<NoiseChip *>(m_chip)->set(key, FocusSection::whiteNoiseChipText(f.whiteNoiseKey, f.whiteNoiseVolume));
    if (!m_volume->isDragging() && m_volume->value() != f.whiteNoiseVolume)
        m_volume->setValue(f.whiteNoiseVolume);
    m_tickSwitch->setChecked(f.tickEnabled);
    m_endSoundSwitch->setChecked(f.endSoundEnabled);
    m_autoBreakSwitch->setChecked(f.autoBreakEnabled);
    m_loopSwitch->setChecked(f.loopEnabled);
    m_secondsSwitch->setChecked(f.showSeconds);
    m_breakValue->setText(focusDurationText(FocusSection::breakSeconds(w)));
    placeModeSelector();
    placeChip();
    m_refreshing = false;
}

void FocusSettingsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeModeSelector();
    placeChip();
}

void FocusSettingsSection::placeChip()
{
    // The chip: at least min(168, A) and at most min(260, A) wide, A the line's
    // width (the section less the card's margins and the indent).
    const int a = std::max(0, width() - 28 - 34);
    m_chip->setMinimumWidth(std::min(168, a));
    m_chip->setMaximumWidth(std::min(260, a));
}

void FocusSettingsSection::placeModeSelector()
{
    const S &s = S::current();
    const QFontMetricsF metrics(AppTheme::font(14));
    const double labels = std::max(metrics.horizontalAdvance(s.focusTimedMode()), metrics.horizontalAdvance(s.focusFreeMode()));
    const FocusSection::SelectorGeometry g = FocusSection::timerModeSelector(labels, width() > 0 ? width() : 452);
    for (int i = 0; i < m_modes->count(); ++i)
        m_modes->segment(i)->setFixedWidth(int(std::lround(g.segment)));
    m_modes->setFixedWidth(int(std::lround(g.total)));
}

void FocusSettingsSection::_openFocusStatsFromCountdownPicker() { showFocusStatsPage(window()); }

QFuture<void> FocusSettingsSection::openLengthDialog(const QString &title, int seconds,
                                                     std::function<void(const TimeInfo &)> confirm)
{
    auto pending = std::make_shared<TimeInfo>(TimeInfo{seconds / 3600, seconds % 3600 / 60, seconds % 60});
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("focus-length-dialog"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picker = new TimePickerWidget(
        std::make_shared<TimeInfo>(*pending), [pending](TimeInfo &value) { *pending = value; }, true, box);
    picker->setObjectName(QStringLiteral("focus-length-picker"));
    layout->addWidget(picker);
    CommonDialogOptions o;
    o.title = title;
    o.width = 360;
    o.height = 320;
    o.okText = S::current().confirm();
    o.cancelText = S::current().cancel();
    o.showClose = true;
    o.barrierDismissible = true;
    o.onOkPressed = [pending, confirm](QWidget *) {
        confirm(*pending);
        return okDone();
    };
    QFuture<QVariant> shown = showCommonDialog(this, box, o);
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    FutureSteps::whenFinished(QFuture<void>(shown), this, [done](std::optional<QString>) { done->finish(); });
    return done->future();
}

QFuture<void> FocusSettingsSection::_openFocusDurationPicker()
{
    return openLengthDialog(S::current().focusDuration(), m_state.widget().focus.focusDurationSeconds,
                            [this](const TimeInfo &v) {
                                FocusSection::applyCustomDuration(m_state.widget(), v);
                                changed();
                            });
}

QFuture<void> FocusSettingsSection::_openFocusBreakDurationPicker()
{
    return openLengthDialog(S::current().focusBreakDuration(), FocusSection::breakSeconds(m_state.widget()),
                            [this](const TimeInfo &v) {
                                FocusSection::applyBreakDuration(m_state.widget(), v);
                                changed();
                            });
}

QFuture<void> FocusSettingsSection::_openFocusWhiteNoisePicker()
{
    QPointer<FocusSettingsSection> self(this);
    return ::_openFocusWhiteNoisePicker(this, m_state.widget(), [self] {
        if (self)
            self->changed();
    });
}
