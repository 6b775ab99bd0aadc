#include "flip_clock/land_then_bounce_curve.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(LandThenBounceCurve, FixedPoints)
{
    const FlipCurve curve = FlipCurve::landThenBounce();
    struct Case {
        double x, y;
    } cases[] = {
        {0.0, 0.0},
        {0.32, 0.25},                 // half way to landing: a quarter of the way down
        {0.64 * std::sqrt(0.5), 0.5},  // edge-on
        {0.64, 1.0},                  // lands
        {0.66, 1.0},                  // rests
        {0.68, 1.0},
        {0.84, 0.915},                // top of the bounce
        {1.0, 1.0},                   // lands again
    };
    for (const Case &c : cases)
        EXPECT_NEAR(curve(c.x), c.y, 1e-9) << "x = " << c.x;
    // Below the landing the curve is a square; the bounce never rises above 1.
    EXPECT_NEAR(curve(0.16), 0.0625, 1e-12);
    for (int i = 0; i <= 100; ++i)
        EXPECT_LE(curve(0.68 + 0.0032 * i), 1.0 + 1e-12);
    EXPECT_LT(curve(0.76), 1.0);
    EXPECT_LT(curve(0.92), 1.0);
}

TEST(FlipCurves, FirstReboundProgress)
{
    EXPECT_EQ(findFirstReboundProgress(FlipCurve::landThenBounce()), 0.64);
    EXPECT_EQ(findFirstReboundProgress(FlipCurve::linear()), std::nullopt);
    EXPECT_EQ(findFirstReboundProgress(FlipCurve::easeInOut()), std::nullopt);
    // A sampled curve that overshoots to 1.2 at 0.5 and falls back: the
    // sample before the first fall.
    const FlipCurve overshoot = FlipCurve::custom([](double t) { return t < 0.5 ? 2.4 * t : 1.2 - 0.4 * (t - 0.5); });
    EXPECT_DOUBLE_EQ(*findFirstReboundProgress(overshoot), 128.0 / 256.0);
}

TEST(FlipCurves, EaseInOutIsTheStandardCubic)
{
    const FlipCurve ease = FlipCurve::easeInOut();
    EXPECT_DOUBLE_EQ(ease(0.0), 0.0);
    EXPECT_DOUBLE_EQ(ease(1.0), 1.0);
    EXPECT_NEAR(ease(0.5), 0.5, 1e-9);
    EXPECT_NEAR(ease(0.25) + ease(0.75), 1.0, 1e-9);  // symmetric
    // Bézier (0.42, 0) (0.58, 1) at u = 0.25: x = 0.274375, y = 0.15625.
    EXPECT_NEAR(ease(0.274375), 0.15625, 1e-9);
    EXPECT_LT(ease(0.1), 0.1);  // slow start
}

TEST(FlipCurves, EqualityIsIdentity)
{
    EXPECT_EQ(FlipCurve::landThenBounce(), FlipCurve::landThenBounce());
    EXPECT_FALSE(FlipCurve::landThenBounce() == FlipCurve::linear());
    EXPECT_FALSE(FlipCurve::custom(&landThenBounce) == FlipCurve::landThenBounce());
    EXPECT_FALSE(FlipCurve::custom(&landThenBounce).isLandThenBounce());
}

}  // namespace
