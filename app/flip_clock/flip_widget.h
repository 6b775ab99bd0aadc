#pragma once
#include "flip_clock/card_painting.h"
#include "flip_clock/land_then_bounce_curve.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

enum class FlipType { middleFlip = 0 };

// up and down fold over a horizontal hinge (upper and lower halves); left and
// right over a vertical hinge (left and right halves).
enum class FlipDirection { up, down, left, right };

// One moving flap at one moment of a flip.
struct FlapState {
    bool present = false;
    double angle = 0;  // rotation about the hinge, 0 = flat
    bool showsNew = false;  // the new card's half (else the old card's)
    double perspective = 0;  // the projective term, per design unit
    bool operator==(const FlapState &) const = default;
};

// Everything a frame of a flip needs: the angle, the two flaps and which
// resting halves show under them.
struct FoldState {
    double theta = 0;  // pi x curve(progress), 0..pi
    FlapState first;  // upper (vertical axis) or left half
    FlapState second;  // lower or right half
    bool restingFirstNew = false;
    bool restingSecondNew = false;
    bool restingFirstShown = true;
    bool restingSecondShown = true;
    bool landed = false;  // the falling flap has landed (raw progress past the first rebound)
    bool operator==(const FoldState &) const = default;
};

FoldState foldStateAt(double rawProgress, FlipDirection direction, const FlipCurve &curve,
                      std::optional<double> firstRebound);

// The flap's projective matrix about the origin: a rotation by `angle` about
// the hinge axis, then the perspective term p that adds p x z to w. For a
// horizontal hinge (vertical axis of travel) the rotation is about x, else
// about y by -angle. `perspective` is per unit of the coordinates it maps.
QTransform flapMatrix(double angle, double perspective, bool horizontalHinge);
// The same applied about a pivot point.
QTransform flapTransform(double angle, double perspective, bool horizontalHinge, QPointF pivot);

// Runs of one colour in each row of a flap's source image (premultiplied
// ARGB), found once per cached half. A card face is mostly flat: where both
// source rows a destination row reads are one colour over the same columns,
// every pixel sampled there is the same blend of the two colours, so the
// flap fills it instead of resampling it (the same arithmetic, the same
// value).
struct FlatRuns {
    struct Run {
        int start, end;  // columns [start, end)
    };
    std::vector<int> firstRun;  // per row, index of its first run; one more entry at the end
    std::vector<Run> runs;
    static constexpr int minLength = 8;

    static FlatRuns of(const QImage &source);
};

// Draws `source` (premultiplied ARGB, device pixels at `dpr`) as a flap over
// a horizontal hinge: placed flat at `rect` (logical), rotated by `angle`
// about `pivot` with the projective term `perspective` (per logical pixel),
// bilinear. The raster engine's general projective path samples every pixel
// through a division and a generic fetch; a flap over a horizontal hinge maps
// each destination row to one source row scaled about the pivot, so it is
// rendered here row by row into `scratch` and blended with one plain blit.
// Rows between `emptyTop` and `emptyBottom` (logical; equal: none) are left
// empty: the see-through hinge strip.
// `runs`, when given, are the source's FlatRuns.
void drawHorizontalHingeFlap(QPainter &painter, const QImage &source, const QRectF &rect, QPointF pivot,
                             double angle, double perspective, qreal dpr, QImage &scratch, double emptyTop = 0,
                             double emptyBottom = 0, const FlatRuns *runs = nullptr);

// The same in two steps: the flap projected into `scratch` (its top-left
// rows and columns), returning where those land (device pixels; empty:
// nothing to draw), then drawn there. A frame repainted in several
// rectangles projects its flap once.
QRect renderHorizontalHingeFlap(const QImage &source, const QRectF &rect, QPointF pivot, double angle,
                                double perspective, qreal dpr, QImage &scratch, double emptyTop = 0,
                                double emptyBottom = 0, const FlatRuns *runs = nullptr);
void drawProjectedFlap(QPainter &painter, const QImage &scratch, const QRect &box, qreal dpr);

// The device pixels (as a logical rectangle of whole pixels) that
// drawHorizontalHingeFlap with the same placement surely draws opaque, given
// that the source's rows [opaqueTop, opaqueTop + opaqueRows) (device pixels)
// are opaque from edge to edge; empty when it cannot tell. A flap is at
// least as wide as its half, so those rows cover the half's width.
QRect horizontalHingeFlapOpaqueRect(const QSize &sourcePx, const QRectF &rect, QPointF pivot, double angle,
                                    double perspective, qreal dpr, int opaqueTop, int opaqueRows);

struct FlipWidgetConfig {
    FlipDirection direction = FlipDirection::down;
    int flipDurationMs = 800;
    FlipCurve curve = FlipCurve::landThenBounce();
    QSizeF faceSize{200, 180};  // the card face in design units, hinge excluded
    double hingeWidth = 2;
    double hingeLength = 100;
    std::optional<quint32> hingeColor;  // none: the hinge is an empty gap
    bool transparentPanel = false;  // the face's card colour is not opaque
    std::optional<BoxShadow> outerShadow;  // drawn around the whole card
    double panelBorderRadius = 16;
    bool cutHinge = false;  // leave a see-through strip where the hinge lies
    double scale = 1;  // logical pixels per design unit
    double overflowMargin = 30;  // design units around the card for flaps and shadow
};

// A split-flap card. It shows the latest value pushed to it; a new value
// folds the old card's first half over the hinge in perspective, then the new
// second half falls, lands and bounces on the curve. Faces are painted once
// per value into pixmaps at the device pixel ratio; frames only draw the
// cached halves, and only the card's own area is repainted while it flips.
class FlipWidget : public QWidget {
    Q_OBJECT
public:
    // Paints a whole card face for a value (or none) into a faceSize box.
    using FacePainter = std::function<void(QPainter &painter, const QSizeF &faceSize, std::optional<int> value)>;

    FlipWidget(FlipWidgetConfig config, FacePainter facePainter, std::optional<int> initialValue,
               QWidget *parent = nullptr);
    ~FlipWidget() override;

    // A new value from the stream. The first one always flips; later equal
    // values are ignored. A value during a flip restarts it from the start.
    void pushValue(std::optional<int> value);

    void setFlipDuration(int ms);
    void setFlipCurve(const FlipCurve &curve);

    const FlipWidgetConfig &config() const { return m_config; }
    std::optional<int> currentValue() const { return m_current; }
    std::optional<int> previousValue() const { return m_previous; }  // the card being flipped from
    bool isFlipping() const;
    double progress() const { return m_progress; }
    FoldState fold() const;
    int faceBuilds() const { return m_faceBuilds; }

    // Moves the running flip to `ms` after its start (tests, benchmarks, demo).
    void setFlipTime(int ms);

    QRect cardRect() const;  // the card box (with the hinge) in widget pixels
    QRect flipRect() const;  // the most a frame of a flip can touch
    // What the frames since the last paint asked to repaint.
    QRect lastDirtyRect() const { return m_lastDirty; }
    QPoint cardOrigin() const { return cardRect().topLeft(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Geometry {
        QRectF card, first, hinge, second;
        QSizeF facePx;
    };
    Geometry geometryPx() const;
    bool vertical() const;
    QImage buildFace(std::optional<int> value);
    void cutHalves(const QImage &face, QImage *first, QImage *second) const;
    void rebuildCaches();
    QPointF pivotOf(const QRectF &half, bool firstHalf) const;
    bool newFirstHalfReady() const;
    QRect frameRect(const FoldState &fold) const;
    void advanceTo(double progress);
    bool oldSecondHalfCleared() const;
    // What frames need of a cached half: its opaque bands (to draw them
    // as copies and skip the shadow under them) and its flat runs (for its
    // flap over a horizontal hinge).
    struct HalfInfo {
        OpaqueSplitImage split;
        FlatRuns runs;
        int opaqueTop = 0, opaqueRows = 0;  // rows opaque from edge to edge (device pixels)
    };
    const HalfInfo &halfInfo(const QImage &half) const;
    void paintFrame(QPainter &p);
    void paintStack(QPainter &p, const QRectF &rect, const QImage &resting, bool restingShown,
                    const FlapState &flap, const QImage &flapPix, bool firstHalf, bool landed);

    FlipWidgetConfig m_config;
    FacePainter m_facePainter;
    std::optional<double> m_firstRebound;
    QVariantAnimation *m_anim = nullptr;
    double m_progress = 1.0;

    std::optional<int> m_initial;
    std::optional<int> m_current;
    std::optional<int> m_previous;
    bool m_hasReceivedValue = false;

    QImage m_firstOld, m_firstNew, m_secondOld, m_secondNew;  // premultiplied ARGB at the pixel ratio
    QImage m_scratch;  // a projected flap, reused every frame
    // What m_scratch holds: the flap projected with these (one paint event
    // may draw it in several rectangles).
    struct FlapKey {
        qint64 source = 0;
        QRectF rect;
        QPointF pivot;
        double angle = 0, perspective = 0, emptyTop = 0, emptyBottom = 0;
        qreal dpr = 0;
        bool operator==(const FlapKey &) const = default;
    };
    std::optional<FlapKey> m_flapKey;
    QRect m_flapBox;
    bool m_firstNewDelayed = false;  // transparent card: new first half shows 150 ms in
    bool m_secondOldClears = false;  // transparent card: old second half goes 500 ms in
    QImage m_shadow;
    mutable QHash<qint64, HalfInfo> m_halfInfo;  // by the half's cache key
    QPointF m_shadowPos;  // logical, on whole device pixels
    qreal m_cacheDpr = 0;
    int m_faceBuilds = 0;
    QRect m_lastDirty;
};
