#include "utils/page_route.h"

#include "design/app_icons.h"
#include "design/desktop_dialog_frame.h"
#include "design/elided_label.h"
#include "design/settings_page_theme.h"
#include "generated/intl/s.h"
#include "utils/common_dialog.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPromise>
#include <QProgressBar>
#include <memory>

namespace {

const S &texts(const QWidget *context)
{
    const S *s = context ? S::maybeOf(context) : nullptr;
    return s ? *s : S::current();
}

// The layer of a page route: the page covers the whole window.
class PageRouteLayer : public OverlayLayer {
public:
    PageRouteLayer(QWidget *context, QWidget *page)
        : OverlayLayer(context), m_promise(std::make_shared<QPromise<QVariant>>())
    {
        setObjectName(QStringLiteral("pageRoute"));
        m_promise->start();
        setInsets(QMargins(0, 0, 0, 0));
        setBarrierDismissible(false);
        setEscapeCloses(false);
        connect(this, &OverlayLayer::finishedWith, this, [promise = m_promise](const QVariant &value) {
            if (value.isValid())
                promise->addResult(value);
            promise->finish();
        });
        page->setAutoFillBackground(true);
        setCard(page);
    }
    ~PageRouteLayer() override
    {
        if (!m_promise->future().isFinished())
            m_promise->finish();
    }
    QFuture<QVariant> future() const { return m_promise->future(); }

protected:
    QRect cardGeometry() const override { return rect(); }

private:
    std::shared_ptr<QPromise<QVariant>> m_promise;
};

}  // namespace

PageFrame::PageFrame(QWidget *body, Options options, QWidget *parent) : QWidget(parent), m_body(body)
{
    setObjectName(QStringLiteral("pageFrame"));
    buildSettingsPageTheme().applyTo(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(SettingsPageTheme::scaffold));
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("pageTitleBar"));
    if (!options.transparentBar)
        bar->setProperty("role", QStringLiteral("appBar"));
    bar->setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    // The title stays centred: the leading and trailing sides are as wide.
    auto *leading = new QWidget;
    auto *leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    if (options.showBack) {
        auto *back = new DesktopDialogIconButton(AppIcons::forDirection(AppIcons::arrowBack, layoutDirection()),
                                                 texts(parent).back());
        back->setObjectName(QStringLiteral("pageBack"));
        connect(back, &QAbstractButton::clicked, this, [this, value = options.backValue] {
            if (OverlayLayer *layer = OverlayLayer::enclosing(this))
                layer->finish(value);
        });
        m_back = back;
        leadingRow->addWidget(back);
    }
    leadingRow->addStretch(1);
    auto *trailing = new QWidget;
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->addStretch(1);
    for (QWidget *action : options.actions)
        trailingRow->addWidget(action);
    const int side = std::max({48, int(options.actions.size()) * 48});
    leading->setFixedWidth(side);
    trailing->setFixedWidth(side);

    const SettingsPageTheme theme = buildSettingsPageTheme();
    m_title = new ElidedLabel(options.title, theme.font(18, QFont::DemiBold),
                              QColor::fromRgba(SettingsPageTheme::appBarForeground), Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    row->addWidget(leading);
    row->addWidget(m_title, 1);
    row->addWidget(trailing);
    column->addWidget(bar);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pageProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                             " QProgressBar::chunk { background: %2; }")
                                  .arg(cssColor(SettingsPageTheme::sliderInactive), cssColor(SettingsPageTheme::accent)));
    m_progress->hide();
    column->addWidget(m_progress);
    if (body)
        column->addWidget(body, 1);
}

QString PageFrame::title() const { return m_title->text(); }
void PageFrame::setTitle(const QString &title) { m_title->setText(title); }
void PageFrame::setProgressShown(bool shown) { m_progress->setVisible(shown); }
bool PageFrame::progressShown() const { return !m_progress->isHidden(); }

QFuture<QVariant> pushPageRoute(QWidget *context, QWidget *page)
{
    if (!context) {
        delete page;
        QPromise<QVariant> none;
        none.start();
        none.finish();
        return none.future();
    }
    auto *layer = new PageRouteLayer(context, page);
    layer->open();
    return layer->future();
}
