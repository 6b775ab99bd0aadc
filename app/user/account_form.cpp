#include "user/account_form.h"

#include "utils/page_route.h"

#include "design/app_icons.h"
#include "design/desktop_dialog_frame.h"
#include "stat/stat_manager.h"
#include "utils/common_dialog.h"
#include "design/app_theme.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "platform/periodic_timer.h"

#include <QAction>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantAnimation>

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

namespace AccountRules {

namespace {
bool matchesWhole(const QRegularExpression &re, const QString &text) { return re.match(text).hasMatch(); }
}  // namespace

bool isPhone(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("1[3-9][0-9]{9}")));
    return matchesWhole(re, text);
}

bool isEmail(const QString &text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-zA-Z0-9_.-]+@[a-zA-Z0-9-]+(?:\\.[a-zA-Z0-9-]+)*\\.[a-zA-Z0-9]{2,6}")));
    return matchesWhole(re, text);
}

bool isBindEmail(const QString &text)
{
    // White space in the Unicode sense: a no-break or ideographic space fails too.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return matchesWhole(re, text);
}

bool passwordLengthOk(const QString &password) { return password.size() >= 6 && password.size() <= 16; }

QString errorText(const ErrorInfo &result, const QString &fallback)
{
    if (!result.errmsg.isEmpty())
        return result.errmsg;
    return fallback + QLatin1Char('(') + QString::number(result.errcode) + QLatin1Char(')');
}

}  // namespace AccountRules

// ---------------------------------------------------------------------------
// Countdown
// ---------------------------------------------------------------------------

CodeCountdown::CodeCountdown(std::function<void()> onChanged, QObject *parent)
    : QObject(parent), m_onChanged(std::move(onChanged)), m_timer(new PeriodicTimer(this))
{
}

void CodeCountdown::start()
{
    m_timer->stop();
    m_value = seconds;
    if (m_onChanged)
        m_onChanged();
    m_timer->start(1000, [this] {
        --m_value;
        if (m_value <= 0)
            m_timer->stop();
        if (m_onChanged)
            m_onChanged();
    });
}

void CodeCountdown::reset()
{
    m_timer->stop();
    m_value = 0;
}

bool CodeCountdown::running() const { return m_timer->isActive(); }

// ---------------------------------------------------------------------------
// Busy ring and button
// ---------------------------------------------------------------------------

BusyRing::BusyRing(quint32 color, int size, QWidget *parent)
    : QWidget(parent), m_color(color), m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("busyRing"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toDouble();
        update();
    });
}

void BusyRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void BusyRing::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void BusyRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = std::max(2.0, width() / 8.0);
    const QRectF r = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.setPen(QPen(AppTheme::color(m_color), pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, int(-m_angle * 16), 270 * 16);
}

BusyButton::BusyButton(const QString &text, RingPlace place, QWidget *parent)
    : QPushButton(text, parent), m_text(text), m_place(place), m_ring(new BusyRing(0xFFFFFFFF, 16, this))
{
    m_ring->hide();
    setCursor(Qt::PointingHandCursor);
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy && m_place == insteadOfLabel ? QString() : m_text);
    m_ring->setVisible(busy);
    placeRing();
}

void BusyButton::setLabel(const QString &text)
{
    m_text = text;
    setBusy(m_busy);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void BusyButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BusyButton::placeRing()
{
    const int y = (height() - m_ring->height()) / 2;
    if (m_place == insteadOfLabel) {
        m_ring->move((width() - m_ring->width()) / 2, y);
        return;
    }
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    const int x = (width() - textWidth) / 2 - m_ring->width() - 8;
    m_ring->move(std::max(8, x), y);
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

namespace {
constexpr char16_t kVisibility = 0xe8f4;
constexpr char16_t kVisibilityOff = 0xe8f5;
constexpr char16_t kLock = 0xe897;
}  // namespace

QIcon materialIcon(char16_t codepoint, quint32 color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    AppIcons::paint(p, QRectF(0, 0, size, size), codepoint, size * 0.9, AppTheme::color(color));
    p.end();
    return QIcon(pixmap);
}

AccountLineEdit::AccountLineEdit(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setMinimumHeight(44);
}

void AccountLineEdit::makeSecret(bool eye)
{
    setEchoMode(QLineEdit::Password);
    if (eye && !m_eye) {
        m_eye = addAction(QIcon(), QLineEdit::TrailingPosition);
        m_eye->setObjectName(objectName() + QStringLiteral("Eye"));
        connect(m_eye, &QAction::triggered, this, &AccountLineEdit::toggleSecret);
        updateEye();
    }
}

void AccountLineEdit::toggleSecret()
{
    setEchoMode(secretShown() ? QLineEdit::Password : QLineEdit::Normal);
    updateEye();
}

void AccountLineEdit::setLockShown(bool shown)
{
    if (!m_lock) {
        if (!shown)
            return;
        m_lock = addAction(materialIcon(kLock, AppTheme::textSecondary), QLineEdit::TrailingPosition);
        m_lock->setObjectName(objectName() + QStringLiteral("Lock"));
    }
    m_lock->setVisible(shown);
}

bool AccountLineEdit::lockShown() const { return m_lock && m_lock->isVisible(); }

void AccountLineEdit::updateEye()
{
    if (!m_eye)
        return;
    const bool shown = secretShown();
    m_eye->setIcon(materialIcon(shown ? kVisibility : kVisibilityOff, AppTheme::textSecondary));
    m_eye->setToolTip(shown ? S::of(this).hidePassword() : S::of(this).showPassword());
}

FormField::FormField(AccountLineEdit *edit, Rule rule, QWidget *parent)
    : QWidget(parent), m_edit(edit), m_error(new QLabel(this)), m_rule(std::move(rule))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit->setParent(this);
    layout->addWidget(edit);
    m_error->setObjectName(edit->objectName() + QStringLiteral("Error"));
    // Server messages are shown as they come: never as rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D92D20; font-size: 12px;"));
    m_error->hide();
    layout->addWidget(m_error);
}

bool FormField::validate()
{
    const QString error = m_rule ? m_rule(m_edit->text()) : QString();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    return error.isEmpty();
}

QString FormField::errorText() const { return m_error->text(); }

LinkButton::LinkButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; padding: 0;"
                                 " min-width: 0; min-height: 0; font-weight: normal; }"
                                 "QPushButton:focus { text-decoration: underline; }")
                      .arg(cssColor(AppTheme::accent)));
}

void whenDone(QFuture<void> future, QObject *context, std::function<void()> next)
{
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, next] {
        watcher->deleteLater();
        next();
    });
    watcher->setFuture(future);
}

void accountDebug(const QString &line)
{
#ifdef NDEBUG
    Q_UNUSED(line);
#else
    qDebug().noquote() << line;
#endif
}

QString AccountRules::maskAccount(const QString &account)
{
    const QString text = account.trimmed();
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at > 0)
        return text.left(1) + QStringLiteral("***") + text.mid(at);
    if (text.size() >= 8)
        return text.left(3) + QStringLiteral("****") + text.right(4);
    return QStringLiteral("***");
}

bool accountPanelInDialog(QWidget *context)
{
    if (!StatManager::usesDialogLayout())
        return false;
    const QWidget *window = context ? context->window() : nullptr;
    return !window || window->width() >= 640;
}

QFuture<QVariant> showAccountPanelDialog(QWidget *context, QWidget *panel, double maxWidth, const QMarginsF &insets)
{
    const DialogConstraints limits = constrainedDialogConstraints(context, 620, maxWidth, true, insets);
    panel->adjustSize();
    const double height = std::min<double>(limits.maxHeight, std::max({panel->sizeHint().height(), panel->minimumSizeHint().height(), panel->minimumHeight()}));
    return showFramedDialog(context, panel, QSizeF(limits.maxWidth, height), true, insets);
}

QFuture<QVariant> showAccountPanelPage(QWidget *context, QWidget *panel, const QVariant &backValue)
{
    PageFrame::Options o;
    o.transparentBar = true;
    o.backValue = backValue;
    auto *page = new PageFrame(panel, o);
    page->setObjectName(QStringLiteral("accountPanelPage"));
    return pushPageRoute(context, page);
}
