#pragma once
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

// Qt's animations on a clock the test moves: while one of these lives, every
// QVariantAnimation/QPropertyAnimation advances only in advanceMs(ms).
//
// Qt's animation timer falls back to wall time whenever its driver stops
// (when no animation runs, or only pauses), so an animation that runs forever
// keeps the driver going from construction on; its first tick takes up the
// wall time that passed before.
class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver()
    {
        install();
        m_keepAlive.setStartValue(0.0);
        m_keepAlive.setEndValue(1.0);
        m_keepAlive.setDuration(1000);
        m_keepAlive.setLoopCount(-1);
        m_keepAlive.start();
        pump();
        advance();
    }
    ~ManualAnimationDriver() override
    {
        m_keepAlive.stop();
        uninstall();
    }

    // Moves the animation clock on by ms, in frames of at most 4 ms; animations
    // started since the last call begin with the first frame.
    void advanceMs(qint64 ms)
    {
        do {
            pump();
            const qint64 step = ms < 4 ? ms : 4;
            m_elapsed += step;
            ms -= step;
            advance();
        } while (ms > 0);
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    // Animations join the running set through queued calls, two deep.
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    qint64 m_elapsed = 0;
    QVariantAnimation m_keepAlive;
};
