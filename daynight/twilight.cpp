/*
 * Turns the Sun's altitude into a day weight by cubic Hermite interpolation between five knots,
 * then samples that curve into a lookup table. The tangents come from slopes(), dayWeight
 * evaluates the piece its altitude falls in, and twilightTable fills its entries through
 * dayWeight. Tangents and table are built once, on first use, and stay constant.
 */
#include "daynight/twilight.h"

#include <cmath>

namespace tellura::daynight {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

struct Knot {
    double altitude;
    double weight;
};
// From night to day.
constexpr std::array<Knot, 5> knots{{{-18.0, 0.0}, {-12.0, 0.06}, {-6.0, 0.2}, {-0.833, 0.5}, {3.0, 1.0}}};

// Monotone (piecewise cubic Hermite) slopes: a monotone curve, so no ring of the picture is
// brighter than one nearer the Sun.
std::array<double, knots.size()> slopes() {
    constexpr std::size_t n = knots.size();
    std::array<double, n - 1> secant{};
    for (std::size_t i = 0; i + 1 < n; ++i)
        secant[i] = (knots[i + 1].weight - knots[i].weight) / (knots[i + 1].altitude - knots[i].altitude);
    std::array<double, n> m{};
    m[0] = 0.0;
    m[n - 1] = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double a = secant[i - 1], b = secant[i];
        const double before = knots[i].altitude - knots[i - 1].altitude;
        const double after = knots[i + 1].altitude - knots[i].altitude;
        const double w1 = 2.0 * after + before, w2 = after + 2.0 * before;
        // A weighted harmonic mean leans towards the smaller secant, which keeps the curve from
        // overshooting a knot. At -12 the secants 0.01 and 0.0233, both weighted 18, give about
        // 0.014. The zero case also avoids dividing by a flat secant.
        m[i] = (a * b <= 0.0) ? 0.0 : (w1 + w2) / (w1 / a + w2 / b);
    }
    return m;
}

}  // namespace

double dayWeight(double altitude) {
    if (altitude <= knots.front().altitude) return 0.0;
    if (altitude >= knots.back().altitude) return 1.0;
    static const std::array<double, knots.size()> m = slopes();
    // The returns above leave altitude below the last knot, so the search stops before i + 1
    // passes it.
    std::size_t i = 0;
    while (altitude > knots[i + 1].altitude) ++i;
    const double h = knots[i + 1].altitude - knots[i].altitude;
    const double t = (altitude - knots[i].altitude) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * knots[i].weight + (t3 - 2 * t2 + t) * h * m[i] +
           (-2 * t3 + 3 * t2) * knots[i + 1].weight + (t3 - t2) * h * m[i + 1];
}

const TwilightTable& twilightTable() {
    static const TwilightTable table = [] {
        TwilightTable t;
        t.lowSine = static_cast<float>(std::sin(knots.front().altitude * radiansPerDegree));
        t.highSine = static_cast<float>(std::sin(knots.back().altitude * radiansPerDegree));
        t.scale = TwilightTable::entries / (t.highSine - t.lowSine);
        // Each entry holds the weight at the middle of its interval of sines.
        for (int i = 0; i <= TwilightTable::entries; ++i) {
            // The extra last entry lies past highSine and holds full weight, for an index that
            // rounds up to entries.
            const double sine = t.lowSine + (i + 0.5) / t.scale;
            const double altitude = std::asin(std::fmin(sine, 1.0)) / radiansPerDegree;
            t.weight[i] = static_cast<std::uint16_t>(std::lround(dayWeight(altitude) * TwilightTable::one));
        }
        return t;
    }();
    return table;
}

}  // namespace tellura::daynight
