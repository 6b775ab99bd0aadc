#include "skin/personalized_settings_widget.h"

#include "design/app_icons.h"
#include "design/app_segmented_control.h"
#include "design/settings_page_theme.h"
#include "design/settings_tiles.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "flip_clock/card_painting.h"
#include "generated/intl/s.h"
#include "platform/assets.h"
#include "settings/settings_manager.h"
#include "skin/add_pictures.h"
#include "skin/carousel_settings.h"
#include "skin/skin_painting.h"
#include "skin/skin_widgets.h"
#include "utils/color_picker.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QHash>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {


QWidget *card(QWidget *parent) { return SkinWidgets::card(parent); }

QLabel *title(const QString &text, QWidget *parent, int px = 14, int weight = QFont::Normal)
{
    return SkinWidgets::label(text, parent, px, weight);
}

// The picture of an entry at a width, or a null image (the failure view).
QImage entryPicture(const ImageSkinItem &item, int width)
{
    switch (item.type) {
    case SkinType::builtin: return SkinPainting::picture(Assets::path(item.url), width);
    case SkinType::local:
        return QFileInfo(item.url).isFile() ? SkinPainting::picture(item.url, width) : QImage();
    case SkinType::web: return QImage();  // comes through a WebPictureSlot
    }
    return QImage();
}

void drawFailure(QPainter &p, const QRectF &r)
{
    p.fillRect(r, Qt::black);
    AppIcons::paint(p, QRectF(r.center() - QPointF(16, 16), QSizeF(32, 32)), AppIcons::errorOutline, 32, Qt::white);
}

class ColorDot : public QWidget {
public:
    explicit ColorDot(QWidget *parent) : QWidget(parent) { setFixedSize(20, 20); }
    void setColor(quint32 c)
    {
        m_color = c;
        update();
    }
    quint32 color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(argb(0xFFE0E0E0), 0.5));
        p.setBrush(argb(m_color));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    quint32 m_color = 0;
};

}  // namespace

// ---- tile ----

ImageSkinWidget::ImageSkinWidget(const QImage &thumbnail, const ImageSkinItem &item, bool selected, int index,
                                 std::function<void(int)> onSelect, std::function<void(int)> onRemove,
                                 QWidget *parent)
    : QWidget(parent), m_thumbnail(thumbnail), m_item(item), m_selected(selected), m_fade(this, 160, selected),
      m_index(index),
      m_onSelect(std::move(onSelect)), m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("image-tile-%1").arg(index));
    setFixedSize(110, 60);
    if (item.type == SkinType::web) {
        m_web.load(item.url, 220, this, [this] {
            m_thumbnail = m_web.image();
            update();
        });
        m_thumbnail = m_web.image();
    }
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QString ImageSkinWidget::removeTooltip() const
{
    return m_item.type == SkinType::builtin ? S::current().removeFromImageBackground() : S::current().delete_();
}

void ImageSkinWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath frame;
    frame.addRoundedRect(r, 10, 10);
    p.fillPath(frame, Qt::white);
    p.save();
    p.setClipPath(frame);
    if (!m_thumbnail.isNull())
        SkinPainting::cover(p, r, m_thumbnail);
    else if (m_web.state() == SkinPainting::WebPictureSlot::State::loading)
        SkinPainting::progressCircle(p, r, m_web.progress());
    else
        drawFailure(p, r);
    const S &s = S::current();
    const QString kind = m_item.type == SkinType::builtin ? s.builtin() : m_item.type == SkinType::web ? s.web() : s.local();
    QFont f = font();
    f.setPixelSize(9);
    f.setWeight(QFont::Medium);
    const QFontMetricsF fm(f);
    const QRectF badge(r.right() - 4 - fm.horizontalAdvance(kind) - 10, r.top() + 4, fm.horizontalAdvance(kind) + 10,
                       fm.height() * 1.1 + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0x94000000));
    p.drawRoundedRect(badge, 5, 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, kind);
    p.setPen(Qt::NoPen);
    p.drawEllipse(removeButtonRect());
    AppIcons::paint(p, removeButtonRect(), AppIcons::close, 15, Qt::white);
    SkinPainting::selectionCheck(p, QRectF(r.right() - 4 - 22, r.bottom() - 4 - 22, 22, 22), 15, m_fade.amount());
    p.restore();
    SkinPainting::selectionBorder(p, r, 10, m_fade.amount());
}

void ImageSkinWidget::mouseMoveEvent(QMouseEvent *event)
{
    setToolTip(removeButtonRect().contains(event->position()) ? removeTooltip() : QString());
    QWidget::mouseMoveEvent(event);
}

void ImageSkinWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const int index = m_index;
    if (removeButtonRect().contains(event->position())) {
        if (m_onRemove)
            m_onRemove(index);
    } else if (m_onSelect) {
        m_onSelect(index);
    }
}

void ImageSkinWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Select)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ImageSkinWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Select && !event->isAutoRepeat()) {
        event->accept();
        if (m_onSelect)
            m_onSelect(m_index);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// ---- preview ----

ClockPreviewBox::ClockPreviewBox(const PersonalizedSettingsWidget *tab, QWidget *parent) : QWidget(parent), m_tab(tab)
{
    setObjectName(QStringLiteral("skin-preview"));
    setFixedHeight(int(SkinLook::previewBoxSize(tab->previewOrientation(), 0).height()));
}

QSize ClockPreviewBox::sizeHint() const
{
    return SkinLook::previewBoxSize(m_tab->previewOrientation(), 300).toSize();
}

QRectF ClockPreviewBox::boxRect() const
{
    const QSizeF size = SkinLook::previewBoxSize(m_tab->previewOrientation(), width());
    return QRectF(QPointF((width() - size.width()) / 2, 0), size);
}

void ClockPreviewBox::_buildPreviewClock(QPainter &p, const QRectF &area) const
{
    using SM = SettingsManager;
    const CustomLookValues &v = m_tab->values();
    const auto orientation = m_tab->previewOrientation();
    const int cards = SM::_showSeconds ? 3 : 2;
    const QSizeF natural = SkinLook::previewClockBox(orientation, cards, v.digitSpacing, 1.0);
    const QSizeF box = SkinLook::previewClockBox(orientation, cards, v.digitSpacing, v.digitScale);
    // Fitted into the scaled box keeping its proportions, then into the area,
    // never enlarged.
    double scale = std::min(box.width() / natural.width(), box.height() / natural.height());
    scale = std::min(scale, std::min(1.0, std::min(area.width() / box.width(), area.height() / box.height())) * scale);
    const QSizeF drawn = natural * scale;
    p.save();
    p.translate(area.center() - QPointF(drawn.width(), drawn.height()) / 2);
    p.scale(scale, scale);
    SkinPainting::DigitCard card;
    card.side = 72;
    card.fontSize = 64 * v.digitTextScale;
    card.panel = withAlpha(v.digitBackgroundColor, v.digitBackgroundOpacity);
    card.textured = v.enableFlipClockTexture;
    card.digitColor = v.digitColor;
    card.shadows = ThemeContrast::clockDigitShadows(v.digitColor, v.enableTextShadow);
    const bool overPicture = v.backgroundImageIndex >= 0 || !m_tab->_previewAtmosphereId().isEmpty();
    card.lineColor = overPicture ? card.panel : v.backgroundColor;
    const QStringList digits = {QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("00")};
    const double step = 72 + v.digitSpacing / 4;
    for (int i = 0; i < cards; ++i) {
        const QPointF at = orientation == SkinLook::PreviewOrientation::landscape ? QPointF(i * step, 0)
                                                                                    : QPointF(0, i * step);
        SkinPainting::digitCard(p, at, digits[i], card);
    }
    p.restore();
}

QString ClockPreviewBox::sloganText() const { return SettingsManager::getFormatSlogan(); }

void ClockPreviewBox::paintEvent(QPaintEvent *)
{
    using SM = SettingsManager;
    const CustomLookValues &v = m_tab->values();
    const auto orientation = m_tab->previewOrientation();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    p.setClipPath(clip);
    const QString atmosphere = m_tab->_previewAtmosphereId();
    if (!m_tab->previewImage().isNull())
        SkinPainting::cover(p, box, m_tab->previewImage());
    else if (v.backgroundImageIndex >= 0 && m_tab->previewWeb().state() == SkinPainting::WebPictureSlot::State::loading)
        SkinPainting::progressCircle(p, box, m_tab->previewWeb().progress());
    else if (v.backgroundImageIndex >= 0)
        drawFailure(p, box);
    else if (!atmosphere.isEmpty())
        p.drawImage(box.topLeft(), SkinPainting::atmosphereStill(atmosphere, box.size().toSize(), devicePixelRatioF()));
    else
        p.fillRect(box, argb(v.backgroundColor));
    const QMarginsF insets = SkinLook::previewClockInsets(orientation, SM::_showDate, SM::_enableSlogan);
    _buildPreviewClock(p, box.marginsRemoved(insets));
    QFont f = font();
    f.setPixelSize(14);
    const auto align = [&](double ax, double ay, double h) {
        return QRectF(box.left(), box.top() + (box.height() - h) * (ay + 1) / 2, box.width(), h);
    };
    if (SM::_showDate)
        SkinPainting::shadowedText(p, align(0, -0.82, 18).adjusted(6, 0, -6, 0), SM::formatNowDate(), f, v.dateColor,
                                   ThemeContrast::clockTextShadows(v.dateColor, v.enableTextShadow));
    if (SM::_enableSlogan) {
        const QString slogan = QFontMetricsF(f).elidedText(sloganText(), Qt::ElideRight, box.width() - 16);
        SkinPainting::shadowedText(p, align(0, 0.82, 18).adjusted(8, 0, -8, 0), slogan, f, v.sloganColor,
                                   ThemeContrast::clockTextShadows(v.sloganColor, v.enableTextShadow));
    }
    if (SM::_showBattery)
        SkinPainting::battery(p, QPointF(box.left() + (box.width() - 18) * 0.95 + 9, box.top() + (box.height() - 18) * 0.1 + 9),
                              18, v.batteryColor);
}

// ---- tab ----

PersonalizedSettingsWidget::PersonalizedSettingsWidget(QWidget *parent)
    : QWidget(parent), m_values(SkinLook::storedLook())
{
    setObjectName(QStringLiteral("custom-tab"));
    build();
}

QWidget *PersonalizedSettingsWidget::colorRow(const QString &key, const QString &text,
                                              quint32 CustomLookValues::*field)
{
    auto *inside = new QWidget;
    auto *layout = new QHBoxLayout(inside);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(title(text, inside), 1);
    auto *dot = new ColorDot(inside);
    dot->setObjectName(QStringLiteral("dot"));
    dot->setColor(m_values.*field);
    layout->addWidget(dot);
    auto *row = new TvFocusable(inside, {}, 8);
    row->setObjectName(QStringLiteral("color-") + key);
    row->setFixedHeight(40);
    row->setCursor(Qt::PointingHandCursor);
    row->setOnTap([this, field] {
        showColorPicker(
            this, 8,
            [this, field](quint32 color) {
                m_values.*field = color;
                refresh();
            },
            m_values.*field, 220);
    });
    return row;
}

QWidget *PersonalizedSettingsWidget::switchRow(const QString &key, const QString &text, bool CustomLookValues::*field)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("switch-") + key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(title(text, row), 1);
    auto *sw = new ThemedSwitch(row);
    sw->setObjectName(QStringLiteral("switch"));
    sw->setChecked(m_values.*field);
    connect(sw, &QAbstractButton::toggled, this, [this, field](bool on) {
        m_values.*field = on;
        refresh();
    });
    layout->addWidget(sw);
    m_switches << sw;
    return row;
}

void PersonalizedSettingsWidget::build()
{
    const S &s = S::current();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    // Look card.
    auto *look = card(column);
    auto *lookLayout = new QVBoxLayout(look);
    lookLayout->setContentsMargins(12, 8, 12, 8);
    lookLayout->setSpacing(0);
    m_colorBox = new QWidget(look);
    m_colorRows = {colorRow(QStringLiteral("background"), s.backgroundColor(), &CustomLookValues::backgroundColor),
                   colorRow(QStringLiteral("date"), s.dateColor(), &CustomLookValues::dateColor),
                   colorRow(QStringLiteral("slogan"), s.sloganColor(), &CustomLookValues::sloganColor),
                   colorRow(QStringLiteral("digit"), s.digitColor(), &CustomLookValues::digitColor),
                   colorRow(QStringLiteral("digitBackground"), s.digitBackgroundColor(),
                            &CustomLookValues::digitBackgroundColor),
                   colorRow(QStringLiteral("battery"), s.batteryColor(), &CustomLookValues::batteryColor)};
    new QGridLayout(m_colorBox);
    for (QWidget *row : std::as_const(m_colorRows))
        row->setParent(m_colorBox);
    layoutColorRows();
    lookLayout->addWidget(m_colorBox);
    lookLayout->addSpacing(16);

    TvSlider::Options opacity;
    opacity.value = m_values.digitBackgroundOpacity / 255.0;
    opacity.divisions = 20;
    opacity.onChanged = [this](double value) {
        m_values.digitBackgroundOpacity = SkinLook::opacityFromSlider(value);
        refresh();
    };
    m_opacity = new TvSlider(opacity, look);
    m_opacity->setObjectName(QStringLiteral("opacity-slider"));
    m_opacityRow = new SettingSlider(title(s.digitBackgroundOpacity(), look), m_opacity,
                                     SkinLook::opacityText(m_values.digitBackgroundOpacity), look);
    lookLayout->addWidget(m_opacityRow);
    m_digitScale = new ScaleSettingTile(s.digitScale(), m_values.digitScale, [this](double v) {
        m_values.digitScale = v;
        refresh();
    }, look);
    m_digitScale->setObjectName(QStringLiteral("digit-scale"));
    lookLayout->addWidget(m_digitScale);
    m_textScale = new ScaleSettingTile(s.digitOnlyTextScale(), m_values.digitTextScale, [this](double v) {
        m_values.digitTextScale = v;
        refresh();
    }, look);
    m_textScale->setObjectName(QStringLiteral("text-scale"));
    lookLayout->addWidget(m_textScale);
    TvSlider::Options spacing;
    spacing.value = m_values.digitSpacing;
    spacing.min = 1;
    spacing.max = 100;
    spacing.divisions = 99;
    spacing.onChanged = [this](double value) {
        m_values.digitSpacing = value;
        refresh();
    };
    m_spacing = new TvSlider(spacing, look);
    m_spacing->setObjectName(QStringLiteral("spacing-slider"));
    m_spacingRow = new SettingSlider(title(s.digitSpacing(), look), m_spacing,
                                     QString::number(std::lround(m_values.digitSpacing)), look);
    lookLayout->addWidget(m_spacingRow);
    lookLayout->addWidget(switchRow(QStringLiteral("textShadow"), s.textShadow(), &CustomLookValues::enableTextShadow));
    lookLayout->addWidget(
        switchRow(QStringLiteral("texture"), s.flipClockTexture(), &CustomLookValues::enableFlipClockTexture));
    col->addWidget(look);

    m_carouselEntry = new CarouselSettingsEntry([this] { _openCarouselSettings(); }, column);
    col->addWidget(m_carouselEntry);

    // Picture card.
    auto *pictures = card(column);
    auto *picLayout = new QVBoxLayout(pictures);
    picLayout->setContentsMargins(16, 4, 16, 8);
    picLayout->setSpacing(8);
    auto *header = new QHBoxLayout;
    QLabel *picTitle = title(s.imageBackground(), pictures, 15, QFont::DemiBold);
    header->addWidget(picTitle, 1);
    header->addSpacing(8);
    auto *add = new QToolButton(pictures);
    add->setObjectName(QStringLiteral("add-images"));
    add->setToolButtonStyle(Qt::ToolButtonTextOnly);
    add->setAutoRaise(true);
    add->setMaximumWidth(148);
    add->setCursor(Qt::PointingHandCursor);
    {
        QFont f = add->font();
        f.setPixelSize(13);
        add->setFont(f);
        add->setText(QFontMetrics(f).elidedText(s.addImages(), Qt::ElideRight, 148 - 32));
        add->setToolTip(s.addImages());
    }
    connect(add, &QToolButton::clicked, this, [this] { _openAddImagePage(); });
    header->addWidget(add);
    picLayout->addLayout(header);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    const auto arrow = [&](bool next) {
        auto *b = new QToolButton(pictures);
        b->setObjectName(next ? QStringLiteral("strip-next") : QStringLiteral("strip-previous"));
        b->setFixedSize(40, 48);
        b->setAutoRaise(true);
        b->setFont(AppIcons::font(17));
        b->setText(QString(QChar(next ? 0xe5e1 : 0xe5e0)));  // arrow_forward_ios / arrow_back_ios
        connect(b, &QToolButton::clicked, this, [this, next] {
            QScrollBar *bar = m_strip->horizontalScrollBar();
            scrollStripTo(SkinLook::stripStepTarget(bar->value(), bar->maximum(), next ? 1 : -1));
        });
        return b;
    };
    line->addWidget(arrow(false));
    m_strip = new QScrollArea(pictures);
    m_strip->setObjectName(QStringLiteral("image-strip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setFixedHeight(80);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(false);
    m_stripRow = new QWidget;
    m_strip->setWidget(m_stripRow);
    line->addWidget(m_strip, 1);
    line->addWidget(arrow(true));
    picLayout->addLayout(line);
    col->addWidget(pictures);

    // Preview card.
    auto *preview = card(column);
    auto *prevLayout = new QVBoxLayout(preview);
    prevLayout->setContentsMargins(12, 12, 12, 16);
    prevLayout->setSpacing(12);
    auto *prevHeader = new QHBoxLayout;
    prevHeader->addWidget(title(s.preview(), preview, 14, QFont::Medium), 1);
    AppSegmentedControl::Options o;
    o.segments = {QString(QChar(0xe3f8)), QString(QChar(0xe410))};
    o.selected = {true, false};
    o.onPressed = [this](int i) {
        setPreviewOrientation(i == 0 ? SkinLook::PreviewOrientation::landscape : SkinLook::PreviewOrientation::portrait);
    };
    m_orientationControl = new AppSegmentedControl(o, preview);
    m_orientationControl->setObjectName(QStringLiteral("preview-orientation"));
    for (int i = 0; i < 2; ++i) {
        m_orientationControl->segment(i)->setFont(AppIcons::font(19));
        m_orientationControl->segment(i)->setToolTip(i == 0 ? s.landscapeOrientation() : s.portraitOrientation());
    }
    prevHeader->addWidget(m_orientationControl);
    prevLayout->addLayout(prevHeader);
    m_preview = new ClockPreviewBox(this, preview);
    prevLayout->addWidget(m_preview);
    col->addWidget(preview);
    col->addStretch(1);

    auto *content = new SettingsContent(column, QMargins(12, 12, 12, 12), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    _initExampleSkinWidget();
}

void PersonalizedSettingsWidget::layoutColorRows()
{
    const int columns = m_colorBox->width() >= 500 ? 3 : 1;
    if (columns == m_colorColumns)
        return;
    m_colorColumns = columns;
    auto *grid = static_cast<QGridLayout *>(m_colorBox->layout());
    for (QWidget *row : std::as_const(m_colorRows))
        grid->removeWidget(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < m_colorRows.size(); ++i)
        grid->addWidget(m_colorRows[i], columns == 3 ? i / 3 : i, columns == 3 ? i % 3 : 0);
}

void PersonalizedSettingsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColorRows();
}

void PersonalizedSettingsWidget::setValues(const CustomLookValues &values, bool clearPreview)
{
    m_values = values;
    if (clearPreview)
        clearPreviewImage();
    m_opacity->setValue(m_values.digitBackgroundOpacity / 255.0);
    m_digitScale->setScale(m_values.digitScale);
    m_textScale->setScale(m_values.digitTextScale);
    m_spacing->setValue(m_values.digitSpacing);
    if (m_switches.size() == 2) {
        const QSignalBlocker a(m_switches[0]), b(m_switches[1]);
        m_switches[0]->setChecked(m_values.enableTextShadow);
        m_switches[1]->setChecked(m_values.enableFlipClockTexture);
    }
    _initExampleSkinWidget();
    refresh();
}

void PersonalizedSettingsWidget::refresh()
{
    const quint32 CustomLookValues::*fields[] = {&CustomLookValues::backgroundColor, &CustomLookValues::dateColor,
                                                 &CustomLookValues::sloganColor,     &CustomLookValues::digitColor,
                                                 &CustomLookValues::digitBackgroundColor,
                                                 &CustomLookValues::batteryColor};
    for (int i = 0; i < m_colorRows.size(); ++i) {
        if (auto *dot = static_cast<ColorDot *>(m_colorRows[i]->findChild<QWidget *>(QStringLiteral("dot"))))
            dot->setColor(m_values.*fields[i]);
    }
    m_opacity->setValue(m_values.digitBackgroundOpacity / 255.0);
    m_opacityRow->setValueText(SkinLook::opacityText(m_values.digitBackgroundOpacity));
    m_digitScale->setScale(m_values.digitScale);
    m_textScale->setScale(m_values.digitTextScale);
    m_spacing->setValue(m_values.digitSpacing);
    m_spacingRow->setValueText(QString::number(std::lround(m_values.digitSpacing)));
    m_preview->update();
}

void PersonalizedSettingsWidget::setPreviewOrientation(SkinLook::PreviewOrientation orientation)
{
    m_orientation = orientation;
    const bool land = orientation == SkinLook::PreviewOrientation::landscape;
    m_orientationControl->setSelected({land, !land});
    m_preview->setFixedHeight(int(SkinLook::previewBoxSize(orientation, 0).height()));
    m_preview->update();
}

void PersonalizedSettingsWidget::shown()
{
    setPreviewOrientation(SkinLook::PreviewOrientation::landscape);
    _initExampleSkinWidget();
    refresh();
}

QString PersonalizedSettingsWidget::_previewAtmosphereId() const
{
    if (m_previewImage.isNull() && m_values.backgroundImageIndex < 0)
        return SettingsManager::getThemeAtmosphereId(m_values.themeIndex);
    return QString();
}

void PersonalizedSettingsWidget::_initExampleSkinWidget()
{
    // A tile may be the one whose tap started this build: let it finish its event.
    QHash<QString, bool> wasSelected;  // by address: the new tiles change their look from the old ones'
    for (ImageSkinWidget *tile : std::as_const(m_tiles)) {
        wasSelected.insert(tile->item().url, tile->isSelected());
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    // A theme's picture stands behind the preview only while no picture of
    // the strip is chosen: the preview shows what the strip marks.
    if (m_values.themeIndex >= 0 && m_values.backgroundImageIndex < 0) {
        const QString picture = SettingsManager::getThemeBackgroundImage(m_values.themeIndex);
        if (!picture.isEmpty())
            m_previewImage = SkinPainting::picture(Assets::path(picture), 1024);
    }
    int position = 0;
    while (position < SettingsManager::_imageSkinNonFolderList.size()) {
        const ImageSkinItem item = SettingsManager::_imageSkinNonFolderList[position];
        if (item.type == SkinType::local && !QFileInfo(item.url).isFile()) {
            // A copy that is gone leaves the list; the chosen picture keeps
            // its meaning.
            if (position == m_values.backgroundImageIndex)
                m_values.backgroundImageIndex = -1;
            else if (position < m_values.backgroundImageIndex)
                --m_values.backgroundImageIndex;
            SettingsManager::removeImageSkinByIndex(position);
            continue;
        }
        const bool selected = position == m_values.backgroundImageIndex;
        if (m_previewImage.isNull() && selected) {
            if (item.type != SkinType::web)
                m_previewImage = entryPicture(item, 1024);
            else if (m_previewWeb.url() != item.url || m_previewWeb.state() == SkinPainting::WebPictureSlot::State::none)
                m_previewWeb.load(item.url, 1024, this, [this] {
                    m_previewImage = m_previewWeb.image();
                    m_preview->update();
                });
            if (item.type == SkinType::web)
                m_previewImage = m_previewWeb.image();
        }
        auto *tile = new ImageSkinWidget(entryPicture(item, 220), item, selected, position,
                                         [this](int i) { _onImageSkinSelect(i); },
                                         [this](int i) { _onImageSkinRemoved(i); }, m_stripRow);
        if (const auto before = wasSelected.constFind(item.url); before != wasSelected.cend() && *before != selected)
            tile->animateSelectionFrom(*before);
        tile->move(position * int(SkinLook::kTileStride), 10);
        tile->show();
        m_tiles << tile;
        ++position;
    }
    m_values.backgroundImageIndex = SkinLook::clampImageIndex(m_values.backgroundImageIndex, int(m_tiles.size()));
    m_stripRow->resize(std::max<int>(1, int(m_tiles.size() * SkinLook::kTileStride) - 4), 80);
    QTimer::singleShot(0, this, [this] { _keepSelectedImageVisible(); });
}

void PersonalizedSettingsWidget::clearPreviewImage()
{
    m_previewImage = QImage();
    m_previewWeb.clear();
}

void PersonalizedSettingsWidget::_keepSelectedImageVisible()
{
    if (!isVisible())
        return;
    QScrollBar *bar = m_strip->horizontalScrollBar();
    if (const auto target = SkinLook::keepVisibleTarget(m_values.backgroundImageIndex, bar->value(),
                                                        m_strip->viewport()->width(), bar->maximum()))
        scrollStripTo(*target);
}

void PersonalizedSettingsWidget::scrollStripTo(double target)
{
    QScrollBar *bar = m_strip->horizontalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(int(std::lround(target)));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PersonalizedSettingsWidget::_onImageSkinSelect(int index)
{
    SkinLook::selectImage(m_values, index);
    clearPreviewImage();
    _initExampleSkinWidget();
    refresh();
}

void PersonalizedSettingsWidget::_onImageSkinRemoved(int index)
{
    if (SkinLook::removeImage(m_values, index))
        clearPreviewImage();
    SettingsManager::removeImageSkinByIndex(index);
    _initExampleSkinWidget();
    refresh();
}

BackgroundCarouselMode PersonalizedSettingsWidget::_suggestedCarouselMode() const
{
    return m_values.backgroundImageIndex >= 0 || m_values.themeIndex < 0 ? BackgroundCarouselMode::myImages
                                                                          : BackgroundCarouselMode::theme;
}

void PersonalizedSettingsWidget::_openCarouselSettings()
{
    showCarouselSettings(this, m_values.themeIndex, _suggestedCarouselMode());
}

void PersonalizedSettingsWidget::_openAddImagePage()
{
    const qsizetype before = SettingsManager::_imageSkinNonFolderList.size();
    QPointer<PersonalizedSettingsWidget> self(this);
    showAddSkinPage(this, [self, before] {
        if (!self)
            return;
        const qsizetype now = SettingsManager::_imageSkinNonFolderList.size();
        if (now > before) {
            self->m_values.backgroundImageIndex = int(now - 1);
            self->clearPreviewImage();
            self->m_values.themeIndex = -1;
            self->m_values.stopCarousel = true;
        }
        self->_initExampleSkinWidget();
        self->refresh();
    });
}
