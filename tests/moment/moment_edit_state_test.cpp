// The edit page's working copy without widgets: what it opens with, how
// templates, videos and bottom-message modes move the other fields, what Save
// builds (the stored time kept unless the user moved it), the preview's hint,
// the strip's scroll target and the check of a chosen video file.
#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "generated/intl/s.h"
#include "moment/countdown_moment_edit_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using State = _CountdownMomentEditPageState;

qint64 local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch() * 1000;
}

class MomentEditStateTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        S::load(QLocale(QLocale::English));
    }
    const S &s() const { return S::current(); }
    // 1 May 2026, 12:00:00.250 local.
    const qint64 now = local(2026, 5, 1, 12, 0, 0, 250);

    State creating(std::optional<QString> templateId = std::nullopt) const { return State(std::nullopt, templateId, s(), now); }
    State editing(const CountdownMoment &m) const { return State(m, std::nullopt, s(), now); }

    static CountdownMoment oneOff(qint64 target)
    {
        CountdownMoment m;
        m.id = "m1";
        m.title = "Trip";
        m.targetDateTime = target;
        m.createdAt = 5;
        return m;
    }
    static CountdownMoment yearly(CountdownRecurrence r)
    {
        CountdownMoment m = oneOff(0);
        m.targetDateTime.reset();
        m.recurrence = r;
        return m;
    }
    CountdownMoment saved(const State &st) const
    {
        auto built = st._buildMomentToSave(st._videoPath, now + 7, "11111111-2222-4333-8444-555555555555");
        EXPECT_TRUE(std::holds_alternative<CountdownMoment>(built));
        return std::holds_alternative<CountdownMoment>(built) ? std::get<CountdownMoment>(built) : CountdownMoment{};
    }
    const MomentTemplateDefinition &def(const char *id) const { return MomentTemplateCatalog::byId(id); }
};

TEST_F(MomentEditStateTest, AnUntouchedNewMomentIsTheDefaultVideoMoment)
{
    State st = creating();
    st._setTitleTyped("  Party ");
    const CountdownMoment m = saved(st);
    EXPECT_EQ(m.title, "Party");
    EXPECT_EQ(m.templateId, "video");
    EXPECT_EQ(m.videoPath, "assets/videos/newyear.mp4");
    ASSERT_TRUE(m.targetDateTime);
    EXPECT_EQ(*m.targetDateTime, now + State::kDayMicros) << "a picker never moved keeps its fraction of a second";
    EXPECT_FALSE(m.recurrence);
    EXPECT_TRUE(m.enabled);
    EXPECT_EQ(m.createdAt, now + 7);
    EXPECT_EQ(m.sloganMode, MomentSloganMode::global);
    EXPECT_TRUE(m.showSlogan);
    EXPECT_DOUBLE_EQ(m.clockOpacity, 0.55);
    EXPECT_DOUBLE_EQ(m.videoVolume, 1.0);
    EXPECT_EQ(m.loopCount, 1);
    EXPECT_FALSE(m.keepBimSound);
    EXPECT_FALSE(m.titleKey);
}

TEST_F(MomentEditStateTest, SaveRefusesWhatCannotBeStored)
{
    struct Case {
        const char *name;
        std::function<void(State &)> prepare;
        QString message;
    } cases[] = {
        {"blank title", [](State &st) { st._setTitleTyped("   "); }, "Please enter a title"},
        {"video moment without a video",
         [](State &st) {
             st._setTitleTyped("x");
             st._videoPath = "  ";
         },
         "Choose Video"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        State st = creating();
        c.prepare(st);
        auto built = st._buildMomentToSave(st._videoPath, now, "id");
        ASSERT_TRUE(std::holds_alternative<State::Refusal>(built));
        EXPECT_EQ(std::get<State::Refusal>(built).message, c.message);
    }
}

// Save keeps the stored time unless the picker moved or "Repeat yearly" switched.
TEST_F(MomentEditStateTest, SaveKeepsTheStoredTimeOfAnEditedMoment)
{
    const CountdownRecurrence leap{2, 29, 10, 0, 0};
    const qint64 old = local(2024, 1, 1, 8, 0, 0);  // before the picker's range
    {
        SCOPED_TRACE("yearly 29 February in a common year");
        State st = editing(yearly(leap));
        EXPECT_EQ(st._selectedDateTime, local(2026, 3, 1, 10, 0, 0)) << "the picker shows 1 March";
        st._clockOpacity = 0.3;
        const CountdownMoment m = saved(st);
        EXPECT_EQ(m.recurrence, leap);
        EXPECT_FALSE(m.targetDateTime);
    }
    {
        SCOPED_TRACE("a one-off moment older than the picker's range");
        State st = editing(oneOff(old + 123));
        st._setTitleTyped("Trip 2");
        EXPECT_EQ(saved(st).targetDateTime, old + 123);
    }
    {
        SCOPED_TRACE("the picker moved");
        State st = editing(yearly(leap));
        st._setPickedDateTime(local(2026, 7, 4, 9, 30, 5));
        EXPECT_EQ(saved(st).recurrence, (CountdownRecurrence{7, 4, 9, 30, 5}));
    }
    {
        SCOPED_TRACE("Repeat yearly switched off");
        State st = editing(yearly(leap));
        st._setRecurring(false);
        EXPECT_EQ(saved(st).targetDateTime, local(2026, 3, 1, 10, 0, 0));
        EXPECT_FALSE(saved(st).recurrence);
    }
    {
        SCOPED_TRACE("neither a target nor a recurrence: a one-off a day ahead");
        CountdownMoment none = oneOff(0);
        none.targetDateTime.reset();
        State st = editing(none);
        EXPECT_FALSE(st._isRecurring);
        EXPECT_EQ(st._selectedDateTime, now + State::kDayMicros);
        EXPECT_EQ(saved(st).targetDateTime, now + State::kDayMicros);
    }
}

TEST_F(MomentEditStateTest, OpeningAStoredMomentClampsAndDropsWhatThePageCannotShow)
{
    CountdownMoment m = oneOff(local(2026, 6, 1, 8, 0, 0, 999) + 7);
    m.effectDurationSeconds = 120;
    m.templateId = "exam";
    m.videoPath.clear();
    m.setSloganMode(MomentSloganMode::template_);
    State st = editing(m);
    EXPECT_EQ(st._effectDurationSeconds, 60);
    EXPECT_EQ(saved(st).effectDurationSeconds, 60);
    EXPECT_EQ(st._selectedDateTime, local(2026, 6, 1, 8, 0, 0)) << "milliseconds and microseconds dropped";
    EXPECT_EQ(st._sloganMode, MomentSloganMode::template_);

    m.templateId = "new_year";  // not selectable: template mode shows as global
    EXPECT_EQ(editing(m)._sloganMode, MomentSloganMode::global);
}

TEST_F(MomentEditStateTest, TheBuiltInMomentKeepsItsFixedFields)
{
    CountdownMoment builtIn;
    builtIn.id = CountdownMoment::kBuiltInId;
    builtIn.title = "stored";
    builtIn.recurrence = CountdownRecurrence::newYearsEve;
    builtIn.templateId = "new_year";
    builtIn.enabled = false;
    builtIn.loopCount = 3;
    builtIn.createdAt = 42;
    State st = editing(builtIn);
    EXPECT_TRUE(st._isLockedBuiltInMoment());
    EXPECT_EQ(st._title, "Happy New Year");
    EXPECT_FALSE(st._previewPicksVideo());
    st._title.clear();  // no title check for it
    st._clockOpacity = 0.2;
    st._loopCount = 9;
    st._setPickedDateTime(local(2026, 8, 8, 8, 8, 8));
    st._setSloganMode(MomentSloganMode::hidden);
    const CountdownMoment m = saved(st);
    EXPECT_EQ(m.recurrence, CountdownRecurrence::newYearsEve);
    EXPECT_FALSE(m.targetDateTime);
    EXPECT_EQ(m.title, "stored");
    EXPECT_EQ(m.titleKey, "happyNewYear");
    EXPECT_EQ(m.templateId, "new_year");
    EXPECT_EQ(m.videoPath, CountdownMoment::kDefaultVideoPath);
    EXPECT_FALSE(m.enabled);
    EXPECT_EQ(m.loopCount, 3);
    EXPECT_EQ(m.createdAt, 42);
    EXPECT_DOUBLE_EQ(m.clockOpacity, 0.2);
    EXPECT_FALSE(m.showSlogan);
}

TEST_F(MomentEditStateTest, TemplatesFillTheTitleOnlyWhenThePageDid)
{
    State st = creating();
    st._applyTemplate(def("birthday"));
    EXPECT_EQ(st._title, "Birthday");
    st._applyTemplate(def("exam"));
    EXPECT_EQ(st._title, "Exam") << "a filled-in title follows the template";
    st._clearTemplateSelection();
    EXPECT_EQ(st._title, "") << "clearing empties a filled-in title";
    st._setTitleTyped("Mine");
    st._applyTemplate(def("travel"));
    EXPECT_EQ(st._title, "Mine");
    st._clearTemplateSelection();
    EXPECT_EQ(st._title, "Mine") << "a typed title stays";
    EXPECT_EQ(st._templateId, "video");
    EXPECT_EQ(st._videoPath, CountdownMoment::kDefaultVideoPath);
}

TEST_F(MomentEditStateTest, ATemplateSetsItsDefaultsAndTheModeFollowsIt)
{
    for (const MomentTemplateDefinition &d : MomentTemplateCatalog::selectableTemplates()) {
        SCOPED_TRACE(d.id.toStdString());
        State st = creating();
        st._setRecurring(!d.yearlyByDefault);
        st._showClock = false;
        st._loopCount = 4;
        st._videoVolume = 0.4;
        st._applyTemplate(d);
        EXPECT_EQ(st._isRecurring, d.yearlyByDefault);
        EXPECT_DOUBLE_EQ(st._clockOpacity, d.defaultClockOpacity);
        EXPECT_TRUE(st._showClock);
        EXPECT_EQ(st._loopCount, 1);
        EXPECT_DOUBLE_EQ(st._videoVolume, 0.4);
        EXPECT_EQ(st._sloganMode, MomentSloganMode::template_);
        EXPECT_TRUE(st._usesGeneratedEffect());
        EXPECT_TRUE(saved(st).videoPath.isEmpty());
    }
    struct Case {
        const char *name;
        bool editingMoment;
        MomentSloganMode before;
        std::function<void(State &)> act;
        MomentSloganMode after;
    } cases[] = {
        {"editing keeps custom", true, MomentSloganMode::custom, [&](State &st) { st._applyTemplate(def("wedding")); },
         MomentSloganMode::custom},
        {"clearing turns template into global", false, MomentSloganMode::template_,
         [](State &st) { st._clearTemplateSelection(); }, MomentSloganMode::global},
        {"a video turns template into global", false, MomentSloganMode::template_,
         [](State &st) { st._useVideo("/v/a.mp4"); }, MomentSloganMode::global},
        {"a video keeps hidden", false, MomentSloganMode::hidden, [](State &st) { st._useVideo("/v/a.mp4"); },
         MomentSloganMode::hidden},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountdownMoment m = oneOff(now);
        m.templateId = "birthday";
        State st = c.editingMoment ? editing(m) : creating(QStringLiteral("birthday"));
        st._applyInitialTemplate();
        st._sloganMode = c.before;
        c.act(st);
        EXPECT_EQ(st._sloganMode, c.after);
    }
    State video = creating();
    EXPECT_FALSE(video._sloganTileEnabled(MomentSloganMode::template_));
    video._setSloganMode(MomentSloganMode::template_);
    EXPECT_EQ(video._sloganMode, MomentSloganMode::global) << "the disabled tile takes no choice";
}

TEST_F(MomentEditStateTest, OnlyASelectableTemplateIsChosenInAdvance)
{
    struct Case {
        std::optional<QString> id;
        bool applied;
    } cases[] = {{"wedding", true}, {"basic", false}, {"aurora", false}, {std::nullopt, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.value_or("none").toStdString());
        State st = creating(c.id);
        EXPECT_EQ(st._applyInitialTemplate(), c.applied);
        EXPECT_FALSE(st._applyInitialTemplate()) << "once only";
        EXPECT_EQ(st._templateId, c.applied ? *c.id : QStringLiteral("video"));
        EXPECT_EQ(st._titleTakesFocus(), !c.id.has_value());
        if (c.applied) {
            EXPECT_EQ(st._title, "Wedding");
            EXPECT_EQ(st._sloganMode, MomentSloganMode::template_);
            EXPECT_EQ(st._previewHint(), std::nullopt);
        }
    }
}

TEST_F(MomentEditStateTest, PreviewHintsAndValueTexts)
{
    struct Case {
        QString path;
        QString hint;
    } cases[] = {{CountdownMoment::kDefaultVideoPath, "(Built-in video: Happy New Year. Tap the preview card to change it)"},
                 {"/home/u/Videos/clip.mp4", "（clip.mp4）"},
                 {"C:\\Videos\\clip.mp4", "（C:\\Videos\\clip.mp4）"},
                 {"D:/films/trip.mkv", "（trip.mkv）"}};
    for (const Case &c : cases) {
        State st = creating();
        st._useVideo(c.path);
        EXPECT_EQ(st._previewHint(), c.hint) << c.path.toStdString();
    }
    EXPECT_EQ(State::percentText(0.55), "55%");
    EXPECT_EQ(State::percentText(0.29), "29%");
    EXPECT_EQ(State::percentText(1.0), "100%");
    State st = creating();
    st._setEffectDuration(37.9);
    st._setLoopCount(3.7);
    EXPECT_EQ(st.effectDurationText(), "37 s");
    EXPECT_EQ(st.loopCountText(), "3 times");
    st._setSlogan(QString(60, QLatin1Char('x')));
    EXPECT_EQ(st._slogan.size(), 48);
}

TEST_F(MomentEditStateTest, TheStripScrollsATileToItsMiddle)
{
    struct Case {
        int index, viewport, maxOffset, target;
    } cases[] = {
        {0, 428, 538, 0},      // 122 - 158 < 0
        {2, 428, 538, 208},    // 3 × 122 - 158
        {6, 428, 538, 538},    // launch: as far as the strip scrolls
        {6, 1200, 0, 0},       // nothing to scroll
    };
    for (const Case &c : cases)
        EXPECT_EQ(State::_templateScrollTarget(c.index, c.viewport, c.maxOffset), c.target) << c.index;
    EXPECT_EQ(State::_resolveBuiltInTitleKey("default_newyear"), "happyNewYear");
    EXPECT_EQ(State::_resolveBuiltInTitleKey("m1"), std::nullopt);
}

TEST_F(MomentEditStateTest, AChosenVideoFileIsCheckedBeforeItIsTaken)
{
    QTemporaryDir dir;
    const auto sparse = [&](const char *name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return f.fileName();
    };
    QDir(dir.path()).mkdir("folder.mp4");
    struct Case {
        QString path;
        std::optional<QString> message;
    } cases[] = {
        {sparse("limit.mp4", State::kLargestVideoBytes), std::nullopt},
        {sparse("over.mp4", State::kLargestVideoBytes + 1), "Video file is too large"},
        {sparse("notes.txt", 12), std::nullopt},  // not checked for being a video
        {dir.filePath("gone.mp4"), "File does not exist"},
        {dir.filePath("folder.mp4"), "Failed to pick video: not a file"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(State::_checkPickedVideo(c.path, s()), c.message) << c.path.toStdString();
}

}  // namespace
