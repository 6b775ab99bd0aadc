#pragma once
// The main window's secondary screens: one opener each, deciding the form of
// its dialog (size, title, buttons, whether a click outside closes it) and
// what happens when it closes. The screens themselves come from
// PageContents; an opener whose screen is missing logs and completes at once
// with nothing.
//
// The desktop shows every screen as a dialog over the window (the touch and
// television forms do not occur here).
#include <QFuture>
#include <QList>
#include <QVariant>
#include <functional>

class QWidget;
enum class DeviceOrientation;

// The basic settings dialog (380 × 586, "Save" and Cancel, a close button).
// Returns once it shows. onClosed runs once, when the dialog has closed,
// whichever way: Save (after its writes), Cancel or close. A failed write
// keeps the dialog open and the caller's sounds held.
void showBasicSetingsPage(QWidget *context, std::function<void()> onClosed);

// The skin dialog (500 × 590, no title row, "Save" and Cancel). The future
// completes once it shows; onClosed as above.
QFuture<void> showSkinSetingsPage(QWidget *context, std::function<void()> onClosed);

// The important-moments list; completes when it has closed.
QFuture<void> showCountdownMomentPage(QWidget *context);

// The account page, 480 wide and 0.86 of the window's height; a click
// outside closes it. Completes when it has closed.
QFuture<void> showUserInfoPage(QWidget *context, std::function<void()> onChanged = {});

// Reports the visit, then the focus statistics (720 × 640, "Focus Stats",
// a close button only). Completes when it has closed.
QFuture<void> showFocusStatsPage(QWidget *context, const QList<DeviceOrientation> &restoreOrientations = {});

// The sign-in dialog. A completed sign-in or sign-up closes that dialog (and
// only that one); the future then completes with true, otherwise with false.
QFuture<bool> showLoginPage(QWidget *context);

// The language list; a picked index goes to onLanguagePicked. onPageExit
// belongs to the full-page form and is not called here.
void showLanguagePage(QWidget *context, int currentIndex, std::function<void()> onPageExit,
                      std::function<void(int index)> onLanguagePicked);

// Runs done once, when the dialog that showCommonDialog (or showFramedDialog)
// has just opened over context closes; at once when it never opened.
void whenDialogClosed(QWidget *context, const QFuture<QVariant> &dialog, std::function<void()> done);
