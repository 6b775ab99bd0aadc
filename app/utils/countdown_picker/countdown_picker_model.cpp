#include "utils/countdown_picker/countdown_picker_model.h"

#include "generated/intl/s.h"
#include "utils/date_time_rows.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

QString countdownTypeName(CountdownType type)
{
    switch (type) {
    case CountdownType::countdown: return QStringLiteral("countdown");
    case CountdownType::focus: return QStringLiteral("focus");
    case CountdownType::countup: return QStringLiteral("countup");
    case CountdownType::target: return QStringLiteral("target");
    }
    return {};
}

QString desktopRunModeName(DesktopCountdownRunMode mode)
{
    switch (mode) {
    case DesktopCountdownRunMode::currentWindow: return QStringLiteral("currentWindow");
    case DesktopCountdownRunMode::compact: return QStringLiteral("compact");
    case DesktopCountdownRunMode::fullscreen: return QStringLiteral("fullscreen");
    }
    return {};
}

bool _supportsDesktopCompact(CountdownType) { return true; }

CountdownPickerWidget CountdownPickerWidget::fromSettings(std::function<void(CountdownType)> onTypeChanged)
{
    CountdownPickerWidget w;
    w.showSeconds = SettingsManager::_countdownShowSeconds;
    w.focus = SettingsManager::currentFocusSettings();
    w.focus.timerMode = SettingsManager::_focusTimerMode;
    w.focus.breakDurationSeconds = SettingsManager::_focusBreakDurationSeconds;
    const double loop = SettingsManager::_countdownLoopInterval;
    w.loopInterval = std::isfinite(loop) && loop > 0 ? loop : 0.0;
    w.desktopFullscreen = SettingsManager::_desktopCountdownFullscreen;
    w.desktopCompact = SettingsManager::_desktopCountdownCompact;
    w.onTypeChanged = std::move(onTypeChanged);
    w._syncFocusDurationToCountdownFields();
    return w;
}

void CountdownPickerWidget::_syncFocusDurationToCountdownFields()
{
    const int total = qMax(0, focus.focusDurationSeconds);
    hours = total / 3600;
    minutes = total % 3600 / 60;
    seconds = total % 60;
}

const QList<int> _CountdownPickerWidgetState::kDurationPresets = {300, 600, 900, 1500, 1800, 3600};
const QList<double> _CountdownPickerWidgetState::kLoopIntervals = {0.25, 0.5, 0.75, 1, 2, 5, 10, 15, 30, 45, 60};

_CountdownPickerWidgetState::_CountdownPickerWidgetState(CountdownPickerWidget &widget, std::function<void()> needsBuild)
    : m_widget(widget), m_needsBuild(std::move(needsBuild))
{
}

void _CountdownPickerWidgetState::setState()
{
    if (m_needsBuild)
        m_needsBuild();
}

CountdownType _CountdownPickerWidgetState::selectedCountdownType() const
{
    if (m_widget.type == CountdownType::focus || m_widget.type == CountdownType::countdown)
        return m_widget.type;
    return m_widget.callbackType;
}

bool _CountdownPickerWidgetState::isManualCountdown() const { return m_widget.type == CountdownType::countdown; }

int _CountdownPickerWidgetState::countdownDurationSeconds() const
{
    return m_widget.hours * 3600 + m_widget.minutes * 60 + m_widget.seconds;
}

bool _CountdownPickerWidgetState::hasInvalidTargetTime() const
{
    return m_widget.type == CountdownType::target && _targetTime && *_targetTime < _minimumValidTargetTime();
}

DesktopCountdownRunMode _CountdownPickerWidgetState::_desktopRunMode() const
{
    if (m_widget.desktopCompact && _supportsDesktopCompact(m_widget.type))
        return DesktopCountdownRunMode::compact;
    if (m_widget.desktopFullscreen)
        return DesktopCountdownRunMode::fullscreen;
    return DesktopCountdownRunMode::currentWindow;
}

void _CountdownPickerWidgetState::_selectCountdownType(CountdownType type)
{
    if (m_widget.type == CountdownType::countdown)
        _manualCountdownSeconds = countdownDurationSeconds();
    m_widget.type = type;
    m_widget.callbackType = type;
    if (!_supportsDesktopCompact(type))
        m_widget.desktopCompact = false;
    if (type == CountdownType::countdown) {
        int length = kDefaultCountdownSeconds;
        if (_manualCountdownSeconds)
            length = *_manualCountdownSeconds;
        else if (const std::optional<int> stored = SettingsManager::lastManualCountdownDurationSeconds())
            length = *stored;
        _setCountdownDuration(length);
        ++_timePickerGeneration;
    }
    if (type == CountdownType::focus)
        m_widget._syncFocusDurationToCountdownFields();
    setState();
    if (m_widget.onTypeChanged)
        m_widget.onTypeChanged(type);
}

void _CountdownPickerWidgetState::_selectCountdownDuration(int seconds)
{
    if (seconds == countdownDurationSeconds())
        return;
    _setCountdownDuration(seconds);
    _manualCountdownSeconds = seconds;
    ++_timePickerGeneration;
    m_widget.callbackType = CountdownType::countdown;
    setState();
}

void _CountdownPickerWidgetState::_setCountdownDuration(int seconds)
{
    const int s = qMax(0, seconds);
    m_widget.hours = s / 3600;
    m_widget.minutes = s % 3600 / 60;
    m_widget.seconds = s % 60;
}

void _CountdownPickerWidgetState::_syncTargetSelection(const QDateTime &target, const QDateTime &display,
                                                       const QDateTime &minimumValid)
{
    _targetTime = target;
    m_widget.callbackType = CountdownType::countdown;
    if (target < minimumValid)
        return;
    const qint64 total = display.secsTo(target);
    const qint64 wholeMinutes = total / 60;
    m_widget.hours = int(total / 3600);
    m_widget.minutes = int(wholeMinutes - 60 * (total / 3600));
    m_widget.seconds = int(total - 60 * wholeMinutes);
}

QDateTime _CountdownPickerWidgetState::_minimumValidTargetTime() const
{
    return targetBounds(SettingsManager::getCurrentDisplayTime()).minimumValid;
}

void _CountdownPickerWidgetState::_selectDesktopRunMode(DesktopCountdownRunMode mode)
{
    m_widget.desktopCompact = mode == DesktopCountdownRunMode::compact;
    m_widget.desktopFullscreen = mode == DesktopCountdownRunMode::fullscreen;
    setState();
}

void _CountdownPickerWidgetState::_initCountdownDropdownMenuItems()
{
    _loopIntervalItems.clear();
    for (double v : kLoopIntervals) {
        LoopIntervalItem item;
        item.value = v;
        item.label = v != std::floor(v) ? S::current().focusDurationSeconds(int(std::lround(v * 60)))
                                        : S::current().focusDurationMinutes(int(v));
        item.checked = v == m_widget.loopInterval;
        if (item.checked)
            _loopIntervalLabel = item.label;
        _loopIntervalItems.append(item);
    }
}

QString _CountdownPickerWidgetState::_countdownDurationLabel(int seconds)
{
    const int s = qMax(0, seconds);
    const int h = s / 3600, m = s % 3600 / 60, r = s % 60;
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (r > 0 && h > 0)
        return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(r);
    if (r > 0 && m > 0)
        return QString::number(m) + QLatin1Char(':') + two(r);
    if (r > 0)
        return S::current().focusDurationSeconds(r);
    if (h > 0 && m > 0)
        return S::current().focusDurationHoursMinutes(h, m);
    if (h > 0)
        return S::current().focusDurationHours(h);
    return S::current().focusDurationMinutes(m);
}

bool _CountdownPickerWidgetState::_onTimePickerChanged(int generation, int hours, int minutes, int seconds)
{
    if (m_widget.type != CountdownType::countdown || generation != _timePickerGeneration) {
        qDebug().noquote() << QStringLiteral("Ignore stale countdown select while type=CountdownType.") +
                                  countdownTypeName(m_widget.type);
        return false;
    }
    m_widget.hours = hours;
    m_widget.minutes = minutes;
    m_widget.seconds = seconds;
    _manualCountdownSeconds = countdownDurationSeconds();
    m_widget.callbackType = CountdownType::countdown;
    qDebug().noquote() << QStringLiteral("select:%1:%2:%3").arg(hours).arg(minutes).arg(seconds);
    setState();
    return true;
}

std::optional<int> _CountdownPickerWidgetState::lastUsedChip() const
{
    return SettingsManager::lastManualCountdownDurationSeconds();
}

QList<int> _CountdownPickerWidgetState::presetChips() const
{
    QList<int> chips;
    const std::optional<int> last = lastUsedChip();
    if (last)
        chips.append(*last);
    for (int preset : kDurationPresets) {
        if (!last || preset != *last)
            chips.append(preset);
    }
    return chips;
}

void _CountdownPickerWidgetState::setLoopEnabled(bool on)
{
    m_widget.loopInterval = on ? 1.0 : 0.0;
    setState();
}

void _CountdownPickerWidgetState::selectLoopInterval(std::optional<double> minutes)
{
    if (!minutes)
        return;
    m_widget.loopInterval = *minutes;
    setState();
}

void _CountdownPickerWidgetState::setShowSeconds(bool on)
{
    m_widget.showSeconds = on;
    setState();
}

TargetBounds _CountdownPickerWidgetState::targetBounds(const QDateTime &display)
{
    TargetBounds b;
    b.display = display;
    const int year = display.date().year();
    b.lower = makeLocalDateTime(QDate(year, 1, 1), QTime(0, 0));
    b.upper = makeLocalDateTime(QDate(year + 5, 12, 31), QTime(23, 59, 59));
    const QTime t = display.time();
    // Cut to the minute by subtraction: a wall-clock time built anew may fall into a DST gap.
    b.minimumValid = display.addMSecs(-(t.second() * 1000 + t.msec())).addSecs(60);
    return b;
}

TargetBounds _CountdownPickerWidgetState::prepareBuild()
{
    _initCountdownDropdownMenuItems();
    const TargetBounds b = targetBounds(SettingsManager::getCurrentDisplayTime());
    if (!_targetTime)
        _targetTime = b.minimumValid.addSecs(-60 + 7200);
    if (*_targetTime < b.lower)
        _targetTime = b.lower;
    else if (*_targetTime > b.upper)
        _targetTime = b.upper;
    if (m_widget.type == CountdownType::target)
        _syncTargetSelection(*_targetTime, b.display, b.minimumValid);
    qDebug().noquote() << "initDate:" + _targetTime->toString(Qt::ISODate);
    return b;
}

void _CountdownPickerWidgetState::_onTargetWheelsChanged(const QDateTime &chosen, const TargetBounds &bounds)
{
    const QTime t = chosen.time();
    _syncTargetSelection(makeLocalDateTime(chosen.date(), QTime(t.hour(), t.minute())), bounds.display,
                         bounds.minimumValid);
    setState();
}

OptionsRowArrangement optionsRowArrangement(double available, double loopWidth, double secondsWidth,
                                            double selectorWidth)
{
    const bool selector = selectorWidth > 0;
    if (loopWidth + secondsWidth + selectorWidth + (selector ? 8 : 2) <= available)
        return OptionsRowArrangement::oneLine;
    if (loopWidth + secondsWidth + 8 <= available)
        return OptionsRowArrangement::selectorBelow;
    return OptionsRowArrangement::stacked;
}

double selectorIndent(double available, double selectorWidth)
{
    return selectorWidth > available - 44 ? 0 : 44;
}

double _dialogWidth(CountdownType type, double windowWidth)
{
    return std::min(type == CountdownType::focus ? 500.0 : 440.0, std::max(360.0, windowWidth - 56));
}

double _dialogHeight(CountdownType type, double windowHeight)
{
    double typeHeight = 660;
    switch (type) {
    case CountdownType::countdown: typeHeight = 660; break;
    case CountdownType::focus: typeHeight = 680; break;
    case CountdownType::countup: typeHeight = 360; break;
    case CountdownType::target: typeHeight = 420; break;
    }
    return std::min(typeHeight, std::max(320.0, std::min(720.0, 0.86 * windowHeight)));
}
