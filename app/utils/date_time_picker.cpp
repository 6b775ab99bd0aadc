#include "utils/date_time_picker.h"

#include "design/app_theme.h"
#include "design/picker_wheel_math.h"
#include "process/logger.h"
#include "platform/clock.h"
#include "platform/timers.h"

#include <QBoxLayout>
#include <QPointer>
#include <memory>

namespace {

constexpr int kDriveMs = 180;

// The surrounding text style the picker's styles are laid over.
constexpr double kBaseSize = 14;
constexpr int kBaseWeight = 400;

PickerTextStyle merged(const PickerTextStyle &base, const std::optional<PickerTextStyle> &over)
{
    if (!over)
        return base;
    return {over->fontSize ? over->fontSize : base.fontSize, over->fontWeight ? over->fontWeight : base.fontWeight,
            over->color ? over->color : base.color};
}

// Without a style of the caller's: grey disabled rows, the rest by default.
DateTimePickerStyle defaultStyle()
{
    return {std::nullopt, std::nullopt, PickerTextStyle{std::nullopt, std::nullopt, 0xFF9E9E9Eu}};
}

PickerRowLook lookOf(const PickerTextStyle &style)
{
    return {AppTheme::font(style.fontSize.value_or(kBaseSize), style.fontWeight.value_or(kBaseWeight)),
            AppTheme::color(style.color.value_or(AppTheme::textPrimary))};
}

}  // namespace

// ---- _DesktopDateTimeColumn ---------------------------------------------------

_DesktopDateTimeColumn::_DesktopDateTimeColumn(PickerScrollController *controller, int itemCount, double itemExtent,
                                               std::function<int()> selectedRow, QStringList texts,
                                               std::function<bool(int)> disabled,
                                               std::function<PickerRowLook(int, bool, bool)> look,
                                               std::function<void(int)> onChanged, QWidget *parent)
    : PickerWheel(controller, itemCount, itemExtent, parent), m_texts(std::move(texts)),
      m_isDisabled(std::move(disabled))
{
    setScaleDownToFit(true);
    setRowText([this](int row) { return m_texts.value(row); });
    setRowDisabled(m_isDisabled);
    setRowLook([this, selectedRow = std::move(selectedRow), look = std::move(look)](int row) {
        return look(row, row == selectedRow(), m_isDisabled(row));
    });
    setOnSelected(std::move(onChanged));
}

// ---- _DesktopDateTimePicker ---------------------------------------------------

_DesktopDateTimePicker::_DesktopDateTimePicker(double itemExtent, int visibleItemCount, DateTimePickerOption option,
                                               std::optional<DateTimePickerStyle> style,
                                               std::function<void(const QDateTime &)> onChange, QWidget *parent)
    : QWidget(parent), m_itemExtent(itemExtent), m_visibleItemCount(visibleItemCount), m_option(std::move(option)),
      m_rows(m_option.minimum, m_option.maximum), m_onChange(std::move(onChange)), m_givenStyle(std::move(style))
{
    setObjectName(QStringLiteral("date-time-picker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setFixedHeight(int(itemExtent * visibleItemCount));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

_DesktopDateTimePicker::~_DesktopDateTimePicker()
{
    ++m_generation;
    clearColumns();
}

void _DesktopDateTimePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_initialized)
        return;
    m_initialized = true;
    if (_initializeFromWidget())
        scheduleForcedDrive();
}

bool _DesktopDateTimePicker::_initializeFromWidget()
{
    // The style: the caller's, or grey disabled rows only.
    _style = m_givenStyle.value_or(defaultStyle());
    m_rows = DateTimeRows(m_option.minimum, m_option.maximum);
    m_error.clear();

    const ParsedDatePattern parsed = parseDatePattern(m_option.dateFormat);
    QString error = parsed.error;
    if (error.isEmpty() && !m_rows.boundsValid())
        error = QStringLiteral("DateTimePicker bounds are not valid: minimum %1, maximum %2")
                    .arg(m_option.minimum.toString(Qt::ISODate), m_option.maximum.toString(Qt::ISODate));
    if (!error.isEmpty()) {
        // Nothing shows; the caller hears why.
        m_error = error;
        _patterns.clear();
        _types.clear();
        clearColumns();
        logInfo(error);
        Q_EMIT failed(error);
        return false;
    }
    _patterns = parsed.runs;
    _types = parsed.types;

    const QDateTime initial =
        m_option.initialDate && m_option.initialDate->isValid() ? *m_option.initialDate : Clock::now();
    _activeDate = m_rows.clampDate(initial);

    clearColumns();
    for (int i = 0; i < _types.size(); ++i) {
        const _DesktopDateTimeType type = _types[i];
        const int count = m_rows.itemCount(type);
        QStringList texts;
        for (int r = 0; r < count; ++r)
            texts << m_rows.textFor(type, _patterns[i], r, m_option.dateFormat.locale);
        auto *controller =
            new PickerScrollController(PickerWheelMath::clampIndex(m_rows.rowOf(type, _activeDate), count), this);
        _controllers << controller;
        auto *column = new _DesktopDateTimeColumn(
            controller, count, m_itemExtent, [this, type] { return m_rows.rowOf(type, _activeDate); },
            std::move(texts), [this, type](int r) { return m_rows.isRowDisabled(type, r, _activeDate); },
            [this](int, bool selected, bool disabled) { return lookFor(selected, disabled); },
            [this, type, columns = m_columnsGeneration](int r) {
                if (columns == m_columnsGeneration)  // not a column of an earlier start
                    _onColumnChanged(type, r);
            },
            this);
        column->setObjectName(QStringLiteral("date-time-column-%1").arg(i));
        m_columns << column;
    }
    addColumnsToRow();
    return true;
}

void _DesktopDateTimePicker::addColumnsToRow()
{
    // The date columns follow the reading direction; a time's columns read
    // left to right in every language. A right-to-left row puts its first
    // widget on the right, so each run of time columns goes in backwards.
    auto *row = static_cast<QHBoxLayout *>(layout());
    const auto isTime = [](_DesktopDateTimeType t) {
        return t == _DesktopDateTimeType::hour24 || t == _DesktopDateTimeType::hour12 ||
               t == _DesktopDateTimeType::minute || t == _DesktopDateTimeType::second;
    };
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_columns.size();) {
        int end = i + 1;
        if (rightToLeft && isTime(_types[i]))
            while (end < m_columns.size() && isTime(_types[end]))
                ++end;
        for (int k = end - 1; k >= i; --k)
            row->addWidget(m_columns[k], 1);
        i = end;
    }
}

void _DesktopDateTimePicker::clearColumns()
{
    // A start-over may come from inside a column's own report: the old
    // columns go later, their controllers (and so their input) at once.
    ++m_columnsGeneration;
    ++m_driveGeneration;
    for (_DesktopDateTimeColumn *column : m_columns) {
        column->hide();
        column->deleteLater();
    }
    m_columns.clear();
    qDeleteAll(_controllers);
    _controllers.clear();
    _isDriving = false;
}

PickerRowLook _DesktopDateTimePicker::lookFor(bool selected, bool disabled) const
{
    const PickerTextStyle base{kBaseSize, kBaseWeight, AppTheme::textPrimary};
    if (disabled)
        return lookOf(merged(base, _style.disabledStyle));
    if (selected)
        return lookOf(_style.activeStyle ? merged(base, _style.activeStyle)
                                         : PickerTextStyle{18, 600, 0xDE000000u});
    return lookOf(_style.inactiveStyle ? merged(base, _style.inactiveStyle) : PickerTextStyle{18, 400, 0x42000000u});
}

void _DesktopDateTimePicker::scheduleForcedDrive()
{
    const quint64 generation = ++m_generation;
    QPointer<_DesktopDateTimePicker> self(this);
    Timers::singleShot(0, this, [self, generation] {
        if (self && self->m_generation == generation)
            self->_driveControllersToActiveDate(true);
    });
}

void _DesktopDateTimePicker::_onColumnChanged(_DesktopDateTimeType type, int row)
{
    if (_isDriving)
        return;
    QDateTime date = m_rows.dateFromRowIndex(type, row, _activeDate);
    if (m_rows.isDateOutOfRange(date))
        date = m_rows.clampDate(date);
    if (date != _activeDate) {
        _activeDate = date;
        for (_DesktopDateTimeColumn *column : m_columns)
            column->update();
    }
    QPointer<_DesktopDateTimePicker> self(this);
    if (m_onChange)
        m_onChange(date);
    if (self)
        _driveControllersToActiveDate(false);
}

void _DesktopDateTimePicker::_driveControllersToActiveDate(bool force)
{
    if (m_columns.isEmpty())
        return;
    _isDriving = true;
    // One share for this call, one per animation; the last to end clears the flag.
    auto pending = std::make_shared<int>(1);
    QPointer<_DesktopDateTimePicker> self(this);
    const quint64 drive = ++m_driveGeneration;
    auto done = [self, pending, drive] {
        if (--*pending == 0 && self && self->m_driveGeneration == drive) {
            self->_isDriving = false;
            self->reconcileColumns();
        }
    };
    for (int i = 0; i < m_columns.size(); ++i) {
        PickerScrollController *controller = _controllers[i];
        if (!controller->hasClients())
            continue;
        const int target = PickerWheelMath::clampIndex(m_rows.rowOf(_types[i], _activeDate),
                                                       m_rows.itemCount(_types[i]));
        if (!force && controller->selectedItem() == target)
            continue;
        ++*pending;
        controller->animateToItem(target, kDriveMs, done);
    }
    done();
}

void _DesktopDateTimePicker::reconcileColumns()
{
    // Reports that came while the wheels were driven were dropped; a wheel
    // that has come to rest meanwhile on another row than the active date's
    // (a tap two or more rows away) is taken at its word now, so the date
    // always matches what the wheels show.
    for (int i = 0; i < m_columns.size(); ++i) {
        _DesktopDateTimeColumn *column = m_columns[i];
        if (!column->attached() || column->animating() || column->pendingTarget() || column->settlePending())
            continue;
        const int target = PickerWheelMath::clampIndex(m_rows.rowOf(_types[i], _activeDate), column->itemCount());
        if (column->currentItem() != target) {
            _onColumnChanged(_types[i], column->currentItem());
            return;
        }
    }
}

void _DesktopDateTimePicker::setInputs(DateTimePickerOption option, std::optional<DateTimePickerStyle> style)
{
    const bool restart = option.dateFormat.pattern != m_option.dateFormat.pattern ||
                         option.minimum.date().year() != m_option.minimum.date().year() ||
                         option.maximum.date().year() != m_option.maximum.date().year() ||
                         option.initialDate != m_option.initialDate;
    m_option = std::move(option);
    m_givenStyle = std::move(style);
    _style = m_givenStyle.value_or(defaultStyle());
    if (!m_initialized)
        return;
    if (restart) {
        startOver();
        return;
    }
    // Same columns, controllers and active date; the new bounds from now on.
    m_rows = DateTimeRows(m_option.minimum, m_option.maximum);
    for (_DesktopDateTimeColumn *column : m_columns)
        column->update();
}

void _DesktopDateTimePicker::startOver()
{
    ++m_generation;
    if (_initializeFromWidget())
        scheduleForcedDrive();
}

// ---- AdaptiveScrollDateTimePicker ---------------------------------------------

AdaptiveScrollDateTimePicker::AdaptiveScrollDateTimePicker(double itemExtent, int visibleItemCount,
                                                           DateTimePickerOption option,
                                                           std::optional<DateTimePickerStyle> style,
                                                           std::function<void(const QDateTime &)> onChange,
                                                           QWidget *parent)
    : QWidget(parent)
{
    m_picker = new _DesktopDateTimePicker(itemExtent, visibleItemCount, std::move(option), std::move(style),
                                          std::move(onChange), this);
    connect(m_picker, &_DesktopDateTimePicker::failed, this, &AdaptiveScrollDateTimePicker::failed);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_picker);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
