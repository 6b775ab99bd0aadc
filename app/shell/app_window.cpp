#include "shell/app_window.h"

#include "design/enter_presses_buttons.h"
#include "design/settings_style.h"
#include "process/logger.h"

#include <QApplication>
#include <QResizeEvent>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
AppWindow *&slot()
{
    static AppWindow *w = nullptr;
    return w;
}

std::vector<std::function<void()>> &firstFrameTasks()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

void runFirstFrameTasks()
{
    const auto tasks = std::exchange(firstFrameTasks(), {});
    for (const auto &task : tasks)
        task();
}
}  // namespace

void AppWindow::afterFirstFrame(std::function<void()> task)
{
    if (slot() && slot()->m_firstFrameShown) {
        QMetaObject::invokeMethod(slot(), std::move(task), Qt::QueuedConnection);
        return;
    }
    firstFrameTasks().push_back(std::move(task));
}

void AppWindow::resetFirstFrameTasks() { firstFrameTasks().clear(); }

AppWindow::AppWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appWindow"));
    setWindowTitle(QStringLiteral("Tavlen"));
    EnterPressesButtons::install();
    SettingsStyle::install();  // one look, and fields that start on their layout's side, in every screen
    if (qApp)
        qApp->installEventFilter(this);  // until the first frame
}

AppWindow *AppWindow::instance()
{
    if (!slot())
        slot() = new AppWindow;
    return slot();
}

void AppWindow::destroyInstance()
{
    delete slot();
    slot() = nullptr;
}

void AppWindow::setPage(QWidget *page)
{
    if (m_page == page)
        return;
    if (m_page)
        m_page->deleteLater();
    m_page = page;
    if (page) {
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
    }
}

void AppWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->setGeometry(rect());
}

bool AppWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint of any widget of this window; the frame reaches the
    // screen once this round of painting is flushed.
    if (event->type() == QEvent::Paint && !m_firstFramePending && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        m_firstFramePending = true;
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_firstFrameShown = true;
                logInfo(QStringLiteral("First frame"));
                if (qEnvironmentVariableIsSet("TAVLEN_FIRST_FRAME_MARK")) {
                    std::fputs("first frame\n", stdout);
                    std::fflush(stdout);
                }
                runFirstFrameTasks();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
