// Adding pictures: the source chooser, the preset grid, picked files (checked
// and copied into the pool), the web form, and the custom tab marking what
// was added. The file dialog is replaced by its fake.
#include "dialogs_fixture.h"

#include "design/app_segmented_control.h"
#include "design/desktop_dialog_frame.h"
#include "fakes/fake_file_dialogs.h"
#include "settings/local_image_store.h"
#include "skin/add_pictures.h"
#include "skin/personalized_settings_widget.h"
#include "skin/skin_painting.h"
#include "utils/toast.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

namespace {

using SM = SettingsManager;

// CRC-32 as PNG chunks use it.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class AddPicturesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        files = FakeFileDialogs::install();
        SM::_imageSkinList = SM::_imageSkinNonFolderList = {};
        SkinPainting::clearPictureCache();
        openWindow();
    }

    QString picture(const QString &name, const char *format = "PNG") const
    {
        const QString path = tempDir() + "/picked/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(16, 10, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, format);
        return path;
    }

    QString textFile(const QString &name) const
    {
        const QString path = tempDir() + "/picked/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture\n");
        return path;
    }

    // A PNG whose header declares 30000 x 30000 pixels.
    QString hugePng() const
    {
        const QString path = picture("huge.png");
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        f.close();
        // IHDR's data starts at 16: width, height (big-endian); its CRC follows the 13 data bytes.
        const auto put = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
        };
        put(16, 30000);
        put(20, 30000);
        put(29, crc32(bytes.mid(12, 17)));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    static QStringList poolFiles()
    {
        return QDir(LocalImageStore::managedDirectory()).entryList(QDir::Files, QDir::Name);
    }

    static QList<ImageSkinItem> list() { return SM::_imageSkinNonFolderList; }

    std::shared_ptr<FakeFileDialogs> files;
};

TEST_F(AddPicturesTest, PickedFilesAreCheckedCopiedAndAddedOncePerPick)
{
    const QString a = picture("a.png"), b = picture("b.jpg", "JPEG"), gif = picture("c.bmp", "BMP");
    const QString fake = textFile("fake.png");
    files->answers = {{a, b, fake, gif, QString()}};
    int added = -1;
    pickAndAddLocalImages(window.get(), [&](int n) { added = n; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return added >= 0; }));
    ASSERT_EQ(files->requests.size(), 1);
    EXPECT_EQ(files->requests[0].filter, "Images (*.bmp *.gif *.jpeg *.jpg *.png)");
    EXPECT_TRUE(files->requests[0].multiple);
    EXPECT_EQ(added, 3) << "the text file named .png is skipped";
    EXPECT_EQ(poolFiles().size(), 3);
    for (const QString &name : poolFiles())
        EXPECT_FALSE(name.endsWith("fake.png")) << "never copied";

    // The same files again: new copies, new entries.
    added = -1;
    pickAndAddLocalImages(window.get(), [&](int n) { added = n; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return added >= 0; }));
    EXPECT_EQ(added, 3);
    EXPECT_EQ(list().size(), 6);
    EXPECT_EQ(poolFiles().size(), 6);
    for (const ImageSkinItem &item : list()) {
        EXPECT_EQ(item.type, SkinType::local);
        EXPECT_TRUE(LocalImageStore::isInsidePool(item.url));
    }

    // Cancelled: nothing.
    files->answers = {{}};
    added = -1;
    pickAndAddLocalImages(window.get(), [&](int n) { added = n; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return added >= 0; }));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(list().size(), 6);
}

// Picked files are checked and copied away from the event loop: the call
// returns at once, a line in a dialog counts the copies while the loop keeps
// running, and the result is what a copy on the loop gave.
TEST_F(AddPicturesTest, ManyPickedFilesAreCopiedOffTheLoopWithAProgressLine)
{
    QStringList picked;
    for (int i = 0; i < 20; ++i)
        picked << picture(QStringLiteral("p%1.png").arg(i));
    picked << textFile("notes.png");
    files->answers = {picked};
    int added = -1;
    int loopTurns = -1;
    int turns = 0;
    QTimer loop;
    QObject::connect(&loop, &QTimer::timeout, [&] { ++turns; });
    loop.start(0);
    pickAndAddLocalImages(window.get(), [&](int n) {
        added = n;
        loopTurns = turns;
    });
    EXPECT_EQ(added, -1) << "nothing is copied before the call returns";
    QPointer<QLabel> line = window->findChild<QLabel *>("copy-progress");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "0 of 21 pictures copied");
    grab(window.get(), "add-progress.png");
    QStringList shown;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        if (line && (shown.isEmpty() || shown.last() != line->text()))
            shown << line->text();
        return added >= 0;
    }));
    EXPECT_EQ(added, 20);
    EXPECT_GT(loopTurns, 0) << "the loop ran while the files were copied";
    EXPECT_EQ(poolFiles().size(), 20);
    EXPECT_EQ(list().size(), 20);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const QString &a, const QString &b) {
        return a.section(' ', 0, 0).toInt() < b.section(' ', 0, 0).toInt();
    })) << shown.join(" | ").toStdString();
    ASSERT_TRUE(TestSupport::waitFor([&] { return line.isNull() || !line->isVisible(); })) << "the dialog goes";
}

// A list write that fails adds nothing: the flow waits for it, says so, and
// the copies it made go again.
TEST_F(AddPicturesTest, AFailedListWriteAddsNothingAndDropsTheCopies)
{
    files->answers = {{picture("a.png"), picture("b.png")}};
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    int added = -1;
    pickAndAddLocalImages(window.get(), [&](int n) { added = n; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return added >= 0; }));
    JsonFileStore::setWriteFault({});
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(SM::_imageSkinList.isEmpty());
    EXPECT_TRUE(poolFiles().isEmpty());
    IconTip *tip = nullptr;
    ASSERT_TRUE(TestSupport::waitFor([&] { return (tip = qobject_cast<IconTip *>(top())) != nullptr; }));
    EXPECT_EQ(tip->text(), S::current().saveFailed("disk full"));
}

TEST_F(AddPicturesTest, PictureChecksReadTheContent)
{
    struct Case {
        const char *name;
        QString path;
        bool accepted;
    } cases[] = {
        {"png", picture("p.png"), true},
        {"jpeg under another name", picture("j.png", "JPEG"), true},
        {"gif content", [this] {
             const QString p = tempDir() + "/picked/g.gif";
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="));
             return p;
         }(), true},
        {"text named .png", textFile("t.png"), false},
        {"missing", tempDir() + "/picked/none.png", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddPictures::isAcceptablePicture(c.path), c.accepted) << c.name;
}

TEST_F(AddPicturesTest, DecodingIsBoundedByTheAllocationLimit)
{
    const QString huge = hugePng();
    EXPECT_TRUE(AddPictures::isAcceptablePicture(huge)) << "its header reads as PNG";
    EXPECT_TRUE(SkinPainting::picture(huge, 220).isNull()) << "over the limit: the failure view";
    const QString small = picture("small.png");
    EXPECT_EQ(SkinPainting::picture(small, 8).width(), 8) << "read at the asked width";
    EXPECT_EQ(SkinPainting::picture(small, 220).width(), 16) << "never enlarged";
    SkinPainting::picture(small, 8);
    EXPECT_EQ(SkinPainting::pictureDecodes(), 3) << "one decode per picture and width";
}

TEST_F(AddPicturesTest, WebAddressesAreTrimmedCheckedAndAddedOnce)
{
    struct Case {
        const char *text;
        int result;
    } cases[] = {
        {"  https://example.com/a.png  ", 1},
        {"https://example.com/a.png", 0},  // already there
        {"http://example.com/b.jpg", 1},
        {"", 0},
        {"   ", 0},
        {"ftp://example.com/c.png", -1},
        {"file:///etc/passwd", -1},
        {"example.com/c.png", -1},
        {"https://", -1},
    };
    for (const Case &c : cases) {
        AddSkinFormData data;
        data.url = c.text;
        EXPECT_EQ(_saveAddSkinData(data), c.result) << c.text;
    }
    ASSERT_EQ(list().size(), 2);
    EXPECT_EQ(list()[0].url, "https://example.com/a.png");
}

TEST_F(AddPicturesTest, TheWebFormKeepsAnAddressErrorOpenAndDropsUnaddedCopies)
{
    bool closed = false;
    showAddSkinDialog(window.get(), [&] { closed = true; });
    CommonDialog *d = dialog();
    ASSERT_TRUE(d);
    auto *form = d->findChild<AddSkinWidget *>();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->urlField(), "ftp://example.com/a.png");
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(openLayers(), 1) << "the form stays open";
    EXPECT_TRUE(form->errorLabel()->isVisibleTo(form));
    EXPECT_TRUE(list().isEmpty());

    // Local: three picked, then web and back: the list is empty again and the copies are gone.
    files->answers = {{picture("photo.jpg", "JPEG"), picture("b.png"), picture("c.png")}};
    QTest::mouseClick(form->localRadio(), Qt::LeftButton);
    EXPECT_EQ(form->localTitle(), "Local Images");
    QTest::mouseClick(form->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return form->data().localPaths.size() == 3; }));
    EXPECT_TRUE(form->localTitle().endsWith("_photo.jpg 3 images")) << form->localTitle().toStdString();
    EXPECT_EQ(poolFiles().size(), 3);
    QTest::mouseClick(form->webRadio(), Qt::LeftButton);
    QTest::mouseClick(form->localRadio(), Qt::LeftButton);
    EXPECT_EQ(form->localTitle(), "Local Images");
    EXPECT_TRUE(poolFiles().isEmpty()) << "switching to web drops the copies";

    // A later pick replaces (and deletes) the earlier copies; OK adds the last.
    QTest::mouseClick(form->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return form->data().localPaths.size() == 3; }));
    files->answers = {{picture("d.png")}};
    QTest::mouseClick(form->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return form->data().localPaths.size() == 1 && openLayers() == 1; }));
    EXPECT_EQ(poolFiles().size(), 1);
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return closed; }));
    ASSERT_EQ(list().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(list()[0].url)) << "an added copy stays";

    // Cancel after a pick: the copy goes.
    closed = false;
    showAddSkinDialog(window.get(), [&] { closed = true; });
    d = dialog();
    form = d->findChild<AddSkinWidget *>();
    QTest::mouseClick(form->localRadio(), Qt::LeftButton);
    QTest::mouseClick(form->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return form->data().localPaths.size() == 1 && openLayers() == 1; }));
    EXPECT_EQ(poolFiles().size(), 2);
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return closed; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(poolFiles().size(), 1);
    EXPECT_EQ(list().size(), 1);
}

TEST_F(AddPicturesTest, PresetPicturesAreAddedInTableOrderAndAddedOnesCannotBePicked)
{
    SM::_themeIndex = 0;  // a solid theme: the grid opens on scenery
    const QList<ThemeItem> scenery = SM::getCarouselThemeList(ThemeCategory::scenery);
    const QList<ThemeItem> ocean = SM::getCarouselThemeList(ThemeCategory::ocean);
    ASSERT_GE(scenery.size(), 3);
    SM::addImageSkins({{SkinType::builtin, scenery[0].backgroundImage}});

    int added = -1;
    showPresetImagePicker(window.get(), [&](int n) { added = n; });
    auto *content = window->findChild<PresetImagePickerContent *>();
    ASSERT_TRUE(content);
    auto *add = window->findChild<QPushButton *>("preset-add");
    EXPECT_EQ(content->category(), ThemeCategory::scenery);
    QTest::mouseClick(content->tiles()[0], Qt::LeftButton);
    EXPECT_FALSE(content->hasSelection()) << "already added";
    EXPECT_FALSE(add->isEnabled());

    content->_toggle(ocean[0]);
    content->setCategory(ThemeCategory::scenery);
    QTest::mouseClick(content->tiles()[2], Qt::LeftButton);
    EXPECT_TRUE(add->isEnabled());
    // The selection's look comes in over 150 ms.
    auto *fade = content->tiles()[2]->findChild<QVariantAnimation *>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), 150);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    fade->setCurrentTime(150);
    EXPECT_EQ(fade->currentValue().toDouble(), 1.0);
    grab(window.get(), "add-preset.png");
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return added >= 0; }));
    EXPECT_EQ(added, 2);
    ASSERT_EQ(list().size(), 3);
    // Theme-table order, whatever the order of the taps.
    EXPECT_LT(SM::getImageThemeByUrl(list()[1].url)->index, SM::getImageThemeByUrl(list()[2].url)->index);
}

TEST_F(AddPicturesTest, TheFlowEndsWithOnDoneAndTheTabMarksTheLastAdded)
{
    // The chooser closed without a choice still ends the flow.
    int done = 0;
    showAddSkinPage(window.get(), [&] { ++done; });
    EXPECT_TRUE(calls.contains("stat showAddSkinSettings"));
    grab(window.get(), "add-sources.png");
    auto *frame = window->findChild<DesktopDialogFrame *>();
    ASSERT_TRUE(frame);
    QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return done == 1; }));

    // From the custom tab, through the local route.
    SM::_imageSkinList = SM::_imageSkinNonFolderList = {{SkinType::local, picture("old.png")}};
    SM::_backgroundImageIndex = 0;
    auto *tab = new PersonalizedSettingsWidget(window.get());
    tab->resize(480, 560);
    tab->show();
    files->answers = {{picture("n1.png"), picture("n2.png")}};
    tab->_openAddImagePage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *local = nullptr;
    ASSERT_TRUE(TestSupport::waitFor([&] { return (local = window->findChild<QWidget *>("source-1")) != nullptr; }));
    QTest::mouseClick(local, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return tab->values().backgroundImageIndex == 2; }));
    EXPECT_EQ(tab->values().themeIndex, -1);
    EXPECT_TRUE(tab->values().stopCarousel);
    ASSERT_EQ(tab->tiles().size(), 3);
    EXPECT_TRUE(tab->tiles()[2]->isSelected());
}

// A refused address: the line saying why shows under the field, whole,
// inside the form.
TEST_F(AddPicturesTest, TheWebFormShowsWhyAnAddressIsRefusedUnderTheField)
{
    showAddSkinDialog(window.get(), {});
    auto *form = dialog()->findChild<AddSkinWidget *>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->errorLabel()->isVisibleTo(form));
    QTest::keyClicks(form->urlField(), "gopher://x");
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QLabel *error = form->errorLabel();
    ASSERT_TRUE(error->isVisibleTo(form));
    EXPECT_EQ(error->text(), S::current().webImageAddressInvalid());
    const QRect field = form->urlField()->geometry();
    const QRect line = error->geometry();
    EXPECT_GE(line.top(), field.bottom()) << "under the field";
    EXPECT_TRUE(form->rect().contains(line)) << "not cut off by the form";
    EXPECT_GE(line.height(), error->fontMetrics().height());
    grab(window.get(), "add-web-form.png");

    // Typing again takes the line away.
    QTest::keyClicks(form->urlField(), "y");
    EXPECT_FALSE(error->isVisibleTo(form));
}

}  // namespace
