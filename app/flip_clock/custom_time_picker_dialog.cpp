#include "flip_clock/custom_time_picker_dialog.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/overlay_host.h"
#include "generated/intl/message_lookup.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"
#include "utils/date_time_picker.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kRadius = 16;

// The full-width Confirm button: accent fill, white label.
class ConfirmButton : public QAbstractButton {
public:
    ConfirmButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setObjectName(QStringLiteral("custom-time-confirm"));
        setFont(AppTheme::font(15, 600));
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppTheme::color(AppTheme::accent);
        if (isDown())
            fill = fill.darker(115);
        else if (underMouse() || hasFocus())
            fill = fill.lighter(108);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

_CustomTimePickerDialog::_CustomTimePickerDialog(const QDateTime &initial, QWidget *parent)
    : QWidget(parent), _selectedTime(initial)
{
    setObjectName(QStringLiteral("custom-time-dialog"));
    const S &s = S::current();
    // The content keeps within 400 × 500.
    const DialogConstraints limits = constrainedDialogConstraints(parent, 500, 400);
    setMaximumSize(int(limits.maxWidth), int(limits.maxHeight));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 12, 20);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(s.pickCustomTimeTitle(), this);
    title->setObjectName(QStringLiteral("custom-time-title"));
    title->setFont(AppTheme::font(18, 600));
    title->setStyleSheet(QStringLiteral("color: #DE000000;"));
    titleRow->addWidget(title, 1);
    auto *close = new DesktopDialogCloseButton([this] { closeCommonDialog(this); }, true, this);
    close->setObjectName(QStringLiteral("custom-time-close"));
    m_close = close;
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    DateTimePickerOption option;
    option.dateFormat = DateFormatSpec{QStringLiteral("yMMMdHHmmss"), intl::defaultLocaleName()};
    option.minimum = QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0));
    option.maximum = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    option.initialDate = _selectedTime;
    m_picker = new AdaptiveScrollDateTimePicker(54, 3, option, std::nullopt, [this](const QDateTime &picked) {
        _selectedTime = picked;
        update();
    }, this);
    auto *pickerBox = new QVBoxLayout;
    pickerBox->setContentsMargins(0, 0, 8, 0);
    pickerBox->addStretch(1);
    pickerBox->addWidget(m_picker);
    pickerBox->addStretch(1);
    column->addLayout(pickerBox, 1);

    auto *tip = new QLabel(s.pickCustomTimeTip(), this);
    tip->setObjectName(QStringLiteral("custom-time-tip"));
    tip->setWordWrap(true);
    tip->setFont(AppTheme::font(12));
    tip->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    column->addWidget(tip);
    column->addSpacing(16);

    auto *confirm = new ConfirmButton(s.confirm(), this);
    connect(confirm, &QAbstractButton::clicked, this, [this] { closeCommonDialog(this, _selectedTime); });
    m_confirm = confirm;
    auto *confirmRow = new QHBoxLayout;
    confirmRow->setContentsMargins(0, 0, 8, 0);
    confirmRow->addWidget(confirm);
    column->addLayout(confirmRow);
}

QSize _CustomTimePickerDialog::sizeHint() const { return maximumSize().boundedTo(QSize(400, 500)); }

void _CustomTimePickerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, AppTheme::color(AppTheme::surface));
}

void showCustomTimePicker(QWidget *context, const QDateTime &initial,
                          std::function<void(std::optional<QDateTime>)> done)
{
    auto *layer = new OverlayLayer(context);
    auto *dialog = new _CustomTimePickerDialog(initial, layer);
    layer->setCard(dialog);
    layer->setCardShadow(kRadius, AppTheme::dialogElevation);
    layer->setBarrierDismissible(true);
    layer->setEscapeCloses(true);
    QObject::connect(layer, &OverlayLayer::finishedWith, layer, [done = std::move(done)](const QVariant &result) {
        if (!done)
            return;
        if (result.canConvert<QDateTime>() && result.toDateTime().isValid())
            done(result.toDateTime());
        else
            done(std::nullopt);
    });
    layer->open();
}
