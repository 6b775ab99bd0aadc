// The clock page's tooltips: the first-run tour's eight cards at their
// buttons and the install prompt of the system-screensaver button. Members
// of _FlipClockPageState.
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/page_tooltip.h"
#include "flip_clock/screensaver_install_prompt.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "settings/settings_manager.h"
#include "utils/toast.h"
#include "utils/utils.h"
#include "welcome_widget/welcome_cards.h"

#include <QAbstractButton>
#include <QPointer>

QString _FlipClockPageState::tourButtonKey(int step)
{
    switch (step) {
    case 1: return QStringLiteral("system-screensaver");
    case 2: return QStringLiteral("desktop-widget");
    case 3: return QStringLiteral("action-moments");
    case 4: return QStringLiteral("action-countdown");
    case 5: return QStringLiteral("action-audio");
    case 6: return QStringLiteral("action-skin");
    case 7: return QStringLiteral("action-basic-settings");
    case 8: return QStringLiteral("preview-screensaver");
    default: return {};
    }
}

QWidget *_FlipClockPageState::tooltipButton(const QString &key) const
{
    ClockPagePresenter *presenter = ClockPagePresenter::of(m_page);
    return presenter && presenter->controls() ? presenter->controls()->button(key) : nullptr;
}

void _FlipClockPageState::_initTooltips()
{
    QWidget *host = m_page->layer(FlipClockPage::Layer::controls);
    auto find = [this](const QString &key) { return tooltipButton(key); };
    PageTooltipController **tips[kTourSteps] = {&_screensaverTip, &_desktopWidgetTip, &_momentTip, &_countdownTip,
                                                &_audioTip,       &_skinTip,          &_settingsTip, &_previewTip};
    for (int step = 1; step <= kTourSteps; ++step)
        *tips[step - 1] =
            new PageTooltipController(host, tourButtonKey(step), find, PageTooltipStyle::tourCard(), this);
}

PageTooltipController *_FlipClockPageState::_tourTip(int step) const
{
    switch (step) {
    case 1: return _screensaverTip;
    case 2: return _desktopWidgetTip;
    case 3: return _momentTip;
    case 4: return _countdownTip;
    case 5: return _audioTip;
    case 6: return _skinTip;
    case 7: return _settingsTip;
    case 8: return _previewTip;
    default: return nullptr;
    }
}

void _FlipClockPageState::_showTourCard(int step)
{
    if (!mounted())
        return;
    for (; step <= kTourSteps; ++step) {
        PageTooltipController *tip = _tourTip(step);
        tip->setStyle(PageTooltipStyle::tourCard());
        QPointer<_FlipClockPageState> self(this);
        const bool shown = tip->show([self, step] {
            return makeWelcomeCard(step, [self, step] {
                if (self)
                    self->_onTourCardNext(step);
            });
        });
        if (shown)
            return;
        logInfo(QStringLiteral("Tour card %1/8 skipped: its button is not on the page").arg(step));
    }
    // No card left to show: the tour is over.
    if (_welcomeTourActive) {
        _welcomeTourActive = false;
        markNeedsBuild();
    }
}

void _FlipClockPageState::_onTourCardNext(int step)
{
    if (PageTooltipController *tip = _tourTip(step))
        tip->hide();
    if (step < kTourSteps) {
        _showTourCard(step + 1);
        return;
    }
    _welcomeTourActive = false;
    markNeedsBuild();
}

QStringList _FlipClockPageState::buildScreenSaverInstallSteps()
{
    const S &s = S::current();
    return {s.installStep1(), s.installStep2()};
}

QWidget *_FlipClockPageState::buildInstallScreensaverWidget()
{
    QPointer<_FlipClockPageState> self(this);
    auto close = [self] {
        if (self && self->_screensaverTip)
            self->_screensaverTip->hide();
    };
    if (!Utils::systemTakesScreenSaverFile()) {
        // No screensaver file on this system (Linux): no steps to follow and
        // no folder to show, only a plain word that it can't be done here.
        return new ScreensaverInstallPrompt(S::current().screensaverSetupUnavailable(), {}, close, {});
    }
    auto enter = [self, close] {
        close();
        // Shows the screensaver file in the file manager; when that fails,
        // the user hears of it.
        const platform::StartResult located = Utils::locateScreenSaver();
        if (located.ok)
            return;
        logInfo(QStringLiteral("Install folder of the screensaver not shown: ") +
                QString::fromStdString(located.error));
        if (self && self->mounted())
            AppToast::show(self->m_page, S::current().screensaverLocateFailed());
    };
    return new ScreensaverInstallPrompt(S::current().screensaverNotInstalled(), buildScreenSaverInstallSteps(), close,
                                        enter);
}

void _FlipClockPageState::_openScreensaverTip()
{
    if (!mounted() || _screensaverTip->isOpen())
        return;
    if (_welcomeTourActive) {
        _showTourCard(1);
        return;
    }
    _screensaverTip->setStyle(PageTooltipStyle::installPrompt());
    _screensaverTip->show([this] { return buildInstallScreensaverWidget(); });
}

void _FlipClockPageState::_relocateTooltips()
{
    for (int step = 1; step <= kTourSteps; ++step)
        if (PageTooltipController *tip = _tourTip(step))
            tip->relocate();
}
