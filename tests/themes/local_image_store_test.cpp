#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "settings/local_image_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

class LocalImageStoreTest : public TestSupport::IsolatedTest {
protected:
    QString write(const QString &relative, const QByteArray &bytes = "picture")
    {
        const QString path = QDir(tempDir()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(LocalImageStoreTest, UniqueNamesShareTheStampAndCountOnlyCopiedFiles)
{
    FakeClock clock;
    clock.setMicros(1765000000123456);
    const QString a = write("in/a.jpg"), b = write("in/IMG_01.jpg");
    const QString relative = QDir(QDir::currentPath()).relativeFilePath(a);
    const auto result = LocalImageStore::cacheFiles({a, "missing/nothing.png", relative, b});
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.cached.size(), 2);  // the relative twin of a is skipped
    EXPECT_EQ(result.failed, QStringList({"missing/nothing.png"}));  // as the caller gave it
    const QString pool = LocalImageStore::managedDirectory();
    EXPECT_EQ(pool, QDir(appSupport()).filePath("background_images"));
    // Stored paths use the system's separators (backslashes on Windows).
    EXPECT_EQ(result.cached[0].sourcePath, QDir::toNativeSeparators(a));
    EXPECT_EQ(result.cached[0].path, QDir::toNativeSeparators(QDir(pool).filePath("1765000000123456_0_a.jpg")));
    EXPECT_EQ(result.cached[1].path, QDir::toNativeSeparators(QDir(pool).filePath("1765000000123456_1_IMG_01.jpg")));
    EXPECT_EQ(read(result.cached[1].path), "picture");
}

TEST_F(LocalImageStoreTest, StableCopiesAreReusedAndRefreshedWhenTheSourceChanges)
{
    const QString src = write("old folder/../old folder/sunset.png", "12345");
    const QString normal = LocalImageStore::normalizePath(src);
    EXPECT_FALSE(normal.contains(".."));
    const QString expectedName = "legacy_" + LocalImageStore::_stablePathId(normal) + "_sunset.png";
    EXPECT_EQ(LocalImageStore::_stablePathId(normal).size(), 16);

    const auto first = LocalImageStore::cacheFiles({src}, true);
    ASSERT_EQ(first.cached.size(), 1);
    EXPECT_EQ(QFileInfo(first.cached[0].path).fileName(), expectedName);
    const QDateTime copiedAt = QFileInfo(first.cached[0].path).lastModified();

    // Unchanged: the copy stays as it is.
    const auto second = LocalImageStore::cacheFiles({src}, true);
    ASSERT_EQ(second.cached.size(), 1);
    EXPECT_EQ(second.cached[0].path, first.cached[0].path);
    EXPECT_EQ(QFileInfo(second.cached[0].path).lastModified(), copiedAt);

    // Same length, new content and time: refreshed.
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abcde");
        // QFile buffers the write: flush it first, or the close that writes it
        // out would set the time to now again, which can fall into the same
        // timestamp tick as the first copy and leave size and time unchanged.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(copiedAt.addSecs(60), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(src).lastModified(), copiedAt.addSecs(60));
    LocalImageStore::cacheFiles({src}, true);
    EXPECT_EQ(read(first.cached[0].path), "abcde");

    // One byte longer: refreshed.
    write("old folder/sunset.png", "abcdef");
    LocalImageStore::cacheFiles({src}, true);
    EXPECT_EQ(read(first.cached[0].path), "abcdef");
    EXPECT_EQ(QDir(LocalImageStore::managedDirectory()).entryList(QDir::Files).size(), 1);
}

TEST_F(LocalImageStoreTest, APoolFolderThatCannotBeMadeFailsTheCall)
{
    // A file where the pool folder should be.
    QFile blocker(LocalImageStore::managedDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto result = LocalImageStore::cacheFiles({write("x.jpg")});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.cached.isEmpty());
}

TEST_F(LocalImageStoreTest, DeletesOnlyFilesInsideThePool)
{
    const auto copied = LocalImageStore::cacheFiles({write("mine.jpg")});
    ASSERT_EQ(copied.cached.size(), 1);
    const QString outside = write("elsewhere/keep.jpg");
    const QString pool = LocalImageStore::managedDirectory();
    // A path that names the pool but climbs out of it, and a link in the pool
    // that points outside: both resolve outside and are left alone.
    const QString climbing = pool + "/../../temp/elsewhere/keep.jpg";
    EXPECT_FALSE(LocalImageStore::deletePoolFile(outside));
    EXPECT_FALSE(LocalImageStore::deletePoolFile(climbing));
#ifndef Q_OS_WIN  // QFile::link makes a shortcut file on Windows, not a link
    const QString link = QDir(pool).filePath("link.jpg");
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_FALSE(LocalImageStore::deletePoolFile(link));
#endif
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(LocalImageStore::deletePoolFile(copied.cached[0].path));
    EXPECT_FALSE(QFileInfo::exists(copied.cached[0].path));
    EXPECT_FALSE(LocalImageStore::deletePoolFile(copied.cached[0].path));  // already gone
}

TEST_F(LocalImageStoreTest, ScannerCodesAndPictureTypes)
{
    EXPECT_EQ(FileScanner::listFiles("").code, -1);
    EXPECT_EQ(FileScanner::listFiles(QDir(tempDir()).filePath("absent")).code, -1);
    EXPECT_EQ(FileScanner::listFiles(write("plain.jpg")).code, -1);  // a file, not a folder

    QDir().mkpath(QDir(tempDir()).filePath("empty"));
    const auto empty = FileScanner::listFiles(QDir(tempDir()).filePath("empty"));
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.files.isEmpty());

    for (const char *name : {"A.JPG", "b.Jpeg", "c.gif", "d.webp", "sub/e.png", "sub/deeper/f.bmp", "g.jpg.txt", ".jpg"})
        write(QString("mixed/") + name);
#ifndef Q_OS_WIN  // QFile::link makes a shortcut file on Windows, not a link
    QFile::link(QDir(tempDir()).filePath("plain.jpg"), QDir(tempDir()).filePath("mixed/link.jpg"));
#endif
    const auto mixed = FileScanner::listFiles(QDir(tempDir()).filePath("mixed"));
    EXPECT_EQ(mixed.code, 0);
    QStringList names;
    for (const QFileInfo &f : mixed.files) {
        names << f.fileName();
        EXPECT_TRUE(f.isAbsolute());
    }
    names.sort();
    EXPECT_EQ(names, QStringList({"A.JPG", "b.Jpeg", "e.png", "f.bmp"}));
}

TEST_F(LocalImageStoreTest, ScannerStopsAfterAHundredFiles)
{
    for (int i = 0; i < 150; ++i)
        write(QString("big/note%1.txt").arg(i));
    for (int i = 0; i < 10; ++i)
        write(QString("big/pic%1.jpg").arg(i));
    const auto result = FileScanner::listFiles(QDir(tempDir()).filePath("big"));
    EXPECT_EQ(result.code, 1);
    EXPECT_LE(result.files.size(), 10);

    // 99 files are listed to the end; the hundredth file is the limit.
    for (int i = 0; i < 98; ++i)
        write(QString("edge/note%1.txt").arg(i));
    write("edge/last.png");
    const auto edge = FileScanner::listFiles(QDir(tempDir()).filePath("edge"));
    EXPECT_EQ(edge.code, 0);
    EXPECT_EQ(edge.files.size(), 1);
    write("edge/one_more.txt");
    EXPECT_EQ(FileScanner::listFiles(QDir(tempDir()).filePath("edge")).code, 1);
}
