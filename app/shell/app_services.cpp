#include "shell/app_services.h"

AppServices &AppServices::instance()
{
    static AppServices services;
    return services;
}

void AppServices::reportAction(const QString &action)
{
    if (const auto &report = instance().statAction)
        report(action);
}

bool AppServices::learnScreenSize()
{
    const auto &learn = instance().initScreenSize;
    return learn && learn();
}

bool AppServices::isMainWindowRoot(const QWidget *widget)
{
    const auto &is = instance().isSettingsApp;
    return widget && is && is(widget);
}

void AppServices::rebuildClockPageAt(QWidget *page)
{
    if (const auto &rebuild = instance().rebuildClockPage; rebuild && page)
        rebuild(page);
}

QWidget *AppServices::currentClockPage(QWidget *window)
{
    const auto &find = instance().clockPageIn;
    return window && find ? find(window) : nullptr;
}
