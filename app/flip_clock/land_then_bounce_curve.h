#pragma once
#include <functional>
#include <memory>
#include <optional>

// Curves that shape a flip over time: progress 0..1 in, 0..1 out (may dip
// back below 1 for a bounce). Two curves are equal when they are the same
// object, so a card notices when its creator hands it a different curve.
class FlipCurve {
public:
    using Function = std::function<double(double)>;

    // Falls as a square to land at 64 %, rests to 68 %, lifts once to 0.915
    // at 84 % and lands again at 100 %.
    static FlipCurve landThenBounce();
    static FlipCurve linear();
    static FlipCurve easeInOut();  // cubic Bézier (0.42, 0) (0.58, 1)
    static FlipCurve custom(Function f);

    double operator()(double t) const;  // gives t itself at 0 and 1
    bool isLandThenBounce() const;
    bool operator==(const FlipCurve &other) const { return m_impl == other.m_impl; }

private:
    struct Impl {
        Function f;
        bool landThenBounce = false;
    };
    explicit FlipCurve(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<const Impl> m_impl;
};

// The plain function behind FlipCurve::landThenBounce().
double landThenBounce(double x);

// Standard cubic Bézier easing through (0,0), (x1,y1), (x2,y2), (1,1).
double cubicBezierEase(double x1, double y1, double x2, double y2, double t);

// Progress at which the moving flap first lands: where the curve first falls
// back (sampled at 1/256 steps), 0.64 for landThenBounce, none for a curve
// that never falls back.
std::optional<double> findFirstReboundProgress(const FlipCurve &curve);
