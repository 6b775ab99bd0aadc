// The clock page's keys: one handler on the page for every key that reaches
// it. On the desktop, releasing an arrow, Settings or Select key shows hidden
// controls and releasing Go Back hides them. On the TV platform a remote's
// keys show the controls, move the focus along the main action bar (with
// wrap-around) and hide the controls again. Members of _FlipClockPageState;
// nothing here keeps state: each decision reads _controlsVisible, the stored
// mode and the focus at the moment of the key.
//
// Qt has no key for a game pad's A button, so it is no select key here.
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"

#include <QAbstractButton>
#include <QDebug>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <functional>
#include <memory>

namespace {

bool storedTimeMode() { return SettingsManager::_flipClockMode == 0; }

// Qt's buttons move the focus with the arrow keys themselves; on the TV
// platform the page's handler decides instead, so the stations hand their
// arrow, settings and back keys to it first.
class StationKeys : public QObject {
public:
    StationKeys(std::function<bool(QKeyEvent *)> handle, QObject *parent)
        : QObject(parent), m_handle(std::move(handle))
    {
        setObjectName(QStringLiteral("tv-station-keys"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (_FlipClockPageState::_isTvDirectionKey(key->key())) {
                m_handle(key);
                return true;  // never Qt's own arrow move between the buttons
            }
            if (_FlipClockPageState::_isTvBackKey(key->key()) || _FlipClockPageState::_isTvSettingsKey(key))
                return m_handle(key);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent *)> m_handle;
};

void tapScreen(FlipClockPage *page)
{
    if (ClockPagePresenter *presenter = ClockPagePresenter::of(page))
        presenter->onTapScreen();
}

}  // namespace

bool _FlipClockPageState::_isTvDirectionKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool _FlipClockPageState::_isTvReverseDirectionKey(int key) { return key == Qt::Key_Left || key == Qt::Key_Up; }

bool _FlipClockPageState::_isTvSelectKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool _FlipClockPageState::_isTvBackKey(int key)
{
    return key == Qt::Key_Back || key == Qt::Key_Escape || key == Qt::Key_Backspace;
}

bool _FlipClockPageState::_isTvSettingsKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Settings || keyLabel(event).toLower() == QLatin1String("menu");
}

QString _FlipClockPageState::keyLabel(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: return QStringLiteral("Arrow Left");
    case Qt::Key_Up: return QStringLiteral("Arrow Up");
    case Qt::Key_Right: return QStringLiteral("Arrow Right");
    case Qt::Key_Down: return QStringLiteral("Arrow Down");
    case Qt::Key_Select: return QStringLiteral("Select");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Back: return QStringLiteral("Go Back");
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Settings: return QStringLiteral("Settings");
    case Qt::Key_Menu: return QStringLiteral("Menu");
    default: break;
    }
    const QString name = QKeySequence(event->key()).toString(QKeySequence::PortableText);
    return name.isEmpty() ? event->text() : name;
}

bool _FlipClockPageState::_onPageKeyEvent(QKeyEvent *event)
{
    qDebug().noquote() << QStringLiteral("onKeyEvent: ") + keyLabel(event);
    if (_handleTvMainKeyEvent(event))
        return true;
    if (StatManager::isTv())
        return false;
    // On the desktop only releases count, so a held key acts once.
    if (event->type() != QEvent::KeyRelease || event->isAutoRepeat())
        return false;
    const int key = event->key();
    // During a focus session the tap shows and hides the session's bar, so
    // the keys follow that bar rather than the control rows.
    const auto shown = [this] { return SettingsManager::_focusActive ? _showFocusControls : _controlsVisible; };
    if (shown()) {
        if (key != Qt::Key_Back)
            return false;
        tapScreen(m_page);
        if (!shown())
            m_page->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (_isTvDirectionKey(key) || key == Qt::Key_Settings || key == Qt::Key_Select) {
        tapScreen(m_page);
        return true;
    }
    return false;
}

bool _FlipClockPageState::_handleTvMainKeyEvent(QKeyEvent *event)
{
    if (!StatManager::isTv() || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;
    const int key = event->key();
    if (_isTvDirectionKey(key)) {
        const bool reverse = _isTvReverseDirectionKey(key);
        if (_controlsVisible) {
            _focusTvMainAction(reverse);
        } else {
            tapScreen(m_page);
            _focusTvMainActionAfterBuild(reverse);
        }
        return true;
    }
    if (_isTvSettingsKey(event)) {
        if (_controlsVisible) {
            // Only where the basic-settings station exists (time mode).
            const QString settingsKey = mainActionKey(MainAction::basicSettings);
            for (QWidget *node : _visibleTvMainActionFocusNodes())
                if (node->objectName() == settingsKey)
                    node->setFocus(Qt::OtherFocusReason);
        } else {
            tapScreen(m_page);
            _focusTvMainActionAfterBuild(true);
        }
        return true;
    }
    if (_isTvSelectKey(key)) {
        if (QWidget *station = _focusedTvMainActionNode()) {
            // Select itself is the focused button's own key; Enter is not a
            // key of Qt's buttons, so the page presses the station for it.
            if (key != Qt::Key_Select)
                if (auto *button = qobject_cast<QAbstractButton *>(station); button && button->isEnabled()) {
                    button->click();
                    return true;
                }
            return false;
        }
        tapScreen(m_page);
        m_page->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (_isTvBackKey(key) && _controlsVisible) {
        tapScreen(m_page);
        m_page->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

QList<QWidget *> _FlipClockPageState::_visibleTvMainActionFocusNodes() const
{
    // The stations are attached to their buttons on the TV platform only.
    if (!StatManager::isTv())
        return {};
    const QList<MainAction> order = storedTimeMode()
                                        ? QList<MainAction>{MainAction::account, MainAction::moments,
                                                            MainAction::countdown, MainAction::audio,
                                                            MainAction::skin, MainAction::basicSettings}
                                        : QList<MainAction>{MainAction::pauseResume, MainAction::countdown};
    ClockPagePresenter *presenter = ClockPagePresenter::of(m_page);
    QWidget *bar = presenter && presenter->controls() ? presenter->controls()->mainActionBar() : nullptr;
    QList<QWidget *> nodes;
    if (!bar || bar->isHidden())
        return nodes;
    for (MainAction action : order)
        if (auto *w = bar->findChild<QWidget *>(mainActionKey(action)); w && !w->isHidden() && w->isEnabled())
            nodes << w;
    return nodes;
}

QWidget *_FlipClockPageState::_focusedTvMainActionNode() const
{
    QWidget *focus = m_page->window() ? m_page->window()->focusWidget() : nullptr;
    if (!focus)
        return nullptr;
    for (QWidget *node : _visibleTvMainActionFocusNodes())
        if (node == focus || node->isAncestorOf(focus))
            return node;
    return nullptr;
}

void _FlipClockPageState::_focusTvMainAction(bool reverse)
{
    if (!StatManager::isTv() || !_controlsVisible)
        return;
    const QList<QWidget *> nodes = _visibleTvMainActionFocusNodes();
    if (nodes.isEmpty()) {
        m_page->setFocus(Qt::OtherFocusReason);
        return;
    }
    const qsizetype n = nodes.size();
    const qsizetype i = nodes.indexOf(_focusedTvMainActionNode());
    qsizetype next;
    if (i < 0)
        next = reverse ? n - 1 : 0;
    else
        next = reverse ? (i + n - 1) % n : (i + 1) % n;
    nodes.at(next)->setFocus(reverse ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void _FlipClockPageState::_focusTvMainActionAfterBuild(bool reverse)
{
    if (!StatManager::isTv())
        return;
    // The stations of controls that were hidden exist only after the next build.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &_FlipClockPageState::built, this, [this, connection, reverse] {
        disconnect(*connection);
        if (mounted() && _controlsVisible)
            _focusTvMainAction(reverse);
    });
}

QWidget *_FlipClockPageState::_buildTvMainActionsFocusTheme(QWidget *bar)
{
    if (!StatManager::isTv() || !bar)
        return bar;
    // Every button of the bar takes the focus and shows it; Tab goes through
    // them in reading order, which is the order of the bar's row.
    QList<QWidget *> buttons;
    if (QLayout *row = bar->layout())
        for (int i = 0; i < row->count(); ++i)
            if (QWidget *w = row->itemAt(i)->widget(); w && !w->isHidden())
                buttons << w;
    auto *keys = findChild<QObject *>(QStringLiteral("tv-station-keys"), Qt::FindDirectChildrenOnly);
    if (!keys)
        keys = new StationKeys([this](QKeyEvent *event) { return _onPageKeyEvent(event); }, this);
    for (QWidget *w : buttons) {
        w->installEventFilter(keys);
        w->setFocusPolicy(Qt::StrongFocus);
        if (auto *icon = qobject_cast<ClockIconButton *>(w))
            icon->setTvFocusTheme(true);
    }
    for (qsizetype i = 1; i < buttons.size(); ++i)
        QWidget::setTabOrder(buttons.at(i - 1), buttons.at(i));
    return bar;
}
