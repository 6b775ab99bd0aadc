#include "utils/time_picker.h"

#include "design/app_theme.h"
#include "generated/intl/s.h"
#include "platform/clock.h"

#include <QBoxLayout>
#include <algorithm>

namespace {
constexpr double kRowHeight = 30;
constexpr double kOffCentreOpacity = 0.3;
constexpr int kPickerHeight = 320;

QList<int> range(int count)
{
    QList<int> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << i;
    return out;
}
}  // namespace

_CommonPickerWheelView::_CommonPickerWheelView(PickerScrollController *controller, QList<int> items,
                                               std::function<void(int)> onSelected, QString suffix, QWidget *parent)
    : PickerWheel(controller, int(items.size()), kRowHeight, parent), m_items(std::move(items)),
      m_suffix(std::move(suffix))
{
    setOffCentreOpacity(kOffCentreOpacity);
    setRowText([this](int row) { return textOf(row); });
    const QFont font = AppTheme::font(18);
    setRowLook([font](int) { return PickerRowLook{font, AppTheme::color(AppTheme::textPrimary)}; });
    setOnSelected(std::move(onSelected));
}

QString _CommonPickerWheelView::textOf(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    return QString::number(m_items[row]) + m_suffix;
}

_CommonPickerWheelView *comomPickerBuildListView(PickerScrollController *controller, const QList<int> &items,
                                                 std::function<void(int)> onSelected, const QString &suffix)
{
    auto *wheel = new _CommonPickerWheelView(controller, items, std::move(onSelected), suffix);
    wheel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return wheel;
}

TimePickerWidget::TimePickerWidget(std::shared_ptr<TimeInfo> initial, OnChange onChange, bool reportOnClose,
                                   QWidget *parent)
    : QWidget(parent), _selectTime(std::move(initial)), m_onChange(std::move(onChange)),
      m_reportOnClose(reportOnClose)
{
    setObjectName(QStringLiteral("time-picker"));
    if (!_selectTime) {
        const QTime now = Clock::now().time();
        _selectTime = std::make_shared<TimeInfo>(TimeInfo{now.hour(), now.minute(), now.second()});
    }
    auto item = [](qint64 v, int count) { return int(std::clamp<qint64>(v, 0, count - 1)); };
    _hourController = new PickerScrollController(item(_selectTime->hours, 100), this);
    _minController = new PickerScrollController(item(_selectTime->minutes, 60), this);
    _secController = new PickerScrollController(item(_selectTime->seconds, 60), this);

    const S &s = S::current();
    // _buildHourView, _buildMinView, _buildSecondsView.
    m_hours = comomPickerBuildListView(_hourController, range(100), [this](int i) {
        _selectTime->hours = i;
        notify();
    }, s.hourUnit());
    m_minutes = comomPickerBuildListView(_minController, range(60), [this](int i) {
        _selectTime->minutes = i;
        notify();
    }, s.minuteUnit());
    m_seconds = comomPickerBuildListView(_secController, range(60), [this](int i) {
        _selectTime->seconds = i;
        notify();
    }, s.secondUnit());
    m_hours->setObjectName(QStringLiteral("time-picker-hours"));
    m_minutes->setObjectName(QStringLiteral("time-picker-minutes"));
    m_seconds->setObjectName(QStringLiteral("time-picker-seconds"));

    // Hours, minutes, seconds from left to right in every language: a time
    // reads left to right under Arabic too.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *wheel : {static_cast<QWidget *>(m_hours), static_cast<QWidget *>(m_minutes),
                           static_cast<QWidget *>(m_seconds)}) {
        wheel->setParent(this);
        row->addWidget(wheel, 1);
    }
    setFixedHeight(kPickerHeight);
}

TimePickerWidget::~TimePickerWidget()
{
    if (m_reportOnClose && m_onChange)
        m_onChange(*_selectTime);
    // The wheels go before their controllers.
    delete m_hours;
    delete m_minutes;
    delete m_seconds;
}

void TimePickerWidget::notify()
{
    if (m_onChange)
        m_onChange(*_selectTime);
}
