// The hourly chime picker: the map it shows and edits, the voice buttons,
// the preview paths on the recording audio backend, and what OK and Cancel
// hand over.
#include "controls_fixture.h"

#include "design/elided_label.h"
#include "fakes/fake_audio.h"
#include "utils/common_dialog.h"
#include "utils/hour_picker.h"
#include "utils/player_manager.h"

#include <QAbstractButton>
#include <QAccessible>
#include <gtest/gtest.h>

namespace {

class HourPickerTest : public ControlsTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] { PlayerManager::reset(); });
            return true;
        }();
        (void)registered;
        ControlsTest::SetUp();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
    }

    HourPickerWidget *open(const HourChimeMap &hours, VoiceGender g = VoiceGender::female,
                           VoiceLanguage l = VoiceLanguage::mandarin)
    {
        showSelectHourDialog(window.get(), hours, [this](const HourChimeMap &m, VoiceGender pg, VoiceLanguage pl) {
            picks.push_back({m, pg, pl});
        }, g, l);
        settle();
        return find<HourPickerWidget>("hour-picker");
    }
    CommonDialog *dialog() const { return qobject_cast<CommonDialog *>(host()->top()); }
    // A click on a chip away from its play button.
    static void tapChip(_HourOptionChip *chip)
    {
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 4, chip->height() / 2));
    }
    static void tapPlay(_HourOptionChip *chip)
    {
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->playButtonRect().center().toPoint());
    }
    QStringList previewPlays() const { return backend->calls("preview").filter(QStringLiteral("play ")); }

    struct Pick {
        HourChimeMap hours;
        VoiceGender gender;
        VoiceLanguage language;
    };
    std::shared_ptr<FakeAudioBackend> backend;
    std::vector<Pick> picks;
};

TEST_F(HourPickerTest, ChipsShowTheMapAndTapsEditIt)
{
    // Keys outside 0..23 are not shown, and nothing breaks on them.
    HourPickerWidget *picker = open({{"7", true}, {"8", false}, {"24", true}, {"x", true}});
    ASSERT_TRUE(picker);
    EXPECT_EQ(dialog()->findChild<ElidedLabel *>("commonDialogTitle")->text(), "Hourly voice chime - Options");
    EXPECT_EQ(dialog()->contentBox()->size(), QSize(440, 520));
    for (int h = 0; h < 24; ++h) {
        SCOPED_TRACE(h);
        ASSERT_TRUE(picker->chip(h));
        EXPECT_EQ(picker->chip(h)->selected(), h == 7);
    }
    EXPECT_EQ(picker->chip(7)->label(), "07:00");
    EXPECT_EQ(picker->chip(23)->label(), "23:00");
    EXPECT_EQ(picker->findChildren<_HourOptionChip *>().size(), 24);

    // A missing key shows off and turns on with one tap; two taps leave it off, but present.
    tapChip(picker->chip(3));
    EXPECT_TRUE(picker->chip(3)->selected());
    EXPECT_EQ(picker->hours().value("3"), true);
    tapChip(picker->chip(5));
    tapChip(picker->chip(5));
    ASSERT_TRUE(picker->hours().contains("5"));
    EXPECT_FALSE(picker->hours().value("5"));
    EXPECT_TRUE(picker->hours().value("24"));  // kept as it was
    // The play button previews without toggling.
    tapPlay(picker->chip(7));
    EXPECT_TRUE(picker->chip(7)->selected());
}

TEST_F(HourPickerTest, ChipsReadAsCheckableButtons)
{
    HourPickerWidget *picker = open({{"7", true}});
    QAccessibleInterface *on = QAccessible::queryAccessibleInterface(picker->chip(7));
    QAccessibleInterface *off = QAccessible::queryAccessibleInterface(picker->chip(8));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->role(), QAccessible::CheckBox);
    EXPECT_EQ(on->text(QAccessible::Name), "07:00");
    EXPECT_TRUE(on->state().checked);
    EXPECT_FALSE(off->state().checked);
}

TEST_F(HourPickerTest, PreviewPathsFollowTheVoice)
{
    HourPickerWidget *picker = open({}, VoiceGender::male, VoiceLanguage::cantonese);
    tapPlay(picker->chip(9));
    EXPECT_EQ(previewPlays(), (QStringList{"play sounds/hourly/male/cantonese/09.mp3"}));
    QTest::mouseClick(picker->genderButton(VoiceGender::female), Qt::LeftButton);
    QTest::mouseClick(picker->languageButton(VoiceLanguage::english), Qt::LeftButton);
    tapPlay(picker->chip(0));
    tapPlay(picker->chip(23));
    EXPECT_EQ(previewPlays(), (QStringList{"play sounds/hourly/male/cantonese/09.mp3",
                                           "play sounds/hourly/female/english/00.mp3",
                                           "play sounds/hourly/female/english/23.mp3"}));
    // One preview player: the second play replaced the first.
    EXPECT_EQ(backend->player("preview")->source, "sounds/hourly/female/english/23.mp3");
    EXPECT_EQ(backend->player("preview")->volume, 1.0);
}

TEST_F(HourPickerTest, CancelKeepsTheCallersChoiceAndOkHandsOverTheEdits)
{
    const HourChimeMap original{{"7", true}};
    HourPickerWidget *picker = open(original);
    QTest::mouseClick(picker->languageButton(VoiceLanguage::english), Qt::LeftButton);
    tapChip(picker->chip(8));
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(picks.empty());

    // Opened again after Cancel: the caller's map, not the cancelled edits.
    picker = open(original);
    EXPECT_TRUE(picker->chip(7)->selected());
    EXPECT_FALSE(picker->chip(8)->selected());
    EXPECT_EQ(picker->hours(), original);
    QTest::mouseClick(picker->languageButton(VoiceLanguage::english), Qt::LeftButton);
    QTest::mouseClick(picker->languageButton(VoiceLanguage::english), Qt::LeftButton);  // again: reported again
    tapChip(picker->chip(8));
    tapChip(picker->chip(7));
    tapPlay(picker->chip(8));
    ASSERT_EQ(backend->player("preview")->state, AudioPlayerState::playing);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].hours, (HourChimeMap{{"7", false}, {"8", true}}));
    EXPECT_EQ(picks[0].gender, VoiceGender::female);
    EXPECT_EQ(picks[0].language, VoiceLanguage::english);
    EXPECT_NE(backend->player("preview")->state, AudioPlayerState::playing);
}

TEST_F(HourPickerTest, TheCloseButtonStopsThePreview)
{
    HourPickerWidget *picker = open({});
    tapPlay(picker->chip(12));
    ASSERT_EQ(backend->player("preview")->state, AudioPlayerState::playing);
    QTest::mouseClick(dialog()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(picks.empty());
    EXPECT_NE(backend->player("preview")->state, AudioPlayerState::playing);
}

}  // namespace
