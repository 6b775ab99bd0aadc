#include "flip_clock/anti_burn_sweep.h"

#include "platform/timers.h"
#include "settings/settings_manager.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

AntiBurnSweep::AntiBurnSweep(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("anti-burn-sweep"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(sweepMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toDouble();
        update();
    });
    hide();
}

void AntiBurnSweep::refresh()
{
    const bool enabled = SettingsManager::_antiScreenBurn;
    const int pause = std::max(1, SettingsManager::_antiScreenBurnInterval) * 60 * 1000;
    if (enabled == m_enabled && pause == m_pauseMs)
        return;
    m_enabled = enabled;
    m_pauseMs = pause;
    ++m_generation;  // drops what was scheduled
    m_animation->stop();
    m_sweeping = false;
    if (m_enabled)
        startSweep();
    else
        hide();
}

void AntiBurnSweep::startSweep()
{
    m_sweeping = true;
    m_progress = 0;
    show();
    raise();
    m_animation->start();
    const quint64 generation = m_generation;
    // The sweep's end and the pause run on the timer seam, so they can be driven.
    Timers::singleShot(sweepMs, this, [this, generation] {
        if (generation == m_generation)
            endSweep();
    });
}

void AntiBurnSweep::endSweep()
{
    m_sweeping = false;
    m_animation->stop();
    hide();  // nothing to draw, nothing repainted while it pauses
    const quint64 generation = m_generation;
    Timers::singleShot(m_pauseMs, this, [this, generation] {
        if (generation == m_generation && m_enabled)
            startSweep();
    });
}

void AntiBurnSweep::paintEvent(QPaintEvent *)
{
    if (!m_sweeping)
        return;
    QPainter p(this);
    // The band moves along the line from the top-left corner to the middle of
    // the right edge; the gradient runs along that line.
    const QPointF from(0, 0);
    const QPointF to(width(), height() / 2.0);
    QLinearGradient g(from, to);
    const double band = 0.15;
    const double centre = -band + m_progress * (1 + 2 * band);
    const QColor on = QColor::fromRgba(bandColor);
    QColor off = on;
    off.setAlpha(0);
    g.setColorAt(0, off);
    g.setColorAt(std::clamp(centre - band, 0.0, 1.0), off);
    g.setColorAt(std::clamp(centre, 0.0, 1.0), on);
    g.setColorAt(std::clamp(centre + band, 0.0, 1.0), off);
    g.setColorAt(1, off);
    p.fillRect(rect(), g);
}
