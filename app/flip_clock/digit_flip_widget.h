#pragma once
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// One digit of a card in independent-digit mode: the card stays still and
// only this digit's glyph folds, upper half down over a 2-unit gap, then the
// lower half falls (700 ms, ease-in-out, no perspective, no bounce). Digit
// faces are painted once into a small cache (the old and the new digit).
class DigitFlipWidget : public QWidget {
    Q_OBJECT
public:
    // Paints a digit's face (-1: blank) into a cell of digitWidth x digitHeight.
    using DigitPainter = std::function<void(QPainter &painter, const QSizeF &cell, int digit)>;

    static constexpr int flipDurationMs = 700;

    DigitFlipWidget(int initialValue, DigitPainter digitPainter, double digitWidth, double digitHeight,
                    double hingeGap, double scale, QWidget *parent = nullptr);

    // A digit from the stream; equal to the one shown or being flipped to:
    // ignored. Otherwise the flip (re)starts with the previous target as old.
    void pushDigit(int digit);

    // The owner's appearance changed: faces are painted again at next paint.
    void clearCache();

    int oldValue() const { return m_oldValue; }
    int newValue() const { return m_newValue; }
    double angle() const;  // 0..pi
    bool isFlipping() const;
    void setFlipTime(int ms);  // tests, benchmarks
    int faceBuilds() const { return m_faceBuilds; }
    QList<int> cachedDigits() const { return m_cache.keys(); }

    // Bands of one frame in design units (e = digitHeight / 2), for tests:
    // the new upper half shows over [0, upperRevealBottom), the folding old
    // upper half (when folding) covers [e - e*c, e); the old lower half shows
    // over [lowerRevealTop, e) of the lower part and the falling new lower
    // half covers [0, e*c).
    struct Bands {
        bool upperFolding = false;
        double upperRevealBottom = 0;
        double lowerRevealTop = 0;
        double c = 1;
    };
    Bands bands() const;

    QSize sizeHint() const override;
    // What the frames since the last paint asked to repaint.
    QRect lastDirtyRect() const { return m_lastDirty; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap &face(int digit);
    void advanceTo(double progress);

    DigitPainter m_painter;
    double m_digitWidth, m_digitHeight, m_gap, m_scale;
    int m_oldValue, m_newValue;
    QVariantAnimation *m_anim;
    double m_progress = 1.0;
    QHash<int, QPixmap> m_cache;
    QHash<int, QRect> m_ink;  // each cached face's painted pixels (device pixels)
    qreal m_cacheDpr = 0;
    int m_faceBuilds = 0;
    QRect m_lastDirty;
};
