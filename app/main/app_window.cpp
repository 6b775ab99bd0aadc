#include "main/app_window.h"

#include <QResizeEvent>

namespace {
AppWindow *&slot()
{
    static AppWindow *w = nullptr;
    return w;
}
}  // namespace

AppWindow::AppWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appWindow"));
    setWindowTitle(QStringLiteral("Tavlen"));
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
