#include "design/desktop_dialog_frame.h"

#include "design/app_theme.h"
#include "design/elided_label.h"
#include "design/overlay_host.h"
#include "generated/intl/s.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const S &texts(const QObject *context)
{
    const S *s = S::maybeOf(context);
    return s ? *s : S::current();
}

// The 40 x 40 accent tile that holds the frame's icon.
class IconTile : public QWidget {
public:
    IconTile(AppIcons::Icon icon, QWidget *parent) : QWidget(parent), m_icon(icon) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(AppTheme::accent, 0.12));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        AppIcons::paint(p, QRectF(rect()), m_icon, 22, AppTheme::color(AppTheme::accent));
    }

private:
    AppIcons::Icon m_icon;
};

}  // namespace

// --- DesktopDialogIconButton -------------------------------------------------

DesktopDialogIconButton::DesktopDialogIconButton(AppIcons::Icon icon, const QString &tooltip,
                                                 std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setFixedSize(48, 48);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}

void DesktopDialogIconButton::setIconSize(double size)
{
    m_iconSize = size;
    update();
}

void DesktopDialogIconButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DesktopDialogIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::transparent;
    if (isDown())
        fill = AppTheme::color(AppTheme::pressedFill);
    else if (underMouse() || hasFocus())
        fill = AppTheme::color(AppTheme::hoverFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
    AppIcons::paint(p, QRectF(rect()), AppIcons::forDirection(m_icon, layoutDirection()), m_iconSize, AppTheme::color(AppTheme::textPrimary));
}

// --- DesktopDialogCloseButton ------------------------------------------------

DesktopDialogCloseButton::DesktopDialogCloseButton(std::function<void()> onPressed, bool visible, QWidget *parent)
    : DesktopDialogIconButton(AppIcons::close, visible ? texts(parent).close() : QString(), std::move(onPressed),
                              parent),
      m_markVisible(visible)
{
    if (!visible) {
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAccessibleName(QString());
    }
}

void DesktopDialogCloseButton::paintEvent(QPaintEvent *event)
{
    if (m_markVisible)
        DesktopDialogIconButton::paintEvent(event);
}

// --- DesktopDialogFrame ------------------------------------------------------

DesktopDialogFrame::DesktopDialogFrame(QWidget *content, Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_content(content)
{
    setAttribute(Qt::WA_StyledBackground, false);
    const bool hasSubtitle = !m_options.subtitle.isEmpty();
    const bool hasIcon = m_options.icon != AppIcons::none;

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("desktop-dialog-header"));
    m_header->setFixedHeight(headerHeight());
    auto *row = new QHBoxLayout(m_header);
    row->setSpacing(0);
    m_close = new DesktopDialogCloseButton([this] { closePressed(); }, true, m_header);
    m_close->setObjectName(QStringLiteral("desktop-dialog-close-button"));

    const QColor titleColor = AppTheme::color(AppTheme::textPrimary);
    if (m_options.centerTitle && !hasSubtitle && !hasIcon) {
        row->setContentsMargins(8, 0, 8, 0);
        auto *balance = new DesktopDialogCloseButton({}, false, m_header);
        balance->setObjectName(QStringLiteral("desktop-dialog-close-balance"));
        row->addWidget(balance);
        m_title = new ElidedLabel(m_options.title, AppTheme::font(16, 700), titleColor, Qt::AlignHCenter, m_header);
        row->addWidget(m_title, 1);
    } else {
        row->setContentsMargins(20, 0, 8, 0);
        if (hasIcon) {
            row->addWidget(new IconTile(m_options.icon, m_header));
            row->addSpacing(12);
        }
        const Qt::Alignment align = m_options.centerTitle ? Qt::AlignHCenter : Qt::AlignLeading;
        auto *block = new QWidget(m_header);
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        m_title = new ElidedLabel(m_options.title, AppTheme::font(17, 700), titleColor, align, block);
        column->addWidget(m_title);
        if (hasSubtitle) {
            column->addSpacing(3);
            auto *sub = new ElidedLabel(m_options.subtitle, AppTheme::font(12), AppTheme::color(AppTheme::subtitle),
                                        align, block);
            sub->setObjectName(QStringLiteral("desktop-dialog-subtitle"));
            column->addWidget(sub);
        }
        column->addStretch(1);
        row->addWidget(block, 1);
    }
    m_title->setObjectName(QStringLiteral("desktop-dialog-title"));
    for (QWidget *action : m_options.headerActions) {
        action->setParent(m_header);
        row->addWidget(action);
    }
    row->addWidget(m_close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(m_options.contentPadding);
    if (m_content) {
        m_content->setParent(this);
        body->addWidget(m_content, m_options.expandContent ? 1 : 0);
    }
    column->addLayout(body, m_options.expandContent ? 1 : 0);
    if (!m_options.expandContent)
        column->addStretch(0);
    setSizePolicy(QSizePolicy::Preferred, m_options.expandContent ? QSizePolicy::Expanding : QSizePolicy::Maximum);
}

int DesktopDialogFrame::headerHeight() const
{
    return (!m_options.subtitle.isEmpty() || m_options.icon != AppIcons::none) ? 72 : 64;
}

void DesktopDialogFrame::closePressed()
{
    if (m_options.onClose) {
        m_options.onClose();
        return;
    }
    if (!isVisible())
        return;
    if (OverlayLayer *layer = OverlayLayer::enclosing(this))
        layer->requestClose();
}

void DesktopDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), AppTheme::dialogRadius, AppTheme::dialogRadius);
    p.fillPath(shape, AppTheme::color(AppTheme::dialogBackground));
    p.setClipPath(shape);
    p.fillRect(QRectF(0, m_header->height() - 1, width(), 1), AppTheme::color(0xFF000000, 0.06));
}
