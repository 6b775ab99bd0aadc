#include "settings/basic_settings_widget.h"

#include "audio/audio_control_panel.h"
#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/settings_tiles.h"
#include "design/text_button.h"
#include "design/themed_switch.h"
#include "generated/intl/s.h"
#include "settings/about_widget.h"
#include "settings/date_line.h"
#include "settings/page_contents.h"
#include "settings/show_pages.h"
#include "utils/common_dialog.h"
#include "utils/hour_picker.h"
#include "utils/language_picker.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

constexpr char16_t kHelp = 0xe8fd;
constexpr char16_t kShield = 0xe9e0;
constexpr char16_t kSparkle = 0xe65f;
constexpr char16_t kInfo = 0xe88f;
constexpr char16_t kBulb = 0xe0f0;
constexpr char16_t kArrowDown = 0xe5c5;
constexpr char16_t kChevron = 0xe5cc;
constexpr char16_t kEvent = 0xe878;
constexpr char16_t kInsights = 0xf092;
constexpr char16_t kMusic = 0xe405;
constexpr char16_t kLanguage = 0xe894;
constexpr quint32 kGrey = 0xFF8A919E;
constexpr quint32 kOrange = 0xFFF57C00;

const S &texts() { return S::current(); }

QString rgba(quint32 argb, double opacity = 1.0)
{
    const QColor c = AppTheme::color(argb, opacity);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QLabel *textLabel(const QString &text, double size, int weight = 400, quint32 colour = AppTheme::textPrimary)
{
    auto *label = new QLabel(text);
    label->setFont(AppTheme::font(size, weight));
    // Long translations wrap rather than run under what sits beside them.
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(rgba(colour)));
    return label;
}

QLabel *iconLabel(char16_t icon, double size, quint32 colour)
{
    auto *label = new QLabel(QString(QChar(icon)));
    label->setFont(AppIcons::font(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(rgba(colour)));
    return label;
}

// A card of the settings column: white, a thin border, no shadow.
class Card : public QWidget {
public:
    explicit Card(const QString &key)
    {
        setObjectName(key);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
    }
    void add(QWidget *w) { static_cast<QVBoxLayout *>(layout())->addWidget(w); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::color(AppTheme::cardBorder), 1));
        p.setBrush(AppTheme::color(AppTheme::surface));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// A row that opens another screen: its child labels show through, it shades
// on hover and press.
class NavRow : public QAbstractButton {
public:
    NavRow()
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The subtitle wraps: the row is as high as its width needs.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isEnabled() || !(underMouse() || isDown() || hasFocus()))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(isDown() ? AppTheme::pressedFill : AppTheme::hoverFill));
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 8, 8);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 56); }
};

// The frequency drop-down's button: white, a 1 border, corners of 10.
class FrequencyButton : public QPushButton {
public:
    FrequencyButton()
    {
        setObjectName(QStringLiteral("anti-screen-burn-frequency"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
        setStyleSheet(QStringLiteral("QPushButton#anti-screen-burn-frequency { background: white; border: 1px solid "
                                     "#D5D9E0; border-radius: 10px; } QPushButton#anti-screen-burn-frequency:hover "
                                     "{ border-color: #2374D9; }"));
    }
};

}  // namespace

// --- construction ------------------------------------------------------------

BasicSettingsWidget::BasicSettingsWidget(std::function<void()> onPageExit, QWidget *parent)
    : QWidget(parent), values(BasicSettingsValues::fromStore()), onLanguagePageExit(std::move(onPageExit))
{
    setObjectName(QStringLiteral("basic-settings"));
    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildCard1());
    column->addWidget(buildCard2());
    column->addWidget(buildCard3());
    column->addWidget(buildCard4());
    column->addStretch(1);
    auto *content = new SettingsContent(m_column, QMargins(12, 12, 12, 12));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    refresh();
}

QWidget *BasicSettingsWidget::switchRow(const QString &key, QWidget *title, bool *field)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row-") + key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 6, 4);
    layout->setSpacing(8);
    layout->addWidget(title, 1);
    auto *toggle = new ThemedSwitch;
    toggle->setObjectName(QStringLiteral("switch-") + key);
    toggle->setChecked(*field);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    row->setMinimumHeight(48);
    if (key == QLatin1String("slogan")) {
        connect(toggle, &QAbstractButton::clicked, this, [this](bool on) { _onSloganSwitch(on); });
    } else {
        connect(toggle, &QAbstractButton::clicked, this, [this, field](bool on) {
            *field = on;
            refresh();
        });
    }
    m_switches.append({key, toggle});
    return row;
}

QWidget *BasicSettingsWidget::buildCard1()
{
    const S &s = texts();
    auto *card = new Card(QStringLiteral("basic-card-display"));
    card->add(switchRow(QStringLiteral("hour24"), textLabel(s.hour24(), 14), &values.enable24Hour));
    card->add(switchRow(QStringLiteral("displaySeconds"), textLabel(s.displaySeconds(), 14), &values.showSeconds));

    // The title, then the solar/lunar selector 8 after it, or 4 under it
    // when the two do not fit side by side (relayout).
    m_dateTitle = new QWidget;
    m_dateLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_dateTitle);
    m_dateLayout->setContentsMargins(0, 0, 0, 0);
    m_dateLayout->setSpacing(8);
    QLabel *dateText = textLabel(s.displayDate(), 14);
    dateText->setWordWrap(true);
    m_dateLayout->addWidget(dateText);
    m_dateLayout->addWidget(buildSolarLunarWidget());
    m_dateLayout->addStretch(1);
    m_dateTitle->installEventFilter(this);
    card->add(switchRow(QStringLiteral("displayDate"), m_dateTitle, &values.showDate));

    card->add(switchRow(QStringLiteral("showCurrentTime"), textLabel(s.showCurrentTime(), 14), &values.showCurrentTime));
    card->add(switchRow(QStringLiteral("paddingZero"), textLabel(s.paddingZero(), 14), &values.paddingZero));
    card->add(switchRow(QStringLiteral("antiScreenBurn"), titleAndHelp(), &values.antiScreenBurn));
    card->add(switchRow(QStringLiteral("enableWakeLock"), textLabel(s.enableWakeLock(), 14), &values.enableWakelock));
    card->add(switchRow(QStringLiteral("showBattery"), textLabel(s.showBattery(), 14), &values.showBattery));
    card->add(_buildFlipEffectSetting());
    return card;
}

QWidget *BasicSettingsWidget::buildSolarLunarWidget()
{
    AppSegmentedControl::Options o;
    o.segments = {texts().solar(), texts().lunar()};
    o.selected = {values.solarLunarIndex == 0, values.solarLunarIndex == 1};
    o.minSegmentWidth = 44;
    o.segmentPadding = 12;
    o.role = AppSelectionRole::setting;
    o.onPressed = [this](int i) {
        values.solarLunarIndex = i;
        refresh();
    };
    m_solarLunarControl = new AppSegmentedControl(o);
    m_solarLunar = m_solarLunarControl;
    m_solarLunar->setObjectName(QStringLiteral("solar-lunar-selector"));
    return m_solarLunar;
}

QWidget *BasicSettingsWidget::titleAndHelp()
{
    const S &s = texts();
    m_antiBurnTitle = new QWidget;
    m_antiBurnTitle->setObjectName(QStringLiteral("anti-screen-burn-title"));
    m_antiBurnLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_antiBurnTitle);
    m_antiBurnLayout->setContentsMargins(0, 0, 0, 0);
    m_antiBurnLayout->setSpacing(8);

    auto *titleRow = new QWidget;
    auto *row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_antiBurnText = textLabel(s.antiScreenBurn(), 14);
    row->addWidget(m_antiBurnText);
    auto *help = new QToolButton;
    help->setObjectName(QStringLiteral("anti-screen-burn-help"));
    help->setText(QString(QChar(kHelp)));
    help->setFont(AppIcons::font(18));
    help->setToolTip(s.displayProtectionDialogTitle());
    help->setAutoRaise(true);
    help->setCursor(Qt::PointingHandCursor);
    help->setStyleSheet(QStringLiteral("QToolButton { color: #8A919E; border: none; padding: 0 6px; }"));
    connect(help, &QToolButton::clicked, this, [this] { _showDisplayProtectionInfo(); });
    row->addWidget(help);
    row->addStretch(1);
    m_antiBurnLayout->addWidget(titleRow, 1);
    m_antiBurnLayout->addWidget(_buildAntiScreenBurnFrequencySelector(), 0, Qt::AlignRight | Qt::AlignVCenter);
    m_antiBurnRow = m_antiBurnTitle;
    m_antiBurnRow->installEventFilter(this);
    return m_antiBurnTitle;
}

QWidget *BasicSettingsWidget::_buildAntiScreenBurnFrequencySelector()
{
    const S &s = texts();
    auto *button = new FrequencyButton;
    button->setToolTip(s.freq());
    m_freqLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_freqLayout->setContentsMargins(0, 0, 0, 0);
    m_freqLayout->setSpacing(6);
    m_freqText = textLabel(s.freq(), 12, 400, kGrey);
    m_freqText->setObjectName(QStringLiteral("anti-screen-burn-frequency-label"));
    m_freqValue = textLabel(QString(), 12, 600, AppTheme::accent);
    m_freqValue->setObjectName(QStringLiteral("anti-screen-burn-frequency-value"));
    m_freqLayout->addWidget(m_freqText);
    m_freqLayout->addWidget(m_freqValue);
    auto *outer = new QHBoxLayout(button);
    outer->setContentsMargins(6, 0, 6, 0);
    outer->setSpacing(2);
    outer->addLayout(m_freqLayout, 1);
    outer->addWidget(iconLabel(kArrowDown, 16, kGrey));
    m_freqMenu = new QMenu(button);
    m_freqMenu->setObjectName(QStringLiteral("anti-screen-burn-frequency-menu"));
    m_freqMenu->setFixedWidth(148);
    m_freqMenu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #D5D9E0; border-radius: "
                                             "12px; padding: 4px 0; } QMenu::item { min-height: 44px; padding: 0 "
                                             "12px; } QMenu::item:selected { background: #E8EDF5; color: black; }"
                                             "QMenu::item:checked { color: #2374D9; }"));
    connect(button, &QPushButton::clicked, this, [this, button] {
        m_freqMenu->popup(button->mapToGlobal(QPoint(button->width() - 148, button->height())));
    });
    m_freqButton = button;
    return button;
}

QWidget *BasicSettingsWidget::_buildFlipEffectSetting()
{
    const S &s = texts();
    m_flipRow = new QWidget;
    m_flipRow->setObjectName(QStringLiteral("flip-effect-row"));
    m_flipLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_flipRow);
    m_flipLayout->setContentsMargins(16, 12, 16, 12);
    m_flipLayout->setSpacing(8);
    m_flipTitle = textLabel(s.flipEffect(), 14);
    m_flipLayout->addWidget(m_flipTitle, 1);
    m_flipBox = new QWidget;
    m_flipBox->setObjectName(QStringLiteral("flip-effect-selector"));
    auto *boxLayout = new QHBoxLayout(m_flipBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    buildFlipSelector(76);
    m_flipLayout->addWidget(m_flipBox, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_flipRow->installEventFilter(this);
    return m_flipRow;
}

void BasicSettingsWidget::buildFlipSelector(double optionWidth)
{
    // The segments are option wide; the control keeps its segment width from
    // when it was made, so a new width makes a new control.
    if (m_flipSelector) {
        m_flipBox->layout()->removeWidget(m_flipSelector);
        m_flipSelector->hide();
        m_flipSelector->deleteLater();  // a press of its own may have led here
    }
    const S &s = texts();
    AppSegmentedControl::Options o;
    o.segments = {s.cardFlip(), s.digitFlip()};
    o.selected = {!values.singleDigitFlip, values.singleDigitFlip};
    o.minSegmentWidth = optionWidth;
    o.segmentPadding = 4;
    o.role = AppSelectionRole::setting;
    o.onPressed = [this](int i) {
        values.singleDigitFlip = i == 1;
        refresh();
    };
    m_flipSelector = new AppSegmentedControl(o);
    m_flipSelector->setObjectName(QStringLiteral("flip-effect-control"));
    m_flipBox->layout()->addWidget(m_flipSelector);
    m_flipOption = optionWidth;
}

QWidget *BasicSettingsWidget::navigationRow(const QString &key, char16_t icon, const QString &title,
                                            const QString &subtitle, const QString &trailing, bool enabled,
                                            std::function<void()> onTap)
{
    auto *row = new NavRow;
    row->setObjectName(QStringLiteral("row-") + key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 10, 10);
    layout->setSpacing(12);
    if (icon)
        layout->addWidget(iconLabel(icon, 22, AppTheme::accent));
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    block->addWidget(textLabel(title, 14));
    if (!subtitle.isEmpty()) {
        QLabel *sub = textLabel(subtitle, 12, 400, kGrey);
        sub->setWordWrap(true);
        block->addWidget(sub);
    }
    layout->addLayout(block, 1);
    if (key == QLatin1String("language")) {
        m_languageName = textLabel(trailing, 12, 400, kGrey);
        m_languageName->setObjectName(QStringLiteral("language-name"));
        layout->addWidget(m_languageName);
    }
    layout->addWidget(iconLabel(kChevron, 20, kGrey));
    row->setEnabled(enabled);
    connect(row, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    m_rows.append({key, row});
    return row;
}

QWidget *BasicSettingsWidget::buildCard2()
{
    const S &s = texts();
    const PageContents &pages = PageContents::instance();
    auto *card = new Card(QStringLiteral("basic-card-screens"));
    card->add(navigationRow(QStringLiteral("moments"), kEvent, s.importantMomentTitle(), s.importantMomentSubtitle(),
                            {}, bool(pages.momentList), [this] { showCountdownMomentPage(this); }));
    card->add(navigationRow(QStringLiteral("focus"), kInsights, s.focusStatsTitle(), s.focusStatsEntrySubtitle(), {},
                            bool(pages.focusStatsPanel), [this] { showFocusStatsPage(this); }));
    card->add(navigationRow(QStringLiteral("audio"), kMusic, s.audioControlDesc(), s.audioControlSubtitle(), {}, true,
                            [this] { showAudioControlPanel(this, true); }));

    auto *chimeTitle = new QWidget;
    auto *chimeRow = new QHBoxLayout(chimeTitle);
    chimeRow->setContentsMargins(0, 0, 0, 0);
    chimeRow->setSpacing(8);
    chimeRow->addWidget(textLabel(s.hourlyVoiceChime(), 14));
    auto *options = new TextButton(s.options(), TextButton::outlined, 14);
    options->setObjectName(QStringLiteral("hourly-chime-options"));
    options->setTextColor(AppTheme::color(0xFF757575));  // grey, not the accent
    connect(options, &QAbstractButton::clicked, this, [this] { _openHourPicker(); });
    m_options = options;
    chimeRow->addWidget(options);
    chimeRow->addStretch(1);
    card->add(switchRow(QStringLiteral("hourlyVoiceChime"), chimeTitle, &values.voiceReport));
    return card;
}

QWidget *BasicSettingsWidget::buildCard3()
{
    const S &s = texts();
    auto *card = new Card(QStringLiteral("basic-card-slogan"));
    card->add(switchRow(QStringLiteral("slogan"), textLabel(s.slogan(), 14), &values.enableSlogan));
    auto *fieldRow = new QWidget;
    auto *fieldLayout = new QVBoxLayout(fieldRow);
    fieldLayout->setContentsMargins(16, 0, 16, 12);
    fieldLayout->setSpacing(8);
    m_slogan = new QLineEdit(values.slogan);
    m_slogan->setObjectName(QStringLiteral("settings-slogan-input"));
    m_slogan->setPlaceholderText(s.sloganPlaceholder());
    m_slogan->setFont(AppTheme::font(14));
    m_slogan->setMinimumHeight(34);
    m_slogan->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #D5D9E0; border-radius: 8px; padding: 0 "
                                           "8px; background: white; } QLineEdit:focus { border-color: #2374D9; } "
                                           "QLineEdit:disabled { background: #F3F5F8; color: #8A919E; }"));
    connect(m_slogan, &QLineEdit::textEdited, this, [this](const QString &text) { values.slogan = text; });
    fieldLayout->addWidget(m_slogan);
    QLabel *tips = textLabel(DateLine::isolatePlaceholderSyntax(s.sloganTips()), 12, 400, kGrey);
    tips->setObjectName(QStringLiteral("slogan-tips"));
    tips->setWordWrap(true);
    fieldLayout->addWidget(tips);
    card->add(fieldRow);
    return card;
}

QWidget *BasicSettingsWidget::buildCard4()
{
    const S &s = texts();
    auto *card = new Card(QStringLiteral("basic-card-about"));
    card->add(navigationRow(QStringLiteral("language"), kLanguage, s.language(), {},
                            SettingsManager::getLanguageByIndex(values.languageIndex).name, true, [this] {
                                QPointer<BasicSettingsWidget> self(this);
                                showLanguagePage(this, values.languageIndex, [self] {
                                    if (self && self->onLanguagePageExit)
                                        self->onLanguagePageExit();
                                }, [self](int index) {
                                    if (self)
                                        self->_onLanguagePicked(index);
                                });
                            }));
    card->add(navigationRow(QStringLiteral("about"), kHelp, s.about(), {}, {}, true, [this] { showAboutPage(this); }));
    return card;
}

// --- the working copy's operations -------------------------------------------

void BasicSettingsWidget::_onSloganSwitch(bool on)
{
    values.enableSlogan = on;
    if (on && values.slogan.trimmed().isEmpty()) {
        values.slogan = kDefaultSlogan;
        m_slogan->setText(values.slogan);
        m_slogan->setCursorPosition(int(values.slogan.size()));
    }
    refresh();
}

void BasicSettingsWidget::_openHourPicker()
{
    // The picker starts from the stored hours each time it opens.
    for (auto it = SettingsManager::_hourlyChimeList.cbegin(); it != SettingsManager::_hourlyChimeList.cend(); ++it)
        values.hourChime.insert(it.key(), it.value());
    QPointer<BasicSettingsWidget> self(this);
    showSelectHourDialog(this, values.hourChime, [self](const HourChimeMap &hours, VoiceGender g, VoiceLanguage l) {
        if (!self)
            return;
        self->values.hourChime = hours;
        self->values.voiceGender = g;
        self->values.voiceLanguage = l;
    }, values.voiceGender, values.voiceLanguage);
}

void BasicSettingsWidget::_onLanguagePicked(int index)
{
    values.languageIndex = index;
    refresh();
    // Stores the language alone (a failure is ignored) and restarts; the
    // dialog's other changes are not stored.
    applyPickedLanguage(index);
}

void BasicSettingsWidget::_chooseInterval(int minutes)
{
    values.antiScreenBurnInterval = minutes;
    refresh();
}

void BasicSettingsWidget::_initAnitScreenDropdownMenuItems()
{
    _anitScreenFreqList = SettingsManager::getBackgroundImageFreqList();
    for (const TimeDescItem &item : _anitScreenFreqList)
        if (item.minutes == values.antiScreenBurnInterval)
            _anitScreenFreqLabel = item.desc;
    m_freqMenu->clear();
    for (const TimeDescItem &item : _anitScreenFreqList) {
        QAction *action = m_freqMenu->addAction(item.desc);
        action->setData(item.minutes);
        action->setCheckable(true);
        action->setChecked(item.minutes == values.antiScreenBurnInterval);
        const int minutes = item.minutes;
        connect(action, &QAction::triggered, this, [this, minutes] { _chooseInterval(minutes); });
    }
}

// --- widths ------------------------------------------------------------------

double BasicSettingsWidget::_settingTextWidth(const QString &text, double size, int weight)
{
    return QFontMetricsF(AppTheme::font(size, weight)).horizontalAdvance(text);
}

double BasicSettingsWidget::_flipEffectOptionWidth(double rowWidth) const
{
    const double widest = std::max(_settingTextWidth(texts().cardFlip(), 14), _settingTextWidth(texts().digitFlip(), 14));
    return BasicSettingsLayout::flipOptionWidth(rowWidth, widest);
}

double BasicSettingsWidget::_antiScreenFrequencyButtonWidth() const
{
    return BasicSettingsLayout::frequencyButtonWidth(_settingTextWidth(texts().freq(), 12),
                                                     _settingTextWidth(_anitScreenFreqLabel, 12, 600));
}

// --- refresh -----------------------------------------------------------------

void BasicSettingsWidget::refresh()
{
    const BasicSettingsValues &v = values;
    const std::pair<const char *, bool> switches[] = {
        {"hour24", v.enable24Hour},       {"displaySeconds", v.showSeconds},   {"displayDate", v.showDate},
        {"showCurrentTime", v.showCurrentTime}, {"paddingZero", v.paddingZero}, {"antiScreenBurn", v.antiScreenBurn},
        {"enableWakeLock", v.enableWakelock}, {"showBattery", v.showBattery}, {"hourlyVoiceChime", v.voiceReport},
        {"slogan", v.enableSlogan},
    };
    for (const auto &[key, on] : switches)
        if (QAbstractButton *b = switchFor(QString::fromLatin1(key)))
            b->setChecked(on);
    m_solarLunar->setVisible(v.showDate && SettingsManager::isLanguageChinese());
    m_solarLunarControl->setSelected({v.solarLunarIndex == 0, v.solarLunarIndex == 1});
    m_flipSelector->setSelected({!v.singleDigitFlip, v.singleDigitFlip});
    m_options->setVisible(v.voiceReport);
    m_slogan->setEnabled(v.enableSlogan);
    _initAnitScreenDropdownMenuItems();
    m_freqValue->setText(_anitScreenFreqLabel);
    m_freqButton->setVisible(v.antiScreenBurn);
    if (m_languageName)
        m_languageName->setText(SettingsManager::getLanguageByIndex(v.languageIndex).name);
    relayout();
}

void BasicSettingsWidget::relayout()
{
    // Date: the selector under the title when both do not fit in one line.
    if (m_dateTitle->width() > 0) {
        const double need = _settingTextWidth(texts().displayDate(), 14) + 8 + m_solarLunar->sizeHint().width();
        const bool wrap = need > m_dateTitle->width();
        m_dateLayout->setDirection(wrap ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_dateLayout->setSpacing(wrap ? 4 : 8);
        m_dateLayout->setAlignment(m_solarLunar, wrap ? Qt::AlignLeft : Qt::AlignVCenter);
    }
    // Flip effect: the row's width less its side insets.
    if (m_flipRow->width() > 0) {
        const double w = m_flipRow->width() - 32;
        const double option = _flipEffectOptionWidth(w);
        m_flipStacked = BasicSettingsLayout::flipEffectStacked(w, _settingTextWidth(texts().flipEffect(), 14), option);
        m_flipLayout->setDirection(m_flipStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_flipLayout->setAlignment(m_flipBox, m_flipStacked ? Qt::AlignRight : Qt::AlignRight | Qt::AlignVCenter);
        m_flipBox->setFixedWidth(int(std::ceil(option * 2 + 4)));
        if (std::abs(option - m_flipOption) > 0.5)
            buildFlipSelector(option);
    }
    // Anti screen burn: the title area's width.
    if (m_antiBurnRow->width() > 0) {
        const double w = m_antiBurnRow->width();
        const double full = _antiScreenFrequencyButtonWidth();
        const bool oneRow = BasicSettingsLayout::antiBurnOneRow(values.antiScreenBurn,
                                                                _settingTextWidth(texts().antiScreenBurn(), 14), full, w);
        m_antiBurnStacked = !oneRow;
        m_antiBurnLayout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_antiBurnText->setWordWrap(!oneRow);
        // The button: full width in one row, else two lines when even that does not fit.
        const double available = oneRow ? full : w;
        if (available >= full) {
            m_freqLayout->setDirection(QBoxLayout::LeftToRight);
            m_freqText->setFont(AppTheme::font(12));
            m_freqButton->setFixedWidth(int(std::ceil(full)));
        } else {
            m_freqLayout->setDirection(QBoxLayout::TopToBottom);
            m_freqLayout->setSpacing(0);
            m_freqText->setFont(AppTheme::font(11));
            const double twoLine = std::max(_settingTextWidth(texts().freq(), 11),
                                            _settingTextWidth(_anitScreenFreqLabel, 12, 600)) + 34;
            m_freqButton->setFixedWidth(int(std::min(w, twoLine)));
        }
        if (oneRow)
            m_freqLayout->setSpacing(6);
    }
}

void BasicSettingsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool BasicSettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == m_flipRow || watched == m_antiBurnRow || watched == m_dateTitle))
        relayout();
    return QWidget::eventFilter(watched, event);
}

// --- parts -------------------------------------------------------------------

QAbstractButton *BasicSettingsWidget::switchFor(const QString &key) const
{
    for (const auto &[k, b] : m_switches)
        if (k == key)
            return b;
    return nullptr;
}

QAbstractButton *BasicSettingsWidget::row(const QString &key) const
{
    for (const auto &[k, b] : m_rows)
        if (k == key)
            return b;
    return nullptr;
}

QWidget *BasicSettingsWidget::solarLunarSelector() const { return m_solarLunar; }

QString BasicSettingsWidget::languageName() const { return m_languageName ? m_languageName->text() : QString(); }

// --- display protection ----------------------------------------------------

namespace {

QWidget *buildInfoCard(char16_t icon, const QString &title, const QString &content, quint32 accentColor,
                       const QString &backgroundColor)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("display-protection-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#display-protection-card { background: %1; border-radius: 14px; }")
                            .arg(backgroundColor));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    QLabel *circle = iconLabel(icon, 18, accentColor);
    circle->setFixedSize(32, 32);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 16px")
                              .arg(rgba(accentColor), rgba(accentColor, 0.12)));
    row->addWidget(circle, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(5);
    text->addWidget(textLabel(title, 14, 600));
    QLabel *body = textLabel(content, 13);
    body->setWordWrap(true);
    text->addWidget(body);
    row->addLayout(text, 1);
    return card;
}

QWidget *buildSuggestion(const QString &line)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("display-protection-suggestion"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(10);
    auto *dot = new QWidget;
    dot->setFixedSize(5, 5);
    dot->setStyleSheet(QStringLiteral("background: #2374D9; border-radius: 2px"));
    auto *dotColumn = new QVBoxLayout;
    dotColumn->setContentsMargins(0, 6, 0, 0);
    dotColumn->addWidget(dot);
    dotColumn->addStretch(1);
    layout->addLayout(dotColumn);
    QLabel *text = textLabel(line, 13);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return row;
}

// The dialog's surface: white with corners of 24.
class InfoSurface : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 24, 24);
    }
};

}  // namespace

void BasicSettingsWidget::_showDisplayProtectionInfo()
{
    const S &s = texts();
    auto *surface = new InfoSurface;
    surface->setObjectName(QStringLiteral("display-protection-dialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 22, 20, 18);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    QLabel *shield = iconLabel(kShield, 23, AppTheme::accent);
    shield->setFixedSize(42, 42);
    shield->setAlignment(Qt::AlignCenter);
    shield->setStyleSheet(QStringLiteral("color: #2374D9; background: %1; border-radius: 13px")
                              .arg(rgba(AppTheme::accent, 0.10)));
    head->addWidget(shield, 0, Qt::AlignTop);
    auto *headText = new QVBoxLayout;
    headText->setSpacing(5);
    QLabel *title = textLabel(s.displayProtectionDialogTitle(), 20, 700);
    title->setWordWrap(true);
    headText->addWidget(title);
    QLabel *intro = textLabel(s.displayProtectionIntro(), 13);
    intro->setWordWrap(true);
    headText->addWidget(intro);
    head->addLayout(headText, 1);
    column->addLayout(head);
    column->addSpacing(18);
    column->addWidget(buildInfoCard(kSparkle, s.displayProtectionHowItWorks(), s.displayProtectionMechanism(),
                                    AppTheme::accent, QStringLiteral("rgba(232, 237, 245, 140)")));
    column->addSpacing(10);
    column->addWidget(buildInfoCard(kInfo, s.displayProtectionImportant(), s.displayProtectionDisclaimer(), kOrange,
                                    rgba(kOrange, 0.09)));
    column->addSpacing(18);
    auto *suggestions = new QHBoxLayout;
    suggestions->setSpacing(8);
    suggestions->addWidget(iconLabel(kBulb, 18, AppTheme::accent));
    suggestions->addWidget(textLabel(s.displayProtectionSuggestions(), 14, 600), 1);
    column->addLayout(suggestions);
    for (const QString &line : s.displayProtectionTip().split(QLatin1Char('\n')))
        column->addWidget(buildSuggestion(line));
    column->addSpacing(20);
    auto *ok = new QPushButton(s.ok());
    ok->setObjectName(QStringLiteral("display-protection-ok"));
    ok->setMinimumHeight(40);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setFont(AppTheme::font(14, 600));
    ok->setStyleSheet(QStringLiteral("QPushButton { background: #2374D9; color: white; border: none; border-radius: "
                                     "20px; } QPushButton:hover { background: #3A84E0; }"));
    connect(ok, &QPushButton::clicked, surface, [surface] { closeCommonDialog(surface); });
    column->addWidget(ok);

    auto *outer = new QVBoxLayout(surface);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AppTheme::verticalScrollArea(content));

    QWidget *win = window();
    const double width = std::min(480.0, win->width() - 48.0);
    const double height = std::min(double(content->layout()->totalHeightForWidth(int(width))) + 2,
                                   win->height() - 48.0);
    showFramedDialog(this, surface, QSizeF(width, height), true, QMarginsF(24, 24, 24, 24));
}

QFuture<void> saveBasicSettingsContent(QWidget *content)
{
    auto *basic = qobject_cast<BasicSettingsWidget *>(content);
    if (!basic)
        return okDone();
    return saveBasicSettings(basic->values);
}
