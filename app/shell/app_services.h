#pragma once
// What the pages and windows below start-up and the clock page ask of them.
// Start-up fills the first group with its own role services (RoleServices);
// the clock page's services fill the rebuild. A member left empty does
// nothing (a query answers false or nothing). Tests replace members with
// recorders, or the role services they forward to.
#include <QString>
#include <functional>

class QWidget;

struct AppServices {
    // --- start-up ----------------------------------------------------------
    // A named usage report ("showSkinSettings", "focusComplete", ...).
    std::function<void(const QString &action)> statAction;
    // The analytics client learns the screen size from the main window's
    // root; true only when it did not know it before.
    std::function<bool()> initScreenSize;
    // A new main-window root (its home page is a new clock page), and whether
    // a widget is such a root.
    std::function<QWidget *()> makeSettingsApp;
    std::function<bool(const QWidget *widget)> isSettingsApp;

    // --- the clock page -----------------------------------------------------
    // When page is a clock page, builds it again from the stored settings
    // (the page's own replacement); any other widget: nothing.
    std::function<void(QWidget *page)> rebuildClockPage;
    // The clock page that window shows now (its page, or one inside it).
    std::function<QWidget *(QWidget *window)> clockPageIn;

    static AppServices &instance();

    // The calls, doing nothing for an empty member.
    static void reportAction(const QString &action);
    static bool learnScreenSize();
    static bool isMainWindowRoot(const QWidget *widget);
    static void rebuildClockPageAt(QWidget *page);
    static QWidget *currentClockPage(QWidget *window);
};
