#pragma once
// Holds the device in portrait while a settings page shows. Wrappers nest:
// the first one to lock remembers what to ask for when the last one goes;
// one in between asks for portrait again when it goes. A desktop window has
// no orientation, so the request reaches a no-op here (tests record it).
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

enum class DeviceOrientation { portraitUp, portraitDown, landscapeLeft, landscapeRight };

class ForcePortraitWrapper : public QWidget {
    Q_OBJECT
public:
    using Orientations = QList<DeviceOrientation>;

    // Shows child (taking it over). restoreOrientations: what to ask for when
    // the last wrapper goes, used only when this wrapper locks first.
    explicit ForcePortraitWrapper(QWidget *child, std::optional<Orientations> restoreOrientations = std::nullopt,
                                  QWidget *parent = nullptr);
    ~ForcePortraitWrapper() override;

    QWidget *child() const { return m_child; }
    bool locked() const { return m_locked; }

    // How many wrappers hold the portrait request.
    static int activeCount();
    // Where the requests go (none: nowhere; the desktop has no orientation).
    static void setOrientationRequest(std::function<void(const Orientations &)> request);
    static void reset();  // tests: no wrapper counted, nothing remembered, no request target

private:
    void lock();
    static Orientations savePreviousOrientations(const QWidget *context);

    QWidget *m_child;
    std::optional<Orientations> m_restore;
    bool m_initialized = false;
    bool m_locked = false;
};
