#pragma once
#include <QString>

// Locates the program's bundled assets (sounds, pictures, fonts, videos).
// Asset keys are written as the code names them: "sounds/tick.mp3" or
// "assets/images/themes/x.jpg"; both resolve inside the one assets folder.
class Assets {
public:
    static QString root();
    static QString path(const QString &key);
    static void setRoot(const QString &dir);  // tests
};
