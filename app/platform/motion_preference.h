#pragma once
// The desktop's "no animations" accessibility setting, as the moment
// backdrops read it. Windows: SPI_GETCLIENTAREAANIMATION off. Linux: the
// desktop portal's org.gnome.desktop.interface enable-animations false; without
// a portal, animations are on. Read once per process, when a backdrop first
// asks. Tests set the answer with setOverride.
#include <QObject>
#include <optional>

class MotionPreference : public QObject {
    Q_OBJECT
public:
    static MotionPreference &instance();
    static bool animationsOff();
    // Tests: a fixed answer (none: the platform's again); notifies listeners.
    static void setOverride(std::optional<bool> animationsOff);

Q_SIGNALS:
    void changed();

private:
    MotionPreference();
    void readPlatform();

    bool m_platformOff = false;
    bool m_read = false;
    std::optional<bool> m_override;
};
