#include "utils/color_picker.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "generated/intl/s.h"
#include "utils/color_swatches.h"
#include "utils/common_dialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QValidator>
#include <cmath>

namespace {

constexpr quint32 kSwatchOutline = 0xFFE0E0E0;
constexpr AppIcons::Icon kPalette = 0xe40a;

// Hex digits only, at most six, turned into upper case as they are typed or
// pasted: a pasted "#1E90FF" keeps its six digits. A typed character that is
// dropped leaves the text (and the cursor) as it was.
class HexValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString kept = ColorSwatches::filterHexInput(input);
        if (kept.size() != input.size()) {
            // Keep the cursor after the digits that stand before it.
            pos = int(ColorSwatches::filterHexInput(input.left(pos)).size());
        }
        input = kept;
        return Acceptable;
    }
};

// The "#" prefix and a six-digit field, 100 wide.
QLineEdit *makeHexField(QWidget *parent, QWidget **box)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("hex-field"));
    frame->setFixedWidth(100);
    frame->setStyleSheet(QStringLiteral("#hex-field { background: white; border: 1px solid #D7DFEA; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 2, 6, 2);
    row->setSpacing(2);
    auto *hash = new QLabel(QStringLiteral("#"), frame);
    hash->setFont(AppTheme::font(13));
    hash->setStyleSheet(QStringLiteral("color: #7A8190; border: none;"));
    auto *field = new QLineEdit(frame);
    field->setFont(AppTheme::font(13));
    field->setFrame(false);
    // No length cap on the field itself: it would cut a pasted "#1E90FF" before
    // the validator drops the "#"; the validator keeps six digits.
    field->setValidator(new HexValidator(field));
    field->setStyleSheet(QStringLiteral("border: none; background: transparent; color: #202B3C;"));
    row->addWidget(hash);
    row->addWidget(field, 1);
    *box = frame;
    return field;
}

void paintSwatch(QPainter &p, const QRectF &circle, quint32 color)
{
    p.setPen(QPen(AppTheme::color(kSwatchOutline), 0.5));
    p.setBrush(AppTheme::color(color));
    p.drawEllipse(circle);
}

// The circle of the current colour.
class ColorPreview : public QWidget {
public:
    ColorPreview(std::function<quint32()> color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        setObjectName(QStringLiteral("color-preview"));
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintSwatch(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_color());
    }

private:
    std::function<quint32()> m_color;
};

// The swatches, `columns` to a row, `spacing` apart, each a circle with the
// grid's own check mark on the marked one.
class SwatchGrid : public QWidget {
public:
    SwatchGrid(int columns, double spacing, std::function<int()> marked, std::function<void(int)> tapped,
               QWidget *parent)
        : QWidget(parent), m_columns(std::max(1, columns)), m_spacing(spacing), m_marked(std::move(marked)),
          m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("swatch-grid"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int rows = int((ColorSwatches::_availableColors().size() + m_columns - 1) / m_columns);
        return int(std::ceil(rows * cell(width) + (rows - 1) * m_spacing));
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    QRectF circle(int index) const
    {
        const double c = cell(width());
        const int row = index / m_columns, col = index % m_columns;
        return {col * (c + m_spacing), row * (c + m_spacing), c, c};
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // As high as its rows at this width; the scroll area scrolls the rest.
        if (const int wanted = heightForWidth(width()); height() != wanted)
            setFixedHeight(wanted);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &colors = ColorSwatches::_availableColors();
        const int marked = m_marked();
        for (int i = 0; i < colors.size(); ++i) {
            const QRectF r = circle(i).adjusted(0.5, 0.5, -0.5, -0.5);
            paintSwatch(p, r, colors[i]);
            if (i == marked)
                AppIcons::paint(p, r, AppIcons::check, 16, AppTheme::color(ColorSwatches::markColor(colors[i])));
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const auto &colors = ColorSwatches::_availableColors();
        for (int i = 0; i < colors.size(); ++i) {
            QPainterPath shape;
            shape.addEllipse(circle(i));
            if (shape.contains(event->position())) {
                m_tapped(i);
                return;
            }
        }
    }

private:
    double cell(int width) const { return std::max(1.0, (width - (m_columns - 1) * m_spacing) / m_columns); }
    int m_columns;
    double m_spacing;
    std::function<int()> m_marked;
    std::function<void(int)> m_tapped;
};

// A flat text button with a leading icon, in the accent colour.
class IconTextButton : public QAbstractButton {
public:
    IconTextButton(AppIcons::Icon icon, const QString &text, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFont(AppTheme::font(13, 500));
        setFixedHeight(32);
    }
    QSize sizeHint() const override
    {
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 18 + 6 + 16, 32};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::color(AppTheme::accent, isDown() ? 0.14 : 0.08));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QColor ink = AppTheme::color(AppTheme::accent);
        AppIcons::paint(p, QRectF(8, 0, 18, height()), m_icon, 18, ink);
        p.setFont(font());
        p.setPen(ink);
        p.drawText(QRectF(8 + 18 + 6, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    AppIcons::Icon m_icon;
};

// The saturation (left to right) and value (top to bottom) of one hue.
class SaturationValueArea : public QWidget {
public:
    SaturationValueArea(CustomColorPickerWidget *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("saturation-value-area"));
        setFixedSize(320, 224);  // 70% as high as wide
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(shape);
        p.fillRect(rect(), QColor::fromHsvF(m_owner->hue() / 360.0, 1, 1));
        QLinearGradient white(0, 0, width(), 0);
        white.setColorAt(0, Qt::white);
        white.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(rect(), white);
        QLinearGradient black(0, 0, 0, height());
        black.setColorAt(0, QColor(0, 0, 0, 0));
        black.setColorAt(1, Qt::black);
        p.fillRect(rect(), black);
        p.setClipping(false);
        const QPointF at(m_owner->saturation() * width(), (1 - m_owner->value()) * height());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(at, 7, 7);
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.drawEllipse(at, 8.5, 8.5);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            pick(event->position());
    }

private:
    void pick(QPointF at)
    {
        m_owner->setHsv(m_owner->hue(), std::clamp(at.x() / width(), 0.0, 1.0),
                        1.0 - std::clamp(at.y() / height(), 0.0, 1.0));
    }
    CustomColorPickerWidget *m_owner;
};

// The hues left to right; the thumb shows the chosen colour.
class HueSlider : public QWidget {
public:
    HueSlider(CustomColorPickerWidget *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("hue-slider"));
        setFixedSize(320, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = 11;
        const QRectF track(r, height() / 2.0 - 6, width() - 2 * r, 12);
        QLinearGradient hues(track.left(), 0, track.right(), 0);
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(std::min(i / 6.0, 0.9999), 1, 1));
        p.setPen(Qt::NoPen);
        p.setBrush(hues);
        p.drawRoundedRect(track, 6, 6);
        const double x = track.left() + m_owner->hue() / 360.0 * track.width();
        p.setBrush(AppTheme::color(m_owner->color()));
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(QPointF(x, height() / 2.0), r - 1.5, r - 1.5);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position().x()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            pick(event->position().x());
    }

private:
    void pick(double x)
    {
        const double r = 11;
        const double hue = std::clamp((x - r) / (width() - 2 * r), 0.0, 1.0) * 360.0;
        m_owner->setHsv(std::min(hue, 359.999), m_owner->saturation(), m_owner->value());
    }
    CustomColorPickerWidget *m_owner;
};

}  // namespace

// ---- ColorPickerWidget --------------------------------------------------------------

ColorPickerWidget::ColorPickerWidget(quint32 color, int columns, double spacing, QWidget *parent)
    : QWidget(parent), m_color(color), m_columns(columns), m_spacing(spacing),
      m_marked(int(ColorSwatches::_availableColors().indexOf(color)))
{
    setObjectName(QStringLiteral("color-picker"));
    const S &s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *grid = new SwatchGrid(columns, spacing, [this] { return m_marked; }, [this](int i) { tapSwatch(i); },
                                nullptr);
    m_grid = grid;
    scroll->setWidget(grid);
    AppTheme::styleScrollArea(scroll);
    column->addWidget(scroll, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_preview = new ColorPreview([this] { return m_color; }, this);
    row->addWidget(m_preview);
    QWidget *hexBox = nullptr;
    _hexController = makeHexField(this, &hexBox);
    _hexController->setText(ColorSwatches::hexOf(m_color));
    _hexController->installEventFilter(this);
    connect(_hexController, &QLineEdit::textEdited, this, [this](const QString &text) {
        _isEditingHex = true;
        if (text.size() == 6)
            _updateColorFromHex(text);
    });
    connect(_hexController, &QLineEdit::returnPressed, this, [this] {
        _isEditingHex = false;
        _updateColorFromHex(_hexController->text());
    });
    row->addWidget(hexBox);
    row->addStretch(1);
    auto *custom = new IconTextButton(kPalette, s.customColors(), this);
    custom->setObjectName(QStringLiteral("custom-colors"));
    connect(custom, &QAbstractButton::clicked, this, [this] { _showCustomColorPicker(); });
    m_custom = custom;
    row->addWidget(custom);
    column->addLayout(row);
}

QPoint ColorPickerWidget::swatchCentre(int index) const
{
    return static_cast<SwatchGrid *>(m_grid)->circle(index).center().toPoint();
}

bool ColorPickerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _hexController && event->type() == QEvent::MouseButtonPress)
        _isEditingHex = true;
    return QWidget::eventFilter(watched, event);
}

void ColorPickerWidget::tapSwatch(int index)
{
    const auto &colors = ColorSwatches::_availableColors();
    if (index < 0 || index >= colors.size())
        return;
    m_marked = index;
    setColor(colors[index]);
}

void ColorPickerWidget::setColor(quint32 color)
{
    m_color = color;
    m_grid->update();
    m_preview->update();
    _updateHexFromColor();
}

void ColorPickerWidget::_updateHexFromColor()
{
    // What the user is typing stays until they finish it.
    if (!_isEditingHex && _hexController->text() != ColorSwatches::hexOf(m_color))
        _hexController->setText(ColorSwatches::hexOf(m_color));
}

void ColorPickerWidget::_updateColorFromHex(const QString &text)
{
    const auto color = ColorSwatches::colorFromHex(text);
    if (!color)
        return;
    _isEditingHex = false;
    setColor(*color);
}

void ColorPickerWidget::_showCustomColorPicker()
{
    QPointer<ColorPickerWidget> self(this);
    showCustomColorPicker(this, [self](quint32 color) {
        if (self)
            self->setColor(color);
    }, m_color);
}

// ---- CustomColorPickerWidget --------------------------------------------------------

CustomColorPickerWidget::CustomColorPickerWidget(quint32 color, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("custom-color-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    m_area = new SaturationValueArea(this, this);
    m_slider = new HueSlider(this, this);
    column->addWidget(m_area, 0, Qt::AlignHCenter);
    column->addWidget(m_slider, 0, Qt::AlignHCenter);
    QWidget *hexBox = nullptr;
    m_hex = makeHexField(this, &hexBox);
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const auto c = ColorSwatches::colorFromHex(text))
            setFromRgb(*c, false);
    });
    connect(m_hex, &QLineEdit::returnPressed, this, [this] {
        if (const auto c = ColorSwatches::colorFromHex(m_hex->text()))
            setFromRgb(*c, true);
    });
    auto *hexRow = new QHBoxLayout;
    hexRow->setContentsMargins(0, 0, 0, 0);
    hexRow->addStretch(1);
    hexRow->addWidget(hexBox);
    hexRow->addStretch(1);
    column->addLayout(hexRow);
    column->addStretch(1);
    setFromRgb(color | 0xFF000000u, true);
}

void CustomColorPickerWidget::setHsv(double hue, double saturation, double value)
{
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    m_color = QColor::fromHsvF(hue / 360.0, saturation, value).rgba() | 0xFF000000u;
    if (m_hex->text() != ColorSwatches::hexOf(m_color))
        m_hex->setText(ColorSwatches::hexOf(m_color));
    m_area->update();
    m_slider->update();
}

void CustomColorPickerWidget::setFromRgb(quint32 color, bool updateField)
{
    const QColor c = QColor::fromRgba(color);
    m_color = color | 0xFF000000u;
    // A grey has no hue of its own: the slider stays where it was.
    if (c.hsvHueF() >= 0)
        m_hue = c.hsvHueF() * 360.0;
    m_saturation = c.hsvSaturationF();
    m_value = c.valueF();
    if (updateField)
        m_hex->setText(ColorSwatches::hexOf(m_color));
    m_area->update();
    m_slider->update();
}

// ---- the dialogs ----------------------------------------------------------------------

void showColorPicker(QWidget *context, int columns, std::function<void(quint32)> picked, quint32 color, double height)
{
    const S *scoped = S::maybeOf(context);
    const S &s = scoped ? *scoped : S::current();
    CommonDialogOptions o;
    o.title = s.selectColor();
    o.height = height;
    o.actionHeight = 44;
    o.onOkPressed = [picked = std::move(picked)](QWidget *content) {
        if (auto *picker = qobject_cast<ColorPickerWidget *>(content); picker && picked)
            picked(picker->color());
        return okDone();
    };
    showCommonDialog(context, new ColorPickerWidget(color, columns), std::move(o));
}

void showCustomColorPicker(QWidget *context, std::function<void(quint32)> picked, quint32 color)
{
    const S *scoped = S::maybeOf(context);
    const S &s = scoped ? *scoped : S::current();
    CommonDialogOptions o;
    o.title = s.customColors();
    o.height = 340;
    o.actionHeight = 44;
    o.onOkPressed = [picked = std::move(picked)](QWidget *content) {
        if (auto *picker = qobject_cast<CustomColorPickerWidget *>(content); picker && picked)
            picked(picker->color());
        return okDone();
    };
    showCommonDialog(context, new CustomColorPickerWidget(color), std::move(o));
}
