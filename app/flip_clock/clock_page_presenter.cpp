#include "flip_clock/clock_page_presenter.h"

#include "flip_clock/anti_burn_sweep.h"
#include "flip_clock/background_carousel_controller.h"
#include "flip_clock/battery_status_widget.h"
#include "flip_clock/clock_background_view.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/clock_shadowed_text.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/focus_session_overlay.h"
#include "flip_clock/moment_layers.h"
#include "flip_clock/page_alignment.h"
#include "moment/moment_ceremony_content.h"
#include "moment/moment_template_backdrop.h"
#include "moment/moment_template_catalog.h"
#include "settings/settings_manager.h"
#include "settings/theme_contrast.h"
#include "utils/date_time_widget.h"

#include <QChildEvent>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Clears the page's pixels outside its rounded frame (the window behind is
// translucent), so the corners are cut with smooth edges.
class PageFrameCorners : public QWidget {
public:
    explicit PageFrameCorners(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("page-frame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void setRadius(int radius)
    {
        if (radius == m_radius)
            return;
        m_radius = radius;
        setVisible(radius > 0);
        update();
    }
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_radius <= 0)
            return;
        // Only the four corner squares have pixels outside the frame; a
        // repaint elsewhere (a card's flip frame) has nothing to clear.
        const int c = m_radius + 1;
        const QRect r = rect();
        const QRegion corners = QRegion(r.left(), r.top(), c, c) + QRegion(r.right() - c + 1, r.top(), c, c) +
                                QRegion(r.left(), r.bottom() - c + 1, c, c) +
                                QRegion(r.right() - c + 1, r.bottom() - c + 1, c, c);
        if (!event->region().intersects(corners))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside.subtracted(shape), Qt::black);
    }

private:
    int m_radius = 0;
};

namespace {
const char *const kPresenterProperty = "tavlenClockPagePresenter";
}

ClockPagePresenter *ClockPagePresenter::attach(FlipClockPage *page)
{
    if (ClockPagePresenter *existing = of(page))
        return existing;
    return new ClockPagePresenter(page);
}

ClockPagePresenter *ClockPagePresenter::of(const FlipClockPage *page)
{
    if (!page)
        return nullptr;
    return qobject_cast<ClockPagePresenter *>(page->property(kPresenterProperty).value<QObject *>());
}

ClockPagePresenter::ClockPagePresenter(FlipClockPage *page) : QObject(page), m_page(page)
{
    setObjectName(QStringLiteral("clock-page-presenter"));
    page->setProperty(kPresenterProperty, QVariant::fromValue<QObject *>(this));

    QWidget *backgroundLayer = page->layer(FlipClockPage::Layer::background);
    m_background = new ClockBackgroundView(backgroundLayer);
    m_background->setGeometry(backgroundLayer->rect());
    backgroundLayer->installEventFilter(this);

    m_dateLine = new ClockShadowedText(page->layer(FlipClockPage::Layer::date));
    m_dateLine->setObjectName(QStringLiteral("date-line-text"));
    m_dateLine->setAlignmentInParent(0, ClockPageLayout::dateLineY);
    m_dateLine->hide();
    m_bottomLine = new ClockShadowedText(page->layer(FlipClockPage::Layer::bottomLine));
    m_bottomLine->setObjectName(QStringLiteral("bottom-line-text"));
    m_bottomLine->hide();

    QWidget *controlsLayer = page->layer(FlipClockPage::Layer::controls);
    m_controls = new ClockControlsLayer(page, [this] {
        if (_FlipClockPageState *state = m_page->state())
            state->markNeedsBuild();
    }, controlsLayer);
    m_controls->setTourEnder([this] {
        if (_FlipClockPageState *state = m_page->state())
            state->_welcomeTourActive = false;
    });
    m_controls->setScreensaverPrompt([this] {
        if (_FlipClockPageState *state = m_page->state())
            state->_openScreensaverTip();
    });
    m_controls->setGeometry(controlsLayer->rect());
    m_controls->setInputChanged([this] { updateControlsInput(); });
    controlsLayer->installEventFilter(this);
    // The controls layer takes the pointer only over what it shows (the
    // rows, tooltips); elsewhere clicks reach the layers under it, such as
    // the focus session's bar.
    updateControlsInput();

    QWidget *momentLayer = page->layer(FlipClockPage::Layer::lightweightMoment);
    momentLayer->installEventFilter(this);
    QWidget *videoLayer = page->layer(FlipClockPage::Layer::video);
    m_videoView = new MomentVideoView(videoLayer);
    m_videoView->setGeometry(videoLayer->rect());
    m_videoView->hide();
    videoLayer->installEventFilter(this);
    m_dimmer = new ClockDimmer(page->layer(FlipClockPage::Layer::clock));

    m_sweep = new AntiBurnSweep(page);
    m_corners = new PageFrameCorners(page);

    m_carousel = new BackgroundCarouselController(this, false);
    m_carousel->setRebuild([this] {
        if (_FlipClockPageState *state = m_page->state(); state && state->mounted())
            state->markNeedsBuild();
    });

    if (_FlipClockPageState *state = page->state())
        connect(state, &_FlipClockPageState::built, this, [this] { onBuilt(); });
    page->installEventFilter(this);
    if (SettingsManager::_runMode == RunMode::screenSaver)
        page->setCursor(Qt::BlankCursor);
}

void ClockPagePresenter::startCarousel()
{
    m_carousel->playBackgroundImage();
    if (_FlipClockPageState *state = m_page->state(); state && state->mounted())
        state->markNeedsBuild();
}

ClockPageFacts ClockPagePresenter::facts() const
{
    ClockPageFacts f;
    const _FlipClockPageState *s = m_page->state();
    f.role = SettingsManager::_runMode;
    f.storedTimeMode = SettingsManager::_flipClockMode == 0;
    f.focusActive = SettingsManager::_focusActive;
    f.showCurrentTime = SettingsManager::_showCurrentTime;
    f.hasSlogan = !sloganText().isEmpty();
    if (s) {
        f.mode = s->_mode;
        f.controlsVisible = s->_controlsVisible;
        f.lightweightMoment = bool(s->_lightweightMoment);
        f.momentVideoPlaying = s->_isMomentVideoPlaying;
        if (s->_videoStateNotifier) {
            const _VideoState &v = s->_videoStateNotifier->value();
            f.momentPlays = v.isPlaying;
            f.momentShowsClock = v.showClock;
            f.momentShowsDate = v.showDate;
            f.momentShowsSlogan = v.showSlogan;
            f.momentHasSlogan = !v.slogan.isEmpty();
        }
        f.hasVideoController = bool(s->_momentVideoController);
        f.showDate = s->_showDate;
        f.showBattery = s->_showBattery;
        f.canSwitchToCompact = s->_canSwitchRunningTimerToDesktopCompact();
    }
    return f;
}

QList<PageLayer> ClockPagePresenter::shownLayers() const
{
    QList<PageLayer> out{PageLayer::background};
    const _FlipClockPageState *s = m_page->state();
    auto layerShown = [&](FlipClockPage::Layer layer) { return !m_page->layer(layer)->isHidden(); };
    if (layerShown(FlipClockPage::Layer::lightweightMoment) && s && s->_lightweightMoment)
        out << PageLayer::lightweightMoment;
    if (layerShown(FlipClockPage::Layer::video) && s && s->_isMomentVideoPlaying && s->_momentVideoController)
        out << PageLayer::video;
    if (layerShown(FlipClockPage::Layer::clock) && s && s->flipClock() && !s->flipClock()->isHidden())
        out << PageLayer::clock;
    if (!m_dateLine->isHidden() || (m_liveLine && !m_liveLine->isHidden()))
        out << PageLayer::dateLine;
    if (m_battery && !m_battery->isHidden())
        out << PageLayer::battery;
    if (layerShown(FlipClockPage::Layer::focus) && SettingsManager::_focusActive &&
        SettingsManager::_runMode == RunMode::settings)
        out << PageLayer::focus;
    if (!m_bottomLine->isHidden())
        out << PageLayer::bottomLine;
    if (m_controls->topLeftRow())
        out << PageLayer::topLeftRow;
    if (m_controls->mainActionBar())
        out << PageLayer::mainActionBar;
    if (m_controls->bottomRow())
        out << PageLayer::bottomRow;
    return out;
}

QString ClockPagePresenter::sloganText() const
{
    if (!SettingsManager::_enableSlogan || SettingsManager::_slogan.isEmpty() || SettingsManager::_focusActive)
        return {};
    return SettingsManager::getFormatSlogan();
}

void ClockPagePresenter::onBuilt()
{
    _FlipClockPageState *state = m_page->state();
    if (!state)
        return;
    // The compact window shows the compact view alone (the state hid the layers).
    if (state->compactView()) {
        m_sweep->hide();
        m_corners->setRadius(0);
        return;
    }
    const ClockPageFacts f = facts();
    const double scale = state->_clockScale;

    m_background->refresh();
    // The plain date line of the page core gives way to the shadowed one.
    if (QWidget *plain = m_page->layer(FlipClockPage::Layer::date)->findChild<QWidget *>(
            QStringLiteral("date-line"), Qt::FindDirectChildrenOnly))
        plain->hide();
    layoutDate(f);
    layoutBattery(f);
    layoutBottomLine(f);
    m_page->layer(FlipClockPage::Layer::clock)->setVisible(ClockPageLayout::shows(f, PageLayer::clock));
    layoutMoment(f);
    layoutFocus(f);

    m_controls->setGeometry(m_page->layer(FlipClockPage::Layer::controls)->rect());
    // The bar is made anew; a station that held the remote's focus keeps it.
    QWidget *station = state->_focusedTvMainActionNode();
    const QString focusedStation = station ? station->objectName() : QString();
    m_controls->apply(f, scale, state->_countdownPaused);
    if (QWidget *bar = m_controls->mainActionBar()) {
        state->_buildTvMainActionsFocusTheme(bar);
        for (QWidget *node : state->_visibleTvMainActionFocusNodes())
            if (!focusedStation.isEmpty() && node->objectName() == focusedStation)
                node->setFocus(Qt::OtherFocusReason);
    }
    state->_relocateTooltips();
    // An atmosphere's particles pass under the control panels.
    const QPainterPath panels = m_controls->panelArea();
    for (auto *atmosphere : m_background->findChildren<MomentTemplateBackdrop *>(QString(), Qt::FindDirectChildrenOnly))
        atmosphere->setShelteredArea(
            panels.translated(m_controls->mapTo(m_page, QPoint(0, 0)) - atmosphere->mapTo(m_page, QPoint(0, 0))));

    m_sweep->setGeometry(m_page->rect());
    m_sweep->refresh();
    m_sweep->raise();
    const bool rounded = f.role == RunMode::settings && !SettingsManager::_desktopFullscreenActive;
    m_corners->setGeometry(m_page->rect());
    m_corners->setRadius(rounded ? ClockPageLayout::frameRadius : 0);
    m_corners->raise();
}

void ClockPagePresenter::layoutDate(const ClockPageFacts &f)
{
    const bool shown = ClockPageLayout::shows(f, PageLayer::dateLine);
    if (!shown || f.mode == FlipClockMode::time)
        dropLiveLine();
    if (!shown) {
        m_dateLine->hide();
        return;
    }
    const double scale = m_page->state()->_clockScale;
    quint32 colour = SettingsManager::_dateColor;
    // Over a celebration's backdrop the theme's date colour may not read (a
    // light theme's dark date on a dark gradient): the line then takes a
    // colour that stands out from the gradient, as the clock's cards do.
    if (f.lightweightMoment && f.momentPlays)
        if (const CountdownMomentRef &moment = m_page->state()->_lightweightMoment;
            moment && !moment->usesBasicPresentation())
            colour = ThemeContrast::readableTextColor(colour, MomentTemplateCatalog::byId(moment->templateId).gradient);
    // A moment's ceremony takes the top: the line then sits 68 below it.
    const int topOffset = f.lightweightMoment && f.momentPlays ? 68 : -1;
    if (f.mode == FlipClockMode::time) {
        m_dateLine->show();
        m_dateLine->setStyle(colour, ClockPageLayout::textPixelSize * scale,
                             ThemeContrast::clockTextShadows(colour, SettingsManager::_enableTextShadow)
                                 .value_or(QList<ClockShadow>{}));
        m_dateLine->setTopOffset(topOffset);
        m_dateLine->setAlignmentInParent(0, ClockPageLayout::dateLineY);
        m_dateLine->setText(m_page->state()->_dateTextNotifier ? m_page->state()->_dateTextNotifier->value()
                                                                : SettingsManager::formatNowDate());
        if (m_page->state()->_dateTextNotifier)
            connect(m_page->state()->_dateTextNotifier, &TextNotifier::changed, m_dateLine,
                    &ClockShadowedText::setText, Qt::UniqueConnection);
        return;
    }
    // The timer modes: the live date and time of the wall clock, every second.
    if (m_page->state()->_dateTextNotifier)
        disconnect(m_page->state()->_dateTextNotifier, &TextNotifier::changed, m_dateLine,
                   &ClockShadowedText::setText);
    m_dateLine->hide();
    const double size = ClockPageLayout::textPixelSize * scale;
    if (!m_liveLine) {
        QWidget *layer = m_page->layer(FlipClockPage::Layer::date);
        m_liveLine = new DateTimeWidget(size, colour, layer);
        layer->installEventFilter(this);
        m_liveLine->show();
    }
    m_liveLine->setFontSize(size);
    m_liveLine->setColor(colour);
    m_liveLineTop = topOffset;
    placeLiveLine();
}

DateTimeWidget *ClockPagePresenter::liveLine() const { return m_liveLine.data(); }

void ClockPagePresenter::placeLiveLine()
{
    if (!m_liveLine)
        return;
    // As wide as the page, the text centred in it, so a longer or shorter
    // line never needs a new place.
    const QRect area = m_page->layer(FlipClockPage::Layer::date)->rect();
    QRect rect = alignedRect(QSize(area.width(), m_liveLine->sizeHint().height()), area, 0,
                             ClockPageLayout::dateLineY);
    if (m_liveLineTop >= 0)
        rect.moveTop(m_liveLineTop);
    m_liveLine->setGeometry(rect);
}

void ClockPagePresenter::dropLiveLine()
{
    if (!m_liveLine)
        return;
    m_liveLine->hide();
    m_liveLine->deleteLater();
    m_liveLine = nullptr;
}

void ClockPagePresenter::layoutBattery(const ClockPageFacts &f)
{
    const bool shown = ClockPageLayout::shows(f, PageLayer::battery);
    if (!shown) {
        if (m_battery)
            m_battery->deleteLater();
        m_battery = nullptr;
        return;
    }
    QWidget *layer = m_page->layer(FlipClockPage::Layer::battery);
    if (!m_battery) {
        m_battery = new BatteryStatusWidget(layer);
        m_battery->show();
    }
    m_battery->setScale(m_page->state()->_clockScale);
    m_battery->setGeometry(
        alignedRect(m_battery->sizeHint(), layer->rect(), ClockPageLayout::batteryX, ClockPageLayout::batteryY));
    m_battery->update();
}

void ClockPagePresenter::layoutBottomLine(const ClockPageFacts &f)
{
    const bool shown = ClockPageLayout::shows(f, PageLayer::bottomLine);
    m_bottomLine->setVisible(shown);
    if (!shown)
        return;
    const quint32 colour = SettingsManager::_sloganColor;
    m_bottomLine->setStyle(colour, ClockPageLayout::textPixelSize * m_page->state()->_clockScale,
                           ThemeContrast::clockTextShadows(colour, SettingsManager::_enableTextShadow)
                               .value_or(QList<ClockShadow>{}));
    const _FlipClockPageState *state = m_page->state();
    const bool momentSlogan = f.momentPlays && f.momentHasSlogan && state && state->_videoStateNotifier;
    m_bottomLine->setText(momentSlogan ? state->_videoStateNotifier->value().slogan : sloganText());
    m_bottomLine->setAlignmentInParent(0, ClockPageLayout::bottomLineY(f.controlsVisible));
}

void ClockPagePresenter::layoutMoment(const ClockPageFacts &f)
{
    _FlipClockPageState *state = m_page->state();
    // The template's celebration or the basic ceremony, one per moment.
    QWidget *layer = m_page->layer(FlipClockPage::Layer::lightweightMoment);
    const CountdownMomentRef moment = ClockPageLayout::shows(f, PageLayer::lightweightMoment) ? state->_lightweightMoment
                                                                                              : nullptr;
    const QString key = moment ? QStringLiteral("active_moment_") + moment->id : QString();
    if (m_momentLayer && m_momentLayer->objectName() != key) {
        delete m_momentLayer.data();
        m_momentLayer = nullptr;
    }
    if (moment && !m_momentLayer) {
        if (moment->usesBasicPresentation())
            m_momentLayer = new MomentCeremonyContent(*moment, layer);
        else
            m_momentLayer = new MomentTemplateBackdrop(moment->templateId, true, true,
                                                       moment->effectiveEffectDurationSeconds(),
                                                       new MomentCeremonyContent(*moment), layer);
        m_momentLayer->setObjectName(key);
        m_momentLayer->setGeometry(layer->rect());
        m_momentLayer->show();
    }

    // The video.
    const bool video = ClockPageLayout::shows(f, PageLayer::video);
    m_videoView->setController(video ? state->_momentVideoController.data() : nullptr);
    m_videoView->setGeometry(m_page->layer(FlipClockPage::Layer::video)->rect());
    m_videoView->setVisible(video);

    // The clock at the moment's opacity.
    const double opacity = f.momentPlays && state->_videoStateNotifier ? state->_videoStateNotifier->value().clockOpacity
                                                                       : 1.0;
    FlipClock *clock = state->flipClock();
    if (!clock || opacity >= 1.0 || !ClockPageLayout::shows(f, PageLayer::clock)) {
        m_dimmer->setDimming(1.0, nullptr);
        m_backgroundPicture = QImage();
        return;
    }
    if (!video && !qobject_cast<MomentTemplateBackdrop *>(m_momentLayer.data()) &&
        !m_background->findChild<MomentTemplateBackdrop *>())
        m_backgroundPicture = m_background->grab().toImage();
    m_dimmer->setGeometry(clock->geometry());
    m_dimmer->raise();
    m_dimmer->setDimming(opacity, [this](QPainter &p, const QRect &r) { paintUnderClock(p, r); });
}

FocusSessionOverlay *ClockPagePresenter::focusOverlay() const { return m_focusOverlay.data(); }

void ClockPagePresenter::layoutFocus(const ClockPageFacts &f)
{
    QWidget *layer = m_page->layer(FlipClockPage::Layer::focus);
    if (!ClockPageLayout::shows(f, PageLayer::focus)) {
        delete m_focusOverlay.data();
        return;
    }
    if (!m_focusOverlay) {
        m_focusOverlay = new FocusSessionOverlay(layer);
        layer->installEventFilter(this);
        m_focusOverlay->show();
    }
    m_focusOverlay->setGeometry(layer->rect());
    m_focusOverlay->apply(m_page->state(), f.canSwitchToCompact, m_page->state()->_clockScale);
}

void ClockPagePresenter::paintUnderClock(QPainter &p, const QRect &r)
{
    // The layers are the page's size at its origin: page coordinates are theirs.
    if (m_videoView->isVisible() && !m_videoView->frame().isNull()) {
        m_videoView->paintFrame(p, r);
        return;
    }
    if (auto *backdrop = qobject_cast<MomentTemplateBackdrop *>(m_momentLayer.data())) {
        backdrop->paintUnder(p, r);
        return;
    }
    if (auto *atmosphere = m_background->findChild<MomentTemplateBackdrop *>()) {
        atmosphere->paintUnder(p, r);
        return;
    }
    if (!m_backgroundPicture.isNull()) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawImage(QPointF(0, 0), m_backgroundPicture);
        p.restore();
    }
}

void ClockPagePresenter::onTapScreen()
{
    _FlipClockPageState *state = m_page->state();
    if (!state || !state->mounted() || state->_welcomeTourActive)
        return;
    if (state->compactView())
        return;  // the compact view's own tap shows its overlay
    if (SettingsManager::_focusActive) {
        if (ClockPageHooks::instance().toggleFocusControls)
            ClockPageHooks::instance().toggleFocusControls(m_page);
        return;
    }
    qDebug().noquote() << "onTap";
    state->_controlsVisible = !state->_controlsVisible;
    state->markNeedsBuild();
}

void ClockPagePresenter::pageGoing() { m_pageGoing = true; }

void ClockPagePresenter::updateControlsInput()
{
    if (m_pageGoing)
        return;
    QWidget *layer = m_page->layer(FlipClockPage::Layer::controls);
    QRegion input;
    for (QObject *o : layer->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRegion own = w->mask().isEmpty() ? QRegion(w->rect()) : w->mask();
        input += own.translated(w->pos());
    }
    if (input.isEmpty()) {
        layer->clearMask();
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (layer->mask() != input)
            layer->setMask(input);
    }
}

bool ClockPagePresenter::eventFilter(QObject *watched, QEvent *event)
{
    // The page's widgets are being taken down: nothing to lay out.
    if (m_pageGoing)
        return false;
    QWidget *controlsLayer = m_page->layer(FlipClockPage::Layer::controls);
    if (watched == controlsLayer &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (event->type() == QEvent::ChildAdded && child->isWidgetType())
            child->installEventFilter(this);
        // The child is not yet (or no longer) a widget of the layer's own.
        QMetaObject::invokeMethod(this, &ClockPagePresenter::updateControlsInput, Qt::QueuedConnection);
    } else if (watched != controlsLayer && watched->parent() == controlsLayer) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize: updateControlsInput(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                m_pressed = true;
                m_pressAt = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            // A tap, not the end of a window drag.
            if (m_pressed && e->button() == Qt::LeftButton &&
                (e->position().toPoint() - m_pressAt).manhattanLength() < 8)
                onTapScreen();
            m_pressed = false;
            break;
        }
        case QEvent::Resize:
            m_sweep->setGeometry(m_page->rect());
            m_corners->setGeometry(m_page->rect());
            break;
        default: break;
        }
    } else if (event->type() == QEvent::Resize) {
        if (watched == m_page->layer(FlipClockPage::Layer::background))
            m_background->setGeometry(static_cast<QWidget *>(watched)->rect());
        else if (watched == m_page->layer(FlipClockPage::Layer::controls))
            m_controls->setGeometry(static_cast<QWidget *>(watched)->rect());
        else if (watched == m_page->layer(FlipClockPage::Layer::date))
            placeLiveLine();
        else if (watched == m_page->layer(FlipClockPage::Layer::focus) && m_focusOverlay)
            m_focusOverlay->setGeometry(static_cast<QWidget *>(watched)->rect());
        else if (watched == m_page->layer(FlipClockPage::Layer::video))
            m_videoView->setGeometry(static_cast<QWidget *>(watched)->rect());
        else if (watched == m_page->layer(FlipClockPage::Layer::lightweightMoment) && m_momentLayer)
            m_momentLayer->setGeometry(static_cast<QWidget *>(watched)->rect());
    }
    return QObject::eventFilter(watched, event);
}
