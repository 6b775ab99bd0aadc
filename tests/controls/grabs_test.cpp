// Offscreen pictures of the controls, for a person to look at. They are
// written only when TAVLEN_GRAB_DIR names a folder.
#include "controls_fixture.h"
#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "design/themed_switch.h"
#include "design/settings_tiles.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/language_picker.h"
#include "utils/time_picker.h"
#include "utils/color_picker.h"
#include "utils/hour_picker.h"
#include "utils/toast.h"

#include <QBoxLayout>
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
    enum class Under { barrier, page };  // what a modal layer or a floating view leaves around it

    void SetUp() override
    {
        ControlsTest::SetUp();
        auto *page = new StripedPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        settle();
        m_page = window->grab().toImage();
    }
    // Checks that the picture shows the drawing (most of the drawn control's
    // area differs from the page; around it the barrier darkens the page, or
    // the page shows as it was), then writes it when asked to.
    void save(const QString &name, const QWidget *drawn, Under under)
    {
        ASSERT_TRUE(drawn) << name.toStdString();
        save(name, QRect(drawn->mapTo(window.get(), QPoint(0, 0)), drawn->size()), under);
    }
    void save(const QString &name, const QRect &area, Under under)
    {
        settle();
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull());
        ASSERT_FALSE(area.isEmpty()) << name.toStdString();
        const qreal dpr = image.devicePixelRatio();
        auto pixel = [dpr](const QImage &i, QPoint p) { return i.pixel((QPointF(p) * dpr).toPoint()); };
        int total = 0, changed = 0;
        for (int y = area.top(); y <= area.bottom(); y += 3)
            for (int x = area.left(); x <= area.right(); x += 3, ++total)
                changed += pixel(image, {x, y}) != pixel(m_page, {x, y});
        EXPECT_GT(changed, total / 2) << name.toStdString() << ": the control is not drawn";
        const QPoint corner(3, 3);
        EXPECT_EQ(pixel(image, corner) != pixel(m_page, corner), under == Under::barrier) << name.toStdString();
        const QString path = grabPath(name);
        if (!path.isEmpty())
            EXPECT_TRUE(image.save(path));
    }
    const QWidget *topCard() const
    {
        auto *dialog = qobject_cast<CommonDialog *>(host()->top());
        return dialog ? dialog->contentBox() : nullptr;
    }

    QImage m_page;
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
    save("common_dialog.png", content, Under::barrier);
}

TEST_F(GrabsTest, CommonDialogWithCountdown)
{
    CommonDialogOptions o;
    o.title = "Countdown finished";
    o.height = 120;
    o.showCancel = false;
    o.duration = std::chrono::seconds(30);
    showCommonDialog(window.get(), new QLabel("Time is up"), o);
    save("common_dialog_countdown.png", topCard(), Under::barrier);
}

TEST_F(GrabsTest, Toast)
{
    AppToast::show(window.get(), "Nothing to share yet: finish a focus round first, then try again.");
    settle();
    const auto *view = find<ToastView>("appToast");
    ASSERT_TRUE(view);
    save("toast.png", view->boxRect().toRect().translated(view->mapTo(window.get(), QPoint(0, 0))), Under::page);
}

TEST_F(GrabsTest, IconTip)
{
    showIconTips(window.get(), "Already the latest version", 1000, AppIcons::checkCircle, 0xFF2374D9);
    save("icon_tip.png", find("iconTipCard"), Under::page);
}

TEST_F(GrabsTest, SegmentedControlAndSettingsTiles)
{
    auto *panel = new QWidget(window.get());
    panel->setStyleSheet("background: #F5F7FA;");
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGeometry(140, 120, 800, 520);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto add = [&](AppSelectionRole role, QList<bool> selected, bool enabled) {
        auto *c = new AppSegmentedControl({.segments = {"Day", "Week", "Month", "Year"},
                                           .selected = selected,
                                           .onPressed = enabled ? std::function<void(int)>([](int) {}) : nullptr,
                                           .role = role},
                                          panel);
        column->addWidget(c, 0, Qt::AlignLeft);
        return c;
    };
    add(AppSelectionRole::setting, {false, true, false, false}, true);
    AppSegmentedControl *keyed = add(AppSelectionRole::navigation, {true, false, false, false}, true);
    add(AppSelectionRole::category, {false, false, true, false}, true);
    add(AppSelectionRole::setting, {false, true, false, false}, false);
    auto *tile = new ScaleSettingTile("Digit size", 1.25, [](double) {}, panel);
    column->addWidget(tile);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("Show seconds"));
    auto *on = new ThemedSwitch;
    on->setChecked(true);
    row->addWidget(on);
    row->addWidget(new ThemedSwitch);
    auto *disabled = new ThemedSwitch;
    disabled->setChecked(true);
    disabled->setEnabled(false);
    row->addWidget(disabled);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    panel->show();
    settle();
    keyed->segment(2)->setFocus(Qt::TabFocusReason);
    save("segmented_control.png", panel, Under::page);
}

TEST_F(GrabsTest, LanguagePicker)
{
    SettingsManager::_languageIndex = 1;
    showLanguagePicker(window.get(), 1, [](int) {});
    save("language_picker.png", topCard(), Under::barrier);
}

TEST_F(GrabsTest, DesktopDialogFrame)
{
    auto *body = new QLabel("The screen's own content.");
    body->setAlignment(Qt::AlignCenter);
    auto *help = new DesktopDialogIconButton(AppIcons::infoOutline, "Help");
    auto *frame = new DesktopDialogFrame(body, {.title = "Countdown",
                                                .subtitle = "Pick a length of time",
                                                .icon = AppIcons::timer,
                                                .headerActions = {help},
                                                .expandContent = true,
                                                .contentPadding = QMargins(16, 16, 16, 16)});
    showFramedDialog(window.get(), frame, QSizeF(560, 420));
    save("desktop_dialog_frame.png", frame, Under::barrier);
}

TEST_F(GrabsTest, TimePickerInADialog)
{
    auto value = std::make_shared<TimeInfo>(TimeInfo{0, 25, 0});
    CommonDialogOptions o;
    o.title = "Focus length";
    o.height = 320;
    showCommonDialog(window.get(), new TimePickerWidget(value, {}, true), o);
    save("time_picker.png", topCard(), Under::barrier);
}

TEST_F(GrabsTest, HourlyChimePicker)
{
    showSelectHourDialog(window.get(), SettingsManager::defaultHourlyChimeList(), {}, VoiceGender::female,
                         VoiceLanguage::mandarin);
    save("hour_picker.png", topCard(), Under::barrier);
}

TEST_F(GrabsTest, ColourPickers)
{
    showColorPicker(window.get(), 8, {}, 0xFF3F51B5, 220);
    save("color_picker.png", topCard(), Under::barrier);
    showCustomColorPicker(window.get(), {}, 0xFF2374D9);
    save("custom_color_picker.png", topCard(), Under::barrier);
}
