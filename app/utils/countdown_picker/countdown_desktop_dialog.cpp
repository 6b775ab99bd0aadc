#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/countdown_picker/focus_section_model.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/dialog_action_button.h"
#include "design/overlay_host.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "utils/countdown_picker/countdown_picker_view.h"
#include "utils/future_steps.h"
#include "utils/toast.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPromise>
#include <QScrollArea>
#include <QVariantAnimation>
#include <memory>

namespace {

constexpr quint32 kOrange = 0xFFFF9800;

// The footer: a faint line above Cancel and OK at the end.
class Footer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), AppTheme::color(0xFF000000, 0.06));
    }
};

// The dialog's layer: its card takes the size of the selected type in this
// window and moves to a new one over 220 ms. It never shrinks below 360 x 320,
// even where that leaves less than the 24-pixel margin.
class CountdownDialogLayer : public OverlayLayer {
public:
    explicit CountdownDialogLayer(QWidget *context) : OverlayLayer(context)
    {
        setObjectName(QStringLiteral("countdown-dialog-layer"));
        setInsets(QMargins(24, 24, 24, 24));
        setCardShadow(AppTheme::dialogRadius, AppTheme::dialogElevation);
        m_animation.setDuration(220);
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { placeCard(); });
    }

    void setType(CountdownType type)
    {
        const QSizeF shown = card() ? QSizeF(card()->size()) : QSizeF();
        m_type = type;
        if (reducedMotion() || shown.isEmpty() || !isVisible()) {
            m_from.reset();
            placeCard();
            return;
        }
        m_from = shown;
        m_animation.stop();
        m_animation.start();
    }

protected:
    QRect cardGeometry() const override
    {
        QSizeF size(_dialogWidth(m_type, width()), _dialogHeight(m_type, height()));
        if (m_from && m_animation.state() == QAbstractAnimation::Running) {
            const double t = m_animation.currentValue().toDouble();
            size = QSizeF(m_from->width() + (size.width() - m_from->width()) * t,
                          m_from->height() + (size.height() - m_from->height()) * t);
        }
        QRect r(QPoint(0, 0), size.toSize());
        r.moveCenter(rect().center());
        return r;
    }

private:
    void placeCard()
    {
        if (card())
            card()->setGeometry(cardGeometry());
    }

    CountdownType m_type = CountdownType::focus;
    std::optional<QSizeF> m_from;
    QVariantAnimation m_animation;
};

}  // namespace

CountdownDesktopDialog::CountdownDesktopDialog(CountdownSubmit onSubmit, QWidget *parent)
    : QWidget(parent), m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("countdown-desktop-dialog"));
    m_copy = CountdownPickerWidget::fromSettings([this](CountdownType type) { onTypeChanged(type); });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("countdown-picker-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppTheme::styleScrollArea(scroll);
    auto *padded = new QWidget;
    auto *pad = new QVBoxLayout(padded);
    pad->setContentsMargins(14, 14, 14, 14);
    _pickerWidget = new CountdownPickerView(m_copy, padded);
    pad->addWidget(_pickerWidget);
    scroll->setWidget(padded);
    padded->setAutoFillBackground(false);  // the frame's surface shows through
    column->addWidget(scroll, 1);

    auto *footer = new Footer(body);
    footer->setObjectName(QStringLiteral("countdown-dialog-footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addStretch(1);
    const S &s = S::current();
    auto *cancel = new DialogActionButton(DialogActionButton::Cancel, s.cancel(), 14, 40, footer);
    cancel->setObjectName(QStringLiteral("countdown-dialog-cancel"));
    cancel->setFixedWidth(112);
    auto *ok = new DialogActionButton(DialogActionButton::Ok, s.startFocus(), 14, 40, footer);
    ok->setObjectName(QStringLiteral("countdown-dialog-ok"));
    ok->setFixedWidth(132);
    row->addWidget(cancel);
    row->addWidget(ok);
    m_cancel = cancel;
    m_ok = ok;
    column->addWidget(footer);
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (OverlayLayer *layer = OverlayLayer::enclosing(this))
            layer->requestClose();
    });
    connect(ok, &QAbstractButton::clicked, this, [this] { _handleSubmit(); });

    DesktopDialogFrame::Options o;
    o.title = s.selectCountdownType();
    o.centerTitle = true;
    o.expandContent = true;
    o.contentPadding = QMargins(0, 0, 0, 0);
    auto *frame = new DesktopDialogFrame(body, o, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
    updateOk();
}

CountdownDesktopDialog::~CountdownDesktopDialog()
{
    // The picker's state refers to the copy: it goes first.
    delete _pickerWidget;
}

_CountdownPickerWidgetState *CountdownDesktopDialog::pickerState() const
{
    return _pickerWidget ? &_pickerWidget->state() : nullptr;
}

void CountdownDesktopDialog::onTypeChanged(CountdownType type)
{
    _selectedType = type;
    updateOk();
    Q_EMIT typeChanged(type);
}

void CountdownDesktopDialog::updateOk()
{
    const S &s = S::current();
    m_ok->setText(_selectedType == CountdownType::focus ? s.startFocus() : s.ok());
    m_ok->setEnabled(!m_submitting);
    // While OK's steps run, Cancel waits for them: they may still start the
    // timer, and its settings are being written.
    m_cancel->setEnabled(!m_submitting);
}

void CountdownDesktopDialog::_handleSubmit()
{
    _CountdownPickerWidgetState *picker = pickerState();
    if (!picker || m_submitting)
        return;
    m_submitting = true;
    updateOk();
    QPointer<CountdownDesktopDialog> self(this);
    _submitCountdownPicker(this, picker, m_onSubmit).then(this, [self](bool done) {
        if (!self)
            return;
        self->m_submitting = false;
        self->updateOk();
        if (done && self->isVisible())
            if (OverlayLayer *layer = OverlayLayer::enclosing(self))
                layer->finish();
    });
}

void _showCountdownPickerValidationError(QWidget *context, const QString &text)
{
    showIconTips(context, text, 2000, AppIcons::infoOutline, kOrange, 260);
}

QFuture<bool> _submitCountdownPicker(QWidget *context, _CountdownPickerWidgetState *picker, CountdownSubmit onSubmit)
{
    auto result = std::make_shared<QPromise<bool>>();
    result->start();
    QFuture<bool> future = result->future();
    const auto finish = [result](bool value) {
        result->addResult(value);
        result->finish();
    };
    // A target's length runs from the display time now, not from the last
    // redraw: the dialog may have sat open for minutes.
    if (picker->widget().type == CountdownType::target)
        picker->prepareBuild();
    // 1
    if (picker->hasInvalidTargetTime()) {
        _showCountdownPickerValidationError(context, S::current().targetTimeMustBeFuture());
        finish(false);
        return future;
    }
    // 2, 3
    const CountdownType type = picker->selectedCountdownType();
    const bool manual = picker->isManualCountdown();
    const int length = picker->countdownDurationSeconds();
    std::optional<QDateTime> countupStart;
    if (type == CountdownType::countup)
        countupStart = SettingsManager::getCurrentDisplayTime();
    const CountdownPickerWidget &w = picker->widget();
    // 5
    DesktopCountdownRunMode mode = DesktopCountdownRunMode::currentWindow;
    if (w.desktopCompact && _supportsDesktopCompact(type))
        mode = DesktopCountdownRunMode::compact;
    else if (w.desktopFullscreen)
        mode = DesktopCountdownRunMode::fullscreen;
    const bool fullscreen = mode == DesktopCountdownRunMode::fullscreen;
    const bool compact = mode == DesktopCountdownRunMode::compact;
    const int hours = picker->hours(), minutes = picker->minutes(), seconds = picker->seconds();
    const double loop = picker->countdownLoopInterval();

    std::vector<FutureSteps::Step> steps;
    // 4
    if (type == CountdownType::focus) {
        _applyFocusPickerSettings(*picker);
    } else {
        const bool showSeconds = w.showSeconds;
        steps.push_back([showSeconds] { return SettingsManager::setCountdownShowSeconds(showSeconds); });
    }
    // 6, 7
    steps.push_back([fullscreen] { return SettingsManager::setDesktopCountdownFullscreen(fullscreen); });
    steps.push_back([compact] { return SettingsManager::setDesktopCountdownCompact(compact); });
    steps.push_back([=] {
        return onSubmit ? onSubmit(type, hours, minutes, seconds, countupStart, loop, fullscreen, compact)
                        : FutureSteps::done();
    });
    FutureSteps::whenFinished(
        FutureSteps::inOrder(context, std::move(steps)), context,
        [finish, manual, length, context](std::optional<QString> error) {
            if (error) {
                logInfo(QStringLiteral("Countdown picker: the timer was not started: ") + *error);
                finish(false);
                return;
            }
            // 8: the timer runs; a failure to remember its length is only logged.
            if (!manual) {
                finish(true);
                return;
            }
            FutureSteps::whenFinished(SettingsManager::setLastManualCountdownDurationSeconds(length), context,
                                      [finish](std::optional<QString> error) {
                                          if (error)
                                              logInfo(QStringLiteral("Countdown picker: the last length was not "
                                                                     "saved: ") +
                                                      *error);
                                          finish(true);
                                      });
        });
    return future;
}

QFuture<void> showSelectCountdownDialog(QWidget *context, CountdownSubmit onSubmit)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    if (!context || !OverlayHost::of(context)) {
        promise->finish();
        return future;
    }
    auto *layer = new CountdownDialogLayer(context);
    auto *dialog = new CountdownDesktopDialog(std::move(onSubmit));
    layer->setCard(dialog);
    // The close button, Escape and the barrier wait for OK's steps, as Cancel does.
    layer->setCloseGuard([dialog = QPointer<CountdownDesktopDialog>(dialog)] { return !dialog || !dialog->submitting(); });
    QObject::connect(dialog, &CountdownDesktopDialog::typeChanged, layer,
                     [layer](CountdownType type) { layer->setType(type); });
    QObject::connect(layer, &OverlayLayer::finishedWith, layer, [promise](const QVariant &) { promise->finish(); });
    QObject::connect(layer, &QObject::destroyed, [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    });
    layer->setType(dialog->selectedType());
    layer->open();
    return future;
}
