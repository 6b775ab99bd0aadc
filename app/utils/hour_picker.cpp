#include "utils/hour_picker.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"
#include "utils/player_manager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {

constexpr quint32 kAccent = 0xFF2374D9;
constexpr quint32 kOutline = 0xFFD7DFEA;
constexpr AppIcons::Icon kSpeaker = 0xe91f;  // record voice over
constexpr AppIcons::Icon kWoman = 0xe13e;
constexpr AppIcons::Icon kMan = 0xe4eb;
constexpr AppIcons::Icon kGlobe = 0xe80b;   // public
constexpr AppIcons::Icon kClock = 0xe192;   // access time
constexpr AppIcons::Icon kPlay = 0xe037;    // play arrow
constexpr int kColumns = 6;
constexpr int kGap = 8;
constexpr double kChipRatio = 2.2;

// A voice choice: accent fill while current, outlined otherwise.
class VoiceChoiceButton : public QAbstractButton {
public:
    VoiceChoiceButton(const QString &text, AppIcons::Icon icon, bool dark, QWidget *parent)
        : QAbstractButton(parent), m_icon(icon), m_dark(dark)
    {
        setText(text);
        setAccessibleName(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = isChecked();
        QColor label;
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::color(kAccent));
            label = Qt::white;
        } else {
            p.setPen(QPen(m_dark ? AppTheme::color(0xFFFFFFFF, 0.08) : AppTheme::color(kOutline), 1));
            p.setBrush(m_dark ? AppTheme::color(0xFFFFFFFF, 0.04) : QColor(Qt::white));
            label = m_dark ? AppTheme::color(0xFFFFFFFF, 0.6) : AppTheme::color(0xFF000000, 0.54);
        }
        p.drawRoundedRect(r, 10, 10);
        const QFont font = AppTheme::font(13, on ? 600 : 400);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        const double iconSize = m_icon ? 18 : 0;
        const double gap = m_icon ? 6 : 0;
        double x = (width() - textWidth - iconSize - gap) / 2.0;
        if (m_icon)
            AppIcons::paint(p, QRectF(x, 0, iconSize, height()), m_icon, iconSize, label);
        x += iconSize + gap;
        p.setFont(font);
        p.setPen(label);
        p.drawText(QRectF(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    AppIcons::Icon m_icon;
    bool m_dark;
};

// A white card with a 12 corner, holding its rows.
class ChimeCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppTheme::paintPlainCard(p, QRectF(rect()), 12);
    }
};

// The chips, 6 to a row, 8 apart, each 2.2 times as wide as high.
class HourGrid : public QWidget {
public:
    explicit HourGrid(QWidget *parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void setChips(QList<_HourOptionChip *> chips)
    {
        m_chips = std::move(chips);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int rows = int((m_chips.size() + kColumns - 1) / kColumns);
        return rows * chipHeight(width) + std::max(0, rows - 1) * kGap;
    }
    QSize sizeHint() const override { return {392, heightForWidth(392)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The rows' height follows the width the card gives.
        if (const int wanted = heightForWidth(width()); height() != wanted)
            setFixedHeight(wanted);
        const double w = chipWidth(width());
        const int h = chipHeight(width());
        for (int i = 0; i < m_chips.size(); ++i) {
            const int row = i / kColumns, col = i % kColumns;
            const int x = int(std::round(col * (w + kGap)));
            const int next = int(std::round((col + 1) * (w + kGap) - kGap));
            m_chips[i]->setGeometry(x, row * (h + kGap), next - x, h);
        }
    }

private:
    static double chipWidth(int width) { return (width - (kColumns - 1) * kGap) / double(kColumns); }
    static int chipHeight(int width) { return int(std::round(chipWidth(width) / kChipRatio)); }
    QList<_HourOptionChip *> m_chips;
};

QWidget *heading(const QString &text, AppIcons::Icon icon, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto *mark = new QLabel(row);
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        AppIcons::paint(p, QRectF(0, 0, 20, 20), icon, 18, AppTheme::color(kAccent));
    }
    mark->setPixmap(picture);
    auto *label = new QLabel(text, row);
    label->setFont(AppTheme::font(14, 600));
    label->setStyleSheet(QStringLiteral("color: #202B3C;"));
    box->addWidget(mark);
    box->addWidget(label, 1);
    return row;
}

}  // namespace

// ---- _HourOptionChip ------------------------------------------------------------

_HourOptionChip::_HourOptionChip(const QString &hour, bool selected, bool dark, std::function<void()> onToggle,
                                 std::function<void()> onPreview, QWidget *parent)
    : QAbstractButton(parent), m_hour(hour), m_dark(dark), m_onToggle(std::move(onToggle)),
      m_onPreview(std::move(onPreview))
{
    setObjectName(QStringLiteral("hour-chip-%1").arg(hour));
    setCheckable(true);
    setChecked(selected);
    setText(label());
    setAccessibleName(label());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
}

QString _HourOptionChip::label() const { return QStringLiteral("%1:00").arg(m_hour.toInt(), 2, 10, QLatin1Char('0')); }

void _HourOptionChip::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    update();
}

QRectF _HourOptionChip::playButtonRect() const
{
    // Play button and label centred together, 3 apart; a narrow chip starts them at its edge.
    const QFont font = AppTheme::font(11, 700);
    const double content = 20 + 3 + QFontMetricsF(font).horizontalAdvance(label());
    const double x = std::max(2.0, (width() - content) / 2.0);
    return {x, (height() - 20) / 2.0, 20, 20};
}

void _HourOptionChip::mousePressEvent(QMouseEvent *event)
{
    m_pressOnPlay = event->button() == Qt::LeftButton && playButtonRect().contains(event->position());
    if (m_pressOnPlay) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void _HourOptionChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnPlay) {
        // The play button previews and does not toggle.
        m_pressOnPlay = false;
        if (event->button() == Qt::LeftButton && playButtonRect().contains(event->position()) && m_onPreview)
            m_onPreview();
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void _HourOptionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill, outline, text, playFill, playMark;
    if (on) {
        fill = outline = AppTheme::color(kAccent);
        text = Qt::white;
        playFill = AppTheme::color(0xFFFFFFFF, 0.22);
        playMark = Qt::white;
    } else if (m_dark) {
        fill = AppTheme::color(0xFFFFFFFF, 0.05);
        outline = AppTheme::color(0xFFFFFFFF, 0.12);
        text = AppTheme::color(0xFFFFFFFF, 0.7);
        playFill = AppTheme::color(kAccent, 0.12);
        playMark = AppTheme::color(kAccent);
    } else {
        fill = Qt::white;
        outline = AppTheme::color(kOutline);
        text = AppTheme::color(0xFF536171);
        playFill = AppTheme::color(kAccent, 0.12);
        playMark = AppTheme::color(kAccent);
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    const double radius = std::min(10.0, r.height() / 2.0);
    p.drawRoundedRect(r, radius, radius);
    const QRectF play = playButtonRect();
    p.setPen(Qt::NoPen);
    p.setBrush(playFill);
    p.drawEllipse(play);
    AppIcons::paint(p, play, kPlay, 15, playMark);
    // Tabular digits: "07:00" is all digits and a colon, drawn in fixed cells.
    const QFont font = AppTheme::font(11, on ? 700 : 500);
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(play.right() + 3, 0, width() - play.right() - 3, height()), Qt::AlignVCenter | Qt::AlignLeft,
               label());
}

// ---- HourPickerWidget -------------------------------------------------------------

HourPickerWidget::HourPickerWidget(std::shared_ptr<HourChimeMap> hours, VoiceGender gender, VoiceLanguage language,
                                   OnChanged onChanged, QWidget *parent)
    : QWidget(parent), m_hours(hours ? std::move(hours) : std::make_shared<HourChimeMap>()), _voiceGender(gender),
      _voiceLanguage(language), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("hour-picker"));
    const S &s = S::current();
    const bool dark = false;  // the settings look is light

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 4, 0);
    cards->setSpacing(12);

    // The voice.
    auto *voice = new ChimeCard(list);
    auto *voiceRows = new QVBoxLayout(voice);
    voiceRows->setContentsMargins(16, 14, 16, 14);
    voiceRows->setSpacing(10);
    voiceRows->addWidget(heading(s.voiceGender(), kSpeaker, voice));
    auto *genders = new QHBoxLayout;
    genders->setSpacing(10);
    const QList<std::pair<QString, AppIcons::Icon>> genderChoices{{s.voiceFemale(), kWoman}, {s.voiceMale(), kMan}};
    for (int i = 0; i < genderChoices.size(); ++i) {
        // _buildGenderButton
        auto *button = new VoiceChoiceButton(genderChoices[i].first, genderChoices[i].second, dark, voice);
        button->setObjectName(QStringLiteral("voice-gender-%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            _voiceGender = VoiceGender(i);
            refresh();
            _notifyChanged();
        });
        m_genderButtons << button;
        genders->addWidget(button, 1);
    }
    voiceRows->addLayout(genders);
    auto *divider = new QFrame(voice);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E6EAF0;"));
    voiceRows->addWidget(divider);
    voiceRows->addWidget(heading(s.voiceLanguage(), kGlobe, voice));
    auto *languages = new QHBoxLayout;
    languages->setSpacing(10);
    const QStringList languageNames{s.voiceMandarin(), s.voiceCantonese(), s.voiceEnglish()};
    for (int i = 0; i < languageNames.size(); ++i) {
        // _buildLanguageButton
        auto *button = new VoiceChoiceButton(languageNames[i], AppIcons::none, dark, voice);
        button->setObjectName(QStringLiteral("voice-language-%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            _voiceLanguage = VoiceLanguage(i);
            refresh();
            _notifyChanged();
        });
        m_languageButtons << button;
        languages->addWidget(button, 1);
    }
    voiceRows->addLayout(languages);
    cards->addWidget(voice);

    // The hours.
    auto *hoursCard = new ChimeCard(list);
    auto *hourRows = new QVBoxLayout(hoursCard);
    hourRows->setContentsMargins(16, 14, 16, 16);
    hourRows->setSpacing(12);
    hourRows->addWidget(heading(s.whichHoursToTurnOn(), kClock, hoursCard));
    auto *grid = new HourGrid(hoursCard);
    for (int hour = 0; hour < 24; ++hour) {
        const QString key = QString::number(hour);
        m_chips << new _HourOptionChip(key, m_hours->value(key, false), dark, [this, hour] { toggle(m_chips[hour]); },
                                       [this, key] { _playPreview(key); }, grid);
    }
    grid->setChips(m_chips);
    hourRows->addWidget(grid);
    cards->addWidget(hoursCard);
    cards->addStretch(1);

    scroll->setWidget(list);
    AppTheme::styleScrollArea(scroll);
    outer->addWidget(scroll);
    refresh();
}

HourPickerWidget::~HourPickerWidget() { PlayerManager::stopPreview(); }

void HourPickerWidget::toggle(_HourOptionChip *chip)
{
    (*m_hours)[chip->hour()] = !chip->selected();
    refresh();
    _notifyChanged();
}

void HourPickerWidget::refresh()
{
    for (_HourOptionChip *chip : m_chips)
        chip->setSelected(m_hours->value(chip->hour(), false));
    for (int i = 0; i < m_genderButtons.size(); ++i) {
        m_genderButtons[i]->setChecked(i == int(_voiceGender));
        m_genderButtons[i]->update();
    }
    for (int i = 0; i < m_languageButtons.size(); ++i) {
        m_languageButtons[i]->setChecked(i == int(_voiceLanguage));
        m_languageButtons[i]->update();
    }
}

void HourPickerWidget::_notifyChanged()
{
    if (m_onChanged)
        m_onChanged(*m_hours, _voiceGender, _voiceLanguage);
}

QString HourPickerWidget::previewPath(const QString &hour) const
{
    return PlayerManager::spokenHourPath(_voiceGender, _voiceLanguage, hour.toInt());
}

void HourPickerWidget::_playPreview(const QString &hour) { PlayerManager::playPreview(previewPath(hour), false, 1.0); }

// ---- the dialog -------------------------------------------------------------------

void showSelectHourDialog(QWidget *context, const HourChimeMap &hours,
                          std::function<void(const HourChimeMap &, VoiceGender, VoiceLanguage)> picked,
                          VoiceGender gender, VoiceLanguage language)
{
    const S *scoped = S::maybeOf(context);
    const S &s = scoped ? *scoped : S::current();
    // The working copy: the caller's map changes only through picked.
    auto working = std::make_shared<HourChimeMap>(hours);
    struct Voice {
        VoiceGender gender;
        VoiceLanguage language;
    };
    auto latest = std::make_shared<Voice>(Voice{gender, language});
    auto *picker = new HourPickerWidget(working, gender, language,
                                        [latest](const HourChimeMap &, VoiceGender g, VoiceLanguage l) {
                                            *latest = {g, l};
                                        });
    CommonDialogOptions o;
    o.title = s.hourlyVoiceChime() + QStringLiteral(" - ") + s.options();
    o.width = 440;
    o.height = 520;
    o.onOkPressed = [picked = std::move(picked), working, latest](QWidget *) {
        if (picked)
            picked(*working, latest->gender, latest->language);
        PlayerManager::stopPreview();
        return okDone();
    };
    showCommonDialog(context, picker, std::move(o));
}
