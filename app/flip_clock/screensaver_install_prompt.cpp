#include "flip_clock/screensaver_install_prompt.h"

#include "design/app_theme.h"
#include "generated/intl/s.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

// A prompt button: 14 across and 10 down inside, at least 40 high, corners 8;
// flat (text only) or filled.
class PromptButton : public QAbstractButton {
public:
    PromptButton(const QString &text, bool filled, QWidget *parent) : QAbstractButton(parent), m_filled(filled)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFont(ScreensaverInstallPrompt::promptFont());
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return QSize(qCeil(fm.horizontalAdvance(text()) + 28), std::max(40, qCeil(fm.height() + 20)));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        QColor fill = m_filled ? AppTheme::color(ScreensaverInstallPrompt::kEnterFill) : QColor(Qt::transparent);
        if (isDown() || underMouse() || hasFocus()) {
            // The ink: darker on the filled button, a grey wash on the flat one.
            fill = m_filled ? fill.darker(isDown() ? 125 : 110)
                            : AppTheme::color(ScreensaverInstallPrompt::kCloseText, isDown() ? 0.16 : 0.08);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 8, 8);
        p.setFont(font());
        p.setPen(m_filled ? QColor(Qt::white) : AppTheme::color(ScreensaverInstallPrompt::kCloseText));
        p.drawText(r, Qt::AlignCenter, text());
    }
    void enterEvent(QEnterEvent *e) override
    {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }

private:
    bool m_filled;
};

QLabel *selectable(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ScreensaverInstallPrompt::promptFont());
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setCursor(Qt::IBeamCursor);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(AppTheme::textPrimary));
    label->setPalette(pal);
    return label;
}

}  // namespace

QFont ScreensaverInstallPrompt::promptFont()
{
    QFont f = AppTheme::font(14);
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    return f;
}

ScreensaverInstallPrompt::ScreensaverInstallPrompt(const QString &message, const QStringList &steps,
                                                   std::function<void()> onClose, std::function<void()> onEnter,
                                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("screensaver-install-prompt"));
    setMaximumWidth(kMaxWidth);
    const S &s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    m_message = selectable(message, this);
    m_message->setObjectName(QStringLiteral("install-prompt-message"));
    column->addWidget(m_message);
    if (!steps.isEmpty())
        column->addSpacing(8);
    for (int i = 0; i < steps.size(); ++i) {
        if (i > 0)
            column->addSpacing(2);
        QLabel *step = selectable(steps.at(i), this);
        step->setObjectName(QStringLiteral("install-prompt-step%1").arg(i + 1));
        column->addWidget(step);
        m_steps << step;
    }
    column->addSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    m_close = new PromptButton(s.closePrompt(), false, this);
    m_close->setObjectName(QStringLiteral("install-prompt-close"));
    row->addWidget(m_close);
    if (onEnter) {
        m_enter = new PromptButton(s.enterInstallDir(), true, this);
        m_enter->setObjectName(QStringLiteral("install-prompt-enter"));
        row->addWidget(m_enter);
        connect(m_enter, &QAbstractButton::clicked, this, [onEnter = std::move(onEnter)] { onEnter(); });
    }
    row->addStretch(1);
    column->addLayout(row);
    connect(m_close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
}

QSize ScreensaverInstallPrompt::sizeHint() const
{
    const QFontMetrics fm(promptFont());
    int widest = m_close->sizeHint().width() + (m_enter ? 10 + m_enter->sizeHint().width() : 0);
    widest = std::max(widest, fm.horizontalAdvance(m_message->text()));
    for (const QLabel *step : m_steps)
        widest = std::max(widest, fm.horizontalAdvance(step->text()));
    const int w = std::min(kMaxWidth, widest + 32 + 2);
    return QSize(w, heightForWidth(w));
}
