#pragma once
// What the update check found, shared by every caller of the check.
#include <QString>

struct UpdateInfo {
    int type = 0;  // 0 nothing new; > 0 an update; 2 and 3 one that must be installed
    QString logs;  // change notes (plain text)
    QString url;   // the installer's address, or a web page when urlType is 1
    int urlType = 0;
    QString newVersion;
    QString version;  // this program's, set when the check starts
    QString bottomText;
    QString bottomUrl;
};

// How a download goes; the first member is never used.
enum class DownloadState { none, inProgress, error, success };
