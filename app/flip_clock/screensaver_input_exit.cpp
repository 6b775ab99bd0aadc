#include "flip_clock/screensaver_input_exit.h"

#include "flip_clock/native_cursor.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "settings/settings_manager.h"


namespace {
ScreensaverInputExit::Seams defaultSeams()
{
    ScreensaverInputExit::Seams seams;
    seams.exit = [](int code) { QTimer::singleShot(0, [code] { ProcessExit::exit(code); }); };
    seams.cursorPos = [] { return NativeCursor::pos(); };
    seams.setCursorPos = [](const QPoint &p) { NativeCursor::setPos(p); };
    return seams;
}
}  // namespace

ScreensaverInputExit::ScreensaverInputExit(QObject *parent) : ScreensaverInputExit(defaultSeams(), parent) {}

ScreensaverInputExit::ScreensaverInputExit(Seams seams, QObject *parent) : QObject(parent), m_seams(std::move(seams))
{
    m_readyTimer.setSingleShot(true);
    m_readyTimer.setInterval(ReadyDelayMs);
    connect(&m_readyTimer, &QTimer::timeout, this, &ScreensaverInputExit::runReadyStep);
}

ScreensaverInputExit::~ScreensaverInputExit()
{
    if (m_listening)
        cancelListening();
}

bool ScreensaverInputExit::exitOnInputAllowed() { return SettingsManager::exitOnInputAllowed; }
void ScreensaverInputExit::setExitOnInputAllowed(bool allowed) { SettingsManager::exitOnInputAllowed = allowed; }

void ScreensaverInputExit::monitorMouseAndKeyboard()
{
    m_listening = true;
    m_keyboard = std::make_unique<KeyboardEvent>();
    m_keyboard->startListening([this](const KeyEvent &event) { onKeyEvent(event); });
    m_pointerSubscription = Pointwatch::startListening([this](const MouseEvent &event) { onMouseEvent(event); });
}

void ScreensaverInputExit::cancelListening()
{
    m_listening = false;
    if (m_keyboard)
        m_keyboard->cancelListening();
    Pointwatch::cancelListening(m_pointerSubscription);
}

void ScreensaverInputExit::pageBuilt()
{
    if (m_built)
        return;  // only the first build schedules the ready step (and so the nudge)
    m_built = true;
    m_readyTimer.start();
}

void ScreensaverInputExit::runReadyStep()
{
    m_readyTimer.stop();
    if (m_inputReady)
        return;
    if (m_seams.cursorPos) {
        if (const auto pos = m_seams.cursorPos()) {
            if (m_seams.setCursorPos)
                m_seams.setCursorPos(*pos);
            m_lastPointer = *pos;
        }
    }
    m_inputReady = true;
    logInfo(QStringLiteral("Screensaver ready for input"));
}

bool ScreensaverInputExit::mayExit() const { return exitOnInputAllowed() && m_inputReady; }

void ScreensaverInputExit::onMouseEvent(const MouseEvent &event)
{
    const QPoint pos(event.x, event.y);
    const bool stillMove = event.mouseMsg == MouseEventMsg::WM_MOUSEMOVE && m_lastPointer == pos;
    m_lastPointer = pos;
    if (event.isInjected() || stillMove)
        return;
    if (mayExit())
        requestExit();
}

void ScreensaverInputExit::onKeyEvent(const KeyEvent &event)
{
    if (!mayExit())
        return;
    logInfo(QStringLiteral("keyEvent vkCode:%1 vkName:null").arg(event.vkCode));
    requestExit();
}

void ScreensaverInputExit::requestExit()
{
    if (m_exitRequested)
        return;  // the first accepted input ends the process
    m_exitRequested = true;
    if (m_seams.exit)
        m_seams.exit(0);
}
