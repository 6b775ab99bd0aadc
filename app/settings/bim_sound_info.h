#pragma once
#include <QString>

// One tick sound: its id (also the number of its file, "sounds/bim/<id>.mp3"),
// the text key of its name and the outlined Material icon the picker shows.
struct BimSoundInfo {
    int id = 0;
    QString nameKey;
    QString icon;
};
