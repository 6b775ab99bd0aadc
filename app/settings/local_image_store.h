#pragma once
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One picture copied into the picture pool.
struct CachedLocalImage {
    QString sourcePath;  // absolute and normalised
    QString path;        // full path of the copy in the pool
};

struct CacheLocalImagesResult {
    QList<CachedLocalImage> cached;  // in the order of the given paths
    QStringList failed;              // given paths not copied, as the caller passed them
    QString error;                   // non-empty: the pool folder could not be made; nothing was copied
    bool ok() const { return error.isEmpty(); }
};

// The picture pool: the folder "background_images" in the application-support
// folder. The picture list refers to the copies here; the program deletes only
// files that lie inside it.
class LocalImageStore {
public:
    static QString managedDirectory();  // not created by this call

    // Copies the picture files at paths into the pool. Unique names:
    // "<stamp>_<counter>_<base name>", stamp the current time in microseconds.
    // Stable names: "legacy_<path id>_<base name>"; an existing stable copy is
    // refreshed when the source's size or modification time differs.
    static CacheLocalImagesResult cacheFiles(const QStringList &paths, bool stableFileNames = false);
    // The same with unique names, the batch's stamp given by the caller, and
    // progress called after each given path with how many are done: nothing
    // here reads the clock or touches a widget, so a worker thread may run it.
    static CacheLocalImagesResult cacheFiles(const QStringList &paths, qint64 stamp,
                                             const std::function<void(int handled)> &progress);

    // The first 16 lower-case hexadecimal digits of the SHA-1 of the UTF-8 path.
    static QString _stablePathId(const QString &path);

    // Absolute, with the platform's separators, "." and ".." resolved.
    static QString normalizePath(const QString &path);

    // The file's resolved path lies inside the pool folder.
    static bool isInsidePool(const QString &path);

    // Deletes a file of the pool. A path whose resolved location is outside the
    // pool is never deleted (logged, false). False also when the deletion fails.
    static bool deletePoolFile(const QString &path);

private:
    static CacheLocalImagesResult copyIntoPool(const QStringList &paths, bool stableFileNames, qint64 stamp,
                                               const std::function<void(int handled)> &progress);
};

struct FileListResult {
    // -1: empty text or no folder there; -2: the listing failed;
    // 0: listed to the end; 1: stopped at the limit of 100 files.
    int code = -1;
    QList<QFileInfo> files;
};

// Lists the picture files (.jpg, .jpeg, .png, .bmp) under a folder,
// recursively, without following links, examining at most 100 files.
class FileScanner {
public:
    static constexpr int kFileLimit = 100;
    static FileListResult listFiles(const QString &folder);
};
