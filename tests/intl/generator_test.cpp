// The catalogue generator: a good catalogue set generates S, a broken one
// stops with a message that names the file, the key and the fault.
#include "intl_test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct GenResult {
    int exitCode = -1;
    QString errors;
};

GenResult runGeneratorOn(const QDir &dir, const QString &outDir)
{
    QStringList args{QStringLiteral(TAVLEN_INTL_GENERATOR), QStringLiteral("--out"), outDir};
    for (const QString &f : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        args << dir.filePath(f);
    QProcess p;
    p.start(QStringLiteral(TAVLEN_PYTHON), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

GenResult runGenerator(const QString &fixture, const QString &outDir)
{
    return runGeneratorOn(QDir(TestSupport::fixturePath(QStringLiteral("intl/") + fixture)), outDir);
}

}  // namespace

TEST(CatalogueGenerator, GoodCataloguesGenerateTheAccessor)
{
    QTemporaryDir out;
    const GenResult r = runGenerator("good", out.path());
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile header(out.filePath("s.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QByteArray h = header.readAll();
    EXPECT_TRUE(h.contains("QString focusDurationHoursMinutes(int hours, int minutes) const;"));
    EXPECT_TRUE(h.contains("QString saveFailed(const QString &error) const;"));
    EXPECT_TRUE(h.contains("QString cancel() const;"));
    // One unit per catalogue, holding its texts exactly (non-ASCII escaped).
    for (const char *unit : {"messages_en.cpp", "messages_zh_CN.cpp", "messages_de_DE.cpp"})
        EXPECT_TRUE(QFile::exists(out.filePath(unit))) << unit;
    QFile german(out.filePath("messages_de_DE.cpp"));
    ASSERT_TRUE(german.open(QIODevice::ReadOnly));
    EXPECT_TRUE(german.readAll().contains("{u\"Speichern fehlgeschlagen: \", 26, -1}, {nullptr, 0, 0}"));
    EXPECT_FALSE(QFile::exists(out.filePath("catalogues.cpp")));
}

TEST(CatalogueGenerator, BrokenCataloguesStopWithAClearMessage)
{
    const struct {
        const char *fixture, *message;
    } cases[] = {
        {"unknown_key", "zh_CN.json: unknown key 'cancle'"},
        {"missing_key", "zh_CN.json: missing key 'ok'"},
        {"placeholder_missing", "zh_CN.json: 'saveFailed': placeholder {error} is missing"},
        {"placeholder_repeated", "zh_CN.json: 'saveFailed': placeholder {error} is repeated 2 times"},
        {"placeholder_undeclared", "zh_CN.json: 'saveFailed': placeholder {err} is not declared"},
        {"bad_json", "de_DE.json: not valid JSON"},
        {"byte_order_mark", "de_DE.json: starts with a byte-order mark"},
        {"duplicate_key", "de_DE.json: key 'cancel' appears twice"},
        {"empty_text", "de_DE.json: 'ok': the text is empty"},
        {"direction_mark", "de_DE.json: 'cancel': holds U+200F RIGHT-TO-LEFT MARK"},
        {"embedded_bom", "de_DE.json: 'ok': holds U+FEFF BYTE ORDER MARK"},
    };
    for (const auto &c : cases) {
        QTemporaryDir out;
        const GenResult r = runGenerator(c.fixture, out.path());
        EXPECT_EQ(r.exitCode, 1) << c.fixture;
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.message))) << c.fixture << ": " << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains("the text accessor was not generated")) << c.fixture;
        EXPECT_FALSE(QFile::exists(out.filePath("s.h"))) << c.fixture;
    }
}

// A good set with one file changed or gone: the build stops with a line that
// names the file, never a traceback, and nothing is generated.
TEST(CatalogueGenerator, AnIncompleteOrOverNestedSetStopsWithAClearMessage)
{
    const QString deep = QStringLiteral("{\"cancel\": ") + QString(100000, QLatin1Char('[')) +
                         QString(100000, QLatin1Char(']')) + QStringLiteral("}");
    const struct {
        const char *name;
        const char *file;
        bool remove;
        QString content;
        const char *message;
    } cases[] = {
        {"a catalogue missing", "fr_FR.json", true, {}, "no catalogue fr_FR.json given"},
        {"nested past the limit", "de_DE.json", false, deep, "de_DE.json: nested too deeply"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir set, out;
        const QDir good(TestSupport::fixturePath(QStringLiteral("intl/good")));
        for (const QString &f : good.entryList({QStringLiteral("*.json")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(good.filePath(f), set.filePath(f)));
        QFile changed(set.filePath(c.file));
        if (c.remove) {
            ASSERT_TRUE(changed.remove());
        } else {
            ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
            changed.write(c.content.toUtf8());
            changed.close();
        }
        const GenResult r = runGeneratorOn(QDir(set.path()), out.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.message))) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains("Traceback")) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out.filePath("s.h")));
    }
}
