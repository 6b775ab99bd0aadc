#include "controls_fixture.h"
#include "fakes/fake_platform.h"
#include "process/process_exit.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/language_picker.h"

#include <QFile>
#include <gtest/gtest.h>

class LanguagePickerTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        registry = FakeRegistry::install();
        processes = FakeProcesses::install();
        ProcessExit::setExitFunction([this](int code) { exits << code; });
        SettingsManager::init(RunMode::settings);
    }
    LanguageListWidget *list() const { return find<LanguageListWidget>("languageList"); }
    CommonDialog *dialog() const { return qobject_cast<CommonDialog *>(host()->top()); }

    std::shared_ptr<FakeRegistry> registry;
    std::shared_ptr<FakeProcesses> processes;
    QList<int> exits;
};

TEST_F(LanguagePickerTest, RowsFollowTheStoresListAndOkReportsTheCurrentIndexUntouched)
{
    QList<int> picked;
    showLanguagePicker(window.get(), 1, [&](int i) { picked << i; });
    settle();
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->count(), SettingsManager::_languageList.size());
    for (int i = 0; i < list()->count(); ++i) {
        EXPECT_EQ(list()->row(i)->text(), SettingsManager::_languageList[i].name);
        EXPECT_EQ(list()->row(i)->isChecked(), i == 1);
    }
    EXPECT_EQ(list()->row(0)->text(), "简体中文");
    EXPECT_EQ(list()->row(7)->text(), "عربي");
    EXPECT_EQ(dialog()->contentBox()->size(), QSize(300, 420));
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(picked, QList<int>{1});
    EXPECT_EQ(host()->layers().size(), 0);
}

TEST_F(LanguagePickerTest, TappedRowsChangeTheChoiceButCancelAndCloseReportNothing)
{
    for (const char *button : {"commonDialogCancel", "desktop-dialog-close-button"}) {
        QList<int> picked;
        showLanguagePicker(window.get(), 1, [&](int i) { picked << i; });
        settle();
        for (int row : {3, 5, 9})
            QTest::mouseClick(list()->row(row), Qt::LeftButton);
        EXPECT_EQ(list()->selectedIndex(), 9);
        EXPECT_TRUE(list()->row(9)->isChecked());
        EXPECT_FALSE(list()->row(1)->isChecked());
        QTest::mouseClick(dialog()->findChild<QAbstractButton *>(button), Qt::LeftButton);
        settle();
        EXPECT_TRUE(picked.isEmpty()) << button;
        EXPECT_EQ(SettingsManager::_languageIndex, 1);
    }
}

TEST_F(LanguagePickerTest, ListReportsOnlyChangesAndAnswersTheKeyboard)
{
    QList<int> changes;
    LanguageListWidget languages({"A", "B", "C"}, 0, [&](int i) { changes << i; }, window.get());
    languages.resize(300, 200);
    languages.show();
    settle();
    QTest::mouseClick(languages.row(0), Qt::LeftButton);  // already marked
    EXPECT_TRUE(changes.isEmpty());
    languages.row(0)->setFocus();
    QTest::keyClick(languages.row(0), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), languages.row(1));
    QTest::keyClick(languages.row(1), Qt::Key_Down);
    QTest::keyClick(languages.row(2), Qt::Key_Space);
    QTest::keyClick(languages.row(2), Qt::Key_Up);
    QTest::keyClick(languages.row(1), Qt::Key_Return);
    EXPECT_EQ(changes, (QList<int>{2, 1}));
    EXPECT_EQ(languages.selectedIndex(), 1);
}

TEST_F(LanguagePickerTest, PickedLanguageIsStoredAndTheMainWindowRestarts)
{
    showLanguagePicker(window.get(), SettingsManager::_languageIndex, [](int i) { applyPickedLanguage(i); });
    settle();
    QTest::mouseClick(list()->row(3), Qt::LeftButton);
    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    EXPECT_EQ(SettingsManager::_languageIndex, 3);
    ASSERT_TRUE(SettingsManager::flush(5000));
    ASSERT_TRUE(TestSupport::waitFor([&] { return timers->pending() > 0; }));
    QFile file(appSupport() + "/tavlen_main.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(OrderedJson::parse(file.readAll().toStdString()).value("languageIndex", -1), 3);

    // One second later the replacement starts and this process ends.
    EXPECT_TRUE(processes->starts.empty());
    timers->advance(999);
    EXPECT_TRUE(processes->starts.empty());
    timers->advance(1);
    timers->runDue();
    ASSERT_EQ(processes->starts.size(), 1u);
    EXPECT_EQ(processes->starts[0].file, processes->exePath);
    EXPECT_EQ(exits, QList<int>{0});
}
