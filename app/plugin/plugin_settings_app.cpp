#include "plugin/plugin_settings_app.h"

#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "design/text_button.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "generated/intl/s.h"
#include "shell/app_services.h"
#include "shell/window_drag_area.h"
#include "plugin/plugin_channel.h"
#include "settings/settings_manager.h"
#include "utils/color_picker.h"
#include "utils/future_steps.h"
#include "utils/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr double kCardRadius = 16, kCardMargin = 4;
constexpr quint32 kGreyText = 0xFF8A919E;
constexpr quint32 kCardBorder = 0xFFD9DDE3;

QLabel *rowTitle(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(AppTheme::font(14));
    label->setWordWrap(true);
    return label;
}

// A colour row: the title, then a 20 x 20 circle of the working colour; a
// click opens the colour picker.
class ColorRow : public QAbstractButton {
public:
    ColorRow(const QString &title, const quint32 *color) : m_color(color)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(44);
        setFont(AppTheme::font(14));
    }
    QSize sizeHint() const override { return QSize(200, 44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::color(isDown() ? AppTheme::pressedFill : AppTheme::hoverFill));
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
        }
        const QRect circle = QStyle::visualRect(layoutDirection(), rect(),
                                                QRect(width() - 16 - 20, (height() - 20) / 2, 20, 20));
        const QRect text = QStyle::visualRect(layoutDirection(), rect(), QRect(16, 0, width() - 16 - 20 - 24, height()));
        p.setPen(AppTheme::color(AppTheme::textPrimary));
        p.setFont(font());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, this->text());
        p.setPen(QPen(AppTheme::color(AppTheme::outline), 1));
        p.setBrush(AppTheme::color(*m_color));
        p.drawEllipse(QRectF(circle).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    const quint32 *m_color;
};

QWidget *card(std::initializer_list<QWidget *> rows)
{
    auto *frame = new QFrame;
    frame->setProperty("role", QStringLiteral("card"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (QWidget *row : rows)
        column->addWidget(row);
    return frame;
}

}  // namespace

// --- the form -----------------------------------------------------------------

PluginSettingsWidget::PluginSettingsWidget(int index, platform::WindowHandle windowHandle, qint64 pluginPid,
                                           QWidget *parent)
    : QWidget(parent), index(index), windowHandle(windowHandle), pluginPid(pluginPid),
      values(PluginSettingsValues::fromStore())
{
    setObjectName(QStringLiteral("plugin-settings"));
    SettingsManager::applyLanguage();
    const S &s = S::current();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 8, 12, 12);
    outer->setSpacing(0);

    // 1. The title strip: dragging it moves the window.
    auto *title = new QLabel(s.widgetSettings());
    title->setAlignment(Qt::AlignCenter);
    title->setFont(AppTheme::font(14, 600));
    auto *strip = new WindowDragArea(title);
    strip->setObjectName(QStringLiteral("plugin-settings-title"));
    strip->setDoubleClickMaximises(false);
    strip->setFixedHeight(24);
    outer->addWidget(strip);
    outer->addSpacing(20);

    // 2. The four cards in a scrolling column.
    auto *column = new QWidget;
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 4, 0);
    cards->setSpacing(8);
    cards->addWidget(card({switchRow(QStringLiteral("autoRun"), s.autoRun(), &values.startup),
                           switchRow(QStringLiteral("keepTaskbar"), s.keepTaskbar(), &values.keepTaskbar)}));
    cards->addWidget(card({switchRow(QStringLiteral("hour24"), s.hour24(), &values.enable24Hour),
                           switchRow(QStringLiteral("displaySeconds"), s.displaySeconds(), &values.showSeconds),
                           switchRow(QStringLiteral("displayDate"), s.displayDate(), &values.showDate),
                           switchRow(QStringLiteral("paddingZero"), s.paddingZero(), &values.paddingZero)}));
    cards->addWidget(card({colorRowFor(QStringLiteral("backgroundColor"), s.backgroundColor(), &values.backgroundColor),
                           colorRowFor(QStringLiteral("digitColor"), s.digitColor(), &values.digitColor),
                           colorRowFor(QStringLiteral("dateColor"), s.dateColor(), &values.dateColor)}));

    TvSlider::Options opacity;
    opacity.value = values.opacity;
    opacity.min = 0;
    opacity.max = 255;
    opacity.onChanged = [this](double v) { onOpacityChanged(v); };
    m_opacity = new TvSlider(opacity);
    m_opacity->setObjectName(QStringLiteral("plugin-settings-opacity"));
    TvSlider::Options scale;
    scale.value = values.scale;
    scale.min = PluginChannel::kMinScale;
    scale.max = PluginChannel::kMaxScale;
    scale.onChanged = [this](double v) { onScaleChanged(v); };
    m_scale = new TvSlider(scale);
    m_scale->setObjectName(QStringLiteral("plugin-settings-scale"));
    cards->addWidget(card({sliderRow(s.opacity(), &m_opacityValue, m_opacity),
                           sliderRow(s.scale(), &m_scaleValue, m_scale)}));
    cards->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("plugin-settings-scroll"));
    m_scroll->setWidget(column);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppTheme::styleScrollArea(m_scroll);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(m_scroll, 1);
    outer->addSpacing(8);

    // 3. The action row.
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("plugin-settings-actions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto *cancelButton = new QPushButton(s.cancel());
    cancelButton->setObjectName(QStringLiteral("plugin-settings-cancel"));
    cancelButton->setProperty("role", QStringLiteral("text"));
    cancelButton->setCursor(Qt::PointingHandCursor);
    cancelButton->setStyleSheet(QStringLiteral("color: %1").arg(cssColor(kGreyText)));
    m_cancel = cancelButton;
    row->addWidget(m_cancel);
    row->addSpacing(20);
    m_save = new TextButton(s.save(), TextButton::raised);
    m_save->setObjectName(QStringLiteral("plugin-settings-save"));
    m_save->setFixedWidth(100);
    row->addWidget(m_save);
    row->addStretch(1);
    outer->addWidget(actions);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });

    refreshValues();
}

QWidget *PluginSettingsWidget::switchRow(const QString &key, const QString &title, bool *field)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row-") + key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 8, 4);
    layout->setSpacing(8);
    layout->addWidget(rowTitle(title), 1);
    auto *toggle = new ThemedSwitch;
    toggle->setObjectName(QStringLiteral("switch-") + key);
    toggle->setChecked(*field);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    row->setMinimumHeight(44);
    connect(toggle, &QAbstractButton::toggled, this, [field](bool on) { *field = on; });
    m_switches.append({key, toggle});
    return row;
}

QWidget *PluginSettingsWidget::colorRowFor(const QString &key, const QString &title, quint32 *field)
{
    auto *row = new ColorRow(title, field);
    row->setObjectName(QStringLiteral("color-") + key);
    connect(row, &QAbstractButton::clicked, this, [this, key] { pickColor(key); });
    m_colors.append({key, row});
    return row;
}

QWidget *PluginSettingsWidget::sliderRow(const QString &title, QLabel **value, TvSlider *slider)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 8, 4);
    layout->setSpacing(8);
    auto *text = new QWidget;
    auto *textRow = new QHBoxLayout(text);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(0);
    textRow->addWidget(rowTitle(title + QLatin1Char(' ')));
    *value = new QLabel;
    (*value)->setFont(AppTheme::font(14, 600));
    (*value)->setStyleSheet(QStringLiteral("color: %1").arg(cssColor(AppTheme::accent)));
    textRow->addWidget(*value);
    textRow->addStretch(1);
    layout->addWidget(text, 1);
    slider->setFixedWidth(200);
    layout->addWidget(slider, 0, Qt::AlignVCenter);
    row->setMinimumHeight(48);
    return row;
}

void PluginSettingsWidget::refreshValues()
{
    m_opacityValue->setText(opacityText());
    m_scaleValue->setText(scaleText());
    for (const auto &[key, row] : m_colors)
        row->update();
}

QString PluginSettingsWidget::opacityText() const { return PluginSettingsSave::opacityText(values.opacity); }
QString PluginSettingsWidget::scaleText() const { return PluginSettingsSave::scaleText(values.scale); }

QAbstractButton *PluginSettingsWidget::switchFor(const QString &key) const
{
    for (const auto &[k, b] : m_switches)
        if (k == key)
            return b;
    return nullptr;
}

QAbstractButton *PluginSettingsWidget::colorRow(const QString &key) const
{
    for (const auto &[k, b] : m_colors)
        if (k == key)
            return b;
    return nullptr;
}

void PluginSettingsWidget::onOpacityChanged(double opacity)
{
    values.opacity = std::clamp(int(opacity), 0, 255);
    refreshValues();
}

void PluginSettingsWidget::onScaleChanged(double scale)
{
    values.scale = scale;
    refreshValues();
    PluginSettingsSave::resizeWidget(index, windowHandle, scale);
}

void PluginSettingsWidget::pickColor(const QString &key)
{
    quint32 *field = key == QLatin1String("backgroundColor") ? &values.backgroundColor
                     : key == QLatin1String("digitColor")    ? &values.digitColor
                                                             : &values.dateColor;
    QPointer<PluginSettingsWidget> self(this);
    showColorPicker(
        this, 6,
        [self, field](quint32 color) {
            if (!self)
                return;
            *field = color;
            self->refreshValues();
        },
        *field, 280);
}

void PluginSettingsWidget::setBusy(bool busy)
{
    m_cancel->setEnabled(!busy);
    m_save->setEnabled(!busy);
}

void PluginSettingsWidget::cancel()
{
    // Once Cancel has begun the process ends; once Save has begun it decides.
    if (m_saving || m_cancelling)
        return;
    m_cancelling = true;
    setBusy(true);
    PluginSettingsSave::cancel(index, windowHandle, values);
}

void PluginSettingsWidget::save()
{
    if (m_saving || m_cancelling)
        return;  // one Save at a time, and none after Cancel
    m_saving = true;
    setBusy(true);
    QPointer<PluginSettingsWidget> self(this);
    FutureSteps::whenFinished(PluginSettingsSave::save(index, windowHandle, values, this), this,
                              [self](std::optional<QString> error) {
                                  if (!self || !error)
                                      return;  // saved: the process ends in a moment
                                  self->m_saving = false;
                                  self->setBusy(false);
                                  AppToast::show(self, *error);
                              });
}

// --- the root -------------------------------------------------------------------

PluginSettingsApp::PluginSettingsApp(int index, platform::WindowHandle windowHandle, qint64 pluginPid, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plugin-settings-app"));
    setAttribute(Qt::WA_TranslucentBackground);
    buildSettingsPageTheme(QString::fromUtf8(AppTheme::fontFamily)).applyTo(this);
    m_form = new PluginSettingsWidget(index, windowHandle, pluginPid, this);
    setWindowTitle(S::current().widgetSettings());
}

void PluginSettingsApp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
    AppTheme::paintShadow(p, card, kCardRadius, 3);
    p.setPen(QPen(AppTheme::color(kCardBorder), 1));
    p.setBrush(AppTheme::color(SettingsPageTheme::scaffold));
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
}

void PluginSettingsApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_form->setGeometry(rect().adjusted(int(kCardMargin), int(kCardMargin), -int(kCardMargin), -int(kCardMargin)));
    // This process starts no analytics client: its first layout records the
    // screen size and reports the settings action.
    if (AppServices::learnScreenSize())
        AppServices::reportAction(QStringLiteral("settings"));
}
