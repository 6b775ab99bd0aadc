// The carousel settings: what the dialog opens with, the two-picture rule in
// its three places, the seven writes with the switch last, the scope picker
// and the summary row.
#include "dialogs_fixture.h"

#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "design/themed_switch.h"
#include "settings/local_image_store.h"
#include "skin/carousel_settings.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <atomic>

namespace {

using SM = SettingsManager;
using Mode = BackgroundCarouselMode;

class CarouselSettingsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        BackgroundCarouselRevision::instance().reset();
        SM::_backgroundImagePlay = false;
        SM::_backgroundCarouselMode = int(Mode::theme);
        SM::_backgroundCarouselThemeScope = int(ThemeCarouselScope::currentCategory);
        SM::_backgroundCarouselThemeCategory = int(ThemeCategory::scenery);
        SM::_backgroundCarouselThemeCategoriesMask = 127;
        openWindow();
    }

    // n usable local pictures plus one whose file is gone (never counted).
    void setUsablePictures(int n)
    {
        QList<ImageSkinItem> items;
        for (int i = 0; i <= n; ++i) {
            const QString path = tempDir() + QStringLiteral("/p%1.png").arg(i);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(path);
            items << ImageSkinItem{SkinType::local, path};
        }
        QFile::remove(items.last().url);
        SM::_imageSkinList = SM::_imageSkinNonFolderList = items;
    }

    static int themeOf(ThemeCategory category) { return SM::getThemeListByCategory(category).first().index; }
};

TEST_F(CarouselSettingsTest, TheDialogOpensOnTheModeThatFits)
{
    struct Case {
        const char *name;
        bool on;
        Mode stored;
        std::optional<Mode> suggested;
        int storedPicture;
        Mode expected;
    } cases[] = {
        {"off, the tab suggests themes", false, Mode::myImages, Mode::theme, 2, Mode::theme},
        {"off, the tab suggests pictures", false, Mode::theme, Mode::myImages, -1, Mode::myImages},
        {"off, no suggestion, no picture stored", false, Mode::myImages, std::nullopt, -1, Mode::theme},
        {"off, no suggestion, a picture stored", false, Mode::theme, std::nullopt, 0, Mode::myImages},
        {"on: the stored mode whatever the tab shows", true, Mode::myImages, Mode::theme, -1, Mode::myImages},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::_backgroundImagePlay = c.on;
        SM::_backgroundCarouselMode = int(c.stored);
        SM::_backgroundImageIndex = c.storedPicture;
        CarouselSettingsWidget w(themeOf(ThemeCategory::ocean), c.suggested);
        EXPECT_EQ(w.mode, c.expected);
        EXPECT_EQ(w.enabled, c.on);
        EXPECT_EQ(w.scopeRow()->isHidden(), c.expected == Mode::myImages);
    }
}

TEST_F(CarouselSettingsTest, ThemeModeTakesTheCategoryOfTheTabsThemeAndStoresIt)
{
    CarouselSettingsWidget w(themeOf(ThemeCategory::ocean), Mode::theme);
    EXPECT_EQ(w.category, ThemeCategory::ocean);
    EXPECT_EQ(w._scopeLabel(), "Current category · Ocean");
    QFuture<void> done = w.persist();
    ASSERT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
    EXPECT_EQ(BackgroundCarouselRevision::instance().value(), 1);
    EXPECT_EQ(SM::backgroundCarouselThemeCategory(), ThemeCategory::ocean);

    w.scope = ThemeCarouselScope::allThemes;
    EXPECT_EQ(w._scopeLabel(), "All themes");
    w.applyScope({ThemeCarouselScope::customCategories,
                  {ThemeCategory::space, ThemeCategory::solid, ThemeCategory::starry}});
    EXPECT_EQ(w._scopeLabel(), "Choose categories · 3");
    EXPECT_EQ(w.scopeBox()->toolTip(), "Choose categories · 3");
}

// The picture carousel needs two usable pictures: the switch, the mode
// segment and OK each hold to it.
TEST_F(CarouselSettingsTest, MyImagesNeedsTwoUsablePicturesInAllThreePlaces)
{
    for (const int usable : {1, 2}) {
        SCOPED_TRACE(usable);
        setUsablePictures(usable);
        const bool enough = usable >= 2;

        // The switch.
        CarouselSettingsWidget a(std::nullopt, Mode::myImages);
        QTest::mouseClick(a.enabledSwitch(), Qt::LeftButton);
        EXPECT_EQ(a.enabled, enough);
        EXPECT_EQ(a.enabledSwitch()->isChecked(), enough);

        // The mode segment, while the switch is on (and, for a picture, off).
        CarouselSettingsWidget b(std::nullopt, Mode::theme);
        b._setEnabled(true);
        QTest::mouseClick(b.modeControl()->segment(1), Qt::LeftButton);
        EXPECT_EQ(b.mode, Mode::myImages);
        EXPECT_EQ(b.enabled, enough);

        // OK: stored off even when it was stored on.
        SM::_backgroundImagePlay = true;
        SM::_backgroundCarouselMode = int(Mode::myImages);
        CarouselSettingsWidget c(std::nullopt, std::nullopt);
        ASSERT_TRUE(c.enabled);
        QFuture<void> done = c.persist();
        ASSERT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
        EXPECT_EQ(SM::_backgroundImagePlay, enough);
        SM::_backgroundImagePlay = false;
    }
}

TEST_F(CarouselSettingsTest, OkWritesAllSevenValuesWithTheSwitchLastAndAFailureStops)
{
    // Which write fails (1-based); 0: none.
    for (const int failing : {0, 3}) {
        SCOPED_TRACE(failing);
        BackgroundCarouselRevision::instance().reset();
        std::atomic<int> writes{0};
        JsonFileStore::setWriteFault([&](const QString &) {
            return ++writes == failing ? QStringLiteral("disk full") : QString();
        });
        // Every value already stored; OK still writes each of them. The
        // switch's setter bumps the revision once the six others are written
        // (its own write may already be under way on the store's writer).
        bool othersStoredAtTheBump = false;
        QObject guard;
        QObject::connect(&BackgroundCarouselRevision::instance(), &BackgroundCarouselRevision::changed, &guard,
                         [&] { othersStoredAtTheBump = writes >= 6; });
        showCarouselSettings(window.get(), themeOf(ThemeCategory::scenery), Mode::theme);
        CommonDialog *d = dialog();
        ASSERT_TRUE(d);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        if (failing == 0) {
            ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
            EXPECT_EQ(writes, 7);
            EXPECT_EQ(BackgroundCarouselRevision::instance().value(), 1);
            EXPECT_TRUE(othersStoredAtTheBump);
        } else {
            ASSERT_TRUE(TestSupport::waitFor([&] { return writes == failing; }));
            QTest::qWait(0);
            QCoreApplication::processEvents();
            EXPECT_EQ(writes, failing) << "nothing after the failed write";
            EXPECT_EQ(openLayers(), 1) << "the dialog stays open";
            EXPECT_EQ(BackgroundCarouselRevision::instance().value(), 0);
            JsonFileStore::setWriteFault({});
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
        }
    }
    JsonFileStore::setWriteFault({});
}

TEST_F(CarouselSettingsTest, CancelAndCloseWriteNothing)
{
    for (const bool viaClose : {false, true}) {
        std::atomic<int> writes{0};
        JsonFileStore::setWriteFault([&](const QString &) {
            ++writes;
            return QString();
        });
        showCarouselSettings(window.get());
        CommonDialog *d = dialog();
        ASSERT_TRUE(d);
        auto *w = d->findChild<CarouselSettingsWidget *>();
        w->freqIndex = 0;
        QTest::mouseClick(viaClose ? d->closeButton() : d->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(SM::backgroundImageFreqIndex(), 4);
    }
    JsonFileStore::setWriteFault({});
}

TEST_F(CarouselSettingsTest, TheScopePickerKeepsOneCategoryAndHandsItsChoiceBack)
{
    std::optional<std::optional<_ThemeScopeSelection>> result;
    _showThemeScopePicker(window.get(), ThemeCategory::ocean, {}, ThemeCarouselScope::currentCategory,
                          [&](std::optional<_ThemeScopeSelection> s) { result = s; });
    auto *picker = window->findChild<_ThemeScopePicker *>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->categories(), (std::set<ThemeCategory>{ThemeCategory::ocean})) << "none given: the current one";
    EXPECT_TRUE(picker->categoryCard()->isHidden());
    QTest::mouseClick(picker->scopeTiles()[2], Qt::LeftButton);
    EXPECT_EQ(picker->scope(), ThemeCarouselScope::customCategories);
    EXPECT_FALSE(picker->categoryCard()->isHidden());
    _ThemeCategoryOption *ocean = picker->options()[2];
    QTest::mouseClick(ocean, Qt::LeftButton);
    EXPECT_TRUE(ocean->isSelected()) << "the last chosen category stays";
    QTest::mouseClick(picker->options()[0], Qt::LeftButton);
    QTest::mouseClick(ocean, Qt::LeftButton);
    EXPECT_EQ(picker->categories(), (std::set<ThemeCategory>{ThemeCategory::scenery}));
    EXPECT_EQ(picker->options()[5]->count(), SM::getThemeListByCategory(ThemeCategory::solid).size());
    // Chosen categories survive a scope change and come back with it.
    QTest::mouseClick(picker->scopeTiles()[1], Qt::LeftButton);
    grab(window.get(), "carousel-scope-picker.png");
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->scope, ThemeCarouselScope::allThemes);
    EXPECT_EQ((*result)->categories, (std::set<ThemeCategory>{ThemeCategory::scenery}));

    // Closed without confirming: no selection.
    result.reset();
    _showThemeScopePicker(window.get(), ThemeCategory::ocean, {}, ThemeCarouselScope::allThemes,
                          [&](std::optional<_ThemeScopeSelection> s) { result = s; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *frame = window->findChild<DesktopDialogFrame *>();
    ASSERT_TRUE(frame);
    ASSERT_EQ(openLayers(), 1);
    QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
}

TEST_F(CarouselSettingsTest, TheRowSummarisesTheStoredCarousel)
{
    struct Case {
        bool on;
        Mode mode;
        const char *text;
    } cases[] = {{false, Mode::myImages, "Not on"}, {true, Mode::theme, "Theme carousel"}, {true, Mode::myImages, "My images"}};
    for (const Case &c : cases) {
        SM::_backgroundImagePlay = c.on;
        SM::_backgroundCarouselMode = int(c.mode);
        EXPECT_EQ(CarouselSettingsEntry::_summary(), c.text);
    }
    int taps = 0;
    CarouselSettingsEntry row([&] { ++taps; }, window.get());
    row.resize(400, 62);
    QTest::mouseClick(&row, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

// A title cut short by the row's width is offered whole as the tooltip.
TEST_F(CarouselSettingsTest, ACutRowTitleShowsInFullAsItsTooltip)
{
    struct Case {
        QLocale::Language language;
        int width;
        bool cut;
    };
    const Case cases[] = {{QLocale::German, 200, true}, {QLocale::German, 900, false}, {QLocale::English, 900, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        S::load(QLocale(c.language));
        CarouselSettingsEntry row([] {}, window.get());
        row.resize(c.width, 62);
        row.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(row.toolTip(), c.cut ? S::current().carouselSettings() : QString());
        if (c.cut)
            grab(&row, "carousel-entry-german-narrow.png");
    }
    S::load(QLocale(QLocale::English));
}

// The drop-downs keep a whole line of text and their arrow inside their frame.
TEST_F(CarouselSettingsTest, DropDownsShowAWholeLineAndKeepTheirArrowInside)
{
    S::load(QLocale(QLocale::German));
    showCarouselSettings(window.get(), themeOf(ThemeCategory::ocean), Mode::theme);
    ASSERT_TRUE(dialog());
    QCoreApplication::processEvents();
    const auto boxes = top()->findChildren<QComboBox *>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QComboBox *box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        EXPECT_GE(field.height(), box->fontMetrics().height());
        EXPECT_TRUE(box->rect().adjusted(1, 1, -1, -1).contains(arrow)) << arrow.x() << "," << arrow.y() << " "
                                                                        << arrow.width() << "x" << arrow.height();
    }
    grab(window.get(), "carousel-settings-german.png");
    S::load(QLocale(QLocale::English));
}


// The dialog at its size, 480 x 430, with every control of theme mode on
// screen inside it, one under the other.
TEST_F(CarouselSettingsTest, TheDialogShowsEveryControlInsideItsBox)
{
    showCarouselSettings(window.get(), themeOf(ThemeCategory::ocean), Mode::theme);
    CommonDialog *d = dialog();
    ASSERT_TRUE(d);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->contentBox()->size(), QSize(480, 430));
    auto *content = d->content()->findChild<CarouselSettingsWidget *>();
    if (!content)
        content = qobject_cast<CarouselSettingsWidget *>(d->content());
    ASSERT_TRUE(content);
    const QRect box(d->contentBox()->mapTo(window.get(), QPoint(0, 0)), d->contentBox()->size());
    int lastTop = -1;
    for (QWidget *w : QList<QWidget *>{content->modeControl(), content->enabledSwitch(), content->scopeBox(),
                                        content->freqBox(), content->orderBox()}) {
        SCOPED_TRACE(w->metaObject()->className());
        ASSERT_TRUE(w->isVisible());
        const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(box.contains(at)) << "inside the dialog's box";
        EXPECT_GT(at.top(), lastTop) << "below the one before";
        lastTop = at.top();
    }
    grab(window.get(), "carousel-settings.png");
}

}  // namespace
