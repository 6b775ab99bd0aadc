// The widget store over a real file in the test's folder.
#include "common/test_support.h"
#include "plugin/plugin_settings_manager.h"
#include "settings/json_file_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using P = PluginSettingsManager;
using TestSupport::IsolatedTest;

namespace {

OrderedJson j(const char *text) { return OrderedJson::parse(text); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PluginSettings : public IsolatedTest {
protected:
    QString file(int index = 1) const { return QDir(appSupport()).filePath(P::fileNameFor(index)); }
};

}  // namespace

// The readers take whatever a hand-edited or foreign file holds.
TEST(PluginSettingsReaders, ReadEveryStoredForm)
{
    struct BoolCase {
        const char *stored;
        bool current, expected;
    };
    const BoolCase bools[] = {
        {"true", false, true},   {"false", true, false},  {"0", true, false},        {"2.5", false, true},
        {"\" 1 \"", false, true}, {"\"TRUE\"", false, true}, {"\"false\"", true, false}, {"\"yes\"", true, true},
        {"\"yes\"", false, false}, {"null", true, true},     {"[1]", false, false},      {"{}", true, true},
    };
    for (const auto &c : bools)
        EXPECT_EQ(P::_readBool(j(c.stored), c.current), c.expected) << c.stored;
    EXPECT_EQ(P::_readBool(OrderedJson(), true), true) << "absent";

    struct IntCase {
        const char *stored;
        qint64 current, expected;
    };
    const IntCase ints[] = {
        {"200", 255, 200},       {"200.7", 255, 200},          {"-200.7", 0, -200},
        {"\" 42 \"", 0, 42},     {"\"abc\"", 7, 7},            {"\"12.5\"", 7, 7},
        {"true", 7, 7},          {"1e300", 0, 9223372036854774784}, {"-1e300", 0, -9223372036854774784},
        {"null", 9, 9},          {"18446744073709551615", 0, 9223372036854775807},
    };
    for (const auto &c : ints)
        EXPECT_EQ(P::_readInt(j(c.stored), c.current), c.expected) << c.stored;

    struct DoubleCase {
        const char *stored;
        double current, expected;
    };
    const DoubleCase doubles[] = {
        {"87.5", 1, 87.5},   {"150", 1, 150},       {"\" 87.5 \"", 1, 87.5}, {"\"abc\"", 100, 100},
        {"\"nan\"", 100, 100}, {"\"inf\"", 100, 100}, {"\"-1e999\"", 100, 100}, {"false", 100, 100},
    };
    for (const auto &c : doubles)
        EXPECT_EQ(P::_readDouble(j(c.stored), c.current), c.expected) << c.stored;

    struct ColorCase {
        const char *stored;
        quint32 expected;
    };
    const ColorCase colors[] = {
        {"4280427042", 0xFF222222u},  // as the file writes it
        {"-14540254", 0xFF222222u},   // the same colour in its signed form
        {"\"abc\"", 0xFFCCCCCCu},     // unreadable: the default
        {"4294967296.5", 0u},          // only the low 32 bits count
    };
    for (const auto &c : colors)
        EXPECT_EQ(P::_readColor(j(c.stored), 0xFFCCCCCCu), c.expected) << c.stored;
}

TEST_F(PluginSettings, AMissingFileStartsEmptyWithDefaults)
{
    P::init(3);
    EXPECT_EQ(readAll(file(3)), "{}");
    EXPECT_EQ(P::pluginIndex, 3);
    EXPECT_EQ(P::_filePath, file(3));
    EXPECT_TRUE(P::showSeconds);
    EXPECT_EQ(P::backgroundColor, 0xFF222222u);
    EXPECT_EQ(P::opacity, 255);
    EXPECT_EQ(P::scale, 100.0);
    EXPECT_EQ(P::dx + P::dy + P::width + P::height, 0.0);
}

TEST_F(PluginSettings, LoadsTheFileTolerantlyAndOnlyOnce)
{
    writeFile(file(1), R"({"showSeconds":" 1 ","paddingZero":1,"showDate":"yes","opacity":200.7,"opacity2":3,)"
                       R"("scale":"87.5","digitColor":"abc","backgroundColor":-14540254,"dx":1520.0,"topmost":true})");
    P::init(1);
    EXPECT_TRUE(P::showSeconds);
    EXPECT_TRUE(P::paddingZero);
    EXPECT_FALSE(P::showDate);
    EXPECT_EQ(P::opacity, 200);
    EXPECT_EQ(P::scale, 87.5);
    EXPECT_EQ(P::digitColor, 0xFFCCCCCCu);
    EXPECT_EQ(P::backgroundColor, 0xFF222222u);
    EXPECT_EQ(P::dx, 1520.0);
    EXPECT_TRUE(P::topmost);

    // A second init, even of another widget, changes nothing.
    writeFile(file(2), R"({"showSeconds":false})");
    P::init(2);
    EXPECT_EQ(P::pluginIndex, 1);
    EXPECT_TRUE(P::showSeconds);
}

TEST_F(PluginSettings, OpacityOutsideItsRangeIsClamped)
{
    writeFile(file(1), R"({"opacity":300})");
    P::init(1);
    EXPECT_EQ(P::opacity, 255);
}

TEST_F(PluginSettings, AScaleOutsideTheSettingsWindowsRangeIsClamped)
{
    struct Case {
        const char *stored;
        double scale;
    };
    const Case cases[] = {
        {R"({"scale":10000})", 180}, {R"({"scale":1e308})", 180}, {R"({"scale":-1e308})", 60},
        {R"({"scale":0})", 60},      {R"({"scale":"59.5"})", 60}, {R"({"scale":120.5})", 120.5},
    };
    for (const Case &c : cases) {
        TestSupport::resetAll();
        writeFile(file(1), c.stored);
        P::init(1);
        EXPECT_EQ(P::scale, c.scale) << c.stored;
    }
    P::setScale(5000).waitForFinished();
    EXPECT_EQ(P::scale, 180.0) << "nor can a setter store one";
    EXPECT_EQ(readAll(file(1)), R"({"scale":180.0})");
}

TEST_F(PluginSettings, AFileThatIsNotAnObjectIsKeptAsideAndTheWidgetStarts)
{
    for (const QByteArray &bad : {QByteArray("[1,2]"), QByteArray("{\"showSeconds\":fal")}) {
        TestSupport::resetAll();
        writeFile(file(1), bad);
        P::init(1);
        EXPECT_TRUE(P::showSeconds) << bad.constData();
        const QStringList aside = QDir(appSupport()).entryList({P::fileNameFor(1) + ".corrupt-*"});
        EXPECT_FALSE(aside.isEmpty()) << bad.constData();
        for (const QString &name : aside)
            QFile::remove(QDir(appSupport()).filePath(name));
        P::setShowDate(true).waitForFinished();
        EXPECT_EQ(readAll(file(1)), R"({"showDate":true})");
    }
}

TEST_F(PluginSettings, WritesKeepKeyOrderUnknownKeysAndNumberForms)
{
    writeFile(file(1), R"({"scale":100.0,"future":{"a":[1]},"showSeconds":true})");
    P::init(1);
    // Back to back without waiting: both land, in call order.
    P::setShowSeconds(false);
    P::setBackgroundColor(0xFF222222u);
    P::setX(1520);
    P::setScale(150).waitForFinished();
    EXPECT_EQ(readAll(file(1)),
              R"({"scale":150.0,"future":{"a":[1]},"showSeconds":false,"backgroundColor":4280427042,"dx":1520.0})");
}

TEST_F(PluginSettings, EachProcessWritesOnlyTheKeysItChanged)
{
    P::init(1);
    P::setX(10).waitForFinished();
    // The settings window's process saves its keys meanwhile.
    writeFile(file(1), R"({"dx":10.0,"scale":150.0,"showDate":true})");
    P::setY(20).waitForFinished();
    EXPECT_EQ(readAll(file(1)), R"({"dx":10.0,"scale":150.0,"showDate":true,"dy":20.0})");
}

TEST_F(PluginSettings, AFailedWriteFailsItsSetterAndBlocksNothing)
{
    P::init(1);
    int calls = 0;
    JsonFileStore::setWriteFault([&calls](const QString &) { return ++calls == 1 ? QStringLiteral("disk full") : QString(); });
    QFuture<void> failed = P::setTopmost(true);
    EXPECT_THROW(failed.waitForFinished(), SettingsWriteError);
    EXPECT_TRUE(P::topmost) << "the field holds the new value";
    P::setWidth(400).waitForFinished();
    EXPECT_EQ(readAll(file(1)), R"({"topmost":true,"width":400.0})");
}

TEST_F(PluginSettings, DestoryDeletesTheFileAndTheNextStartHasDefaults)
{
    P::init(1);
    P::setShowSeconds(false);
    P::setX(5);
    P::destory().waitForFinished();
    EXPECT_FALSE(QFile::exists(file(1)));
    EXPECT_TRUE(P::_initialized);

    P::resetForTests();
    P::init(1);
    EXPECT_TRUE(P::showSeconds);
    EXPECT_EQ(P::dx, 0.0);
    EXPECT_EQ(readAll(file(1)), "{}");
}
