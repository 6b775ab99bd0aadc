#include "skin/carousel_settings.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "design/settings_page_theme.h"
#include "design/settings_tiles.h"
#include "design/themed_switch.h"
#include "flip_clock/card_painting.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "settings/skin_save_model.h"
#include "skin/skin_widgets.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

using SM = SettingsManager;
constexpr quint32 kAccent = SettingsPageTheme::accent;
constexpr AppIcons::Icon kAutorenew = 0xe863;
constexpr AppIcons::Icon kSlideshow = 0xe41b;
constexpr AppIcons::Icon kPhotoLibrary = 0xe413;
constexpr AppIcons::Icon kSchedule = 0xe8b5;
constexpr AppIcons::Icon kArrowDown = 0xe5c5;
constexpr AppIcons::Icon kShuffle = 0xe043;
constexpr AppIcons::Icon kCategory = 0xe574;
constexpr AppIcons::Icon kCircle = 0xef4a;  // radio_button_unchecked's outline
constexpr ThemeCategory kPickerOrder[] = {ThemeCategory::scenery, ThemeCategory::mountain, ThemeCategory::ocean,
                                          ThemeCategory::starry,  ThemeCategory::space,    ThemeCategory::solid,
                                          ThemeCategory::atmosphere};

// A square icon tile.
class Badge : public QWidget {
public:
    Badge(AppIcons::Icon icon, int size, QWidget *parent) : QWidget(parent), m_icon(icon) { setFixedSize(size, size); }
    void setIcon(AppIcons::Icon icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool large = width() >= 40;
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0x1A2374D9));
        p.drawRoundedRect(rect(), large ? 12 : 10, large ? 12 : 10);
        AppIcons::paint(p, rect(), m_icon, large ? 22 : 18, argb(kAccent));
    }

private:
    AppIcons::Icon m_icon;
};

QWidget *cardWidget(QWidget *parent) { return SkinWidgets::card(parent); }
QWidget *divider(QWidget *parent) { return SkinWidgets::divider(parent); }
using SkinWidgets::label;

QHBoxLayout *settingRow(QWidget *row, AppIcons::Icon icon, int badge, const QString &title)
{
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(14, 10, 14, 10);
    l->setSpacing(12);
    l->addWidget(new Badge(icon, badge, row));
    l->addWidget(label(title, row, 14, QFont::Medium), 1);
    return l;
}

void styleDropdown(QWidget *box)
{
    box->setFixedSize(164, 42);
    // Drop-downs look like the scope button beside them: a whole line of
    // text and the arrow drawn inside the rounded frame.
    if (qobject_cast<QComboBox *>(box))
        box->setStyleSheet(QStringLiteral(
            "QComboBox { background: white; border: 1px solid #D5D9E0; border-radius: 10px;"
            " padding: 0px 8px 0px 12px; color: #202B3C; font-size: 14px; }"
            " QComboBox:focus { border: 2px solid #2374D9; padding: 0px 7px 0px 11px; }"
            " QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
            " width: 20px; border: none; background: transparent; }"
            " QComboBox::down-arrow { image: none; width: 0px; height: 0px; }"));
    if (qobject_cast<QComboBox *>(box)) {
        // The arrow, drawn with the icon font inside the frame.
        auto *arrow = new QLabel(QString(QChar(kArrowDown)), box);
        arrow->setObjectName(QStringLiteral("dropdown-arrow"));
        arrow->setFont(AppIcons::font(18));
        arrow->setStyleSheet(QStringLiteral("color: #667085; background: transparent; border: none;"));
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setGeometry(box->layoutDirection() == Qt::RightToLeft ? 6 : box->width() - 30, 0, 24, box->height());
    }
}

}  // namespace

// ---- entry row ----

CarouselSettingsEntry::CarouselSettingsEntry(std::function<void()> onTap, QWidget *parent)
    : SkinTapTarget(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("carousel-entry"));
    setFixedHeight(62);
    connect(&BackgroundCarouselRevision::instance(), &BackgroundCarouselRevision::changed, this,
            [this] { update(); });
}

QString CarouselSettingsEntry::_summary()
{
    const S &s = S::current();
    if (!SM::_backgroundImagePlay)
        return s.carouselNotStarted();
    return SM::backgroundCarouselMode() == BackgroundCarouselMode::theme ? s.themeCarousel() : s.myImages();
}

QString CarouselSettingsEntry::summaryText() const { return _summary(); }

// The title may take half the row; cut shorter, it is offered whole as the tooltip.
static int carouselTitleWidth(const QFontMetrics &fm, const QString &title, int rowWidth)
{
    return std::min(fm.horizontalAdvance(title), rowWidth / 2);
}

static QFont carouselTitleFont(QFont f)
{
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    return f;
}

void CarouselSettingsEntry::resizeEvent(QResizeEvent *event)
{
    SkinTapTarget::resizeEvent(event);
    const QString title = S::current().carouselSettings();
    const QFontMetrics fm(carouselTitleFont(font()));
    setToolTip(fm.horizontalAdvance(title) > carouselTitleWidth(fm, title, width()) ? title : QString());
}

void CarouselSettingsEntry::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(argb(SettingsPageTheme::cardBorder), SettingsPageTheme::cardBorderWidth));
    p.setBrush(hasFocus() ? argb(0xFFEEF4FC) : QColor(Qt::white));
    p.drawRoundedRect(r, 12, 12);
    const QRectF tile(12, (height() - 40) / 2.0, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0x1A2374D9));
    p.drawRoundedRect(tile, 12, 12);
    AppIcons::paint(p, tile, SM::_backgroundImagePlay ? kAutorenew : kSlideshow, 22, argb(kAccent));
    QFont f = carouselTitleFont(font());
    p.setFont(f);
    p.setPen(argb(0xFF202B3C));
    const QFontMetrics fm(f);
    const QString title = S::current().carouselSettings();
    const int titleWidth = carouselTitleWidth(fm, title, width());
    const QRect titleRect(64, 0, titleWidth, height());
    p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(title, Qt::ElideRight, titleWidth));
    f.setWeight(QFont::Normal);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(argb(SettingsPageTheme::hint));
    const QRect summary(titleRect.right() + 12, 0, width() - 40 - titleRect.right() - 12, height());
    p.drawText(summary, Qt::AlignVCenter | Qt::AlignRight,
               QFontMetrics(f).elidedText(_summary(), Qt::ElideRight, summary.width()));
    AppIcons::paint(p, QRectF(width() - 36, 0, 24, height()), AppIcons::chevronRight, 20, argb(SettingsPageTheme::hint));
}

// ---- settings dialog ----

CarouselSettingsWidget::CarouselSettingsWidget(std::optional<int> themeIndex,
                                               std::optional<BackgroundCarouselMode> suggestedMode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("carousel-settings"));
    buildSettingsPageTheme().applyTo(this);
    enabled = SM::_backgroundImagePlay;
    const int theme = themeIndex.value_or(SM::_themeIndex);
    if (enabled)
        mode = SM::backgroundCarouselMode();
    else if (suggestedMode)
        mode = *suggestedMode;
    else
        mode = SM::_backgroundImageIndex < 0 ? BackgroundCarouselMode::theme : BackgroundCarouselMode::myImages;
    category = SM::backgroundCarouselThemeCategory();
    if (mode == BackgroundCarouselMode::theme)
        if (const ThemeItem *item = SM::getThemeItem(theme))
            category = item->category;
    scope = SM::backgroundCarouselThemeScope();
    categories = SM::backgroundCarouselThemeCategories();
    freqIndex = SM::backgroundImageFreqIndex();
    order = SM::backgroundCarouselOrder();

    const S &s = S::current();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *modeBlock = new QVBoxLayout;
    modeBlock->setSpacing(8);
    AppSegmentedControl::Options o;
    o.segments = {s.themeCarousel(), s.myImages()};
    o.minSegmentWidth = 112;
    o.onPressed = [this](int i) { _setMode(i == 0 ? BackgroundCarouselMode::theme : BackgroundCarouselMode::myImages); };
    m_mode = new AppSegmentedControl(o, column);
    m_mode->setObjectName(QStringLiteral("carousel-mode"));
    modeBlock->addWidget(m_mode, 0, Qt::AlignHCenter);
    m_rule = label(QString(), column, 12, QFont::Normal, SettingsPageTheme::hint);
    m_rule->setWordWrap(true);
    m_rule->setAlignment(Qt::AlignHCenter);
    modeBlock->addWidget(m_rule);
    col->addLayout(modeBlock);

    auto *main = cardWidget(column);
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    auto *switchRow = new QWidget(main);
    QHBoxLayout *sr = settingRow(switchRow, kAutorenew, 38, s.automaticCarousel());
    m_switch = new ThemedSwitch(switchRow);
    m_switch->setObjectName(QStringLiteral("carousel-switch"));
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) { _setEnabled(on); });
    sr->addWidget(m_switch);
    mainLayout->addWidget(switchRow);
    m_scopeRow = new QWidget(main);
    auto *scopeOuter = new QVBoxLayout(m_scopeRow);
    scopeOuter->setContentsMargins(0, 0, 0, 0);
    scopeOuter->setSpacing(0);
    scopeOuter->addWidget(divider(m_scopeRow));
    auto *scopeLine = new QWidget(m_scopeRow);
    QHBoxLayout *sl = settingRow(scopeLine, kCategory, 36, s.carouselScope());
    m_scopeBox = new QPushButton(scopeLine);
    m_scopeBox->setObjectName(QStringLiteral("carousel-scope"));
    m_scopeBox->setProperty("role", QStringLiteral("outlined"));
    styleDropdown(m_scopeBox);
    connect(m_scopeBox, &QPushButton::clicked, this, [this] { _chooseThemeScope(); });
    sl->addWidget(m_scopeBox);
    scopeOuter->addWidget(scopeLine);
    mainLayout->addWidget(m_scopeRow);
    col->addWidget(main);

    auto *playback = cardWidget(column);
    auto *pl = new QVBoxLayout(playback);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto *freqRow = new QWidget(playback);
    QHBoxLayout *fr = settingRow(freqRow, kSchedule, 36, s.freq());
    m_freq = new QComboBox(freqRow);
    m_freq->setObjectName(QStringLiteral("carousel-freq"));
    for (const TimeDescItem &item : SM::getBackgroundImageFreqList())
        m_freq->addItem(item.desc);
    styleDropdown(m_freq);
    connect(m_freq, &QComboBox::activated, this, [this](int i) { freqIndex = i; });
    fr->addWidget(m_freq);
    pl->addWidget(freqRow);
    pl->addWidget(divider(playback));
    auto *orderRow = new QWidget(playback);
    QHBoxLayout *orr = settingRow(orderRow, kShuffle, 36, s.playOrder());
    m_order = new QComboBox(orderRow);
    m_order->setObjectName(QStringLiteral("carousel-order"));
    m_order->addItems({s.randomPlay(), s.sequentialPlay()});
    styleDropdown(m_order);
    connect(m_order, &QComboBox::activated, this, [this](int i) { order = BackgroundCarouselOrder(i); });
    orr->addWidget(m_order);
    pl->addWidget(orderRow);
    col->addWidget(playback);
    col->addStretch(1);

    auto *content = new SettingsContent(column, QMargins(16, 16, 16, 24), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    refresh();
}

bool CarouselSettingsWidget::enoughPictures() { return SM::getCarouselCustomImages().size() >= 2; }

QString CarouselSettingsWidget::_themeCategoryLabel(ThemeCategory category)
{
    const S &s = S::current();
    switch (category) {
    case ThemeCategory::scenery: return s.themeScenery();
    case ThemeCategory::mountain: return s.themeMountain();
    case ThemeCategory::ocean: return s.themeOcean();
    case ThemeCategory::starry: return s.themeStarry();
    case ThemeCategory::space: return s.themeSpace();
    case ThemeCategory::solid: return s.themeSolid();
    case ThemeCategory::atmosphere: return s.themeAtmosphere();
    }
    return {};
}

QString CarouselSettingsWidget::_scopeLabel() const
{
    const S &s = S::current();
    const QString dot = QStringLiteral(" · ");
    switch (scope) {
    case ThemeCarouselScope::customCategories:
        return s.carouselCustomCategories() + dot + QString::number(categories.size());
    case ThemeCarouselScope::allThemes: return s.carouselAllThemes();
    case ThemeCarouselScope::currentCategory: break;
    }
    return s.carouselCurrentCategory() + dot + _themeCategoryLabel(category);
}

void CarouselSettingsWidget::needsPicturesTip()
{
    showIconTips(this, S::current().carouselNeedsTwoImages(), 2000, kPhotoLibrary, std::nullopt, 360);
}

void CarouselSettingsWidget::_setMode(BackgroundCarouselMode newMode)
{
    const bool needsPictures = newMode == BackgroundCarouselMode::myImages && enabled && !enoughPictures();
    mode = newMode;
    if (needsPictures)
        enabled = false;
    refresh();
    if (needsPictures)
        needsPicturesTip();
}

void CarouselSettingsWidget::_setEnabled(bool on)
{
    if (on && mode == BackgroundCarouselMode::myImages && !enoughPictures()) {
        needsPicturesTip();
        enabled = false;
    } else {
        enabled = on;
    }
    refresh();
}

void CarouselSettingsWidget::applyScope(const _ThemeScopeSelection &selection)
{
    scope = selection.scope;
    categories = selection.categories;
    refresh();
}

void CarouselSettingsWidget::_chooseThemeScope()
{
    QPointer<CarouselSettingsWidget> self(this);
    _showThemeScopePicker(this, category, categories, scope, [self](std::optional<_ThemeScopeSelection> picked) {
        if (self && picked)
            self->applyScope(*picked);
    });
}

QFuture<void> CarouselSettingsWidget::persist()
{
    if (mode == BackgroundCarouselMode::myImages && !enoughPictures())
        enabled = false;
    const int m = int(mode), c = int(category), sc = int(scope), f = freqIndex, o = int(order);
    const bool on = enabled;
    const QList<ThemeCategory> set(categories.begin(), categories.end());
    return runInOrder({
        [m] { return SM::setBackgroundCarouselMode(m); },
        [c] { return SM::setBackgroundCarouselThemeCategory(c); },
        [sc] { return SM::setBackgroundCarouselThemeScope(sc); },
        [set] { return SM::setBackgroundCarouselThemeCategories(set); },
        [f] { return SM::setBackgroundImageFreqIndex(f); },
        [o] { return SM::setBackgroundCarouselOrder(o); },
        [on] { return SM::setBackgroundImagePlay(on); },
    });
}

void CarouselSettingsWidget::refresh()
{
    const S &s = S::current();
    const bool themes = mode == BackgroundCarouselMode::theme;
    m_mode->setSelected({themes, !themes});
    m_rule->setText(themes ? s.carouselThemeRule() : s.carouselImagesRule());
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(enabled);
    }
    m_scopeRow->setVisible(themes);
    m_scopeBox->setText(QFontMetrics(m_scopeBox->font()).elidedText(_scopeLabel(), Qt::ElideRight, 130));
    m_scopeBox->setToolTip(_scopeLabel());
    m_freq->setCurrentIndex(freqIndex);
    m_order->setCurrentIndex(int(order));
}

QFuture<void> showCarouselSettings(QWidget *context, std::optional<int> themeIndex,
                                   std::optional<BackgroundCarouselMode> suggestedMode)
{
    auto *content = new CarouselSettingsWidget(themeIndex, suggestedMode);
    CommonDialogOptions o;
    o.title = S::of(context).carouselSettings();
    o.width = 480;
    o.height = 430;
    o.contentPadding = QMarginsF(0, 0, 0, 0);
    o.actionMargin = QMarginsF(0, 16, 0, 20);
    o.actionPadding = QMarginsF(24, 0, 24, 0);
    o.barrierDismissible = false;
    o.onOkPressed = [](QWidget *w) { return static_cast<CarouselSettingsWidget *>(w)->persist(); };
    return showCommonDialog(context, content, std::move(o)).then([](QFuture<QVariant>) {});
}

// ---- scope picker ----

_ThemeCategoryOption::_ThemeCategoryOption(const QString &label, int count, bool selected, std::function<void()> onTap,
                                           QWidget *parent)
    : SkinTapTarget(std::move(onTap), parent), m_label(label), m_count(count), m_selected(selected)
{
    setFixedHeight(46);
    setAccessibleName(label);
}

void _ThemeCategoryOption::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void _ThemeCategoryOption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(argb(m_selected ? kAccent : 0xFFD7DFEA), m_selected ? 1.5 : 1));
    p.setBrush(argb(m_selected ? 0x142374D9 : 0xFFFFFFFF));
    p.drawRoundedRect(r, 10, 10);
    AppIcons::paint(p, QRectF(8, 0, 24, height()), m_selected ? AppIcons::checkCircle : AppIcons::radioUnchecked, 20,
                    argb(m_selected ? kAccent : 0xFF98A2B3));
    QFont f = font();
    f.setPixelSize(12);
    const QString count = QString::number(m_count);
    const int pillWidth = QFontMetrics(f).horizontalAdvance(count) + 14;
    const QRectF pill(width() - 8 - pillWidth, (height() - 20) / 2.0, pillWidth, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFEEF2F6));
    p.drawRoundedRect(pill, 10, 10);
    p.setFont(f);
    p.setPen(argb(0xFF667085));
    p.drawText(pill, Qt::AlignCenter, count);
    f.setPixelSize(14);
    f.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
    p.setFont(f);
    p.setPen(argb(m_selected ? 0xFF202B3C : 0xFF667085));
    const QRect text(38, 0, int(pill.left()) - 44, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(m_label, Qt::ElideRight, text.width()));
}

namespace {

// A radio tile of the picker: radio, title, subtitle, optional trailing text.
class ScopeTile : public SkinTapTarget {
public:
    ScopeTile(const QString &title, const QString &subtitle, const QString &trailing, std::function<void()> onTap,
              QWidget *parent)
        : SkinTapTarget(std::move(onTap), parent)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(12, 10, 12, 10);
        l->setSpacing(10);
        m_radio = new QLabel(this);
        m_radio->setFont(AppIcons::font(22));
        l->addWidget(m_radio);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(title, this, 14, QFont::DemiBold));
        QLabel *sub = label(subtitle, this, 12, QFont::Normal, SettingsPageTheme::listSubtitle);
        sub->setWordWrap(true);
        texts->addWidget(sub);
        l->addLayout(texts, 1);
        if (!trailing.isEmpty())
            l->addWidget(label(trailing, this, 13, QFont::Normal, SettingsPageTheme::hint));
    }
    void setChecked(bool on)
    {
        m_checked = on;
        m_radio->setText(QString(QChar(on ? AppIcons::radioChecked : AppIcons::radioUnchecked)));
        QPalette pal = m_radio->palette();
        pal.setColor(QPalette::WindowText, argb(on ? kAccent : 0xFF98A2B3));
        m_radio->setPalette(pal);
    }
    bool isChecked() const { return m_checked; }

private:
    QLabel *m_radio;
    bool m_checked = false;
};

}  // namespace

_ThemeScopePicker::_ThemeScopePicker(ThemeCategory category, const std::set<ThemeCategory> &categories,
                                     ThemeCarouselScope scope,
                                     std::function<void(const _ThemeScopeSelection &)> onConfirm, QWidget *parent)
    : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("scope-picker"));
    for (ThemeCategory c : categories)
        if (int(c) >= 0 && int(c) < kThemeCategoryCount)
            m_categories.insert(c);
    if (m_categories.empty())
        m_categories.insert(category);

    const S &s = S::current();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(14);
    auto *scopes = cardWidget(this);
    auto *sl = new QVBoxLayout(scopes);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    const struct {
        ThemeCarouselScope scope;
        QString title, subtitle, trailing;
    } tiles[] = {
        {ThemeCarouselScope::currentCategory, s.carouselCurrentCategory(), s.carouselCurrentCategoryDescription(),
         CarouselSettingsWidget::_themeCategoryLabel(category)},
        {ThemeCarouselScope::allThemes, s.carouselAllThemes(), s.carouselAllThemesDescription(), QString()},
        {ThemeCarouselScope::customCategories, s.carouselCustomCategories(), s.carouselCustomCategoriesDescription(),
         QString()},
    };
    for (const auto &t : tiles) {
        if (!m_tiles.isEmpty())
            sl->addWidget(divider(scopes));
        const ThemeCarouselScope which = t.scope;
        auto *tile = new ScopeTile(t.title, t.subtitle, t.trailing, [this, which] { _setScope(which); }, scopes);
        tile->setObjectName(QStringLiteral("scope-%1").arg(int(which)));
        sl->addWidget(tile);
        m_tiles << tile;
    }
    col->addWidget(scopes);

    m_categoryCard = cardWidget(this);
    auto *grid = new QGridLayout(m_categoryCard);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    for (int i = 0; i < kThemeCategoryCount; ++i) {
        const ThemeCategory c = kPickerOrder[i];
        auto *option = new _ThemeCategoryOption(CarouselSettingsWidget::_themeCategoryLabel(c),
                                                int(SM::getThemeListByCategory(c).size()), false,
                                                [this, c] { _toggleCategory(c); }, m_categoryCard);
        option->setObjectName(QStringLiteral("category-%1").arg(int(c)));
        grid->addWidget(option, i / 2, i % 2);
        m_options << option;
    }
    col->addWidget(m_categoryCard);
    col->addStretch(1);
    m_confirm = new QPushButton(s.confirm(), this);
    m_confirm->setObjectName(QStringLiteral("scope-confirm"));
    m_confirm->setProperty("role", QStringLiteral("filled"));
    m_confirm->setMinimumHeight(44);
    connect(m_confirm, &QPushButton::clicked, this, [this, onConfirm] {
        if (onConfirm)
            onConfirm(_ThemeScopeSelection{m_scope, m_categories});
    });
    col->addWidget(m_confirm);
    refresh();
}

void _ThemeScopePicker::_setScope(ThemeCarouselScope scope)
{
    m_scope = scope;
    refresh();
}

void _ThemeScopePicker::_toggleCategory(ThemeCategory category)
{
    if (m_categories.count(category)) {
        if (m_categories.size() > 1)
            m_categories.erase(category);
    } else {
        m_categories.insert(category);
    }
    refresh();
}

void _ThemeScopePicker::refresh()
{
    for (int i = 0; i < m_tiles.size(); ++i)
        static_cast<ScopeTile *>(m_tiles[i])->setChecked(int(m_scope) == i);
    m_categoryCard->setVisible(m_scope == ThemeCarouselScope::customCategories);
    for (int i = 0; i < m_options.size(); ++i)
        m_options[i]->setSelected(m_categories.count(kPickerOrder[i]) > 0);
}

void _showThemeScopePicker(QWidget *context, ThemeCategory category, const std::set<ThemeCategory> &categories,
                           ThemeCarouselScope scope, std::function<void(std::optional<_ThemeScopeSelection>)> done)
{
    auto result = std::make_shared<std::optional<_ThemeScopeSelection>>();
    auto *picker = new _ThemeScopePicker(category, categories, scope, nullptr);
    QPointer<_ThemeScopePicker> self(picker);
    QObject::connect(picker->confirmButton(), &QPushButton::clicked, picker, [result, self] {
        *result = _ThemeScopeSelection{self->scope(), self->categories()};
        closeCommonDialog(self);
    });
    DesktopDialogFrame::Options o;
    o.title = S::of(context).carouselChooseScope();
    o.centerTitle = true;
    o.expandContent = true;
    auto *dialogFrame = new DesktopDialogFrame(picker, o);
    buildSettingsPageTheme().applyTo(dialogFrame);
    const QSizeF size = constrainedDialogSize(context, 590, 440);
    showFramedDialog(context, dialogFrame, size, true).then(QCoreApplication::instance(), [result, done](QFuture<QVariant>) {
        if (done)
            done(*result);
    });
}
