#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "process/logger.h"

#include <QDir>
#include <QFile>

using TestSupport::IsolatedTest;

namespace {
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
}  // namespace

class LoggerTest : public IsolatedTest {};

TEST_F(LoggerTest, EntryIsBoxedAndTimeStamped)
{
    const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5, 67));
    const QString entry = Logger::formatEntry("first\nsecond", t.toMSecsSinceEpoch(), 1'234'567);
    const QStringList lines = entry.split('\n');
    ASSERT_EQ(lines.size(), 7);  // six lines and the final line feed
    EXPECT_EQ(lines[0], QChar(0x250C) + QString(119, QChar(0x2500)));
    EXPECT_EQ(lines[1], QStringLiteral("\u2502 03:04:05.067 (+0:00:01.234567)"));
    EXPECT_EQ(lines[2], QChar(0x251C) + QString(119, QChar(0x2504)));
    EXPECT_EQ(lines[3], QStringLiteral("\u2502 first"));
    EXPECT_EQ(lines[4], QStringLiteral("\u2502 second"));
    EXPECT_EQ(lines[5], QChar(0x2514) + QString(119, QChar(0x2500)));
    EXPECT_EQ(lines[6], QString());
    EXPECT_TRUE(Logger::formatEntry("x", 0, 3'723'000'001).contains("(+1:02:03.000001)"));
}

TEST_F(LoggerTest, FileByIndexIsTruncatedOnOpen)
{
    FakeClock clock;
    QFile old(QDir(tempDir()).filePath("tavlen2.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content\n");
    old.close();
    QFile other(QDir(tempDir()).filePath("tavlen1.log"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("monitor one\n");
    other.close();

    ASSERT_TRUE(initLogger("2"));
    logInfo("hello");
    const QString text = readAll(QDir(tempDir()).filePath("tavlen2.log"));
    EXPECT_FALSE(text.contains("old content"));
    EXPECT_TRUE(text.contains(QStringLiteral("\u2502 hello\n")));
    EXPECT_EQ(readAll(QDir(tempDir()).filePath("tavlen1.log")), "monitor one\n");
    EXPECT_FALSE(QFile::exists(QDir(tempDir()).filePath("tavlen.log")));
}

TEST_F(LoggerTest, NeverFailsItsCaller)
{
    logInfo("before any logger");  // no logger yet: nothing happens
#ifndef Q_OS_WIN
    // A symbolic link in place of the log file is not followed.
    const QString target = QDir(tempDir()).filePath("elsewhere.txt");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("keep me");
    t.close();
    ASSERT_TRUE(QFile::link(target, QDir(tempDir()).filePath("tavlen.log")));
    EXPECT_FALSE(initLogger());
    logInfo("goes nowhere");
    EXPECT_EQ(readAll(target), "keep me");
#endif
}
