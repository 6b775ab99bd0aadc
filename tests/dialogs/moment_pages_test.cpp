// The moment list and edit pages as real dialogs over a window, on the real
// moment store in the test's folder: the list's layout, long press, delete,
// switch and refresh; the edit page opened from the list, saving, the
// template strip, the bottom message and the video choice (the file dialog
// replaced by its fake).
#include "dialogs_fixture.h"

#include "design/desktop_dialog_frame.h"
#include "design/settings_tiles.h"
#include "design/tv_focus.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_dialogs.h"
#include "fakes/manual_animation_driver.h"
#include "flip_clock/clock_page_hooks.h"
#include "moment/countdown_moment_card.h"
#include "moment/countdown_moment_edit_page.h"
#include "moment/countdown_moment_list_page.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_page_parts.h"
#include "moment/moment_template_catalog.h"
#include "platform/motion_preference.h"
#include "platform/periodic_timer.h"
#include "settings/show_pages.h"
#include "utils/date_time_picker.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVariantAnimation>

namespace {

using SM = SettingsManager;

class MomentPagesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0)));
        files = FakeFileDialogs::install();
        QString error = saveError(store().init());
        ASSERT_EQ(error, "");
    }
    void TearDown() override
    {
        DialogsTest::TearDown();
        clock.reset();
    }

    static CountdownMomentManager &store() { return CountdownMomentManager::instance(); }

    CountdownMoment oneOff(const QString &id, const QString &title, qint64 target) const
    {
        CountdownMoment m;
        m.id = id;
        m.title = title;
        m.targetDateTime = target;
        m.createdAt = clock->micros();
        return m;
    }
    void add(const CountdownMoment &m) { ASSERT_EQ(saveError(store().addMoment(m)), ""); }
    QStringList storedIds() const
    {
        QStringList ids;
        for (const CountdownMomentRef &m : store().getMoments())
            ids << m->id;
        return ids;
    }

    CountdownMomentListPage *openList(int windowHeight = 760)
    {
        window->resize(1080, windowHeight);
        settle();
        showCountdownMomentPage(window.get());
        settle();
        return window->findChild<CountdownMomentListPage *>();
    }
    CountdownMomentEditPage *editPage() const
    {
        CommonDialog *d = dialog();
        return d ? qobject_cast<CountdownMomentEditPage *>(d->content()) : nullptr;
    }
    template <typename T = QWidget> T *find(QWidget *root, const QString &name) const
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }
    QAbstractButton *button(QWidget *root, const QString &name) const { return find<QAbstractButton>(root, name); }
    static QStringList cardIds(CountdownMomentListPage *list)
    {
        QStringList ids;
        for (CountdownMomentCard *c : list->cards())
            ids << c->moment().id;
        return ids;
    }
    void longPress(QWidget *w)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        timers->advance(CountdownMomentCard::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        settle();
    }
    // Saves the open edit page and waits for its write.
    void save(CountdownMomentEditPage *page)
    {
        QTest::mouseClick(button(page, "moment_edit_save"), Qt::LeftButton);
        TestSupport::waitFor([&] { return !editPage(); });
        settle();
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeFileDialogs> files;
};

TEST_F(MomentPagesTest, TheListDialogAndItsGridsFollowTheAvailableSize)
{
    openWindow();
    struct Case {
        int windowHeight, dialogHeight;
    } heights[] = {{600, 516}, {1080, 620}};
    for (const Case &c : heights) {
        SCOPED_TRACE(c.windowHeight);
        CountdownMomentListPage *list = openList(c.windowHeight);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->sizeHint(), QSize(560, c.dialogHeight)) << "asked for; a small window bounds it by its insets";
        top()->finish();
        settle();
    }
    struct Columns {
        double width;
        int moments, quick;
    } columns[] = {{679, 2, 3}, {680, 3, 3}, {499, 2, 2}, {500, 2, 3}};
    for (const Columns &c : columns) {
        EXPECT_EQ(MomentListLayout::momentColumns(c.width), c.moments) << c.width;
        EXPECT_EQ(MomentListLayout::quickColumns(c.width), c.quick) << c.width;
    }
    // In the 560-wide dialog: two moment columns, three template columns.
    CountdownMomentListPage *list = openList();
    add(oneOff("a1", "One", clock->micros() + 3'600'000'000));
    list->_refresh();
    const auto cards = list->cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->y(), cards[1]->y());
    EXPECT_GT(cards[0]->width(), 230);
    EXPECT_EQ(cards[0]->height(), cards[0]->width() / 2);
    QWidget *birthday = find(list, "moment_quick_template_birthday");
    QWidget *exam = find(list, "moment_quick_template_exam");
    QWidget *wedding = find(list, "moment_quick_template_wedding");
    ASSERT_TRUE(birthday && exam && wedding);
    EXPECT_EQ(birthday->y(), exam->y()) << "three in a row";
    EXPECT_LT(birthday->x(), exam->x());
    EXPECT_GT(wedding->y(), birthday->y());
}

TEST_F(MomentPagesTest, TheBuiltInMomentCannotBeDeletedAndOthersAskFirst)
{
    openWindow();
    add(oneOff("trip", "Trip to Oslo", clock->micros() + 86'400'000'000));
    CountdownMomentListPage *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(cardIds(list), QStringList({"default_newyear", "trip"}));

    longPress(list->cards()[0]);
    auto *notice = find(window.get(), "moment_bottom_notice");
    ASSERT_TRUE(notice) << "a notice, no confirmation";
    EXPECT_EQ(notice->accessibleName(), "This built-in moment can't be deleted.");
    EXPECT_TRUE(notice->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the list stays in reach";
    EXPECT_EQ(openLayers(), 1) << "only the list";
    grab(window.get(), "moment-locked-notice.png");
    timers->advance(1000);
    settle();
    EXPECT_FALSE(find(window.get(), "moment_bottom_notice")) << "gone after a second";

    longPress(list->cards()[1]);
    ASSERT_TRUE(dialog());
    auto *text = find<QLabel>(dialog(), "moment_delete_text");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().contains("\"Trip to Oslo\"")) << text->text().toStdString();
    grab(top(), "moment-delete-dialog.png");
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(cardIds(list), QStringList({"default_newyear", "trip"}));

    // A failed write: the message, and the dialog stays.
    longPress(list->cards()[1]);
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([] { return AppToast::currentText().startsWith("Save failed: "); }));
    EXPECT_TRUE(dialog()) << "the confirmation stays open";
    JsonFileStore::setWriteFault({});

    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !dialog(); }));
    settle();
    EXPECT_EQ(storedIds(), QStringList({"default_newyear"}));
    EXPECT_EQ(cardIds(list), QStringList({"default_newyear"}));
    auto *tip = qobject_cast<IconTip *>(top());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Deleted");
}

TEST_F(MomentPagesTest, SwitchingAMomentShowsAtOnceAndAFailedWriteSaysSo)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    CountdownMomentCard *card = list->cards()[0];
    list->_toggle(card->moment().id);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !list->cards()[0]->moment().enabled; }));
    EXPECT_FALSE(store().getMoments()[0]->enabled);

    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    list->_toggle(card->moment().id);
    ASSERT_TRUE(TestSupport::waitFor([] { return AppToast::currentText().startsWith("Save failed: "); }));
    JsonFileStore::setWriteFault({});
}

TEST_F(MomentPagesTest, TheRefreshUpdatesCardsInPlaceAndRebuildsOnlyForANewList)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    ASSERT_TRUE(list->refreshTimer()->isActive());
    const auto before = list->cards();
    const int builds = list->overviewBuilds();
    clock->advanceMs(1000);
    timers->advance(1000);
    EXPECT_EQ(list->cards(), before) << "the same card widgets";
    EXPECT_EQ(list->overviewBuilds(), builds);

    add(oneOff("late", "Late", clock->micros() + 60'000'000));
    timers->advance(1000);
    EXPECT_EQ(list->overviewBuilds(), builds + 1);
    EXPECT_EQ(cardIds(list), QStringList({"default_newyear", "late"}));
}

TEST_F(MomentPagesTest, TheConcertShortcutOpensTheEditPageAndSavingAddsACardAtTheEnd)
{
    openWindow();
    add(oneOff("first", "First", clock->micros() + 86'400'000'000));
    CountdownMomentListPage *list = openList();
    QTest::mouseClick(button(list, "moment_quick_template_concert"), Qt::LeftButton);
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(dialog()->contentBox()->size(), QSize(460, 590));
    EXPECT_EQ(page->state()._templateId, "concert");
    QTest::mouseClick(button(page, "moment_edit_close"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(editPage());
    EXPECT_EQ(cardIds(list), QStringList({"default_newyear", "first"}));

    QTest::mouseClick(button(list, "moment_quick_template_concert"), Qt::LeftButton);
    settle();
    page = editPage();
    ASSERT_TRUE(page);
    save(page);
    const QStringList ids = cardIds(list);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(list->cards().back()->moment().templateId, "concert");
    EXPECT_EQ(QUuid::fromString(ids.back()).version(), QUuid::Random);
    EXPECT_EQ(ids.back(), ids.back().toLower());
    EXPECT_EQ(storedIds(), ids);
}

TEST_F(MomentPagesTest, SavingFromThePage)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    {
        SCOPED_TRACE("a blank title");
        QTest::mouseClick(button(list->frame(), "moment-add-button"), Qt::LeftButton);
        settle();
        CountdownMomentEditPage *page = editPage();
        ASSERT_TRUE(page);
        auto *title = find<QLineEdit>(page, "moment_title_input");
        timers->runDue();
        EXPECT_EQ(page->window()->focusWidget(), title) << "a new moment without a template starts at the title";
        QTest::keyClicks(title, "   ");
        QTest::mouseClick(button(page, "moment_edit_save"), Qt::LeftButton);
        settle();
        EXPECT_EQ(AppToast::currentText(), "Please enter a title");
        EXPECT_EQ(editPage(), page);
        EXPECT_EQ(storedIds().size(), 1);
        QTest::keyClicks(title, "Picnic");
        save(page);
        EXPECT_EQ(store().getMoments().back()->title, "Picnic");
    }
    {
        SCOPED_TRACE("a failed write keeps the page open");
        QTest::mouseClick(button(list->frame(), "moment-add-button"), Qt::LeftButton);
        settle();
        CountdownMomentEditPage *page = editPage();
        QTest::keyClicks(find<QLineEdit>(page, "moment_title_input"), "Never");
        JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
        QTest::mouseClick(button(page, "moment_edit_save"), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitFor([] { return AppToast::currentText().startsWith("Save failed: "); }));
        EXPECT_EQ(editPage(), page);
        JsonFileStore::setWriteFault({});
        QTest::mouseClick(button(page, "moment_edit_cancel"), Qt::LeftButton);
        settle();
        EXPECT_FALSE(editPage());
    }
}

TEST_F(MomentPagesTest, EditingTheBuiltInMomentLocksItsFixedFields)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    QTest::mouseClick(list->cards()[0], Qt::LeftButton, {}, QPoint(20, 60));
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    const CountdownMoment before = *store().getMoments()[0];
    auto *title = find<QLineEdit>(page, "moment_title_input");
    EXPECT_EQ(title->text(), "Happy New Year");
    EXPECT_TRUE(title->isReadOnly());
    EXPECT_TRUE(find(page, "moment_builtin_notice"));
    EXPECT_FALSE(find(page, "moment_template_list"));
    EXPECT_FALSE(button(page, "moment_recurring_switch")->isEnabled());
    EXPECT_FALSE(find<TvSlider>(page, "moment_loop_count")->isInteractive());
    EXPECT_TRUE(page->picker()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(button(page, "moment_preview_choose_video")->isVisible());
    grab(top(), "moment-edit-builtin.png");

    page->state()._clockOpacity = 0.25;
    save(page);
    const CountdownMoment after = *store().getMoments()[0];
    EXPECT_DOUBLE_EQ(after.clockOpacity, 0.25);
    EXPECT_EQ(after.recurrence, CountdownRecurrence::newYearsEve);
    EXPECT_EQ(after.templateId, before.templateId);
    EXPECT_EQ(after.videoPath, before.videoPath);
    EXPECT_EQ(after.loopCount, before.loopCount);
    EXPECT_EQ(after.enabled, before.enabled);
}

TEST_F(MomentPagesTest, ATemplateChosenInAdvanceFillsTheFormAndScrollsItsTile)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    for (const char *id : {"wedding", "launch"}) {
        SCOPED_TRACE(id);
        list->_handleAddMoment(QString::fromLatin1(id));
        settle();
        CountdownMomentEditPage *page = editPage();
        ASSERT_TRUE(page);
        timers->runDue();
        const _CountdownMomentEditPageState &st = page->state();
        EXPECT_EQ(st._templateId, id);
        EXPECT_EQ(st._sloganMode, MomentSloganMode::template_);
        EXPECT_TRUE(button(page, QStringLiteral("moment_slogan_mode_template"))->isChecked());
        EXPECT_TRUE(find(page, "moment_effect_duration_row")->isVisible());
        EXPECT_FALSE(find(page, "moment_video_volume_row")->isVisible());
        EXPECT_FALSE(find(page, "moment_loop_count_row")->isVisible());
        EXPECT_NE(page->window()->focusWidget(), find<QLineEdit>(page, "moment_title_input"));
        QScrollBar *bar = page->templateList()->horizontalScrollBar();
        const int index = QString(id) == "wedding" ? 3 : 6;
        const int target =
            _CountdownMomentEditPageState::_templateScrollTarget(index, page->templateList()->viewport()->width(),
                                                                 bar->maximum());
        ASSERT_TRUE(page->templateScroll());
        EXPECT_EQ(page->templateScroll()->endValue().toInt(), target);
        if (QString(id) == "launch")
            EXPECT_EQ(target, bar->maximum()) << "the last tile: as far as the strip goes";
        page->templateScroll()->setCurrentTime(260);
        EXPECT_EQ(bar->value(), target);
        if (QString(id) == "wedding") {
            EXPECT_EQ(find<QLineEdit>(page, "moment_title_input")->text(), "Wedding");
            grab(top(), "moment-edit-wedding.png");
        }
        dialog()->finish();
        settle();
    }
}

TEST_F(MomentPagesTest, TheBottomMessageFollowsTheTemplate)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment();
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    grab(top(), "moment-edit-new.png");
    grab(find<QScrollArea>(page, "moment_edit_scroll")->widget(), "moment-edit-new-column.png");
    QAbstractButton *suggestion = button(page, "moment_slogan_mode_template");
    EXPECT_FALSE(suggestion->isEnabled()) << "the built-in video has no suggestion";
    QTest::mouseClick(suggestion, Qt::LeftButton);
    EXPECT_EQ(page->state()._sloganMode, MomentSloganMode::global);
    EXPECT_FALSE(button(page, "moment_template_clear")->isVisible());

    QTest::mouseClick(button(page, "moment_template_birthday"), Qt::LeftButton);
    EXPECT_TRUE(suggestion->isEnabled());
    EXPECT_TRUE(suggestion->isChecked());
    EXPECT_TRUE(button(page, "moment_template_clear")->isVisible());
    auto *quote = find(page, "moment_slogan_content_template");
    ASSERT_TRUE(quote);
    EXPECT_FALSE(find<QLabel>(quote, "moment_slogan_content_text")->text().isEmpty());

    QTest::mouseClick(button(page, "moment_slogan_mode_custom"), Qt::LeftButton);
    auto *field = find<QLineEdit>(page, "moment_slogan_custom_input");
    ASSERT_TRUE(field);
    field->setFocus();
    field->insert(QString(60, QLatin1Char('y')));  // as a paste does
    EXPECT_EQ(field->text().size(), 48);
    EXPECT_EQ(page->state()._slogan.size(), 48);
    EXPECT_EQ(page->previewCard()->moment().slogan.size(), 48) << "the preview follows";
    grab(find(page, "moment_preview_section"), "moment-edit-preview-slogan.png");

    // Tapping the selected tile clears it; the custom mode stays.
    QTest::mouseClick(button(page, "moment_template_birthday"), Qt::LeftButton);
    EXPECT_EQ(page->state()._templateId, "video");
    EXPECT_EQ(page->state()._sloganMode, MomentSloganMode::custom);
    EXPECT_EQ(find<QLineEdit>(page, "moment_title_input")->text(), "");
}

TEST_F(MomentPagesTest, ThePreviewDateFollowsThePicker)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment();
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    auto *picker = page->findChild<AdaptiveScrollDateTimePicker *>(QStringLiteral("moment_time_picker"));
    ASSERT_TRUE(picker);
    const qint64 before = page->state()._selectedDateTime;
    for (_DesktopDateTimeColumn *column : picker->picker()->columns()) {
        SCOPED_TRACE(column->objectName().toStdString());
        const int row = column->currentItem();
        const int next = row + 1 < column->itemCount() ? row + 1 : row - 1;
        column->jumpTo(next * column->rowHeight());
        settle();
        EXPECT_EQ(page->previewCard()->moment().targetDateTime, page->state()._selectedDateTime);
    }
    EXPECT_NE(page->state()._selectedDateTime, before);
    grab(find(page, "moment_preview_section"), "moment-edit-preview-date.png");
}

TEST_F(MomentPagesTest, ChoosingAVideo)
{
    openWindow();
    QTemporaryDir dir;
    const auto sparse = [&](const char *name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return f.fileName();
    };
    const QString limit = sparse("limit.mp4", 524'288'000);
    const QString over = sparse("over.mp4", 524'288'001);
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment(QStringLiteral("birthday"));
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->previewHintText(), "");
    EXPECT_FALSE(button(page, "moment_preview_choose_video")->isVisible()) << "a template moment takes no video";

    files->answers = {{limit}};
    QTest::mouseClick(button(page, "moment_template_custom_video"), Qt::LeftButton);
    settle();
    ASSERT_EQ(files->requests.size(), 1);
    EXPECT_EQ(files->requests[0].filter, "Videos (*.avi *.flv *.mkv *.mov *.mp4 *.mpeg *.webm *.wmv)");
    EXPECT_FALSE(files->requests[0].multiple);
    const _CountdownMomentEditPageState &st = page->state();
    EXPECT_EQ(st._videoPath, limit);
    EXPECT_EQ(st._templateId, "video");
    EXPECT_EQ(st._sloganMode, MomentSloganMode::global);
    EXPECT_EQ(st._title, "Birthday") << "the title stays";
    EXPECT_TRUE(st._customVideoSelected());
    EXPECT_TRUE(find(page, "moment_video_volume_row")->isVisible());
    EXPECT_TRUE(find(page, "moment_loop_count_row")->isVisible());
    EXPECT_FALSE(find(page, "moment_effect_duration_row")->isVisible());
    EXPECT_EQ(page->previewHintText(), "（limit.mp4）");
    grab(find<QScrollArea>(page, "moment_edit_scroll")->widget(), "moment-edit-video-column.png");
    EXPECT_TRUE(button(page, "moment_preview_choose_video")->isVisible());

    struct Case {
        QString answer;
        QString message;
    } refused[] = {{over, "Video file is too large"},
                   {dir.filePath("gone.mp4"), "File does not exist"},
                   {dir.path(), "Failed to pick video: not a file"}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.message.toStdString());
        files->answers = {{c.answer}};
        QTest::mouseClick(button(page, "moment_preview_choose_video"), Qt::LeftButton);
        settle();
        EXPECT_EQ(AppToast::currentText(), c.message);
        EXPECT_EQ(st._videoPath, limit) << "the earlier video stays";
    }
    files->answers = {{}};  // cancelled
    QTest::mouseClick(page->previewCard(), Qt::LeftButton);
    settle();
    EXPECT_EQ(files->requests.size(), 5);
    EXPECT_EQ(st._videoPath, limit);

    // A page closed while the dialog is open drops the answer.
    files->hold = true;
    QTest::mouseClick(button(page, "moment_preview_choose_video"), Qt::LeftButton);
    dialog()->finish();
    settle();
    files->answer({over});
    settle();
    EXPECT_EQ(storedIds().size(), 1);
}

TEST_F(MomentPagesTest, TheMomentsButtonOpensTheListAndHandsTheSoundsBack)
{
    openWindow();
    installPageOpeners();
    const ClockPageHooks &hooks = ClockPageHooks::instance();
    ASSERT_TRUE(hooks.openMoments);
    int closed = 0;
    hooks.openMoments(window.get(), [&] { ++closed; });
    settle();
    auto *list = window->findChild<CountdownMomentListPage *>();
    ASSERT_TRUE(list);
    grab(top(), "moment-list.png");
    QTest::mouseClick(list->frame()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->findChild<CountdownMomentListPage *>());
}

TEST_F(MomentPagesTest, AnEmptyListShowsItsEmptyStateAboveTheTemplates)
{
    openWindow();
    CountdownMomentManager::resetForTests();  // a stored list that was emptied
    CountdownMomentListPage *list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->cards().empty());
    EXPECT_TRUE(find(list, "moment_empty_state"));
    EXPECT_FALSE(find(list, "moment_grid"));
    for (const MomentTemplateDefinition &d : MomentTemplateCatalog::selectableTemplates())
        EXPECT_TRUE(find(list, "moment_quick_template_" + d.id)) << d.id.toStdString();
    grab(top(), "moment-list-empty.png");
}

// A template card's arrow points forward at its trailing top corner, its icon
// at the leading one: right to left the arrow stands at the left, pointing left.
TEST_F(MomentPagesTest, TemplateCardsArrowPointsForwardInBothDirections)
{
    openWindow();
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        CountdownMomentListPage *list = openList();
        ASSERT_TRUE(list);
        QWidget *card = find(list, "moment_quick_template_birthday");
        ASSERT_TRUE(card);
        const QImage image = card->grab().toImage();
        const int ratio = std::max(1, int(image.devicePixelRatio()));
        // The arrow's light grey in the top band, inside the rounded corners
        // (the page shows there); the icon is in its accent colour.
        QRect ink;
        int apexRow = -1, apexX = INT_MAX;
        for (int y = 8 * ratio; y < 32 * ratio; ++y)
            for (int x = 6 * ratio; x < image.width() - 6 * ratio; ++x) {
                const QColor p = image.pixelColor(x, y);
                const bool grey = p.red() > 150 && std::abs(p.red() - p.green()) < 30 && std::abs(p.green() - p.blue()) < 30;
                if (!grey)
                    continue;
                ink |= QRect(x, y, 1, 1);
                // The arrow's outermost point in its pointing direction.
                const int outward = rtl ? x : -x;
                if (outward < apexX) {
                    apexX = outward;
                    apexRow = y;
                }
            }
        ASSERT_FALSE(ink.isEmpty());
        if (rtl)
            EXPECT_LT(ink.right(), image.width() / 2) << "at the left";
        else
            EXPECT_GT(ink.left(), image.width() / 2) << "at the right";
        EXPECT_LT(std::abs(apexRow - ink.center().y()), ink.height() / 4) << "the point is the arrow's middle";
        if (rtl)
            grab(card, "moment-template-card-arabic.png");
        top()->finish();
        settle();
    }
}

TEST_F(MomentPagesTest, TheYearlySwitchAndTheClockSwitchChangeWhatIsShown)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment();
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    const auto columns = [&] { return page->picker()->picker()->types().size(); };
    EXPECT_EQ(columns(), 6) << "a one-off moment has a year column";
    QTest::mouseClick(button(page, "moment_recurring_switch"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->state()._isRecurring);
    EXPECT_EQ(columns(), 5);
    QTest::mouseClick(button(page, "moment_recurring_switch"), Qt::LeftButton);
    settle();
    EXPECT_EQ(columns(), 6);
    EXPECT_EQ(page->picker()->picker()->activeDate().date().year(), 2026);

    TvSlider *opacity = find<TvSlider>(page, "moment_clock_opacity");
    QTest::mouseClick(opacity, Qt::LeftButton, {}, QPoint(int(std::lround(opacity->thumbX(0.35))), opacity->height() / 2));
    EXPECT_EQ(find<SettingSlider>(page, "moment_clock_opacity_row")->valueText(), "35%");
    QTest::mouseClick(button(page, "moment_show_clock"), Qt::LeftButton);
    EXPECT_FALSE(page->state()._showClock);
    EXPECT_FALSE(find(page, "moment_clock_opacity_row")->isVisible());
    QTest::keyClicks(find<QLineEdit>(page, "moment_title_input"), "Dinner");
    save(page);
    const CountdownMoment saved = *store().getMoments().back();
    EXPECT_FALSE(saved.showClock);
    EXPECT_DOUBLE_EQ(saved.clockOpacity, 0.35) << "a hidden slider keeps its value";
}

TEST_F(MomentPagesTest, TheEditPagesLooksEaseAndNothingMovesWhenStill)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment();
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    timers->runDue();
    // What runs on the page, the preview card aside: a template moment's
    // preview keeps its backdrop drifting.
    const auto running = [&] {
        QStringList names;
        for (QAbstractAnimation *a : page->findChildren<QAbstractAnimation *>()) {
            auto *owner = qobject_cast<QWidget *>(a->parent());
            if (a->state() == QAbstractAnimation::Running && !(owner && page->previewCard()->isAncestorOf(owner)))
                names << (owner ? owner->objectName() : QStringLiteral("?"));
        }
        return names;
    };
    const auto finishAll = [&] {
        for (QAbstractAnimation *a : page->findChildren<QAbstractAnimation *>())
            if (a->state() == QAbstractAnimation::Running && a->totalDuration() > 0)
                a->setCurrentTime(a->totalDuration());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto tile = [&](const char *name) {
        return static_cast<MomentPageParts::PaintedButton *>(button(page, QLatin1String(name)));
    };
    const auto contents = [&] {
        QStringList names;
        for (QWidget *w : find(page, "moment_slogan_content")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            names << w->objectName();
        return names;
    };
    EXPECT_EQ(running(), QStringList()) << "nothing moves on an open page";

    MomentPageParts::PaintedButton *birthday = tile("moment_template_birthday");
    QTest::mouseClick(birthday, Qt::LeftButton);
    EXPECT_TRUE(birthday->isSelected());
    EXPECT_LT(birthday->selection(), 1) << "the frame eases in";
    EXPECT_FALSE(running().isEmpty());
    finishAll();
    EXPECT_DOUBLE_EQ(birthday->selection(), 1);
    EXPECT_EQ(contents(), QStringList({"moment_slogan_content_template"}));

    // Three mode changes before any fade ends: one content is left, whole.
    for (const char *mode : {"moment_slogan_mode_hidden", "moment_slogan_mode_custom", "moment_slogan_mode_global"})
        QTest::mouseClick(tile(mode), Qt::LeftButton);
    EXPECT_EQ(contents().size(), 4) << "three leaving, one coming";
    finishAll();
    ASSERT_EQ(contents(), QStringList({"moment_slogan_content_global"}));
    QWidget *shown = find(page, "moment_slogan_content_global");
    EXPECT_FALSE(shown->graphicsEffect());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_DOUBLE_EQ(tile("moment_slogan_mode_global")->selection(), 1);
    EXPECT_DOUBLE_EQ(tile("moment_slogan_mode_custom")->selection(), 0);
    EXPECT_EQ(running(), QStringList());

    // With the desktop's animations off every change is made at once.
    MotionPreference::setOverride(true);
    QTest::mouseClick(tile("moment_template_exam"), Qt::LeftButton);
    QTest::mouseClick(tile("moment_slogan_mode_hidden"), Qt::LeftButton);
    EXPECT_EQ(running(), QStringList());
    EXPECT_DOUBLE_EQ(tile("moment_template_exam")->selection(), 1);
    EXPECT_DOUBLE_EQ(birthday->selection(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contents(), QStringList({"moment_slogan_content_hidden"}));
    dialog()->finish();
    settle();

    list->_handleAddMoment(QStringLiteral("launch"));
    settle();
    page = editPage();
    ASSERT_TRUE(page);
    timers->runDue();
    EXPECT_FALSE(page->templateScroll()) << "the strip jumps";
    QScrollBar *bar = page->templateList()->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    MotionPreference::setOverride(false);
}

TEST_F(MomentPagesTest, AYearlyTwentyNinthOfFebruaryCanBeChosenInACommonYear)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    list->_handleAddMoment();
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    QTest::mouseClick(button(page, "moment_recurring_switch"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->state()._isRecurring);
    _DesktopDateTimePicker *picker = page->picker()->picker();
    ManualAnimationDriver animations;
    const auto turn = [&](_DesktopDateTimeType type, int row) {
        picker->_onColumnChanged(type, row);
        for (int i = 0; i < 3 && picker->isDriving(); ++i) {  // the other wheels run to the new date
            animations.advanceMs(400);
            timers->advance(200);
            settle();
        }
        ASSERT_FALSE(picker->isDriving());
    };
    turn(_DesktopDateTimeType::month, 1);  // February
    turn(_DesktopDateTimeType::day, 28);   // the 29th
    EXPECT_EQ(picker->activeDate().date().month(), 2);
    EXPECT_EQ(picker->activeDate().date().day(), 29) << "a yearly day row for 29 February in 2026";
    QTest::keyClicks(find<QLineEdit>(page, "moment_title_input"), "Leap day");
    save(page);
    const CountdownMoment saved = *store().getMoments().back();
    ASSERT_TRUE(saved.recurrence);
    EXPECT_EQ(saved.recurrence->month, 2);
    EXPECT_EQ(saved.recurrence->day, 29);
    EXPECT_FALSE(saved.targetDateTime);

    // Opened again it shows 29 February, and turning "Repeat yearly" off
    // keeps the year of the moment's time.
    list->_showEditPage(saved);
    settle();
    page = editPage();
    ASSERT_TRUE(page);
    picker = page->picker()->picker();
    EXPECT_EQ(picker->activeDate().date().month(), 2);
    EXPECT_EQ(picker->activeDate().date().day(), 29);
    QTest::mouseClick(button(page, "moment_recurring_switch"), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->picker()->picker()->activeDate().date().year(), 2026);
}

TEST_F(MomentPagesTest, AFailedAddLeavesTheListAsItWas)
{
    openWindow();
    CountdownMomentListPage *list = openList();
    const QStringList before = storedIds();
    const auto storedText = [] {
        const OrderedJson item = SettingsManager::getItem(QStringLiteral("countdown_moments"));
        return item.is_string() ? QString::fromStdString(item.get<std::string>()) : QString();
    };
    for (const bool thenCancel : {true, false}) {
        SCOPED_TRACE(thenCancel ? "then Cancel" : "then Save again");
        QTest::mouseClick(button(list->frame(), "moment-add-button"), Qt::LeftButton);
        settle();
        CountdownMomentEditPage *page = editPage();
        ASSERT_TRUE(page);
        QTest::keyClicks(find<QLineEdit>(page, "moment_title_input"), "Never");
        JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
        QTest::mouseClick(button(page, "moment_edit_save"), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitFor([] { return AppToast::currentText().startsWith("Save failed: "); }));
        JsonFileStore::setWriteFault({});
        ASSERT_TRUE(SettingsManager::flush(5000));
        EXPECT_EQ(storedIds(), before) << "the list as it was";
        EXPECT_FALSE(storedText().contains(QStringLiteral("Never"))) << "nor is it kept for the next write";
        if (thenCancel) {
            QTest::mouseClick(button(page, "moment_edit_cancel"), Qt::LeftButton);
            settle();
            EXPECT_EQ(storedIds(), before);
        } else {
            save(page);
            EXPECT_EQ(storedIds().size(), before.size() + 1) << "one moment, not a copy";
            EXPECT_EQ(store().getMoments().back()->title, "Never");
        }
        timers->advance(AppToast::showMs + 1000);  // the message has gone
        settle();
    }
}

TEST_F(MomentPagesTest, ACardOpensItsMomentAsItIsNow)
{
    add(oneOff(QStringLiteral("party"), QStringLiteral("Party"), clock->micros() + 86'400'000'000LL));
    openWindow();
    CountdownMomentListPage *list = openList();
    // Changed after the grid was built, without a rebuild of the list.
    CountdownMoment changed = *store().getMoments().back();
    changed.title = QStringLiteral("Party at eight");
    ASSERT_EQ(saveError(store().updateMoment(changed)), "");
    auto *card = find<CountdownMomentCard>(list, QStringLiteral("moment_card_party"));
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    settle();
    CountdownMomentEditPage *page = editPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(find<QLineEdit>(page, "moment_title_input")->text(), "Party at eight");
}

}  // namespace

namespace {

// The keyboard on the list: its cards and the template shortcuts take the
// focus in turn and open with Space or Enter; Escape closes the list as its
// close button does.
TEST_F(MomentPagesTest, TheKeyboardReachesTheCardsAndEscapeClosesTheList)
{
    openWindow();
    add(oneOff(QStringLiteral("m1"), QStringLiteral("Trip"), clock->micros() + 86400000000LL));
    CountdownMomentListPage *list = openList();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->cards().empty());
    QWidget *card = list->cards().front();
    EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus) << "a moment card takes the focus";
    auto *concert = button(list, QStringLiteral("moment_quick_template_concert"));
    ASSERT_TRUE(concert);
    EXPECT_TRUE(concert->focusPolicy() & Qt::TabFocus) << "a template card takes the focus";

    // Enter on a focused moment card opens it, as a click does.
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    settle();
    ASSERT_TRUE(editPage()) << "Enter opens the moment";
    dialog()->escapePressed();
    settle();
    EXPECT_FALSE(editPage()) << "Escape closes the edit page as its close button does";
    ASSERT_TRUE(window->findChild<CountdownMomentListPage *>());

    // Escape on the list itself: closed as by its close button.
    QWidget *focus = window->focusWidget() ? window->focusWidget() : top();
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    EXPECT_EQ(openLayers(), 0) << "Escape closes the list";
}

}  // namespace
