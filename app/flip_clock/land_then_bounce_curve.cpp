#include "flip_clock/land_then_bounce_curve.h"

#include <cmath>
#include <numbers>

double landThenBounce(double x)
{
    if (x < 0.64) {
        const double q = x / 0.64;
        return q * q;
    }
    if (x <= 0.68)
        return 1.0;
    const double s = std::sin(std::numbers::pi * (x - 0.68) / (1.0 - 0.68));
    return 1.0 - 0.085 * s * s;
}

double cubicBezierEase(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    auto bez = [](double a, double b, double u) {
        const double v = 1.0 - u;
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    // Solve x(u) = t by bisection; x is monotonic for 0 <= x1, x2 <= 1.
    double lo = 0.0, hi = 1.0, u = t;
    for (int i = 0; i < 60; ++i) {
        u = (lo + hi) / 2;
        const double x = bez(x1, x2, u);
        if (std::abs(x - t) < 1e-12)
            break;
        (x < t ? lo : hi) = u;
    }
    return bez(y1, y2, u);
}

FlipCurve FlipCurve::landThenBounce()
{
    static const FlipCurve curve(std::make_shared<const Impl>(Impl{&::landThenBounce, true}));
    return curve;
}

FlipCurve FlipCurve::linear()
{
    static const FlipCurve curve(std::make_shared<const Impl>(Impl{[](double t) { return t; }, false}));
    return curve;
}

FlipCurve FlipCurve::easeInOut()
{
    static const FlipCurve curve(std::make_shared<const Impl>(
        Impl{[](double t) { return cubicBezierEase(0.42, 0.0, 0.58, 1.0, t); }, false}));
    return curve;
}

FlipCurve FlipCurve::custom(Function f)
{
    return FlipCurve(std::make_shared<const Impl>(Impl{std::move(f), false}));
}

double FlipCurve::operator()(double t) const
{
    if (t == 0.0 || t == 1.0)
        return t;
    return m_impl->f(t);
}

bool FlipCurve::isLandThenBounce() const { return m_impl->landThenBounce; }

std::optional<double> findFirstReboundProgress(const FlipCurve &curve)
{
    if (curve.isLandThenBounce())
        return 0.64;
    double previous = curve(0.0);
    for (int i = 1; i <= 256; ++i) {
        const double t = i / 256.0;
        const double current = curve(t);
        if (current < previous - 0.000001)
            return (i - 1) / 256.0;
        previous = current;
    }
    return std::nullopt;
}
