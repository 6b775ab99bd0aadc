// Escape on the desktop: the topmost dialog closes as its close button or
// Cancel would (their callbacks run), a dialog that a click outside closes
// closes too, and a dialog with neither stays.
#include "dialogs_fixture.h"

#include <QLabel>
#include <QTest>

namespace {

class EscapeKeyTest : public DialogsTest {};

TEST_F(EscapeKeyTest, EscapeClosesTheTopDialogAsItsCloseButtonOrCancelWould)
{
    openWindow();
    struct Case {
        const char *name;
        bool title, cancel, dismissible;
        const char *callback;  // "" when none runs
        bool closes;
    } cases[] = {
        {"close button and Cancel", true, true, false, "close", true},
        {"close button only", true, false, false, "close", true},
        {"Cancel only", false, true, false, "cancel", true},
        {"neither", false, false, false, "", false},
        {"neither, closed by a click outside", false, false, true, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString ran;
        CommonDialogOptions o;
        o.title = c.title ? QStringLiteral("Title") : QString();
        o.showCancel = c.cancel;
        o.showSave = true;
        o.barrierDismissible = c.dismissible;
        o.onClosePressed = [&](QWidget *) { ran = "close"; };
        o.onCancelPressed = [&](QWidget *) { ran = "cancel"; };
        o.onOkPressed = [&](QWidget *) {
            ran = "ok";
            return okDone();
        };
        QFuture<QVariant> closed = showCommonDialog(window.get(), new QLabel(QStringLiteral("Body")), o);
        settle();
        ASSERT_TRUE(dialog());
        QWidget *focus = window->focusWidget() ? window->focusWidget() : dialog();
        QTest::keyClick(focus, Qt::Key_Escape);
        settle();
        EXPECT_EQ(ran, QString::fromLatin1(c.callback));
        EXPECT_EQ(closed.isFinished(), c.closes);
        if (OverlayLayer *open = top())
            open->finish();
        settle();
    }
}

TEST_F(EscapeKeyTest, OnlyTheTopDialogCloses)
{
    openWindow();
    CommonDialogOptions o;
    o.title = QStringLiteral("Below");
    QFuture<QVariant> below = showCommonDialog(window.get(), new QLabel(QStringLiteral("1")), o);
    o.title = QStringLiteral("Above");
    QFuture<QVariant> above = showCommonDialog(window.get(), new QLabel(QStringLiteral("2")), o);
    settle();
    ASSERT_EQ(openLayers(), 2);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : top(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(above.isFinished());
    EXPECT_FALSE(below.isFinished());
    EXPECT_EQ(openLayers(), 1);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : top(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(below.isFinished());
}

}  // namespace
