#include "utils/common_dialog.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/device_layout.h"
#include "design/dialog_action_button.h"
#include "design/elided_label.h"
#include "flip_clock/countdown_text.h"
#include "generated/intl/s.h"
#include "platform/timers.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <cmath>

namespace {

const S &texts(const QObject *context)
{
    const S *s = S::maybeOf(context);
    return s ? *s : S::current();
}

QMargins rounded(const QMarginsF &m) { return m.toMargins(); }

// The dialog's surface: canvas colour, corner radius 12.
class DialogCard : public QWidget {
public:
    DialogCard(QSize asked, QWidget *parent) : QWidget(parent), m_asked(asked)
    {
        setObjectName(QStringLiteral("commonDialogCard"));
    }
    QSize sizeHint() const override { return m_asked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), AppTheme::dialogRadius, AppTheme::dialogRadius);
        p.fillPath(shape, AppTheme::color(AppTheme::dialogBackground));
    }

private:
    QSize m_asked;
};

// The box that holds the caller's content: asks for exactly the content size.
class ContentBox : public QWidget {
public:
    ContentBox(QSize size, QWidget *parent) : QWidget(parent), m_size(size)
    {
        setObjectName(QStringLiteral("commonDialogContent"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    QSize m_size;
};

}  // namespace

CommonDialog::CommonDialog(QWidget *context, QWidget *content, CommonDialogOptions options)
    : OverlayLayer(context), m_options(std::move(options)), m_content(content),
      m_promise(std::make_shared<QPromise<QVariant>>())
{
    setObjectName(QStringLiteral("commonDialog"));
    m_promise->start();
    setBarrierDismissible(m_options.barrierDismissible);
    setEscapeCloses(m_options.barrierDismissible);
    const QMarginsF inset = m_options.insetPadding.value_or(QMarginsF(40, 24, 40, 24));
    setInsets(rounded(inset));
    setCardShadow(AppTheme::dialogRadius, AppTheme::dialogElevation);
    connect(this, &OverlayLayer::finishedWith, this, [promise = m_promise](const QVariant &value) {
        if (value.isValid())
            promise->addResult(value);
        promise->finish();
    });
    build();
}

CommonDialog::~CommonDialog()
{
    // A window that goes away with the dialog still ends the caller's wait.
    if (!m_promise->future().isFinished())
        m_promise->finish();
}

QFuture<QVariant> CommonDialog::future() const { return m_promise->future(); }

int CommonDialog::titleHeight() const { return m_options.title.isEmpty() ? 0 : 64; }

int CommonDialog::actionRowHeight() const
{
    return m_options.showActions ? int(std::lround(std::max(m_options.actionHeight, 40.0))) : 0;
}

int CommonDialog::actionStripHeight() const
{
    const double margins = m_options.actionMargin.top() + m_options.actionMargin.bottom();
    if (m_options.showActions)
        return int(std::lround(actionRowHeight() + margins));
    if (m_options.actionHeight != 0)
        return int(std::lround(m_options.actionHeight + margins));
    return 0;
}

QSize CommonDialog::askedSize() const
{
    const QMarginsF pad = m_options.contentPadding;
    return QSize(int(std::lround(pad.left() + m_options.width + pad.right())),
                 int(std::lround(titleHeight() + pad.top() + m_options.height + actionStripHeight() + pad.bottom())));
}

void CommonDialog::build()
{
    const S &s = texts(parentWidget());
    auto *card = new DialogCard(askedSize(), this);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QMargins pad = rounded(m_options.contentPadding);

    if (!m_options.title.isEmpty()) {
        auto *titleRow = new QWidget(card);
        titleRow->setObjectName(QStringLiteral("commonDialogTitleRow"));
        titleRow->setFixedHeight(64);
        auto *row = new QHBoxLayout(titleRow);
        row->setContentsMargins(pad.left(), 0, pad.right(), 0);
        row->setSpacing(0);
        if (m_options.showBack) {
            auto *back = new DesktopDialogIconButton(AppIcons::arrowBack, s.back(), [this] { pressBack(); }, titleRow);
            back->setIconSize(20);
            m_back = back;
            m_back->setObjectName(QStringLiteral("commonDialogBack"));
            row->addWidget(m_back);
        } else {
            row->addSpacing(48);
        }
        auto *title = new ElidedLabel(m_options.title, AppTheme::font(16, 700), AppTheme::color(AppTheme::textPrimary),
                                      Qt::AlignHCenter, titleRow);
        title->setObjectName(QStringLiteral("commonDialogTitle"));
        row->addWidget(title, 1);
        if (m_options.showClose) {
            m_close = new DesktopDialogCloseButton([this] { pressClose(); }, true, titleRow);
            m_close->setObjectName(QStringLiteral("desktop-dialog-close-button"));
            row->addWidget(m_close);
        } else {
            row->addSpacing(48);
        }
        column->addWidget(titleRow);
    }

    auto *body = new QVBoxLayout;
    body->setContentsMargins(pad);
    body->setSpacing(0);
    m_contentBox = new ContentBox(QSize(int(std::lround(m_options.width)), int(std::lround(m_options.height))), card);
    auto *boxLayout = new QVBoxLayout(m_contentBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (m_content)
        boxLayout->addWidget(m_content);
    body->addWidget(m_contentBox, 1);

    if (actionStripHeight() > 0) {
        auto *strip = new QWidget(card);
        strip->setObjectName(QStringLiteral("commonDialogActions"));
        strip->setFixedHeight(actionStripHeight());
        if (m_options.showActions) {
            const QMarginsF m = m_options.actionMargin, ip = m_options.actionPadding;
            auto *row = new QHBoxLayout(strip);
            row->setContentsMargins(rounded(QMarginsF(m.left() + ip.left(), m.top() + ip.top(), m.right() + ip.right(),
                                                      m.bottom() + ip.bottom())));
            row->setSpacing(0);
            const int h = actionRowHeight() - int(std::lround(ip.top() + ip.bottom()));
            if (m_options.duration) {
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*m_options.duration).count();
                m_countdown = new CountdownText(int(seconds), {}, strip);
                m_countdown->setObjectName(QStringLiteral("commonDialogCountdown"));
                m_countdown->setFont(AppTheme::font(14));
                QPalette pal = m_countdown->palette();
                pal.setColor(QPalette::WindowText, AppTheme::color(0xFF9E9E9E));
                m_countdown->setPalette(pal);
                row->addWidget(m_countdown);
            }
            row->addStretch(1);
            if (m_options.showCancel) {
                const QString label = m_options.cancelText.isEmpty() ? s.cancel() : m_options.cancelText;
                m_cancel = new DialogActionButton(DialogActionButton::Cancel, label, m_options.fontSize, h, strip);
                m_cancel->setObjectName(QStringLiteral("commonDialogCancel"));
                connect(m_cancel, &QAbstractButton::clicked, this, &CommonDialog::pressCancel);
                row->addWidget(m_cancel);
                row->addSpacing(20);
            }
            if (m_options.showSave) {
                const QString label = m_options.okText.isEmpty() ? s.ok() : m_options.okText;
                m_ok = new DialogActionButton(m_options.destructiveOk ? DialogActionButton::Danger : DialogActionButton::Ok, label, m_options.fontSize, h, strip);
                m_ok->setObjectName(QStringLiteral("commonDialogOk"));
                connect(m_ok, &QAbstractButton::clicked, this, &CommonDialog::pressOk);
                row->addWidget(m_ok);
            }
            if (!m_options.duration)
                row->addStretch(1);
        }
        body->addWidget(strip);
    }
    column->addLayout(body, 1);
    setCard(card);
}

void CommonDialog::showEvent(QShowEvent *event)
{
    OverlayLayer::showEvent(event);
    startCountdown();
}

void CommonDialog::startCountdown()
{
    if (m_countdownStarted || !m_options.duration || isFinished())
        return;
    m_countdownStarted = true;
    const auto ms = std::max<qint64>(0, m_options.duration->count());
    // The layer is the timer's context: a closed and deleted dialog drops it,
    // and the closed flag covers the time the closing dialog still lives.
    Timers::singleShot(int(std::min<qint64>(ms, std::numeric_limits<int>::max())), this, [this] {
        if (isFinished())
            return;
        if (m_countdown)
            m_countdown->cancelTimer();
        if (m_options.onClosePressed)
            m_options.onClosePressed(m_content);
        finish();
    });
}

void CommonDialog::closeWith(const std::function<void(QWidget *)> &callback)
{
    if (isFinished())
        return;
    if (callback)
        callback(m_content);
    finish();
}

void CommonDialog::pressOk()
{
    if (isFinished() || m_okPending)
        return;
    if (!m_options.onOkPressed) {
        finish();
        return;
    }
    m_okPending = true;
    QPointer<CommonDialog> self(this);
    QFuture<void> done = m_options.onOkPressed(m_content);
    if (done.isFinished() && done.isCanceled()) {
        // Finished before the callback returned. A failure is marked
        // cancelled too: only an empty future (nothing to wait for) closes.
        m_okPending = false;
        try {
            done.waitForFinished();
        } catch (...) {
            return;  // failed: the dialog stays open, OK works again
        }
        finish();
        return;
    }
    // A failure or a cancel later keeps the dialog open (the callback has
    // shown what it wants to) with OK working again; Qt marks a failure
    // cancelled too.
    auto *watcher = new QFutureWatcher<void>(this);
    auto settle = [self, watcher, done] {
        watcher->deleteLater();
        if (!self || !self->m_okPending)
            return;
        self->m_okPending = false;
        if (done.isFinished() && !done.isCanceled())
            self->finish();
    };
    connect(watcher, &QFutureWatcherBase::finished, this, settle);
    connect(watcher, &QFutureWatcherBase::canceled, this, settle);
    watcher->setFuture(done);
}

void CommonDialog::pressCancel() { closeWith(m_options.onCancelPressed); }
void CommonDialog::pressClose() { closeWith(m_options.onClosePressed); }
void CommonDialog::pressBack() { closeWith(m_options.onBackPressed); }

QFuture<QVariant> showCommonDialog(QWidget *context, QWidget *content, CommonDialogOptions options)
{
    if (!context || !OverlayHost::of(context)) {
        delete content;
        QPromise<QVariant> none;
        none.start();
        none.finish();
        return none.future();
    }
    auto *dialog = new CommonDialog(context, content, std::move(options));
    dialog->open();
    // A hidden window never shows the dialog: its countdown starts now.
    if (!dialog->isVisible())
        dialog->startCountdown();
    return dialog->future();
}

QFuture<QVariant> showFramedDialog(QWidget *context, QWidget *frame, const QSizeF &size, bool barrierDismissible,
                                   std::optional<QMarginsF> insetPadding)
{
    CommonDialogOptions o;
    o.width = size.width();
    o.height = size.height();
    o.showActions = false;
    o.actionHeight = 0;
    o.contentPadding = QMarginsF(0, 0, 0, 0);
    o.barrierDismissible = barrierDismissible;
    o.insetPadding = insetPadding;
    return showCommonDialog(context, frame, std::move(o));
}

QFuture<void> okDone()
{
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

bool closeCommonDialog(QWidget *content, const QVariant &value)
{
    OverlayLayer *layer = OverlayLayer::enclosing(content);
    return layer && layer->requestClose(value);
}

namespace {

// The TV platform and the touch layout fit dialogs into the screen.
bool fitsIntoScreen() { return DeviceLayout::tv() || DeviceLayout::touchMobile(); }

QSizeF logicalScreenSize(const QWidget *context)
{
    const QScreen *screen = context ? context->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? QSizeF(screen->size()) : QSizeF(0, 0);
}

}  // namespace

QSizeF constrainedDialogSize(const QWidget *context, double height, double width, const QMarginsF &insetPadding)
{
    if (!fitsIntoScreen())
        return QSizeF(width, height);
    // A desktop screen has no safe-area insets: only the dialog's own inset counts.
    const QSizeF screen = logicalScreenSize(context);
    const double availableWidth = std::max(160.0, screen.width() - insetPadding.left() - insetPadding.right());
    const double availableHeight = std::max(120.0, screen.height() - insetPadding.top() - insetPadding.bottom());
    return QSizeF(std::min(width, availableWidth), std::min(height, availableHeight));
}

DialogConstraints constrainedDialogConstraints(const QWidget *context, double height, double width,
                                               bool constrainHeightOnNonTv, const QMarginsF &insetPadding)
{
    DialogConstraints c;
    if (fitsIntoScreen()) {
        const QSizeF size = constrainedDialogSize(context, height, width, insetPadding);
        c.maxWidth = size.width();
        c.maxHeight = size.height();
        return c;
    }
    c.maxWidth = width;
    if (constrainHeightOnNonTv)
        c.maxHeight = height;
    return c;
}

QWidget *tvOnlyScrollable(QWidget *content)
{
    if (!DeviceLayout::tv() || !content)
        return content;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tvScrollable"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // A framed dialog sizes itself from its content's wish.
    scroll->setMinimumHeight(0);
    return scroll;
}
