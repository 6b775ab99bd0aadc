// The moment store over the real settings file in a temporary folder: what
// each stored shape loads as, what is saved and what is kept aside, the
// built-in moment's repair in the main window and screensaver roles, and the
// list's operations.
#include "fakes/fake_clock.h"
#include "settings/language_texts.h"
#include "main/role_services.h"
#include "moment/countdown_moment_manager.h"
#include "settings/settings_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

qint64 local(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch() * 1000; }

OrderedJson record(const char *id, OrderedJson extra = OrderedJson::object())
{
    OrderedJson j{{"id", id}, {"title", std::string("Moment ") + id}, {"createdAt", "2026-01-02T03:04:05.000123"},
                  {"targetDateTime", "2026-06-01T08:00:00.000"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return j;
}

class MomentStoreTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0)));
        intl::loadTextsForLocaleName(QStringLiteral("en_US"));
    }
    // A fresh process and folder for the next case of a table.
    void fresh()
    {
        clock.reset();
        SettingsTest::TearDown();
        SetUp();
    }
    void TearDown() override
    {
        SettingsTest::TearDown();
        clock.reset();
    }

    static CountdownMomentManager &store() { return CountdownMomentManager::instance(); }

    // Starts the settings store over a main file holding this item (none: absent)
    // and loads the moments; waits for the load's save.
    void start(const std::optional<OrderedJson> &item, RunMode mode = RunMode::settings)
    {
        OrderedJson file = OrderedJson::object();
        if (item)
            file["countdown_moments"] = *item;
        writeFile(mainPath(), file.dump());
        SettingsManager::init(mode);
        SettingsManager::_runMode = mode;
        EXPECT_EQ(await(store().init()), "");
        ASSERT_TRUE(SettingsManager::flush(5000));
    }
    // The item as the file holds it now.
    OrderedJson storedItem() const { return readMain().value("countdown_moments", OrderedJson()); }
    OrderedJson storedList() const { return OrderedJson::parse(storedItem().get<std::string>()); }
    QStringList ids() const
    {
        QStringList out;
        for (const CountdownMomentRef &m : store().getMoments())
            out << m->id;
        return out;
    }
    QString copyText(const QString &name) const
    {
        QFile f(appSupport() + '/' + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<FakeClock> clock;
};

TEST_F(MomentStoreTest, AnAbsentBlankOrNonTextItemIsAFirstRunAndGetsTheBuiltInMoment)
{
    const struct {
        const char *what;
        std::optional<OrderedJson> item;
        std::string keptAside;  // the copy's text; empty: no copy
    } cases[] = {{"absent", std::nullopt, ""},
                 {"empty text", OrderedJson(""), ""},
                 {"blank text", OrderedJson(" \n\t "), ""},
                 {"null", OrderedJson(nullptr), ""},
                 {"a number", OrderedJson(42), "42"},
                 {"a list instead of its text", OrderedJson::array({record("a")}), OrderedJson::array({record("a")}).dump()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        start(c.item);
        EXPECT_EQ(ids(), QStringList{"default_newyear"});
        const OrderedJson saved = storedList();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]["id"], "default_newyear");
        EXPECT_EQ(saved[0]["templateId"], "new_year");
        EXPECT_EQ(saved[0]["recurrence"].dump(), R"({"month":12,"day":31,"hour":23,"minute":59,"second":57})");
        EXPECT_EQ(saved[0]["sloganMode"], "hidden");
        EXPECT_EQ(saved[0]["showSlogan"], false);
        EXPECT_EQ(saved[0]["title"], "Happy New Year");
        const QStringList copies = corruptCopies();
        if (!c.keptAside.empty()) {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(copies[0].startsWith("countdown_moments.corrupt-") && copies[0].endsWith(".json")) << copies[0].toStdString();
            EXPECT_EQ(copyText(copies[0]).toStdString(), c.keptAside);
        } else {
            EXPECT_TRUE(copies.isEmpty());
        }
    }
}

TEST_F(MomentStoreTest, AnUnreadableListStaysEmptyUnsavedAndIsKeptAsideBeforeTheNextSaveReplacesIt)
{
    std::string deep(200, '[');
    deep += std::string(200, ']');
    const struct {
        const char *what;
        std::string text;
    } cases[] = {{"not JSON", "[{\"id\":"}, {"an object", "{\"id\":\"a\"}"}, {"nested too deep", deep}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        start(OrderedJson(c.text));
        EXPECT_TRUE(ids().isEmpty()) << "no built-in moment either";
        EXPECT_EQ(storedItem(), c.text) << "nothing saved";
        EXPECT_TRUE(corruptCopies().isEmpty()) << "nothing written until a save";

        CountdownMoment added = *CountdownMoment::fromJson(record("n1"));
        EXPECT_EQ(await(store().addMoment(added)), "");
        const QStringList copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copyText(copies[0]).toStdString(), c.text);
        EXPECT_EQ(storedList().size(), 1u);
        EXPECT_EQ(await(store().toggleEnabled("n1")), "");
        EXPECT_EQ(corruptCopies().size(), 1) << "kept aside once";
    }
}

TEST_F(MomentStoreTest, ABadRecordIsSkippedAndTheGoodOnesLoad)
{
    OrderedJson list = OrderedJson::array({
        record("a1"),
        record("b2", {{"loopCount", 2.0}}),
        record("c3", {{"recurrence", {{"month", 2}, {"day", 30}, {"hour", 25}, {"minute", 0}, {"second", 0}}}}),
        record("a1"),    // the same id again
        record("x/../y"),  // an id that would name a path
        record("x_y"),
        record(""),
        42,
        record("d4", {{"createdAt", "2026-13-01T00:00:00.000"}}),
        record("e5"),
    });
    const std::string text = list.dump();
    start(OrderedJson(text));
    EXPECT_EQ(ids(), (QStringList{"a1", "e5"}));
    EXPECT_EQ(storedItem(), text) << "loading alone writes nothing";

    EXPECT_EQ(await(store().toggleEnabled("e5")), "");
    const QStringList copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1) << "the whole text is kept before the save replaces it";
    EXPECT_EQ(copyText(copies[0]).toStdString(), text);
    const OrderedJson saved = storedList();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]["enabled"], false);

    // The next start reads the saved list cleanly and keeps nothing more aside.
    restart();
    EXPECT_EQ(await(store().init()), "");
    EXPECT_EQ(ids(), (QStringList{"a1", "e5"}));
    EXPECT_EQ(await(store().toggleEnabled("e5")), "");
    EXPECT_EQ(corruptCopies().size(), 1);
}

TEST_F(MomentStoreTest, AnEmptyListStaysEmptyWithoutASave)
{
    start(OrderedJson("[]"));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(storedItem(), "[]");
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(MomentStoreTest, TheBuiltInMomentIsRepairedAndSavedButTheScreensaverOnlyRepairsItInMemory)
{
    const OrderedJson stored = OrderedJson::array(
        {record("default_newyear", {{"title", "Neujahr"}, {"templateId", "video"}, {"videoPath", "C:/clips/x.mp4"},
                                    {"loopCount", 4}}),
         record("a1")});
    const std::string text = stored.dump();
    for (const RunMode mode : {RunMode::settings, RunMode::screenSaver}) {
        const bool screenSaver = mode == RunMode::screenSaver;
        SCOPED_TRACE(screenSaver ? "screensaver" : "main window");
        fresh();
        start(OrderedJson(text), mode);
        const CountdownMomentRef builtIn = store().getMoments().front();
        EXPECT_EQ(builtIn->templateId, "new_year");
        EXPECT_FALSE(builtIn->targetDateTime);
        EXPECT_EQ(builtIn->recurrence, CountdownRecurrence::newYearsEve);
        EXPECT_EQ(builtIn->title, "Happy New Year");
        EXPECT_EQ(builtIn->titleKey, QStringLiteral("happyNewYear"));
        EXPECT_EQ(builtIn->loopCount, 4);
        EXPECT_EQ(builtIn->videoPath, screenSaver ? "C:/clips/x.mp4" : "assets/videos/newyear.mp4");
        if (screenSaver) {
            EXPECT_EQ(storedItem(), text) << "the screensaver never writes";
            EXPECT_EQ(await(store().toggleEnabled("a1")), "");
            EXPECT_EQ(storedItem(), text);
        } else {
            const OrderedJson saved = storedList();
            EXPECT_EQ(saved[0]["templateId"], "new_year");
            EXPECT_EQ(saved[0]["targetDateTime"], nullptr);
            EXPECT_EQ(saved[0]["videoPath"], "assets/videos/newyear.mp4");
            EXPECT_EQ(saved[1], store().getMoments()[1]->toJson());
        }
    }
}

TEST_F(MomentStoreTest, UpdatingTheBuiltInMomentKeepsItsFixedFieldsItsLoopsAndItsCreationTime)
{
    start(std::nullopt);
    const CountdownMomentRef before = store().getMoments().front();
    CountdownMoment changed = *before;
    changed.title = "Mine";
    changed.recurrence.reset();
    changed.targetDateTime = local(2026, 8, 1, 10, 0, 0);
    changed.templateId = "birthday";
    changed.videoPath = "";
    changed.loopCount = 3;
    changed.createdAt = 0;
    changed.clockOpacity = 0.3;
    changed.showDate = false;
    changed.effectDurationSeconds = 400;  // stored as given
    changed.slogan = "Cheers";
    changed.setSloganMode(MomentSloganMode::custom);
    EXPECT_EQ(await(store().updateMoment(changed)), "");

    const CountdownMomentRef after = store().getMoments().front();
    EXPECT_EQ(after->title, "Happy New Year");
    EXPECT_EQ(after->recurrence, CountdownRecurrence::newYearsEve);
    EXPECT_FALSE(after->targetDateTime);
    EXPECT_EQ(after->templateId, "new_year");
    EXPECT_EQ(after->videoPath, "assets/videos/newyear.mp4");
    EXPECT_EQ(after->loopCount, 1);
    EXPECT_EQ(after->createdAt, before->createdAt);
    EXPECT_DOUBLE_EQ(after->clockOpacity, 0.3);
    EXPECT_FALSE(after->showDate);
    EXPECT_EQ(after->effectDurationSeconds, 400);
    EXPECT_EQ(after->sloganMode, MomentSloganMode::custom);
    EXPECT_TRUE(after->showSlogan);
    EXPECT_EQ(storedList()[0], after->toJson());

    // An unknown id changes nothing and writes nothing.
    changed.id = "nobody";
    const OrderedJson item = storedItem();
    EXPECT_EQ(await(store().updateMoment(changed)), "");
    EXPECT_EQ(store().getMoments().size(), 1u);
    EXPECT_EQ(storedItem(), item);
}

TEST_F(MomentStoreTest, DeletingRefusesTheBuiltInMomentAndRemovesEveryRecordOfAnId)
{
    start(OrderedJson(OrderedJson::array({record("default_newyear"), record("a1")}).dump()));
    CountdownMoment twin = *store().getMoments()[1];
    EXPECT_EQ(await(store().addMoment(twin)), "") << "adding does not check ids";
    EXPECT_EQ(ids(), (QStringList{"default_newyear", "a1", "a1"}));

    int writes = 0;
    JsonFileStore::setWriteFault([&](const QString &) {
        ++writes;
        return QString();
    });
    EXPECT_EQ(await(store().deleteMoment("default_newyear")), "");
    EXPECT_EQ(writes, 0) << "nothing written";
    EXPECT_EQ(store().getMoments().size(), 3u);

    EXPECT_EQ(await(store().deleteMoment("a1")), "");
    EXPECT_EQ(ids(), QStringList{"default_newyear"});
    EXPECT_EQ(await(store().deleteMoment("nobody")), "");
    EXPECT_EQ(writes, 2) << "an unknown id still rewrites the list";
    JsonFileStore::setWriteFault({});
    EXPECT_EQ(storedList().size(), 1u);
}

TEST_F(MomentStoreTest, AToggleShowsThroughHandedOutRecordsAndAFailedWriteReachesTheCaller)
{
    start(OrderedJson(OrderedJson::array({record("a1")}).dump()));
    const std::vector<CountdownMomentRef> handedOut = store().getMoments();
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    EXPECT_EQ(await(store().toggleEnabled("a1")), "disk full");
    JsonFileStore::setWriteFault({});
    EXPECT_FALSE(handedOut[0]->enabled) << "the change in memory stays and every holder sees it";
    EXPECT_EQ(await(store().toggleEnabled("a1")), "");
    EXPECT_TRUE(handedOut[0]->enabled);
    EXPECT_EQ(storedList()[0]["enabled"], true);
}

TEST_F(MomentStoreTest, RolesWithoutMomentsStartEmptyAndForgetTheHandler)
{
    start(std::nullopt);
    store().onMomentReached = [](const CountdownMomentRef &, qint64) {};
    SettingsManager::_runMode = RunMode::plugin;
    EXPECT_EQ(await(store().init()), "");
    EXPECT_TRUE(store().getMoments().empty());
    EXPECT_FALSE(store().onMomentReached);
}

TEST_F(MomentStoreTest, AChangeOfTheCustomTimeLetsMomentsComeAgain)
{
    RoleServices::instance().initSettings(RunMode::settings);  // the role's start-up wires the store to it
    store().markAsCompleted("a1", 5);
    store().playingKeys.insert(QStringLiteral("b2_6"));
    EXPECT_EQ(await(SettingsManager::setCustomTimeMode(true)), "");
    EXPECT_TRUE(store().playingKeys.isEmpty());
    EXPECT_TRUE(store().completedKeys.isEmpty());
    store().markAsCompleted("a1", 5);
    EXPECT_EQ(await(SettingsManager::setCustomStartTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0)))), "");
    EXPECT_TRUE(store().completedKeys.isEmpty());
    RoleServices::instance().reset();
}

}  // namespace
