// The basic settings dialog: Save writing the nineteen values in their order
// (a failing first write keeps the dialog open, a failing last one is logged
// and still restarts), the slogan switch's auto-fill, the solar/lunar
// selector, the two rows that change form with the width, the frequency
// drop-down, the hour picker starting from the stored hours, the language
// pick, the information dialog, and the rows to other screens.
#include "dialogs_fixture.h"
#include "common/placeholder_ink.h"
#include "design/settings_style.h"

#include "audio/audio_control_panel.h"
#include "design/app_segmented_control.h"
#include "process/logger.h"
#include "settings/basic_settings_widget.h"
#include "settings/show_pages.h"
#include "utils/hour_picker.h"
#include "utils/language_picker.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QTest>
#include <atomic>

namespace {

using SM = SettingsManager;

class BasicSettingsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        openWindow();
    }

    // Opens the dialog the way the settings button does.
    BasicSettingsWidget *open()
    {
        showBasicSetingsPage(window.get(), [this] { ++closed; });
        settle();
        return dialog() ? qobject_cast<BasicSettingsWidget *>(dialog()->content()) : nullptr;
    }

    // Saves and waits until the save has ended; returns its error ("" when none).
    static QString save(const BasicSettingsValues &values) { return saveError(saveBasicSettings(values)); }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    int closed = 0;
};

// Values unlike the stored ones in every field.
BasicSettingsValues changedValues()
{
    BasicSettingsValues v = BasicSettingsValues::fromStore();
    v.hourChime[QStringLiteral("3")] = !SM::_hourlyChimeList.value(QStringLiteral("3"));
    v.voiceGender = SM::_voiceGenderIndex == 0 ? VoiceGender::male : VoiceGender::female;
    v.voiceLanguage = SM::_voiceLanguageIndex == 2 ? VoiceLanguage::cantonese : VoiceLanguage::english;
    v.enable24Hour = !v.enable24Hour;
    v.showDate = !v.showDate;
    v.showCurrentTime = !v.showCurrentTime;
    v.showSeconds = !v.showSeconds;
    v.paddingZero = !v.paddingZero;
    v.singleDigitFlip = !v.singleDigitFlip;
    v.antiScreenBurn = !v.antiScreenBurn;
    v.antiScreenBurnInterval = v.antiScreenBurnInterval == 30 ? 60 : 30;
    v.enableWakelock = !v.enableWakelock;
    v.showBattery = !v.showBattery;
    v.enableFireworks = !v.enableFireworks;
    v.voiceReport = !v.voiceReport;
    v.slogan += QStringLiteral("!");
    v.enableSlogan = !v.enableSlogan;
    v.languageIndex = v.languageIndex == 3 ? 4 : 3;
    v.solarLunarIndex = 1 - v.solarLunarIndex;
    return v;
}

// The nineteen writes in their order, each with "has it been set".
const std::vector<std::pair<const char *, std::function<bool(const BasicSettingsValues &)>>> &writes()
{
    using V = const BasicSettingsValues &;
    static const std::vector<std::pair<const char *, std::function<bool(V)>>> list = {
        {"hourlyChimeList", [](V v) { return SM::_hourlyChimeList == v.hourChime; }},
        {"voiceGenderIndex", [](V v) { return SM::_voiceGenderIndex == int(v.voiceGender); }},
        {"voiceLanguageIndex", [](V v) { return SM::_voiceLanguageIndex == int(v.voiceLanguage); }},
        {"enable24Hour", [](V v) { return SM::_enable24Hour == v.enable24Hour; }},
        {"showDate", [](V v) { return SM::_showDate == v.showDate; }},
        {"showCurrentTime", [](V v) { return SM::_showCurrentTime == v.showCurrentTime; }},
        {"showSeconds", [](V v) { return SM::_showSeconds == v.showSeconds; }},
        {"paddingZero", [](V v) { return SM::_paddingZero == v.paddingZero; }},
        {"singleDigitFlip", [](V v) { return SM::_singleDigitFlip == v.singleDigitFlip; }},
        {"antiScreenBurn", [](V v) { return SM::_antiScreenBurn == v.antiScreenBurn; }},
        {"antiScreenBurnInterval", [](V v) { return SM::_antiScreenBurnInterval == v.antiScreenBurnInterval; }},
        {"enableWakelock", [](V v) { return SM::_enableWakelock == v.enableWakelock; }},
        {"showBattery", [](V v) { return SM::_showBattery == v.showBattery; }},
        {"enableFireworks", [](V v) { return SM::_enableFireworks == v.enableFireworks; }},
        {"voiceReport", [](V v) { return SM::_voiceReport == v.voiceReport; }},
        {"slogan", [](V v) { return SM::_slogan == v.slogan; }},
        {"enableSlogan", [](V v) { return SM::_enableSlogan == v.enableSlogan; }},
        {"languageIndex", [](V v) { return SM::_languageIndex == v.languageIndex; }},
        {"solarLunarIndex", [](V v) { return SM::_solarLunarIndex == v.solarLunarIndex; }},
    };
    return list;
}

TEST_F(BasicSettingsTest, SaveWritesTheNineteenValuesInOrderAndOnlyTheLastMayFail)
{
    const auto &list = writes();
    ASSERT_TRUE(initLogger());
    // Which write fails (1-based); 0: none.
    for (int failing : {0, 1, 2, 18, 19}) {
        SCOPED_TRACE(failing);
        timers->requestedDelays.clear();
        const BasicSettingsValues v = changedValues();
        // At each write, exactly the values before it have been set.
        std::atomic<int> n{0};
        std::vector<int> setBefore;
        JsonFileStore::setWriteFault([&](const QString &) {
            int count = 0;
            for (const auto &w : list)
                count += w.second(v) ? 1 : 0;
            setBefore.push_back(count);
            return ++n == failing ? QStringLiteral("disk full") : QString();
        });
        const bool lastFails = failing == int(list.size());
        EXPECT_EQ(save(v), failing && !lastFails ? "disk full" : "");
        JsonFileStore::setWriteFault({});
        const int written = failing && !lastFails ? failing : int(list.size());
        ASSERT_EQ(n.load(), written) << "one write at a time, nothing after a failure";
        for (int i = 0; i < written; ++i)
            EXPECT_EQ(setBefore[i], i + 1) << list[i].first;
        EXPECT_EQ(restartAsked(), !failing || lastFails);
    }
    QFile log(logFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("the solar/lunar choice was not stored (disk full); restarting anyway"), 1);
}

TEST_F(BasicSettingsTest, SaveWithoutTouchingAnythingStoresTheStoredValuesAndRestarts)
{
    SM::setHourChime({{"0", true}, {"23", true}});
    SM::_voiceGenderIndex = 7;   // hand-edited: outside the enumeration
    SM::_voiceLanguageIndex = -2;
    BasicSettingsWidget *w = open();
    ASSERT_TRUE(w);
    grab(top(), "basic-settings.png");
    const HourChimeMap stored = SM::_hourlyChimeList;
    click(dialog()->okButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
    settle();
    EXPECT_EQ(closed, 1) << "the opener's callback runs once, after the writes";
    EXPECT_TRUE(restartAsked());
    EXPECT_EQ(SM::_hourlyChimeList, stored);
    EXPECT_EQ(SM::getItem("voiceGenderIndex"), 0);
    EXPECT_EQ(SM::getItem("voiceLanguageIndex"), 0);
    for (const auto &[key, check] : writes()) {
        (void)check;
        EXPECT_FALSE(SM::getItem(QString::fromLatin1(key)).is_null()) << key << " was written";
    }
}

TEST_F(BasicSettingsTest, AFailingFirstWriteKeepsTheDialogOpen)
{
    BasicSettingsWidget *w = open();
    ASSERT_TRUE(w);
    std::atomic<int> n{0};
    JsonFileStore::setWriteFault([&](const QString &) { return ++n == 1 ? QStringLiteral("disk full") : QString(); });
    CommonDialog *d = dialog();
    click(d->okButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !d->okPending(); }));
    settle();
    JsonFileStore::setWriteFault({});
    EXPECT_EQ(openLayers(), 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(n.load(), 1);
    EXPECT_FALSE(restartAsked());
}

TEST_F(BasicSettingsTest, TurningTheSloganOnFillsAnEmptyFieldAndKeepsItsFocus)
{
    struct Case {
        QString stored, shown;
        int cursor;
    } cases[] = {
        {"   ", "Stay hungry, stay foolish", 25},
        {"", "Stay hungry, stay foolish", 25},
        {"Keep going", "Keep going", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        SM::_enableSlogan = false;
        SM::_slogan = c.stored;
        BasicSettingsWidget *w = open();
        QLineEdit *field = w->sloganField();
        EXPECT_FALSE(field->isEnabled());
        w->_onSloganSwitch(true);
        EXPECT_TRUE(field->isEnabled());
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(w->values.slogan, c.shown);
        if (c.cursor >= 0)
            EXPECT_EQ(field->cursorPosition(), c.cursor);
        // Typing keeps the field (no rebuild); switching off keeps the text for Save.
        field->setFocus();
        QTest::keyClicks(field, "!");
        EXPECT_EQ(w->sloganField(), field);
        EXPECT_TRUE(field->hasFocus());
        click(w->switchFor("slogan"));
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(w->values.slogan, field->text());
        dialog()->pressCancel();
        settle();
    }
    // A very long slogan is kept whole.
    const QString longSlogan(2000, QLatin1Char('x'));
    SM::_slogan = longSlogan;
    BasicSettingsWidget *w = open();
    EXPECT_EQ(w->sloganField()->text(), longSlogan);
    EXPECT_EQ(save(w->values), "");
    EXPECT_EQ(SM::getItem("slogan"), longSlogan.toStdString());
}

TEST_F(BasicSettingsTest, TheSolarLunarSelectorShowsForAChineseInterfaceWithTheDateOn)
{
    struct Case {
        int language;
        bool showDate;
        bool shown;
    } cases[] = {
        {0, true, true},   // 简体中文
        {2, true, true},   // 繁體中文
        {0, false, false},
        {1, true, false},  // English
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language * 10 + c.showDate);
        SM::_languageIndex = c.language;
        SM::_showDate = c.showDate;
        BasicSettingsWidget *w = open();
        EXPECT_EQ(w->solarLunarSelector()->isVisible(), c.shown);
        if (c.shown) {
            click(w->switchFor("displayDate"));
            EXPECT_FALSE(w->solarLunarSelector()->isVisible()) << "switching the date off hides it";
            click(w->switchFor("displayDate"));
            auto *selector = qobject_cast<AppSegmentedControl *>(w->solarLunarSelector());
            click(selector->segment(1));
            EXPECT_EQ(w->values.solarLunarIndex, 1);
        }
        dialog()->pressCancel();
        settle();
    }
    EXPECT_EQ(SM::_solarLunarIndex, 0) << "Cancel stores nothing";
}

TEST_F(BasicSettingsTest, NarrowAndWideDialogsLayTheTwoRowsOutDifferently)
{
    SM::_antiScreenBurn = true;
    SM::_antiScreenBurnInterval = 360;
    for (const auto &[width, stacked] : {std::pair{300, true}, std::pair{720, false}}) {
        SCOPED_TRACE(width);
        BasicSettingsWidget w;
        w.resize(width, 900);
        w.show();
        settle();
        EXPECT_EQ(w.flipEffectStacked(), stacked);
        EXPECT_EQ(w.antiBurnStacked(), stacked);
        const QRect title = w.flipEffectTitle()->geometry();
        const QRect selector = w.flipEffectSelector()->parentWidget()->geometry();
        EXPECT_EQ(selector.top() > title.bottom(), stacked) << "the selector under its title";
        if (width == 300)
            grab(&w, "basic-settings-narrow.png");
    }
    // The width rules themselves.
    using namespace BasicSettingsLayout;
    EXPECT_DOUBLE_EQ(flipOptionWidth(400, 40), 76);   // raised to 76
    EXPECT_DOUBLE_EQ(flipOptionWidth(400, 90), 114);  // text + 24
    EXPECT_DOUBLE_EQ(flipOptionWidth(400, 200), 132); // capped at 132
    EXPECT_DOUBLE_EQ(flipOptionWidth(100, 90), 48);   // (W - 4) / 2
    EXPECT_DOUBLE_EQ(flipOptionWidth(20, 90), 24);    // the cap raised to 24
    EXPECT_FALSE(flipEffectStacked(300, 60, 100));    // 60 + 12 + 204 = 276
    EXPECT_TRUE(flipEffectStacked(270, 60, 100));
    EXPECT_DOUBLE_EQ(frequencyButtonWidth(30, 50), 128);
    EXPECT_TRUE(antiBurnOneRow(false, 500, 500, 10)) << "off: always one row";
    EXPECT_TRUE(antiBurnOneRow(true, 100, 128, 268));
    EXPECT_FALSE(antiBurnOneRow(true, 100, 128, 267));
}

// The solar/lunar selector stands beside the date switch's title, and under
// it (4 lower) when the two do not fit side by side; it is never cut off.
TEST_F(BasicSettingsTest, TheSolarLunarSelectorGoesUnderItsTitleWhenNarrow)
{
    SM::_languageIndex = 0;
    SM::_showDate = true;
    for (const auto &[width, wrapped] : {std::pair{240, true}, std::pair{720, false}}) {
        SCOPED_TRACE(width);
        BasicSettingsWidget w;
        w.resize(width, 900);
        w.show();
        settle();
        QWidget *selector = w.solarLunarSelector();
        ASSERT_TRUE(selector->isVisible());
        QWidget *row = selector->parentWidget();
        auto *title = row->findChild<QLabel *>();
        ASSERT_TRUE(title);
        const QRect t = title->geometry(), s = selector->geometry();
        if (wrapped) {
            EXPECT_GE(s.top(), t.bottom() + 1) << "under the title";
            EXPECT_EQ(s.left(), t.left()) << "at the start of the next line";
        } else {
            EXPECT_LT(s.top(), t.bottom()) << "beside the title";
            EXPECT_GE(s.left(), t.right() + 1);
        }
        EXPECT_LE(s.right(), row->width() - 1) << "whole";
        EXPECT_GE(s.width(), selector->sizeHint().width()) << "not squeezed";
    }
}

// The chime's "Options" is an outlined button with grey text, not the accent.
TEST_F(BasicSettingsTest, TheChimeOptionsButtonIsGrey)
{
    SM::_voiceReport = true;
    BasicSettingsWidget *w = open();
    ASSERT_TRUE(w->optionsButton()->isVisible());
    const QImage shot = w->optionsButton()->grab().toImage();
    // The darkest pixel is the text's.
    QColor darkest = Qt::white;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    EXPECT_LT(darkest.lightness(), 200) << "the text is drawn";
    EXPECT_LE(std::abs(darkest.red() - darkest.blue()), 12) << darkest.name().toStdString();
    EXPECT_LE(std::abs(darkest.green() - darkest.blue()), 12) << darkest.name().toStdString();
    dialog()->pressCancel();
    settle();
}

// Long German titles wrap beside their switches: none is cut or runs under one.
TEST_F(BasicSettingsTest, LongSwitchTitlesWrapInsteadOfRunningIntoTheirSwitch)
{
    S::load(QLocale(QLocale::German));
    BasicSettingsWidget w;
    w.resize(340, 1400);
    w.show();
    settle();
    int rows = 0;
    for (QWidget *row : w.findChildren<QWidget *>()) {
        if (!row->objectName().startsWith(QLatin1String("row-")))
            continue;
        auto *toggle = row->findChild<QWidget *>(QStringLiteral("switch-") + row->objectName().mid(4));
        auto *title = row->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        if (!toggle || !title || !title->isVisible())
            continue;
        SCOPED_TRACE(title->text().toStdString());
        ++rows;
        EXPECT_LT(title->geometry().right(), toggle->geometry().left());
        if (title->wordWrap())
            EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        else
            EXPECT_GE(title->width(), title->sizeHint().width());
    }
    EXPECT_GE(rows, 5);
    grab(&w, "basic-settings-german-narrow.png");
    S::load(QLocale(QLocale::English));
}

// In Arabic the placeholder syntax of the slogan hint stays a left-to-right run.
TEST_F(BasicSettingsTest, TheSloganHintKeepsItsSyntaxLeftToRightInArabic)
{
    S::load(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    BasicSettingsWidget w;
    w.setLayoutDirection(Qt::RightToLeft);
    w.resize(420, 1400);
    w.show();
    settle();
    auto *tips = w.findChild<QLabel *>(QStringLiteral("slogan-tips"));
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->text().contains(QChar(0x2066) + QStringLiteral("DaysUntil(12-25)") + QChar(0x2069)));
    grab(tips->parentWidget(), "basic-settings-arabic-slogan-hint.png");
    S::load(QLocale(QLocale::English));
}

// Right to left the slogan field starts at the right, its hint and an English
// slogan typed into it alike (the main window installs the settings style).
TEST_F(BasicSettingsTest, TheSloganFieldStartsAtTheRightInArabic)
{
    SettingsStyle::install();
    S::load(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    window->setLayoutDirection(Qt::RightToLeft);
    SM::_slogan.clear();
    BasicSettingsWidget *w = open();
    ASSERT_TRUE(w);
    QLineEdit *field = w->sloganField();
    ASSERT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(TestSupport::lineEditInkAtTheRight(field)) << "the hint";
    field->setText(QStringLiteral("Stay hungry, stay foolish"));
    EXPECT_TRUE(TestSupport::lineEditInkAtTheRight(field)) << "an English slogan";
    grab(field, "basic-settings-arabic-slogan-field.png");
    S::load(QLocale(QLocale::English));
}

TEST_F(BasicSettingsTest, TheFrequencyDropDownStoresMinutesAndLeavesAnUnlistedIntervalAlone)
{
    SM::_antiScreenBurn = true;
    SM::_antiScreenBurnInterval = 7;  // not in the list
    BasicSettingsWidget *w = open();
    EXPECT_EQ(w->_anitScreenFreqLabel, "") << "nothing to show on the first build";
    QMenu *menu = w->frequencyMenu();
    ASSERT_EQ(menu->actions().size(), 8);
    for (QAction *a : menu->actions())
        EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(save(w->values), "");
    EXPECT_EQ(SM::getItem("antiScreenBurnInterval"), 7) << "written back unchanged";

    QAction *threeHours = menu->actions().at(6);
    EXPECT_EQ(threeHours->text(), "3 hours");
    threeHours->trigger();
    EXPECT_EQ(w->values.antiScreenBurnInterval, 180);
    EXPECT_EQ(w->findChild<QLabel *>("anti-screen-burn-frequency-value")->text(), "3 hours");
    EXPECT_TRUE(menu->actions().at(6)->isChecked());
    click(dialog()->okButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
    EXPECT_EQ(SM::getItem("antiScreenBurnInterval"), 180);
}

TEST_F(BasicSettingsTest, TheHourPickerStartsFromTheStoredHoursEachTime)
{
    SM::_voiceReport = false;
    BasicSettingsWidget *w = open();
    EXPECT_FALSE(w->optionsButton()->isVisible());
    click(w->switchFor("hourlyVoiceChime"));
    ASSERT_TRUE(w->optionsButton()->isVisible());
    click(w->optionsButton());
    auto *picker = top()->findChild<HourPickerWidget *>();
    ASSERT_TRUE(picker);
    click(picker->chip(3));
    click(picker->languageButton(VoiceLanguage::english));
    click(dialog()->okButton());
    settle();
    EXPECT_TRUE(w->values.hourChime.value("3"));
    EXPECT_EQ(w->values.voiceLanguage, VoiceLanguage::english);
    // Opening it again starts from the stored map, not the working one.
    click(w->optionsButton());
    EXPECT_FALSE(w->values.hourChime.value("3"));
    EXPECT_FALSE(top()->findChild<HourPickerWidget *>()->hours().value("3"));
    dialog()->pressCancel();
    settle();
}

TEST_F(BasicSettingsTest, ALanguagePickStoresOnlyTheLanguageAndRestarts)
{
    BasicSettingsWidget *w = open();
    EXPECT_EQ(w->languageName(), "English");
    click(w->switchFor("displaySeconds"));  // an edit that the pick drops
    click(w->row("language"));
    auto *list = top()->findChild<LanguageListWidget *>();
    ASSERT_TRUE(list);
    list->tapRow(3);
    click(dialog()->okButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return restartAsked(); }));
    EXPECT_EQ(SM::getItem("languageIndex"), 3);
    EXPECT_EQ(w->languageName(), "Deutsch");
    EXPECT_TRUE(SM::getItem("showSeconds").is_null()) << "the other edits are not stored";
}

TEST_F(BasicSettingsTest, TheInformationDialogShowsOneSuggestionPerLine)
{
    BasicSettingsWidget *w = open();
    w->_showDisplayProtectionInfo();
    settle();
    QWidget *info = top()->findChild<QWidget *>("display-protection-dialog");
    ASSERT_TRUE(info);
    grab(top(), "display-protection.png");
    const int lines = int(S::current().displayProtectionTip().split('\n').size());
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(info->findChildren<QWidget *>("display-protection-suggestion").size(), lines);
    click(info->findChild<QWidget *>("display-protection-ok"));
    settle();
    EXPECT_EQ(top()->findChild<BasicSettingsWidget *>(), w) << "back in the basic dialog";
}

TEST_F(BasicSettingsTest, RowsOpenTheirScreensAndThoseNotInThisBuildAreDisabled)
{
    PageContents::instance().momentList = nullptr;
    PageContents::instance().focusStatsPanel = [] { return new StubScreen; };
    BasicSettingsWidget *w = open();
    EXPECT_FALSE(w->row("moments")->isEnabled());
    EXPECT_TRUE(w->row("focus")->isEnabled());
    // The audio panel opens over the dialog; closing it leaves the dialog as it was.
    click(w->row("audio"));
    settle();
    ASSERT_TRUE(top()->findChild<AudioControlPanel *>());
    top()->finish();
    settle();
    EXPECT_EQ(openLayers(), 1);
    EXPECT_EQ(dialog()->content(), w);
    EXPECT_FALSE(restartAsked());
}

}  // namespace
