#include "flip_clock/flip_clock_page.h"

#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/flip_clock_page_state.h"
#include "shell/app_window.h"
#include "shell/app_services.h"

#include <QKeyEvent>
#include <QResizeEvent>

FlipClockPage::FlipClockPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("flipClockPage"));
    setFocusPolicy(Qt::StrongFocus);
    static const char *const names[kLayerCount] = {"background-layer", "lightweight-moment-layer", "video-layer",
                                                   "clock-layer",      "date-layer",               "battery-layer",
                                                   "focus-layer",      "bottom-line-layer",        "controls-layer"};
    for (int i = 0; i < kLayerCount; ++i) {
        // The background's view (picture, cross-fade) is the page layout's.
        QWidget *w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(names[i]));
        // Only the controls take the pointer; the layers under them let it through.
        if (i != int(Layer::controls))
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setGeometry(rect());
        m_layers[i] = w;
    }
    m_state = std::make_unique<_FlipClockPageState>(this);
    // The layout of the layers and the page's carousel follow every build.
    ClockPagePresenter::attach(this);
    m_state->initState();
}

FlipClockPage::~FlipClockPage()
{
    if (ClockPagePresenter *presenter = ClockPagePresenter::of(this))
        presenter->pageGoing();
    m_state->dispose();
    m_state.reset();
}

void FlipClockPage::replaceWithNewPage()
{
    AppWindow *window = qobject_cast<AppWindow *>(this->window());
    // The main window: a new application root, whose home page is a new clock page.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (AppServices::isMainWindowRoot(w) && window && window->page() == w) {
            if (const auto &make = AppServices::instance().makeSettingsApp)
                window->setPage(make());
            return;
        }
    }
    // A window whose page is this page (a screensaver window).
    if (window && window->page() == this) {
        window->setPage(new FlipClockPage);
        return;
    }
    auto *page = new FlipClockPage(parentWidget());
    page->setGeometry(geometry());
    if (isVisible())
        page->show();
    deleteLater();
}

void FlipClockPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *w : m_layers)
        w->setGeometry(rect());
    if (m_shown)
        m_state->markNeedsBuild();
}

void FlipClockPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_state->build();
    }
}

void FlipClockPage::keyPressEvent(QKeyEvent *event)
{
    if (m_state && m_state->_onPageKeyEvent(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void FlipClockPage::keyReleaseEvent(QKeyEvent *event)
{
    if (m_state && m_state->_onPageKeyEvent(event))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}
