#include "plugin/plugin_flip_clock_view.h"

#include "desktop/plugin_flip_clock_display.h"
#include "flip_clock/card_painting.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "plugin/plugin_settings_manager.h"
#include "settings/settings_manager.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <cmath>

using P = PluginSettingsManager;

int PluginFlipClockView::tickDelayMs(const QTime &now, bool showSeconds)
{
    const qint64 ms = now.msec();
    qint64 delayUs = showSeconds ? 1000000 - ms * 1000 : 60000000 - qint64(now.second()) * 1000000 - ms * 1000;
    if (delayUs / 1000 < 16)
        delayUs += showSeconds ? 1000000 : 60000000;
    return int(delayUs / 1000);
}

int PluginFlipClockView::_displayHour(const QDateTime &t, bool enable24Hour)
{
    const int h = t.time().hour();
    if (enable24Hour || h <= 12)
        return h;
    return h - 12;
}

QString PluginFlipClockView::_hourTipsFor(const QDateTime &t, bool enable24Hour)
{
    if (enable24Hour)
        return {};
    return t.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

QDateTime PluginFlipClockView::_clockTime(const QDateTime &t, bool enable24Hour)
{
    return PluginFlipClockDisplay::displayTime(t, _displayHour(t, enable24Hour));
}

double PluginFlipClockView::_clockScale(double availableWidth, bool showSeconds)
{
    const int groups = showSeconds ? 3 : 2;
    const double natural = 100.0 * groups + 6.0 * (groups - 1);
    if (natural <= 0 || !std::isfinite(availableWidth))
        return 1;
    return availableWidth * (showSeconds ? 0.8 : 0.6) / natural;
}

PluginFlipClockView::PluginFlipClockView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plugin-flip-clock-view"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QDateTime d = SettingsManager::getCurrentDisplayTime();
    _initialTime = _clockTime(d, P::enable24Hour);
    _lastTime = _initialTime;
    _dateText = SettingsManager::formatNowDate();
    _hourTips = _hourTipsFor(d, P::enable24Hour);
    _scheduleTick();
}

PluginFlipClockView::~PluginFlipClockView()
{
    _ticking = false;
    ++_tickGeneration;  // a pending tick finds nothing to do
}

void PluginFlipClockView::_scheduleTick()
{
    ++_tickGeneration;
    _tickPending = false;
    if (!_ticking)
        return;
    const int delay = tickDelayMs(Clock::now().time(), P::showSeconds);
    const quint64 generation = _tickGeneration;
    _tickPending = true;
    Timers::singleShot(delay, this, [this, generation] {
        if (generation == _tickGeneration)
            _handleTick();
    });
}

void PluginFlipClockView::_handleTick()
{
    if (!_ticking)
        return;
    _syncClockToNow();
    _scheduleTick();
}

void PluginFlipClockView::_syncClockToNow()
{
    const QDateTime d = SettingsManager::getCurrentDisplayTime();
    _lastTime = _clockTime(d, P::enable24Hour);
    if (m_display)
        m_display->showTime(_lastTime);
    const QString date = SettingsManager::formatNowDate();
    const QString tips = _hourTipsFor(d, P::enable24Hour);
    if (date == _dateText && tips == _hourTips)
        return;
    _dateText = date;
    _hourTips = tips;
    if (m_display)
        m_display->setAmPmText(tips);
    if (m_date)
        m_date->setText(date);
}

void PluginFlipClockView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutClock();
}

void PluginFlipClockView::layoutClock()
{
    const double scale = _clockScale(width(), P::showSeconds);
    const double cardScale = scale * SettingsManager::_digitScale;
    const Qt::Orientation orientation = PluginFlipClockDisplay::orientationFor(window()->size());
    if (!m_display || cardScale != m_builtScale || orientation != m_display->config().orientation) {
        delete m_display;
        PluginFlipClockDisplayConfig c;
        // The cards start from the value fed last, so a rebuild does not flip back.
        c.initialTime = _lastTime;
        c.showSeconds = P::showSeconds;
        c.paddingZero = P::paddingZero;
        c.amPmText = _hourTips;
        c.digitColor = P::digitColor;
        c.panelColor = withAlpha(P::backgroundColor, P::opacity);
        c.hingeColor = PluginFlipClockDisplay::hingeColorFor(c.panelColor);
        c.scale = cardScale;
        c.orientation = orientation;
        m_display = new PluginFlipClockDisplay(c, this);
        m_display->show();
        m_builtScale = cardScale;
    }
    m_display->move((width() - m_display->width()) / 2, (height() - m_display->height()) / 2);

    if (P::showDate) {
        if (!m_date) {
            m_date = new QLabel(this);
            m_date->setObjectName(QStringLiteral("plugin-date-line"));
            m_date->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_date->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            m_date->show();
        }
        QFont font = m_date->font();
        font.setPixelSize(std::max(1, int(std::lround(16 * scale))));
        m_date->setFont(font);
        QPalette palette = m_date->palette();
        palette.setColor(QPalette::WindowText, argb(P::dateColor));
        m_date->setPalette(palette);
        m_date->setText(_dateText);
        m_date->setGeometry(0, 0, width(), m_date->sizeHint().height());
        m_date->raise();
    }
}
