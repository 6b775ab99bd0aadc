#pragma once
// The anti-burn sweep: a blue shimmer band that crosses the whole page, from
// the top-left corner toward the middle of the right edge, in 8 s, then
// pauses "antiScreenBurnInterval" minutes. It never takes input.
#include <QWidget>

class QVariantAnimation;

class AntiBurnSweep : public QWidget {
    Q_OBJECT
public:
    static constexpr int sweepMs = 8000;
    static constexpr quint32 bandColor = 0x802374D9u;  // 0xFF2374D9 at opacity 0.5

    explicit AntiBurnSweep(QWidget *parent = nullptr);

    // Follows the settings "antiScreenBurn" and "antiScreenBurnInterval".
    void refresh();
    bool running() const { return m_enabled; }
    bool sweeping() const { return m_sweeping; }
    // Where the band is, 0 (top-left) to 1 (past the far edge).
    double progress() const { return m_progress; }
    int pauseMs() const { return m_pauseMs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startSweep();
    void endSweep();

    bool m_enabled = false;
    bool m_sweeping = false;
    int m_pauseMs = 60000;
    double m_progress = 0;
    quint64 m_generation = 0;
    QVariantAnimation *m_animation = nullptr;
};
