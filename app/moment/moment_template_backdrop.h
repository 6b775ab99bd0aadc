#pragma once
// The look of a moment template wherever it is shown: a three-colour diagonal
// gradient, two soft glows that sway slowly and a field of drifting particles
// (the atmosphere), over them the one-shot celebration while it runs
// (a child layer keyed "moment_celebration_effect"), and over everything an
// optional child widget, which fills the backdrop.
//
// Two animations drive it: the ambient loop (10 s, repeating) when `animate`
// is on, and the celebration (0..1 over `celebrationSeconds`, once) when
// `celebrate` is on. With the desktop's "no animations" setting on, neither
// runs and the still frame shows (phase 0.18, no celebration). Nothing ticks
// when nothing moves: a backdrop with neither animation runs no timer.
//
// setParameters is the widget being replaced by a new one: the celebration
// starts again only when `celebrate`, the template or the length changed.
//
// The gradient and the glows are cached as pictures for the size, and drawn
// together into one picture again only when a glow has moved by a step; each
// frame copies that picture and draws the particles. paintUnder draws the
// same pixels for a part of the backdrop, so a layer above can blend them
// again (the dimmed clock).
#include "moment/moment_template_catalog.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class QVariantAnimation;
class _MomentCelebrationLayer;

class MomentTemplateBackdrop : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCelebrationKey = QStringLiteral("moment_celebration_effect");

    MomentTemplateBackdrop(const QString &templateId, bool animate, bool celebrate, int celebrationSeconds,
                           QWidget *child, QWidget *parent = nullptr);
    ~MomentTemplateBackdrop() override;

    // The widget replaced by one with these values (the old child is deleted
    // unless it is the new one).
    void setParameters(const QString &templateId, bool animate, bool celebrate, int celebrationSeconds,
                       QWidget *child);

    const QString &templateId() const { return m_templateId; }
    bool animate() const { return m_animate; }
    bool celebrate() const { return m_celebrate; }
    int celebrationSeconds() const { return m_celebrationSeconds; }
    QWidget *child() const { return m_child; }

    // Keeps the two animations in step with the parameters and the
    // no-animations setting.
    void _syncAnimation(bool restartCelebration = false);

    // The frame's values: the ambient phase (0.18 without the loop) and the
    // celebration's progress (1 without one).
    double ambientValue() const;
    double celebrationValue() const;
    bool hasAmbientController() const { return m_ambient != nullptr; }
    bool hasCelebrationController() const { return m_celebration != nullptr; }
    bool animationsOff() const { return m_animationsOff; }

    // Draws the backdrop's own layers (gradient, atmosphere, celebration) for
    // the part `region` of it, in its coordinates.
    void paintUnder(QPainter &painter, const QRect &region);

    // What lies over the backdrop as a solid piece (the clock page's control
    // panels), in its coordinates: the particles pass under it, so that a
    // panel's half-clear veil shows the gradient and not a particle.
    void setShelteredArea(const QPainterPath &area);
    const QPainterPath &shelteredArea() const { return m_sheltered; }

Q_SIGNALS:
    void frameChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onMotionPreferenceChanged();
    void refreshLayers();
    void ensureCaches();
    void paintAtmosphere(QPainter &painter, const QRect &dirty);

    QString m_templateId;
    bool m_animate;
    bool m_celebrate;
    int m_celebrationSeconds;
    QPointer<QWidget> m_child;
    QPainterPath m_sheltered;
    bool m_animationsOff = false;
    QVariantAnimation *m_ambient = nullptr;
    QVariantAnimation *m_celebration = nullptr;
    _MomentCelebrationLayer *m_celebrationLayer = nullptr;

    // Caches for the size and template.
    QImage m_background;  // gradient and glows, for the glows' last positions
    std::optional<std::array<QPointF, 2>> m_backgroundGlows;
    std::array<QImage, 2> m_glowSprites;
    QString m_cacheKey;
};
