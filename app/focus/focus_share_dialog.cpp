#include "focus/focus_share_dialog.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "focus/focus_share_card.h"
#include "focus/focus_share_rules.h"
#include "generated/intl/s.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/timers.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace FocusShareDialog {

std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // commit() flushes to disk and then puts the file in place.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace FocusShareDialog

namespace {

constexpr int titleRowHeight = 8 + 32 + 8;
constexpr int buttonRowHeight = 10 + 44 + 16;

class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("focus-share-close"));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::color(AppTheme::hoverFill));
            p.drawEllipse(QRectF(rect()));
        }
        AppIcons::paint(p, QRectF(rect()), AppIcons::close, 20,
                        AppTheme::color(isEnabled() ? 0xFF20242C : 0x6120242C));
    }
};

class SaveButton : public QAbstractButton {
public:
    explicit SaveButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("focus-share-save"));
        setText(S::current().focusShareSaveImage());
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
        m_turn.setDuration(900);
        m_turn.setStartValue(0.0);
        m_turn.setEndValue(360.0);
        m_turn.setLoopCount(-1);
        QObject::connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    void setBusy(bool busy)
    {
        m_busy = busy;
        setEnabled(!busy);
        if (busy)
            m_turn.start();
        else
            m_turn.stop();
        update();
    }
    bool busy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(0xFF6A4FB5, m_busy || isEnabled() ? 1.0 : 0.6));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const QFont font = AppTheme::font(15, 600);
        const double textW = QFontMetricsF(font).horizontalAdvance(text());
        const double total = 18 + 8 + textW;
        const double left = (width() - total) / 2;
        const QRectF icon(left, (height() - 18) / 2.0, 18, 18);
        if (m_busy) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(icon.adjusted(1, 1, -1, -1), int(-m_turn.currentValue().toDouble() * 16), 270 * 16);
        } else {
            AppIcons::paint(p, icon, AppIcons::download, 18, Qt::white);
        }
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(icon.right() + 8, 0, textW + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool m_busy = false;
    QVariantAnimation m_turn;
};

}  // namespace

// ---- the frame ------------------------------------------------------------------

_FocusShareDialog::_FocusShareDialog(QList<FocusSessionRecord> records,
                                     std::optional<FocusLeaderboardEntry> selfEntry, double scale, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-share-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 8, 8, 8);
    auto *title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    title->setText(S::current().focusShareDialogTitle());
    title->setFont(AppTheme::font(17, 700));
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(0xFF20242C));
    title->setPalette(pal);
    titleRow->addWidget(title, 1);
    m_close = new CloseButton;
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);

    m_card = new FocusShareCard(std::move(records), std::move(selfEntry));
    m_card->setScale(scale);
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(12, 0, 12, 0);
    centre->addWidget(m_card, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_scroll = AppTheme::verticalScrollArea(holder);
    m_scroll->setObjectName(QStringLiteral("focus-share-scroll"));
    column->addWidget(m_scroll, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 10, 16, 16);
    auto *save = new SaveButton;
    m_save = save;
    buttonRow->addWidget(save);
    column->addLayout(buttonRow);

    m_state = new _FocusShareDialogState(this);
    m_state->captureKey = m_card;
    connect(m_save, &QAbstractButton::clicked, m_state, &_FocusShareDialogState::_saveImage);
    connect(m_close, &QAbstractButton::clicked, this, [this] { closeCommonDialog(this); });
    connect(m_state, &_FocusShareDialogState::savingChanged, this, &_FocusShareDialog::refresh);
}

int _FocusShareDialog::contentHeight() const { return titleRowHeight + m_card->height() + buttonRowHeight; }

void _FocusShareDialog::refresh()
{
    static_cast<SaveButton *>(m_save)->setBusy(m_state->saving);
    m_close->setEnabled(!m_state->saving);
}

void _FocusShareDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(shape, Qt::white);
}

// ---- the state ------------------------------------------------------------------

_FocusShareDialogState::_FocusShareDialogState(_FocusShareDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

void _FocusShareDialogState::_showMessage(const QString &text)
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    // A dialog on its way out (closed, fading) counts as gone.
    if (OverlayLayer *layer = OverlayLayer::enclosing(m_dialog); layer && layer->isFinished())
        return;
    AppToast::show(m_dialog, text);
}

void _FocusShareDialogState::_capturePng(std::function<void(QByteArray, QString)> done)
{
    QPointer<FocusShareCard> key = captureKey;
    // The wait and what follows belong to the save, not to the dialog: a
    // dialog closed meanwhile just leaves no poster to capture.
    Timers::singleShot(FocusShareDialog::captureWaitMs, nullptr, [key, done] {
        if (!key) {
            done({}, QStringLiteral("share card is not ready"));
            return;
        }
        const QImage image = key->render(FocusShareRules::captureRatio);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG") || bytes.isEmpty()) {
            done({}, QStringLiteral("failed to encode image"));
            return;
        }
        done(bytes, QString());
    });
}

void _FocusShareDialogState::_saveImage()
{
    if (saving)
        return;
    saving = true;
    Q_EMIT savingChanged(true);
    QPointer<_FocusShareDialogState> self(this);
    // Owner of the system dialog: the application window, which outlives this dialog.
    QPointer<QWidget> window = m_dialog ? m_dialog->window() : nullptr;
    auto finish = [self](const std::optional<QString> &message) {
        if (!self)
            return;
        if (message)
            self->_showMessage(*message);
        self->saving = false;
        Q_EMIT self->savingChanged(false);
        Q_EMIT self->saveEnded();
    };
    _capturePng([self, window, finish](QByteArray bytes, QString error) {
        if (!error.isEmpty()) {
            qWarning().noquote() << "focus share: capture failed:" << error;
            finish(S::current().saveFailed(error));
            return;
        }
        if (!window) {
            finish(std::nullopt);
            return;
        }
        SaveFileRequest request;
        request.title = S::current().focusShareDialogTitle();
        request.fileName = FocusShareRules::defaultFileName(
            QDateTime::fromMSecsSinceEpoch(Clock::nowMicros() / 1000));
        request.filter = QStringLiteral("PNG (*.png)");
        FileDialogs::current().saveFile(window, request, [bytes, finish](const QString &path) {
            if (path.isEmpty()) {
                finish(S::current().focusShareSaveCancelled());
                return;
            }
            if (const std::optional<QString> failure = FocusShareDialog::writeFileAtomically(path, bytes)) {
                qWarning().noquote() << "focus share: writing the image failed:" << *failure;
                finish(S::current().saveFailed(*failure));
                return;
            }
            finish(S::current().focusShareSavedToFile());
        });
    });
}

// ---- opening ----------------------------------------------------------------------

QFuture<void> showFocusShareDialog(QWidget *page, std::optional<FocusLeaderboardEntry> selfEntry,
                                   QList<FocusSessionRecord> records)
{
    QWidget *window = page ? page->window() : nullptr;
    const double windowWidth = window ? window->width() : FocusShareDialog::maxWidth;
    const double windowHeight = window ? window->height() : 800;
    const double scale = FocusShareRules::displayScale(windowWidth);
    auto *frame = new _FocusShareDialog(std::move(records), std::move(selfEntry), scale);
    const double width = std::min<double>(FocusShareDialog::maxWidth, windowWidth - 2 * FocusShareDialog::sideSpace);
    const double height =
        std::min<double>(frame->contentHeight(), windowHeight - 2 * FocusShareDialog::verticalSpace);
    QFuture<QVariant> closed =
        showFramedDialog(page, frame, QSizeF(width, height), true,
                         QMarginsF(FocusShareDialog::sideSpace, FocusShareDialog::verticalSpace,
                                   FocusShareDialog::sideSpace, FocusShareDialog::verticalSpace));
    return closed.then([](QFuture<QVariant>) {});
}
