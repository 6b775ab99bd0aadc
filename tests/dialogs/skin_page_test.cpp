// The skin page: the carry-over between its tabs, the theme cards' marks, the
// custom tab's picture choice (and what a removal stores at once), and the
// arithmetic of the opacity, the preview and the picture strip.
#include "dialogs_fixture.h"

#include "design/app_segmented_control.h"
#include "design/settings_tiles.h"
#include "design/tv_focus.h"
#include "fakes/fake_api_server.h"
#include "moment/moment_template_backdrop.h"
#include "fakes/fake_clock.h"
#include "platform/motion_preference.h"
#include "settings/local_image_store.h"
#include "settings/show_pages.h"
#include "skin/personalized_settings_widget.h"
#include "skin/skin_look.h"
#include "skin/skin_painting.h"
#include "skin/skin_settings_page.h"
#include "skin/theme_settings_widget.h"
#include "utils/color_picker.h"
#include "utils/common_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QPainter>
#include <QVariantAnimation>

namespace {

using SM = SettingsManager;

class SkinPageTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        SkinPainting::clearPictureCache();
    }

    // A small picture file under the test folder.
    QString pictureFile(const QString &name, QColor colour = Qt::red) const
    {
        const QString path = tempDir() + "/pictures/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path);
        return path;
    }

    // The custom picture list, set directly.
    static void setPictures(const QList<ImageSkinItem> &items)
    {
        SM::_imageSkinList = items;
        SM::_imageSkinNonFolderList = items;
    }

    std::unique_ptr<SkinSettingsPage> openPage()
    {
        auto page = std::make_unique<SkinSettingsPage>();
        page->resize(500, 590);
        page->show();
        return page;
    }

    static ThemePreviewWidget *card(ThemeSettingsWidget *tab, int index)
    {
        for (ThemePreviewWidget *c : tab->cards())
            if (c->index() == index)
                return c;
        return nullptr;
    }

    static void click(QWidget *w, QPoint at = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
};

TEST_F(SkinPageTest, OpeningReportsAndStartsOnTheStoredThemeInItsList)
{
    struct Case {
        const char *name;
        int storedTheme;
        bool featuredList;
    } cases[] = {
        {"a featured theme", SM::getFeaturedThemeList().first().index, true},
        {"a theme outside the featured list", [] {
             for (const ThemeItem &t : ThemeAssets::themeList())
                 if (!t.featured)
                     return t.index;
             return 0;
         }(), false},
        {"a picture in use", -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        SM::_themeIndex = c.storedTheme;
        auto page = openPage();
        EXPECT_TRUE(calls.contains("stat showSkinSettings"));
        ThemeSettingsWidget *tab = page->themeSettings();
        const std::optional<ThemeCategory> expected =
            c.featuredList ? std::nullopt : std::optional(SM::getThemeItem(c.storedTheme)->category);
        EXPECT_EQ(tab->category(), expected);
        int marked = 0;
        for (ThemePreviewWidget *card : tab->cards())
            marked += card->isMarked();
        EXPECT_EQ(marked, c.storedTheme < 0 ? 0 : 1);
        EXPECT_EQ(page->saveModel().themes.selectedThemeItem().has_value(), c.storedTheme >= 0);
    }
}

TEST_F(SkinPageTest, APickedThemeIsMarkedInEveryListThatHoldsIt)
{
    SM::_themeIndex = 0;
    auto page = openPage();
    ThemeSettingsWidget *tab = page->themeSettings();
    const ThemeItem featured = SM::getFeaturedThemeList().last();
    ASSERT_TRUE(card(tab, featured.index));
    click(card(tab, featured.index));
    EXPECT_TRUE(tab->themeChanged());
    EXPECT_EQ(tab->themeIndex(), featured.index);

    // The same theme in its own category: marked there too, alone.
    click(tab->categoryBar()->segment(SkinLook::positionOf(featured.category)));
    ASSERT_EQ(tab->category(), featured.category);
    for (ThemePreviewWidget *c : tab->cards())
        EXPECT_EQ(c->isMarked(), c->index() == featured.index) << c->index();
    EXPECT_EQ(tab->themeIndex(), featured.index) << "a category press leaves the choice";
}

TEST_F(SkinPageTest, EveryCategoryIsReachableAndOpensAtTheTopOfItsGrid)
{
    SM::_themeIndex = 0;
    auto page = openPage();
    ThemeSettingsWidget *tab = page->themeSettings();
    QCoreApplication::processEvents();
    auto *cardsView = tab->findChild<QWidget *>(QStringLiteral("theme-cards"))->parentWidget()->parentWidget();
    auto *cardsScroll = qobject_cast<QScrollArea *>(cardsView);
    ASSERT_TRUE(cardsScroll);
    AppSegmentedControl *bar = tab->categoryBar();
    const int last = bar->count() - 1;
    for (int position : {last, 1, 0}) {
        SCOPED_TRACE(position);
        cardsScroll->verticalScrollBar()->setValue(cardsScroll->verticalScrollBar()->maximum());
        tab->setCategory(SkinLook::categoryAt(position));
        QCoreApplication::processEvents();
        EXPECT_EQ(cardsScroll->verticalScrollBar()->value(), 0);
        // The chosen pill lies inside the bar.
        const QRect pill(bar->segment(position)->mapTo(bar, QPoint()), bar->segment(position)->size());
        EXPECT_GE(pill.left(), 0);
        EXPECT_LE(pill.right(), bar->width());
        if (position == last)
            grab(page.get(), "skin-themes-last-category.png");
    }
    EXPECT_LE(bar->mapTo(page.get(), QPoint(bar->width(), 0)).x(), page->width());
}

TEST_F(SkinPageTest, ThePreviewSloganCountsItsDaysAsTheClockDoes)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 18), QTime(9, 0, 0)));
    SM::_enableSlogan = true;
    SM::_slogan = QStringLiteral("Christmas in DaysUntil(12-25) days");
    auto page = openPage();
    click(page->tabBar()->segment(1));
    QCoreApplication::processEvents();
    ClockPreviewBox *preview = page->personalizedSettings()->previewBox();
    EXPECT_EQ(preview->sloganText(), QStringLiteral("Christmas in 7 days"));
    grab(preview, "skin-preview-slogan.png");
}

TEST_F(SkinPageTest, TheCustomTabTakesOverAPickedThemeOnEverySwitch)
{
    SM::_themeIndex = 0;
    SM::_backgroundImageIndex = -1;
    SM::_digitSpacing = 12;
    auto page = openPage();
    PersonalizedSettingsWidget *custom = page->personalizedSettings();

    // No theme picked: the stored theme index is taken over, values stay.
    click(page->tabBar()->segment(1));
    EXPECT_EQ(page->tabIndex(), 1);
    EXPECT_EQ(page->tabSelected(), (QList<bool>{false, true}));
    EXPECT_EQ(custom->values().themeIndex, 0);
    EXPECT_EQ(custom->values().digitSpacing, 12);

    click(page->tabBar()->segment(0));
    const ThemeItem &theme = *SM::getThemeItem(30);  // a picture theme
    ASSERT_TRUE(theme.hasDecorativeBackground());
    page->themeSettings()->onSelectTheme(30, nullptr);
    page->themeSettings()->setCategory(theme.category);
    click(card(page->themeSettings(), 30));

    // Both ways: the custom values are the picked theme's after each switch,
    // even after being edited in between.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(page->tabBar()->segment(1));
        const CustomLookValues &v = custom->values();
        EXPECT_EQ(v.themeIndex, 30);
        EXPECT_EQ(v.backgroundImageIndex, -1);
        EXPECT_EQ(v.backgroundColor, theme.backgroundColor);
        EXPECT_EQ(v.digitColor, theme.digitColor);
        EXPECT_EQ(v.digitBackgroundOpacity, theme.digitBackgroundOpacity);
        EXPECT_EQ(v.digitSpacing, 40);
        EXPECT_TRUE(v.enableTextShadow);
        EXPECT_FALSE(v.stopCarousel);
        EXPECT_FALSE(custom->previewImage().isNull()) << "the theme's picture behind the preview";
        custom->spacingSlider()->options().onChanged(77);
        EXPECT_EQ(custom->spacingRow()->valueText(), "77");
        click(page->tabBar()->segment(0));
        EXPECT_EQ(page->saveModel().tabIndex, 0);
    }
}

TEST_F(SkinPageTest, WithAStoredPictureTheCustomTabMarksItAndKeepsNoTheme)
{
    setPictures({{SkinType::local, pictureFile("a.png")}, {SkinType::local, pictureFile("b.png", Qt::blue)}});
    SM::_themeIndex = -1;
    SM::_backgroundImageIndex = 1;
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    ASSERT_EQ(custom->tiles().size(), 2);
    EXPECT_FALSE(custom->tiles()[0]->isSelected());
    EXPECT_TRUE(custom->tiles()[1]->isSelected());
    EXPECT_EQ(custom->values().themeIndex, -1);
    ASSERT_FALSE(custom->previewImage().isNull());
    EXPECT_EQ(custom->previewImage().pixelColor(0, 0), QColor(Qt::blue));

    // A second tap deselects; Save then stores -1 and -1, carousel off first.
    click(custom->tiles()[1]);
    EXPECT_EQ(custom->values().backgroundImageIndex, -1);
    EXPECT_TRUE(custom->values().stopCarousel);
    EXPECT_TRUE(custom->previewImage().isNull());
    const SkinSaveModel model = page->saveModel();
    EXPECT_EQ(model.tabIndex, 1);
    EXPECT_EQ(model.custom.backgroundImageIndex, -1);
    EXPECT_EQ(model.custom.themeIndex, -1);
    EXPECT_TRUE(model.custom.stopCarousel);
}

// A picture chosen on the custom tab survives a visit to the theme tab: the
// strip, the preview and what Save writes all keep the picture.
TEST_F(SkinPageTest, AChosenPictureSurvivesARoundTripThroughTheThemeTab)
{
    setPictures({{SkinType::local, pictureFile("a.png")}, {SkinType::local, pictureFile("b.png", Qt::blue)}});
    SM::_themeIndex = 30;  // a picture theme is stored
    SM::_backgroundImageIndex = -1;
    auto page = openPage();
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    click(page->tabBar()->segment(1));
    ASSERT_EQ(custom->values().themeIndex, 30);
    click(custom->tiles()[1]);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(page->tabBar()->segment(0));
        click(page->tabBar()->segment(1));
        const SkinSaveModel model = page->saveModel();
        EXPECT_EQ(model.custom.backgroundImageIndex, 1);
        EXPECT_EQ(model.custom.themeIndex, -1) << "the stored theme does not come back";
        EXPECT_TRUE(model.custom.stopCarousel);
        ASSERT_EQ(custom->tiles().size(), 2);
        EXPECT_TRUE(custom->tiles()[1]->isSelected());
        ASSERT_FALSE(custom->previewImage().isNull());
        EXPECT_EQ(custom->previewImage().pixelColor(0, 0), QColor(Qt::blue)) << "the preview shows the picture";
    }

    // Deselected: neither a picture nor the stored theme after a round trip.
    click(custom->tiles()[1]);
    click(page->tabBar()->segment(0));
    click(page->tabBar()->segment(1));
    EXPECT_EQ(page->saveModel().custom.backgroundImageIndex, -1);
    EXPECT_EQ(page->saveModel().custom.themeIndex, -1);
    EXPECT_TRUE(custom->previewImage().isNull());
}

// The still backdrop an atmosphere theme shows, as the clock draws it.
QImage stillBackdrop(const QString &atmosphereId, QSize size)
{
    MomentTemplateBackdrop backdrop(atmosphereId, false, false, 15, nullptr);
    backdrop.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    backdrop.paintUnder(p, QRect(QPoint(0, 0), size));
    return image;
}

bool closeTo(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

// Atmosphere themes show their still backdrop on their cards and behind the
// custom preview, not a flat colour; a card keeps one picture and runs no
// animation of its own.
TEST_F(SkinPageTest, AtmosphereThemesShowTheirStillBackdrop)
{
    QList<ThemeItem> atmospheres;
    for (const ThemeItem &t : SM::getFeaturedThemeList())
        if (t.hasAtmosphereBackground())
            atmospheres << t;
    ASSERT_FALSE(atmospheres.isEmpty());
    SM::_themeIndex = atmospheres.first().index;
    SM::_backgroundImageIndex = -1;
    auto page = openPage();
    QCoreApplication::processEvents();
    for (const ThemeItem &theme : atmospheres) {
        SCOPED_TRACE(theme.atmosphereId.toStdString());
        ThemePreviewWidget *c = card(page->themeSettings(), theme.index);
        ASSERT_TRUE(c);
        const QImage drawn = c->grab().toImage();
        const QImage expected = stillBackdrop(theme.atmosphereId, c->size());
        for (const QPoint at : {QPoint(6, c->height() / 2), QPoint(c->width() - 6, c->height() / 2)}) {
            EXPECT_TRUE(closeTo(drawn.pixelColor(at), expected.pixelColor(at)))
                << drawn.pixelColor(at).name().toStdString() << " vs " << expected.pixelColor(at).name().toStdString();
        }
        EXPECT_TRUE(c->findChildren<QAbstractAnimation *>().isEmpty());
        EXPECT_TRUE(c->findChildren<MomentTemplateBackdrop *>().isEmpty());
    }
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    ASSERT_EQ(custom->_previewAtmosphereId(), atmospheres.first().atmosphereId);
    ClockPreviewBox *box = custom->previewBox();
    const QRect r = box->boxRect().toRect();
    const QImage drawn = box->grab().toImage();
    const QImage expected = stillBackdrop(atmospheres.first().atmosphereId, r.size());
    const QPoint at(4, r.height() / 2);
    EXPECT_TRUE(closeTo(drawn.pixelColor(r.topLeft() + at), expected.pixelColor(at)))
        << drawn.pixelColor(r.topLeft() + at).name().toStdString() << " vs " << expected.pixelColor(at).name().toStdString();
}

// Web pictures come through the loader: a ring while they load, then the
// picture, or the failure view; the chosen one fills the preview too.
TEST_F(SkinPageTest, WebTilesLoadWithARingAndShowThePictureOrTheFailure)
{
    auto server = std::make_unique<FakeApiServer>();
    QImage green(64, 32, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    green.save(&out, "PNG");
    FakeApiServer::Reply slow(200, png.toStdString());
    slow.contentType = "image/png";
    slow.delayMs = 150;
    server->script("GET", "/green.png", {slow});
    server->script("GET", "/gone.png", {FakeApiServer::Reply(404, "")});
    const QString good = server->baseUrl() + "/green.png";
    setPictures({{SkinType::web, good}, {SkinType::web, server->baseUrl() + "/gone.png"}});
    SM::_themeIndex = -1;
    SM::_backgroundImageIndex = 0;
    {
        auto page = openPage();
        click(page->tabBar()->segment(1));
        PersonalizedSettingsWidget *custom = page->personalizedSettings();
        ASSERT_EQ(custom->tiles().size(), 2);
        EXPECT_TRUE(custom->tiles()[0]->isLoading());
        EXPECT_EQ(custom->previewWeb().state(), SkinPainting::WebPictureSlot::State::loading);
        const QImage ring = custom->tiles()[0]->grab().toImage();
        ASSERT_TRUE(TestSupport::waitFor([&] {
            return !custom->tiles()[0]->isLoading() && !custom->tiles()[1]->isLoading() &&
                   !custom->previewImage().isNull();
        }));
        EXPECT_TRUE(custom->tiles()[0]->hasThumbnail());
        EXPECT_FALSE(custom->tiles()[1]->hasThumbnail());
        EXPECT_EQ(custom->previewImage().pixelColor(0, 0), QColor(Qt::green));
        EXPECT_EQ(custom->tiles()[0]->grab().toImage().pixelColor(55, 45), QColor(Qt::green));
        EXPECT_NE(ring.pixelColor(55, 45), QColor(Qt::green));
        EXPECT_EQ(custom->tiles()[1]->grab().toImage().pixelColor(55, 50), QColor(Qt::black));

        // Decoded once: a rebuild of the strip shows the pictures at once.
        custom->_onImageSkinSelect(0);
        custom->_onImageSkinSelect(0);
        ASSERT_EQ(custom->tiles().size(), 2);
        EXPECT_TRUE(custom->tiles()[0]->hasThumbnail());
    }
    EXPECT_EQ(server->requestsTo("/green.png").size(), 1u);
    WebPictureLoader::resetForTests();  // the kept-alive connection goes before the server
}

// A removal is stored at once, with the stored choice still naming the same
// picture, and stays after Cancel.
TEST_F(SkinPageTest, ARemovalKeepsTheChoiceAndIsStoredEvenOnCancel)
{
    struct Case {
        const char *name;
        int chosen;
        int removed;
        int expected;
    } cases[] = {
        {"an earlier entry", 2, 0, 1},
        {"the chosen entry", 1, 1, -1},
        {"a later entry", 0, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto copies = LocalImageStore::cacheFiles(
            {pictureFile("a.png"), pictureFile("b.png", Qt::green), pictureFile("c.png", Qt::blue)});
        QList<ImageSkinItem> items;
        for (const auto &copy : copies.cached)
            items << ImageSkinItem{SkinType::local, copy.path};
        ASSERT_EQ(items.size(), 3);
        SM::setImageSkinList(items).waitForFinished();
        SM::_imageSkinNonFolderList = items;
        SM::setBackgroundImageIndex(c.chosen).waitForFinished();
        SM::_themeIndex = -1;

        openWindow();
        showSkinSetingsPage(window.get(), {});
        CommonDialog *d = dialog();
        ASSERT_TRUE(d);
        auto *page = d->findChild<SkinSettingsPage *>();
        ASSERT_TRUE(page);
        click(page->tabBar()->segment(1));
        PersonalizedSettingsWidget *custom = page->personalizedSettings();
        ImageSkinWidget *tile = custom->tiles()[c.removed];
        click(tile, ImageSkinWidget::removeButtonRect().center().toPoint());
        EXPECT_EQ(custom->values().backgroundImageIndex, c.expected);
        EXPECT_EQ(custom->tiles().size(), 2);
        EXPECT_FALSE(QFileInfo::exists(items[c.removed].url)) << "the pool copy goes";

        click(d->cancelButton());
        ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
        EXPECT_EQ(SM::_backgroundImageIndex, c.expected);
        EXPECT_EQ(SM::_imageSkinList.size(), 2);
        SM::flush();
        SM::init(RunMode::settings);
        EXPECT_EQ(SM::_backgroundImageIndex, c.expected) << "stored, not only in memory";
        window.reset();
    }
}

TEST_F(SkinPageTest, AMissingLocalPictureLeavesTheStripAndTheOthersStay)
{
    const QString gone = pictureFile("gone.png");
    setPictures({{SkinType::local, pictureFile("a.png")}, {SkinType::local, gone},
                 {SkinType::local, pictureFile("c.png", Qt::blue)}});
    QFile::remove(gone);
    SM::_themeIndex = -1;
    SM::_backgroundImageIndex = 2;
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    ASSERT_EQ(custom->tiles().size(), 2);
    EXPECT_TRUE(custom->tiles()[0]->hasThumbnail());
    EXPECT_TRUE(custom->tiles()[1]->hasThumbnail());
    EXPECT_TRUE(custom->tiles()[1]->isSelected()) << "the chosen picture moved up with the list";
    EXPECT_EQ(SM::_imageSkinNonFolderList.size(), 2);
}

TEST_F(SkinPageTest, AChoiceBeyondTheListBecomesTheFirstPictureOrNone)
{
    for (const bool withPictures : {true, false}) {
        SCOPED_TRACE(withPictures);
        setPictures(withPictures ? QList<ImageSkinItem>{{SkinType::local, pictureFile("a.png")}}
                                 : QList<ImageSkinItem>{});
        SM::_themeIndex = -1;
        SM::_backgroundImageIndex = 5;
        auto page = openPage();
        click(page->tabBar()->segment(1));
        EXPECT_EQ(page->personalizedSettings()->values().backgroundImageIndex, withPictures ? 0 : -1);
    }
}

TEST_F(SkinPageTest, OpacityShowsAPercentageAndTheSliderMiddleIs128)
{
    struct Case {
        int opacity;
        const char *text;
    } cases[] = {{255, "100%"}, {128, "50%"}, {0, "0%"}, {1, "0%"}, {2, "1%"}};
    for (const Case &c : cases)
        EXPECT_EQ(SkinLook::opacityText(c.opacity), c.text) << c.opacity;
    EXPECT_EQ(SkinLook::opacityFromSlider(0.5), 128);
    EXPECT_EQ(SkinLook::opacityFromSlider(1.0), 255);

    SM::_digitBackgroundOpacity = 255;
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    EXPECT_EQ(custom->opacityRow()->valueText(), "100%");
    custom->opacitySlider()->options().onChanged(0.5);
    EXPECT_EQ(custom->values().digitBackgroundOpacity, 128);
    EXPECT_EQ(custom->opacityRow()->valueText(), "50%");
}

TEST_F(SkinPageTest, PreviewGeometry)
{
    using O = SkinLook::PreviewOrientation;
    EXPECT_EQ(SkinLook::previewBoxSize(O::landscape, 420), QSizeF(420, 160));
    EXPECT_EQ(SkinLook::previewBoxSize(O::portrait, 420), QSizeF(180, 390));
    struct Insets {
        O orientation;
        bool date, slogan;
        QMarginsF expected;
    } insets[] = {
        {O::landscape, true, true, {12, 40, 12, 40}},
        {O::portrait, true, true, {12, 64, 12, 60}},
        {O::portrait, false, false, {12, 20, 12, 20}},
    };
    for (const Insets &c : insets)
        EXPECT_EQ(SkinLook::previewClockInsets(c.orientation, c.date, c.slogan), c.expected);
    // Spacing 40 puts 10 px between cards; two cards without seconds.
    EXPECT_EQ(SkinLook::previewClockLength(3, 40), 3 * 72 + 20);
    EXPECT_EQ(SkinLook::previewClockLength(2, 40), 144 + 10);
    EXPECT_EQ(SkinLook::previewClockBox(O::portrait, 2, 40, 0.5), QSizeF(36, 77));

    SM::_digitSpacing = 40;
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    EXPECT_EQ(custom->spacingRow()->valueText(), "40");
    custom->setPreviewOrientation(O::portrait);
    EXPECT_EQ(custom->previewBox()->height(), 390);
    EXPECT_EQ(custom->previewBox()->boxRect().size(), QSizeF(180, 390));
    // Each time the tab shows, the preview starts in landscape.
    click(page->tabBar()->segment(0));
    click(page->tabBar()->segment(1));
    EXPECT_EQ(custom->previewOrientation(), O::landscape);
}

TEST_F(SkinPageTest, StripScrollArithmetic)
{
    struct Step {
        double offset, max;
        int direction;
        double expected;
    } steps[] = {{0, 1000, -1, 0}, {100, 1000, 1, 420}, {900, 1000, 1, 1000}, {500, 1000, -1, 180}, {0, 0, 1, 0}};
    for (const Step &s : steps)
        EXPECT_EQ(SkinLook::stripStepTarget(s.offset, s.max, s.direction), s.expected);

    struct Keep {
        int index;
        double offset, visible, max;
        std::optional<double> expected;
    } keeps[] = {
        {0, 0, 340, 1000, std::nullopt},  // visible already
        {2, 0, 350, 1000, std::nullopt},  // 228 <= 350 - 114
        {2, 0, 340, 1000, 228 - 170 + 57.0},  // 228 > 340 - 114: centred
        {3, 0, 340, 1000, 342 - 170 + 57},
        {1, 500, 340, 1000, 0.0},  // among the first two: back to the start
        {-1, 500, 340, 1000, 0.0},
        {20, 0, 340, 1000, 1000.0},  // clamped to the end
    };
    for (const Keep &k : keeps)
        EXPECT_EQ(SkinLook::keepVisibleTarget(k.index, k.offset, k.visible, k.max), k.expected) << k.index;
}

// A colour row opens the picker on the row's colour; OK puts the new one in
// the working copy and the row's dot, Cancel leaves both.
TEST_F(SkinPageTest, AColourRowRoundTripsThroughThePicker)
{
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    const quint32 before = custom->values().digitColor;
    QWidget *row = custom->findChild<QWidget *>(QStringLiteral("color-digit"));
    ASSERT_TRUE(row);
    const auto openPicker = [&]() -> ColorPickerWidget * {
        click(row);
        ColorPickerWidget *picker = nullptr;
        EXPECT_TRUE(TestSupport::waitFor([&] { return (picker = page->window()->findChild<ColorPickerWidget *>()) != nullptr; }));
        return picker;
    };
    const auto dialogOf = [](QWidget *w) {
        while (w && !qobject_cast<CommonDialog *>(w))
            w = w->parentWidget();
        return qobject_cast<CommonDialog *>(w);
    };

    ColorPickerWidget *picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->color(), before);
    picker->hexField()->selectAll();
    QTest::keyClicks(picker->hexField(), "00c853");
    QPointer<CommonDialog> dialog = dialogOf(picker);
    ASSERT_TRUE(dialog);
    click(dialog->okButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return custom->values().digitColor == 0xFF00C853u; }));
    const auto gone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !page->window()->findChild<ColorPickerWidget *>();
    };
    ASSERT_TRUE(TestSupport::waitFor(gone));
    QWidget *dot = row->findChild<QWidget *>(QStringLiteral("dot"));
    EXPECT_EQ(dot->grab().toImage().pixelColor(10, 10), QColor(0x00, 0xC8, 0x53));
    EXPECT_EQ(SM::_digitColor, before) << "nothing is stored before Save";

    picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->color(), 0xFF00C853u);
    picker->hexField()->selectAll();
    QTest::keyClicks(picker->hexField(), "ff0000");
    dialog = dialogOf(picker);
    click(dialog->cancelButton());
    ASSERT_TRUE(TestSupport::waitFor(gone));
    EXPECT_EQ(custom->values().digitColor, 0xFF00C853u);
}

// A tile's chosen look fades in over 160 ms (the old choice's fades out);
// with motion off it changes at once.
TEST_F(SkinPageTest, TheChosenLookOfATileFades)
{
    setPictures({{SkinType::local, pictureFile("a.png")}, {SkinType::local, pictureFile("b.png", Qt::blue)}});
    SM::_themeIndex = -1;
    SM::_backgroundImageIndex = 0;
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    ASSERT_EQ(custom->tiles().size(), 2);
    EXPECT_FALSE(custom->tiles()[0]->selectionFade().running()) << "nothing moves on opening";
    EXPECT_EQ(custom->tiles()[0]->selectionFade().amount(), 1);

    custom->_onImageSkinSelect(1);
    ImageSkinWidget *chosen = custom->tiles()[1];
    ImageSkinWidget *left = custom->tiles()[0];
    ASSERT_TRUE(chosen->selectionFade().running());
    ASSERT_TRUE(left->selectionFade().running());
    EXPECT_EQ(chosen->selectionFade().animation()->duration(), 160);
    chosen->selectionFade().animation()->setCurrentTime(40);
    left->selectionFade().animation()->setCurrentTime(40);
    EXPECT_GT(chosen->selectionFade().amount(), 0);
    EXPECT_LT(chosen->selectionFade().amount(), 1);
    EXPECT_NEAR(left->selectionFade().amount(), 1 - chosen->selectionFade().amount(), 1e-9);
    chosen->selectionFade().animation()->setCurrentTime(160);
    EXPECT_EQ(chosen->selectionFade().amount(), 1);
    EXPECT_FALSE(chosen->selectionFade().running());

    MotionPreference::setOverride(true);
    custom->_onImageSkinSelect(1);  // a second tap deselects
    EXPECT_FALSE(custom->tiles()[1]->selectionFade().running());
    EXPECT_EQ(custom->tiles()[1]->selectionFade().amount(), 0);
}

TEST_F(SkinPageTest, ColourRowsFormOneColumnWhenNarrow)
{
    auto page = openPage();
    click(page->tabBar()->segment(1));
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    for (const int width : {420, 760}) {
        SCOPED_TRACE(width);
        page->resize(width, 590);
        QCoreApplication::processEvents();
        const auto rows = custom->colorRows();
        const bool oneColumn = rows[0]->x() == rows[1]->x();
        EXPECT_EQ(oneColumn, rows[0]->parentWidget()->width() < 500);
        EXPECT_EQ(rows[1]->y() == rows[0]->y(), !oneColumn);
    }
}

}  // namespace

namespace {

// The dialog as the clock page opens it: both tabs, both preview
// orientations (pictures when TAVLEN_GRAB_DIR names a folder).
TEST_F(SkinPageTest, TheDialogDrawsBothTabs)
{
    setPictures({{SkinType::builtin, SM::getThemeBackgroundImage(30)},
                 {SkinType::local, pictureFile("a.png", QColor(0xFF3A6EA5))},
                 {SkinType::web, "http://127.0.0.1:9/a.png"}});
    SM::_themeIndex = -1;
    SM::_backgroundImageIndex = 1;
    SM::_showBattery = true;
    SM::_enableSlogan = true;
    openWindow();
    showSkinSetingsPage(window.get(), {});
    CommonDialog *d = dialog();
    ASSERT_TRUE(d);
    auto *page = d->findChild<SkinSettingsPage *>();
    ASSERT_TRUE(page);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->themeSettings()->cards().isEmpty());
    grab(window.get(), "skin-themes.png");
    page->themeSettings()->setCategory(ThemeCategory::scenery);
    grab(window.get(), "skin-themes-scenery.png");
    click(page->tabBar()->segment(1));
    QCoreApplication::processEvents();
    PersonalizedSettingsWidget *custom = page->personalizedSettings();
    ASSERT_EQ(custom->tiles().size(), 3);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !custom->tiles()[2]->isLoading(); }));
    EXPECT_FALSE(custom->tiles()[2]->hasThumbnail()) << "a web picture that cannot come shows the failure view";
    EXPECT_EQ(custom->tiles()[2]->grab().toImage().pixelColor(55, 50), QColor(Qt::black));
    grab(window.get(), "skin-custom.png");
    grab(custom->previewBox(), "skin-preview-landscape.png");
    grab(custom->strip()->parentWidget(), "skin-pictures.png");
    custom->setPreviewOrientation(SkinLook::PreviewOrientation::portrait);
    QCoreApplication::processEvents();
    grab(custom->previewBox(), "skin-preview-portrait.png");
    EXPECT_EQ(custom->previewBox()->height(), 390);
}

}  // namespace
