#include "design/settings_tiles.h"

#include "design/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

// --- SettingSlider -----------------------------------------------------------

SettingSlider::SettingSlider(QWidget *title, QWidget *slider, const QString &valueText, QWidget *parent)
    : QWidget(parent), m_slider(slider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (title)
        row->addWidget(title, 1);
    m_value = new QLabel(valueText, this);
    m_value->setObjectName(QStringLiteral("settingSliderValue"));
    m_value->setFont(AppTheme::font(14, 600));
    QPalette pal = m_value->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(AppTheme::accent));
    m_value->setPalette(pal);
    row->addWidget(m_value);
    column->addLayout(row);
    if (slider)
        column->addWidget(slider);
}

void SettingSlider::setValueText(const QString &text) { m_value->setText(text); }
QString SettingSlider::valueText() const { return m_value->text(); }

// --- ScaleSettingTile ----------------------------------------------------------

QString ScaleSettingTile::percentText(double scale)
{
    // std::round rounds halves away from zero; the small nudge keeps 0.145
    // (stored as 0.14499..) on the side a person reads it.
    const double percent = scale * 100;
    return QString::number(static_cast<long long>(std::round(percent + (percent >= 0 ? 1e-9 : -1e-9)))) +
           QLatin1Char('%');
}

ScaleSettingTile::ScaleSettingTile(const QString &title, double scale, std::function<void(double)> onChanged,
                                   QWidget *parent)
    : QWidget(parent), m_scale(scale)
{
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("scaleTileTitle"));
    titleLabel->setFont(AppTheme::font(14));
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(AppTheme::listTitle));
    titleLabel->setPalette(pal);
    TvSlider::Options o;
    o.value = scale;
    o.min = 0.1;
    o.max = 2.0;
    o.divisions = 38;
    o.onChanged = std::move(onChanged);
    m_slider = new TvSlider(std::move(o), this);
    m_slider->setObjectName(QStringLiteral("scaleTileSlider"));
    m_row = new SettingSlider(titleLabel, m_slider, percentText(scale), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
}

void ScaleSettingTile::setScale(double scale)
{
    m_scale = scale;
    m_slider->setValue(scale);
    m_row->setValueText(percentText(scale));
}

QString ScaleSettingTile::valueText() const { return m_row->valueText(); }

// --- SettingsContent -----------------------------------------------------------

SettingsContent::SettingsContent(QWidget *content, const QMargins &padding, QWidget *parent)
    : QScrollArea(parent), m_column(content), m_padding(padding)
{
    setObjectName(QStringLiteral("settingsContent"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_canvas = new QWidget;
    m_canvas->setAutoFillBackground(false);
    if (content) {
        content->setParent(m_canvas);
        content->installEventFilter(this);
    }
    setWidget(m_canvas);
    AppTheme::styleScrollArea(this);
}

bool SettingsContent::eventFilter(QObject *watched, QEvent *event)
{
    // The column grew or shrank: place it again.
    if (watched == m_column && event->type() == QEvent::LayoutRequest)
        placeColumn();
    return QScrollArea::eventFilter(watched, event);
}

void SettingsContent::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeColumn();
}

void SettingsContent::placeColumn()
{
    const int viewportWidth = viewport()->width();
    const int available = std::max(0, viewportWidth - m_padding.left() - m_padding.right());
    const int columnWidth = std::min(available, maxColumnWidth);
    int columnHeight = 0;
    if (m_column) {
        columnHeight = m_column->hasHeightForWidth() ? m_column->heightForWidth(columnWidth)
                                                     : m_column->sizeHint().height();
        const int x = m_padding.left() + (available - columnWidth) / 2;
        m_column->setGeometry(x, m_padding.top(), columnWidth, columnHeight);
    }
    m_canvas->resize(viewportWidth, m_padding.top() + columnHeight + m_padding.bottom());
}
