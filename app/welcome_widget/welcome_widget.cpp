#include "welcome_widget/welcome_widget.h"

#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "design/text_button.h"
#include "generated/intl/s.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kColumnWidth = 300;
constexpr double kSlide = 150;   // logical pixels
constexpr int kSlideMs = 500;
constexpr int kLineGap = 8;
constexpr int kButtonGap = 24;

const S &texts(const QWidget *context)
{
    const S *s = S::maybeOf(context);
    return s ? *s : S::current();
}

QFont welcomeFont(double size, bool bold)
{
    QFont f = AppTheme::font(size, bold ? 700 : 400);
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    return f;
}

QPointF slideOffset(WelcomeWidget::From from)
{
    switch (from) {
    case WelcomeWidget::From::above: return {0, -kSlide};
    case WelcomeWidget::From::below: return {0, kSlide};
    case WelcomeWidget::From::left: return {-kSlide, 0};
    case WelcomeWidget::From::right: return {kSlide, 0};
    }
    return {};
}

}  // namespace

// One text of the greeting, painted by hand so that it can fade while it
// slides and take the gradient on its glyphs only.
class WelcomeText : public QWidget {
public:
    WelcomeText(const WelcomeWidget::Piece &piece, QWidget *parent) : QWidget(parent), m_piece(piece)
    {
        setObjectName(piece.key);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetrics fm(welcomeFont(piece.size, piece.bold));
        setFixedSize(fm.horizontalAdvance(piece.text) + 2, fm.height());
    }
    const WelcomeWidget::Piece &piece() const { return m_piece; }
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_opacity <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setOpacity(m_opacity);
        p.setFont(welcomeFont(m_piece.size, m_piece.bold));
        if (m_piece.gradient)
            p.setPen(QPen(QBrush(WelcomeWidget::welcomeGradient(QRectF(rect()))), 1));
        else
            p.setPen(AppTheme::color(AppTheme::textPrimary));
        p.drawText(rect(), Qt::AlignCenter, m_piece.text);
    }

private:
    WelcomeWidget::Piece m_piece;
    double m_opacity = 0;
};

QList<QList<WelcomeWidget::Piece>> WelcomeWidget::layoutLines(bool chinese)
{
    const S &s = S::current();
    using F = From;
    const Piece congratulations{QStringLiteral("congratulations"), s.congratulations(), 24, true, false, F::above, 0};
    if (!chinese) {
        return {
            {congratulations},
            {Piece{QStringLiteral("youHaveA"), s.youHaveA(), 18, false, false, F::left, 500},
             Piece{QStringLiteral("flipClock"), s.flipClock(), 18, false, false, F::right, 1000}},
            {Piece{QStringLiteral("bothHave"), s.bothHave(), 18, false, false, F::left, 1500}},
            {Piece{QStringLiteral("colorful"), s.colorful(), 24, true, true, F::below, 2000}},
        };
    }
    return {
        {congratulations},
        {Piece{QStringLiteral("youHaveA"), s.youHaveA(), 18, false, false, F::left, 500}},
        {Piece{QStringLiteral("colorful"), s.colorful(), 32, true, true, F::right, 1000}},
        {Piece{QStringLiteral("bothHave"), s.bothHave(), 18, false, false, F::left, 1500},
         Piece{QStringLiteral("flipClock"), s.flipClock(), 18, false, false, F::right, 2000}},
    };
}

QLinearGradient WelcomeWidget::welcomeGradient(const QRectF &box)
{
    static constexpr double stops[] = {-0.1517, 0.294, 0.7158, 1.1355};
    static constexpr quint32 colors[] = {0xFFFFB916, 0xFFF533CC, 0xFF5E41FF, 0xFF292929};
    const double first = stops[0], span = stops[3] - stops[0];
    QLinearGradient g(QPointF(box.left() + first * box.width(), box.center().y()),
                      QPointF(box.left() + stops[3] * box.width(), box.center().y()));
    for (int i = 0; i < 4; ++i)
        g.setColorAt((stops[i] - first) / span, AppTheme::color(colors[i]));
    g.setSpread(QGradient::PadSpread);  // clamped beyond its ends
    return g;
}

WelcomeWidget::WelcomeWidget(std::function<void()> onContinue, QWidget *parent)
    : QWidget(parent), m_onContinue(std::move(onContinue)), m_chinese(SettingsManager::isLanguageChinese()),
      m_lines(layoutLines(m_chinese))
{
    setObjectName(QStringLiteral("welcomeWidget"));
    for (const QList<Piece> &line : m_lines)
        for (const Piece &piece : line)
            m_texts << new WelcomeText(piece, this);
    m_continue = new TextButton(texts(parent).goon(), TextButton::outlined, 14, this);
    m_continue->setObjectName(QStringLiteral("welcomeContinue"));
    connect(m_continue, &QAbstractButton::clicked, this, [this] {
        // The dialog closes first; then the tour starts.
        auto onContinue = m_onContinue;
        closeCommonDialog(this);
        if (onContinue)
            onContinue();
    });
    place();
}

WelcomeWidget::~WelcomeWidget() = default;

QSize WelcomeWidget::sizeHint() const { return {340, 240}; }

void WelcomeWidget::place()
{
    // A centred column 300 wide: the lines, a larger gap, the button; the
    // whole centred in the widget.
    int height = 0;
    QList<int> lineHeights;
    for (int i = 0, t = 0; i < m_lines.size(); ++i) {
        int h = 0;
        for (int k = 0; k < m_lines[i].size(); ++k)
            h = std::max(h, m_texts[t++]->height());
        lineHeights << h;
        height += h + (i ? kLineGap : 0);
    }
    const QSize button = m_continue->sizeHint();
    height += kButtonGap + button.height();
    const int columnLeft = (width() - kColumnWidth) / 2;
    int y = std::max(0, (this->height() - height) / 2);
    m_rest.clear();
    for (int i = 0, t = 0; i < m_lines.size(); ++i) {
        // Two pieces side by side keep a word space between them.
        const int gap = m_lines[i].size() > 1 ? QFontMetrics(welcomeFont(m_lines[i][0].size, false)).horizontalAdvance(QLatin1Char(' ')) : 0;
        int lineWidth = gap * int(m_lines[i].size() - 1);
        for (int k = 0; k < m_lines[i].size(); ++k)
            lineWidth += m_texts[t + k]->width();
        int x = columnLeft + (kColumnWidth - lineWidth) / 2;
        for (int k = 0; k < m_lines[i].size(); ++k, ++t) {
            WelcomeText *text = m_texts[t];
            m_rest << QPointF(x, y + (lineHeights[i] - text->height()) / 2);
            x += text->width() + gap;
        }
        y += lineHeights[i] + kLineGap;
    }
    y += kButtonGap - kLineGap;
    m_continue->setGeometry(QRect(QPoint((width() - button.width()) / 2, y), button));
    for (int t = 0; t < m_texts.size(); ++t) {
        WelcomeText *text = m_texts[t];
        const double progress = text->opacity();
        text->move((m_rest[t] + slideOffset(text->piece().from) * (1 - progress)).toPoint());
    }
}

void WelcomeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void WelcomeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startEntrance();
}

void WelcomeWidget::startEntrance()
{
    if (m_started)
        return;
    m_started = true;
    if (OverlayLayer::reducedMotion()) {
        finishEntrance();
        return;
    }
    for (int t = 0; t < m_texts.size(); ++t) {
        QPointer<WelcomeText> text = m_texts[t];
        Timers::singleShot(text->piece().delayMs, this, [this, t, text] {
            if (!text)
                return;
            auto *animation = new QVariantAnimation(this);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(kSlideMs);
            animation->setEasingCurve(QEasingCurve::OutCubic);
            connect(animation, &QVariantAnimation::valueChanged, this, [this, t, text](const QVariant &v) {
                if (!text)
                    return;
                const double progress = v.toDouble();
                text->setOpacity(progress);
                text->move((m_rest[t] + slideOffset(text->piece().from) * (1 - progress)).toPoint());
            });
            m_animations << animation;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        });
    }
}

void WelcomeWidget::finishEntrance()
{
    m_started = true;
    for (const auto &animation : std::as_const(m_animations))
        if (animation)
            animation->stop();
    for (int t = 0; t < m_texts.size(); ++t) {
        m_texts[t]->setOpacity(1);
        m_texts[t]->move(m_rest[t].toPoint());
    }
}

void showWelcomeDialog(QWidget *context, std::function<void()> onContinue)
{
    CommonDialogOptions o;
    o.width = 340;
    o.height = 240;
    o.showActions = false;
    o.actionHeight = 0;
    o.barrierDismissible = false;
    showCommonDialog(context, new WelcomeWidget(std::move(onContinue)), std::move(o));
}
