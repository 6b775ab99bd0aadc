#pragma once
// Reading a small file that the program keeps for itself (a settings file,
// the compact timer's appearance), when anyone may have put something else
// at its path: a folder, a FIFO (opening it for reading waits for a writer
// that never comes), a link to a device (/dev/zero never ends), a link that
// leads nowhere or to itself, or a file far larger than anything the program
// writes. Only a plain file of at most maxBytes is read; nothing else is
// opened in a way that can block, and nothing is read past the limit.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct PlainFileRead {
    enum class Status {
        read,      // bytes hold the whole file
        missing,   // nothing at the path
        notPlain,  // something at the path that is no plain file (or a link that leads to none)
        tooLarge,  // a plain file larger than the limit
        failed,    // a plain file that would not open or read (permission, a sharing violation)
    };
    Status status = Status::missing;
    QByteArray bytes;
    QString error;  // for a log line; empty when read or missing
};

PlainFileRead readPlainFile(const QString &path, qint64 maxBytes);

// Whether a write may replace what is at path: nothing is there, or a plain
// file of at most maxBytes (a link to one counts).
bool mayReplacePlainFile(const QString &path, qint64 maxBytes);
