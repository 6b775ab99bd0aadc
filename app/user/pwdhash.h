#pragma once
// The form in which the account requests send a password:
// md5hex(md5hex(password) joined with md5hex(salt)), md5hex being the 32
// lower-case hex digits of the MD5 of the UTF-8 bytes. The salt is one build
// setting for every installation and account, and the server compares these
// hashes, so the form stays as it is.
#include <QString>

struct Pwdhash {
    static QString of(const QString &password);  // with the build's salt
    static QString withSalt(const QString &password, const QString &salt);
};
