#include "moment/moment_template_backdrop.h"

#include "moment/moment_atmosphere_painter.h"
#include "moment/moment_celebration_painter.h"
#include "platform/motion_preference.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kAmbientMs = 10000;
constexpr double kStillPhase = 0.18;

int effectiveSeconds(int seconds) { return seconds <= 0 ? 1 : seconds; }
}  // namespace

// The celebration over the atmosphere, while it runs.
class _MomentCelebrationLayer : public QWidget {
public:
    explicit _MomentCelebrationLayer(MomentTemplateBackdrop *backdrop) : QWidget(backdrop), m_backdrop(backdrop)
    {
        setObjectName(MomentTemplateBackdrop::kCelebrationKey);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setClipRegion(event->region());
        _MomentCelebrationPainter(MomentTemplateCatalog::byId(m_backdrop->templateId()), m_backdrop->celebrationValue(),
                                  effectiveSeconds(m_backdrop->celebrationSeconds()))
            .paint(p, QSizeF(size()));
    }

private:
    MomentTemplateBackdrop *m_backdrop;
};

MomentTemplateBackdrop::MomentTemplateBackdrop(const QString &templateId, bool animate, bool celebrate,
                                               int celebrationSeconds, QWidget *child, QWidget *parent)
    : QWidget(parent), m_templateId(templateId), m_animate(animate), m_celebrate(celebrate),
      m_celebrationSeconds(celebrationSeconds)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_celebrationLayer = new _MomentCelebrationLayer(this);
    m_celebrationLayer->hide();
    if (child) {
        m_child = child;
        child->setParent(this);
        child->show();
    }
    m_animationsOff = MotionPreference::animationsOff();
    connect(&MotionPreference::instance(), &MotionPreference::changed, this,
            &MomentTemplateBackdrop::onMotionPreferenceChanged);
    _syncAnimation();
}

MomentTemplateBackdrop::~MomentTemplateBackdrop()
{
    delete m_ambient;
    delete m_celebration;
}

void MomentTemplateBackdrop::_syncAnimation(bool restartCelebration)
{
    if (!m_animate || m_animationsOff) {
        delete m_ambient;
        m_ambient = nullptr;
    } else if (!m_ambient) {
        m_ambient = new QVariantAnimation(this);
        m_ambient->setStartValue(0.0);
        m_ambient->setEndValue(1.0);
        m_ambient->setDuration(kAmbientMs);
        m_ambient->setLoopCount(-1);
        connect(m_ambient, &QVariantAnimation::valueChanged, this, [this] {
            update();
            Q_EMIT frameChanged();
        });
        m_ambient->start();
    }
    if (!m_celebrate || m_animationsOff) {
        delete m_celebration;
        m_celebration = nullptr;
        refreshLayers();
        return;
    }
    if (!m_celebration) {
        m_celebration = new QVariantAnimation(this);
        m_celebration->setStartValue(0.0);
        m_celebration->setEndValue(1.0);
        m_celebration->setDuration(effectiveSeconds(m_celebrationSeconds) * 1000);
        connect(m_celebration, &QVariantAnimation::valueChanged, this, [this] {
            refreshLayers();
            Q_EMIT frameChanged();
        });
        connect(m_celebration, &QVariantAnimation::finished, this, [this] { refreshLayers(); });
        restartCelebration = true;
    }
    if (restartCelebration) {
        m_celebration->stop();
        m_celebration->start();
    }
    refreshLayers();
}

double MomentTemplateBackdrop::ambientValue() const
{
    return m_ambient ? m_ambient->currentValue().toDouble() : kStillPhase;
}

double MomentTemplateBackdrop::celebrationValue() const
{
    if (!m_celebration)
        return 1.0;
    if (m_celebration->state() == QAbstractAnimation::Stopped && m_celebration->currentTime() > 0)
        return 1.0;
    return m_celebration->currentValue().toDouble();
}

void MomentTemplateBackdrop::refreshLayers()
{
    const bool running = celebrationValue() < 1.0;
    m_celebrationLayer->setGeometry(rect());
    m_celebrationLayer->setVisible(running);
    if (running)
        m_celebrationLayer->update();
    if (m_child)
        m_child->raise();
}

void MomentTemplateBackdrop::setParameters(const QString &templateId, bool animate, bool celebrate,
                                           int celebrationSeconds, QWidget *child)
{
    const bool restart =
        celebrate != m_celebrate || templateId != m_templateId || celebrationSeconds != m_celebrationSeconds;
    if (celebrationSeconds != m_celebrationSeconds) {
        delete m_celebration;
        m_celebration = nullptr;
    }
    const bool animateChanged = animate != m_animate;
    if (templateId != m_templateId)
        m_cacheKey.clear();
    m_templateId = templateId;
    m_animate = animate;
    m_celebrate = celebrate;
    m_celebrationSeconds = celebrationSeconds;
    if (child != m_child) {
        delete m_child.data();
        m_child = child;
        if (child) {
            child->setParent(this);
            child->setGeometry(rect());
            child->show();
        }
    }
    if (animateChanged || restart)
        _syncAnimation(restart);
    refreshLayers();
    update();
}

void MomentTemplateBackdrop::onMotionPreferenceChanged()
{
    const bool off = MotionPreference::animationsOff();
    if (off == m_animationsOff)
        return;
    m_animationsOff = off;
    _syncAnimation();
    update();
}

void MomentTemplateBackdrop::resizeEvent(QResizeEvent *)
{
    m_celebrationLayer->setGeometry(rect());
    if (m_child)
        m_child->setGeometry(rect());
}

void MomentTemplateBackdrop::ensureCaches()
{
    const qreal dpr = devicePixelRatioF();
    const QString key = QStringLiteral("%1:%2x%3@%4").arg(m_templateId).arg(width()).arg(height()).arg(dpr);
    if (key == m_cacheKey)
        return;
    m_cacheKey = key;
    m_backgroundGlows.reset();
    const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(m_templateId);
    const QSize pixels = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    // Every template's gradient is opaque: an opaque picture is copied, not
    // blended, when it is drawn.
    const bool opaque = std::all_of(d.gradient.begin(), d.gradient.end(), [](quint32 c) { return qAlpha(c) == 255; });
    m_background = QImage(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_background.setDevicePixelRatio(dpr);
    // The glows move but keep their size and colour: one sprite each.
    const auto glows = _MomentAtmospherePainter(d, 0).glows(QSizeF(size()));
    for (int i = 0; i < 2; ++i) {
        const double r = glows[size_t(i)].radius;
        const int side = std::max(1, int(std::ceil(2 * r * dpr)));
        QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.setDevicePixelRatio(dpr);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        _MomentAtmospherePainter::Glow centred = glows[size_t(i)];
        centred.centre = QPointF(r, r);
        _MomentAtmospherePainter::paintGlow(p, centred);
        m_glowSprites[size_t(i)] = sprite;
    }
}

void MomentTemplateBackdrop::setShelteredArea(const QPainterPath &area)
{
    if (area == m_sheltered)
        return;
    const QRect before = m_sheltered.boundingRect().toAlignedRect();
    m_sheltered = area;
    update(before | m_sheltered.boundingRect().toAlignedRect());
}

void MomentTemplateBackdrop::paintAtmosphere(QPainter &p, const QRect &dirty)
{
    ensureCaches();
    const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(m_templateId);
    const _MomentAtmospherePainter atmosphere(d, ambientValue());
    // The glows sway a few pixels a second and are soft over hundreds: the
    // gradient and the glows are drawn together again only when a glow has
    // moved by a step, and every other frame copies that picture.
    constexpr double kGlowStep = 2;
    const auto glows = atmosphere.glows(QSizeF(size()));
    std::array<QPointF, 2> corners;
    for (int i = 0; i < 2; ++i) {
        const QPointF c = glows[size_t(i)].centre - QPointF(glows[size_t(i)].radius, glows[size_t(i)].radius);
        corners[size_t(i)] = QPointF(kGlowStep * std::round(c.x() / kGlowStep), kGlowStep * std::round(c.y() / kGlowStep));
    }
    if (corners != m_backgroundGlows) {
        m_backgroundGlows = corners;
        QPainter b(&m_background);
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0.0, QColor::fromRgba(d.gradient[0]));
        g.setColorAt(0.52, QColor::fromRgba(d.gradient[1]));
        g.setColorAt(1.0, QColor::fromRgba(d.gradient[2]));
        b.setCompositionMode(QPainter::CompositionMode_Source);
        b.fillRect(QRectF(0, 0, width(), height()), g);
        b.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int i = 0; i < 2; ++i)
            b.drawImage(corners[size_t(i)], m_glowSprites[size_t(i)]);
    }
    p.drawImage(QPointF(0, 0), m_background);
    // The sheltered area is clipped out only where it is repainted: the
    // rectangles under flipping cards keep their plain clip.
    if (m_sheltered.isEmpty() || !dirty.intersects(m_sheltered.boundingRect().toAlignedRect())) {
        atmosphere.paintParticles(p, QSizeF(size()));
        return;
    }
    p.save();
    QPainterPath open;
    open.addRect(QRectF(rect()));
    p.setClipPath(open.subtracted(m_sheltered), Qt::IntersectClip);
    atmosphere.paintParticles(p, QSizeF(size()));
    p.restore();
}

void MomentTemplateBackdrop::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    paintAtmosphere(p, event->region().boundingRect());
}

void MomentTemplateBackdrop::paintUnder(QPainter &painter, const QRect &region)
{
    painter.save();
    painter.setClipRect(region, Qt::IntersectClip);
    paintAtmosphere(painter, region);
    const double c = celebrationValue();
    if (c < 1)
        _MomentCelebrationPainter(MomentTemplateCatalog::byId(m_templateId), c, effectiveSeconds(m_celebrationSeconds))
            .paint(painter, QSizeF(size()));
    painter.restore();
}
