#include "skin/theme_settings_widget.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "flip_clock/card_painting.h"
#include "generated/intl/s.h"
#include "platform/assets.h"
#include "settings/settings_manager.h"
#include "skin/skin_look.h"
#include "skin/skin_painting.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

ThemePreviewWidget::ThemePreviewWidget(const ThemeItem &theme, int selectedIndex, double cardWidth,
                                       std::function<void(int, ThemePreviewWidget *)> onSelect, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_selectedIndex(selectedIndex), m_cardWidth(cardWidth),
      m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("theme-%1").arg(theme.index));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void ThemePreviewWidget::setSelectedIndex(int selectedIndex)
{
    if (m_selectedIndex == selectedIndex)
        return;
    m_selectedIndex = selectedIndex;
    m_cache = QImage();
    update();
}

void ThemePreviewWidget::setCardWidth(double width)
{
    if (m_cardWidth == width)
        return;
    m_cardWidth = width;
    m_cache = QImage();
    setFixedSize(sizeHint());
    update();
}

QSize ThemePreviewWidget::sizeHint() const
{
    return QSize(int(std::floor(m_cardWidth)), int(std::floor(m_cardWidth / 2)));
}

void ThemePreviewWidget::buildDigitalWidget(QPainter &p, const QPointF &topLeft, const QString &text) const
{
    const bool decorative = m_theme.hasDecorativeBackground();
    SkinPainting::DigitCard card;
    card.panel = withAlpha(m_theme.digitBackgroundColor, m_theme.digitBackgroundOpacity);
    card.digitColor = m_theme.digitColor;
    card.shadows = ThemeContrast::clockDigitShadows(m_theme.digitColor, decorative);
    card.lineColor = decorative ? 0x38000000u : m_theme.backgroundColor;
    SkinPainting::digitCard(p, topLeft, text, card);
}

void ThemePreviewWidget::paintEvent(QPaintEvent *)
{
    // The card is drawn once into a picture and reused until its look changes.
    const qreal dpr = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.size() != size() * dpr) {
        m_cache = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(Qt::transparent);
        QPainter cache(&m_cache);
        paintCard(cache);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_cache);
}

void ThemePreviewWidget::paintCard(QPainter &p)
{
    using SM = SettingsManager;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 8, 8);
    p.save();
    p.setClipPath(frame);
    if (!m_theme.backgroundImage.isEmpty()) {
        const QImage picture = SkinPainting::picture(Assets::path(m_theme.backgroundImage), int(m_cardWidth * 2));
        if (!picture.isNull())
            SkinPainting::cover(p, r, picture);
    } else if (m_theme.hasAtmosphereBackground()) {
        p.drawImage(QPointF(0, 0), SkinPainting::atmosphereStill(m_theme.atmosphereId, size(), devicePixelRatioF()));
    } else {
        p.fillRect(r, argb(m_theme.backgroundColor));
    }

    // The sample clock: date, digit row, slogan; the column centred.
    const bool decorative = m_theme.hasDecorativeBackground();
    const int cards = SM::_showSeconds ? 3 : 2;
    const double rowWidth = cards * 50 + (cards - 1) * 10;
    double column = 12 + 50 + 12;
    if (SM::_showDate)
        column += 14;
    if (SM::_enableSlogan)
        column += 14;
    // Smaller cards than the sample clock draw it scaled down.
    const double fit = std::min(1.0, std::min(width() / (rowWidth + 8), height() / column));
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(fit, fit);
    double y = -column / 2;
    QFont small = font();
    small.setPixelSize(12);
    if (SM::_showDate) {
        SkinPainting::shadowedText(p, QRectF(-rowWidth, y, rowWidth * 2, 14), SM::formatNowDate(), small,
                                   m_theme.dateColor, ThemeContrast::clockTextShadows(m_theme.dateColor, decorative));
        y += 14;
    }
    y += 12;
    const QStringList digits = {QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("00")};
    for (int i = 0; i < cards; ++i)
        buildDigitalWidget(p, QPointF(-rowWidth / 2 + i * 60, y), digits[i]);
    y += 50 + 12;
    if (SM::_enableSlogan)
        SkinPainting::shadowedText(p, QRectF(-rowWidth, y, rowWidth * 2, 14), SM::getFormatSlogan(), small,
                                   m_theme.sloganColor,
                                   ThemeContrast::clockTextShadows(m_theme.sloganColor, decorative));
    p.resetTransform();
    if (SM::_showBattery)
        SkinPainting::battery(p, QPointF(width() * 0.99 - 8, height() * 0.125 + 2), 14, m_theme.batteryColor);
    if (isMarked()) {
        const QPointF c(width() - 6 - 11.5, height() - 6 - 11.5);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0x33000000));
        p.drawEllipse(c + QPointF(0, 1), 12.5, 12.5);
        p.setBrush(argb(0xFF2196F3));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(c, 11.5, 11.5);
        AppIcons::paint(p, QRectF(c - QPointF(8, 8), QSizeF(16, 16)), AppIcons::check, 16, Qt::white);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    if (isMarked())
        p.setPen(QPen(argb(0xFF2196F3), 2.5));
    else if (m_focused)
        p.setPen(QPen(argb(0xFF64B5F6), 1));
    else
        p.setPen(QPen(argb(0x1A000000), 1));
    const double inset = isMarked() ? 1.25 : 0;
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), 8, 8);
}

void ThemePreviewWidget::_activateTheme()
{
    if (m_onSelect)
        m_onSelect(m_theme.index, this);
}

void ThemePreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _activateTheme();
}

void ThemePreviewWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Select)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ThemePreviewWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Select && !event->isAutoRepeat()) {
        event->accept();
        _activateTheme();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ThemePreviewWidget::focusInEvent(QFocusEvent *event)
{
    m_focused = true;
    m_cache = QImage();
    update();
    QWidget::focusInEvent(event);
}

void ThemePreviewWidget::focusOutEvent(QFocusEvent *event)
{
    m_focused = false;
    m_cache = QImage();
    update();
    QWidget::focusOutEvent(event);
}

ThemeSettingsWidget::ThemeSettingsWidget(QWidget *parent)
    : QWidget(parent), m_themeIndex(SettingsManager::_themeIndex),
      m_category(SkinLook::initialCategory(SettingsManager::_themeIndex))
{
    setObjectName(QStringLiteral("theme-tab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppSegmentedControl::Options o;
    for (int i = 0; i < SkinLook::kCategoryEntries; ++i)
        o.segments << _categoryLabel(SkinLook::categoryAt(i));
    o.role = AppSelectionRole::category;
    o.onPressed = [this](int i) { setCategory(SkinLook::categoryAt(i)); };
    m_bar = new AppSegmentedControl(o, this);
    m_bar->setObjectName(QStringLiteral("theme-categories"));
    auto *barBox = new QWidget(this);
    auto *barLayout = new QVBoxLayout(barBox);
    barLayout->setContentsMargins(8, 8, 8, 8);
    barLayout->addWidget(m_bar);
    layout->addWidget(barBox);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE; border: none;"));
    layout->addWidget(divider);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_wrap = new QWidget;
    m_wrap->setObjectName(QStringLiteral("theme-cards"));
    m_scroll->setWidget(m_wrap);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_wrap->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    m_scroll->viewport()->installEventFilter(this);
    setCategory(m_category);
}

QString ThemeSettingsWidget::_categoryLabel(std::optional<ThemeCategory> category)
{
    const S &s = S::current();
    if (!category)
        return s.themeFeatured();
    switch (*category) {
    case ThemeCategory::scenery: return s.themeScenery();
    case ThemeCategory::mountain: return s.themeMountain();
    case ThemeCategory::ocean: return s.themeOcean();
    case ThemeCategory::starry: return s.themeStarry();
    case ThemeCategory::space: return s.themeSpace();
    case ThemeCategory::atmosphere: return s.themeAtmosphere();
    case ThemeCategory::solid: return s.themeSolid();
    }
    return {};
}

QList<ThemeItem> ThemeSettingsWidget::_visibleThemes() const { return SkinLook::visibleThemes(m_category); }

std::optional<ThemeItem> ThemeSettingsWidget::selectedThemeItem() const
{
    ThemeTabChoice choice{m_picked, m_themeIndex, m_themeChanged};
    return choice.selectedThemeItem();
}

void ThemeSettingsWidget::onSelectTheme(int index, ThemePreviewWidget *card)
{
    m_themeIndex = index;
    m_picked = card ? std::optional<ThemeItem>(card->theme()) : std::nullopt;
    m_themeChanged = true;
    for (ThemePreviewWidget *c : std::as_const(m_cards))
        c->setSelectedIndex(index);
}

void ThemeSettingsWidget::setCategory(std::optional<ThemeCategory> category)
{
    m_category = category;
    QList<bool> flags;
    for (int i = 0; i < SkinLook::kCategoryEntries; ++i)
        flags << (SkinLook::categoryAt(i) == m_category);
    m_bar->setSelected(flags);
    rebuildCards();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ThemeSettingsWidget::rebuildCards()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    const double cardWidth = SkinLook::themeCardWidth(m_scroll->viewport()->width());
    for (const ThemeItem &theme : _visibleThemes()) {
        auto *card = new ThemePreviewWidget(theme, m_themeIndex, cardWidth,
                                            [this](int i, ThemePreviewWidget *c) { onSelectTheme(i, c); }, m_wrap);
        card->show();
        m_cards << card;
    }
    layoutCards();
}

void ThemeSettingsWidget::layoutCards()
{
    const double available = m_scroll->viewport()->width();
    const double cardWidth = SkinLook::themeCardWidth(available);
    const int cardHeight = int(std::floor(cardWidth / 2));
    const int rowWidth = int(std::floor(cardWidth)) * 2 + 12;
    const int left = std::max(8, int((available - rowWidth) / 2));
    int y = 8;
    for (int i = 0; i < m_cards.size(); ++i) {
        ThemePreviewWidget *card = m_cards[i];
        card->setCardWidth(cardWidth);
        const bool lastAlone = i % 2 == 0 && i == m_cards.size() - 1;
        const int x = lastAlone ? int((available - card->width()) / 2) : left + (i % 2) * (card->width() + 12);
        card->move(x, y);
        if (i % 2 == 1 || lastAlone)
            y += cardHeight + 8;
    }
    m_wrap->resize(int(available), y - 8 + 16);
}

void ThemeSettingsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

bool ThemeSettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutCards();
    return QWidget::eventFilter(watched, event);
}
