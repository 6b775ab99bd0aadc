#pragma once
// The seeded generator of the moment painters: splitmix64, so a seed gives the
// same doubles on every standard library (std::uniform_real_distribution does
// not promise that), and a frame can be drawn again for any instant.
#include <QString>
#include <cmath>
#include <cstdint>

class MomentRandom {
public:
    explicit MomentRandom(std::int64_t seed) : m_state(std::uint64_t(seed)) {}

    // The next uniform double in [0, 1): the top 53 bits of the next value.
    double next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }

    // The sum of a text's UTF-16 code units (the painters' seeds start from it).
    static std::int64_t codeUnitSum(const QString &text)
    {
        std::int64_t sum = 0;
        for (const QChar c : text)
            sum += c.unicode();
        return sum;
    }

    // x mod m in [0, m), also for a negative x.
    static double positiveMod(double x, double m)
    {
        const double r = std::fmod(x, m);
        return r < 0 ? r + m : r;
    }

private:
    std::uint64_t m_state;
};
