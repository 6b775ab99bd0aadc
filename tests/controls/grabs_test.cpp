// Offscreen pictures of the controls, for a person to look at. They are
// written only when TAVLEN_GRAB_DIR names a folder.
#include "controls_fixture.h"
#include "utils/common_dialog.h"
#include "utils/toast.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// A page under the overlays, so the barrier shows.
class StripedPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x1f, 0x2a, 0x44));
        p.setPen(QColor(255, 255, 255, 60));
        for (int x = 0; x < width(); x += 40)
            p.drawLine(x, 0, x, height());
    }
};
}  // namespace

class GrabsTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        auto *page = new StripedPage(window.get());
        page->setGeometry(window->rect());
        page->show();
    }
    void save(const QString &name)
    {
        settle();
        const QImage image = window->grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString path = grabPath(name);
        if (!path.isEmpty())
            EXPECT_TRUE(image.save(path));
    }
};

TEST_F(GrabsTest, CommonDialog)
{
    auto *content = new QLabel("The content box: 340 × 300.\nIts caller's controls go here.");
    content->setAlignment(Qt::AlignCenter);
    content->setStyleSheet("background: white; border-radius: 12px; color: #202B3C;");
    CommonDialogOptions o;
    o.title = "Select language";
    o.height = 300;
    o.showBack = true;
    showCommonDialog(window.get(), content, o);
    save("common_dialog.png");
}

TEST_F(GrabsTest, CommonDialogWithCountdown)
{
    CommonDialogOptions o;
    o.title = "Countdown finished";
    o.height = 120;
    o.showCancel = false;
    o.duration = std::chrono::seconds(30);
    showCommonDialog(window.get(), new QLabel("Time is up"), o);
    save("common_dialog_countdown.png");
}

TEST_F(GrabsTest, Toast)
{
    AppToast::show(window.get(), "Nothing to share yet: finish a focus round first, then try again.");
    save("toast.png");
}

TEST_F(GrabsTest, IconTip)
{
    showIconTips(window.get(), "Already the latest version", 1000, AppIcons::checkCircle, 0xFF2374D9);
    save("icon_tip.png");
}
