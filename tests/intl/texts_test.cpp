// Texts of the English and Chinese catalogues, compared code point for code point.
#include "intl_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

// The text as UTF-8 bytes, so a mismatch shows which bytes differ.
std::string bytes(const QString &s) { return s.toUtf8().toStdString(); }

}  // namespace

TEST_F(IntlTest, ParametrisedTextsPlaceArgumentsInEachLanguage)
{
    const struct {
        const char *language, *country;
        const char *hoursMinutes, *images, *resend, *lastUsed;
    } cases[] = {
        {"en", "", "2 h 0 min", "3 images", "Resend (60s)", "Last used \u00b7 25 min"},
        {"zh", "CN", "2 \u5c0f\u65f6 0 \u5206\u949f", "\u7b493\u4e2a\u56fe\u7247", "\u91cd\u53d1\uff0860\u79d2\uff09",
         "\u4e0a\u6b21 \u00b7 25 min"},
        {"zh", "TW", "2 \u5c0f\u6642 0 \u5206\u9418", "\u7b49 3 \u5f35\u5716\u7247", "\u91cd\u767c\uff0860\u79d2\uff09",
         "\u4e0a\u6b21 \u00b7 25 min"},
    };
    for (const auto &c : cases) {
        const S s = S::load(locale(c.language, c.country));
        EXPECT_EQ(bytes(s.focusDurationHoursMinutes(2, 0)), c.hoursMinutes) << c.country;
        EXPECT_EQ(bytes(s.andOtherImages(3)), c.images) << c.country;
        EXPECT_EQ(bytes(s.resendSeconds(60)), c.resend) << c.country;
        EXPECT_EQ(bytes(s.countdownLastUsed("25 min")), c.lastUsed) << c.country;
    }
}

TEST_F(IntlTest, EnglishArgumentsAreInsertedVerbatim)
{
    const S s = S::load(locale("en", "US"));
    EXPECT_EQ(s.wendlowFailed(-1), "WeChat login failed, error code: -1");
    EXPECT_EQ(s.focusPomodoroCount(12000), "12000 tomatoes");
    EXPECT_EQ(s.focusStatsDurationHours("1.5"), "1.5 h");
    EXPECT_EQ(s.saveFailed(""), "Save failed: ");
    EXPECT_EQ(s.deleteConfirmContent("My \"big\" day {x}"),
              "Are you sure you want to delete \"My \"big\" day {x}\"? This cannot be undone.");
    EXPECT_EQ(s.focusDurationHoursMinutes(1, 30), "1 h 30 min");
    EXPECT_EQ(s.focusStatsRoundNumber(2), "Round 2 completed");
}

TEST_F(IntlTest, DeleteConfirmationQuotesTheNameInEachScript)
{
    EXPECT_EQ(bytes(S::load(locale("zh", "CN")).deleteConfirmContent("A")),
              "\u786e\u5b9a\u8981\u5220\u9664\"A\"\u5417\uff1f\n\u5220\u9664\u540e\u65e0\u6cd5\u6062\u590d\u3002");
    EXPECT_EQ(bytes(S::load(locale("zh", "TW")).deleteConfirmContent("A")),
              "\u78ba\u5b9a\u8981\u522a\u9664\u300cA\u300d\u55ce\uff1f\n\u522a\u9664\u5f8c\u7121\u6cd5\u6062\u5fa9\u3002");
}

TEST_F(IntlTest, QuotedTextsAreKeptExactly)
{
    S s = S::load(locale("en", ""));
    EXPECT_EQ(bytes(s.pickCustomTimeTip()), "\U0001F4A1 After selection, the clock will start from this time");
    EXPECT_EQ(bytes(s.installStep2()), "2. Right-click on the Tavlen.scr file and select [Install]");
    EXPECT_EQ(bytes(s.sloganTips()),
              "Countdown: DaysUntil(yyyy-MM-dd) or DaysUntil(MM-dd)\nExample: Christmas in DaysUntil(12-25) days");
    EXPECT_EQ(bytes(s.focusStatisticsRule()), "Stats from 5 min \u00b7 1 tomato per 25 min");
    EXPECT_EQ(bytes(s.defaultMomentLockedTip()), "This built-in moment can't be deleted.");
    EXPECT_EQ(s.mintues30(), "30 min");
    EXPECT_EQ(s.qq(), "QQ");

    s = S::load(locale("zh", "CN"));
    EXPECT_EQ(bytes(s.appname()), "Tavlen\u7ffb\u9875\u65f6\u949f");
    EXPECT_EQ(bytes(s.installStep1()), "1. \u8fdb\u5165\u5b89\u88c5\u76ee\u5f55\uff0c\u5b9a\u4f4d\u5230 Tavlen.scr \u6587\u4ef6");
    EXPECT_EQ(bytes(s.wendlowFailed(7)), "\u5fae\u4fe1\u767b\u5f55\u5931\u8d25\uff0c\u9519\u8bef\u7801: 7");
    EXPECT_EQ(bytes(s.welcomeAudio()), "\u97f3\u9891\u63a7\u5236\uff1a\u8bbe\u7f6e Bim \u58f0\u97f3\u548c\u767d\u566a\u97f3");
    EXPECT_EQ(s.qq(), "QQ");

    s = S::load(locale("zh", "TW"));
    EXPECT_EQ(bytes(s.appname()), "Tavlen\u7ffb\u9801\u6642\u9418");
    EXPECT_EQ(bytes(s.installStep2()), "2. \u53f3\u9375\u9ede\u64ca Tavlen.scr \u6a94\u6848\uff0c\u9078\u64c7[\u5b89\u88dd]");
    EXPECT_EQ(bytes(s.wendlowFailed(7)), "\u5fae\u4fe1\u767b\u5165\u5931\u6557\uff0c\u932f\u8aa4\u4ee3\u78bc\uff1a7");
    EXPECT_EQ(bytes(s.newVersionAvailable("2.0")), "2.0 \u53ef\u4f9b\u4e0b\u8f09");
}

TEST_F(IntlTest, ChineseCataloguesTranslateEveryKey)
{
    // Only "QQ" reads the same in English and Chinese; anything else equal to
    // English is an entry left untranslated.
    for (const char *country : {"CN", "TW"}) {
        S::load(locale("zh", country));
        ASSERT_EQ(intl::resolvedCatalogueName(), QStringLiteral("zh_") + country);
        for (int i = 0; i < intl::kKeyCount; ++i) {
            const auto key = intl::Key(i);
            std::vector<QString> args(size_t(intl::argumentCount(key)), QStringLiteral("7"));
            const QString text = intl::lookupMessage(key, args);
            EXPECT_FALSE(text.isEmpty()) << country << " " << intl::keyName(key).toStdString();
            if (key != intl::Key::qq)
                EXPECT_NE(text, intl::englishText(key, args)) << country << " " << intl::keyName(key).toStdString();
        }
    }
}

TEST_F(IntlTest, KeySetHasEveryAccessor)
{
    // The accessor's keys are the English catalogue's, and every catalogue
    // file holds exactly that set.
    const auto keysOf = [](const QString &file) {
        QFile f(QStringLiteral(TAVLEN_CATALOGUE_DIR "/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QStringList keys = QJsonDocument::fromJson(f.readAll()).object().keys();
        keys.removeIf([](const QString &k) { return k.startsWith(QLatin1Char('@')); });
        keys.sort();
        return keys;
    };
    const QStringList english = keysOf(QStringLiteral("en.json"));
    ASSERT_FALSE(english.isEmpty());
    QStringList accessors;
    for (int i = 0; i < intl::kKeyCount; ++i)
        accessors << intl::keyName(intl::Key(i));
    accessors.sort();
    EXPECT_EQ(accessors, english);
    for (const QString &file : QDir(QStringLiteral(TAVLEN_CATALOGUE_DIR)).entryList({QStringLiteral("*.json")}))
        EXPECT_EQ(keysOf(file), english) << file.toStdString();
    EXPECT_EQ(intl::keyName(intl::Key::delete_), "delete");
    EXPECT_EQ(intl::keyName(intl::Key::and_), "and");
    EXPECT_EQ(intl::keyFromName("mintues15"), intl::Key::mintues15);
    EXPECT_FALSE(intl::keyFromName("minutes15").has_value());
    // Ascending code-unit order: upper case before lower case.
    EXPECT_LT(int(intl::Key::addMomentTooltip), int(intl::Key::added));
}
