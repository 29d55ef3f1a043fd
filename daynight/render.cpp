// The picture: per pixel the sine of the Sun's altitude from a few
// multiply-adds over prepared rows and columns, the twilight weight from a
// table, and the day and night maps blended by it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "daynight/figures.h"
#include "daynight/globe_texels.h"
#include "daynight/layout.h"
#include "daynight/twilight.h"

namespace tellura::daynight {

namespace {

constexpr std::uint8_t backgroundColour[4] = {24, 24, 24, 255};   // beside a flat map
constexpr std::uint8_t skyColour[4] = {0, 0, 0, 255};              // round the globe
// How many pixels ahead a globe's row fetches the texels it will need.
constexpr int lookAhead = 16;

// Night and day words mixed with a weight of 0..one (15 bits).
inline std::uint32_t blend(std::uint32_t day, std::uint32_t night, int weight) {
    std::uint32_t out = 0xFF000000u & night;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((day >> shift) & 0xFFu), n = static_cast<int>((night >> shift) & 0xFFu);
        const int c = n + (((d - n) * weight + (TwilightTable::one / 2)) >> 15);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Two neighbouring pixels mixed as blend() mixes each, with weights w0 and
// w1: the channels' differences times the weight in 32 bits, the weight
// split in two halves so that each fits a signed 16-bit multiplier.
inline void blendTwo(const std::uint32_t* day, const std::uint32_t* night, int w0, int w1, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(day)), zero);
    const __m128i n = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(night)), zero);
    const __m128i diff = _mm_sub_epi16(d, n);
    const int h0 = w0 >> 1, h1 = w1 >> 1;
    const __m128i k0 = _mm_set1_epi32(h0 | ((w0 - h0) << 16));
    const __m128i k1 = _mm_set1_epi32(h1 | ((w1 - h1) << 16));
    const __m128i half = _mm_set1_epi32(TwilightTable::one / 2);
    const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(diff, diff), k0), half), 15);
    const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(diff, diff), k1), half), 15);
    const __m128i c = _mm_add_epi16(_mm_packs_epi32(p0, p1), n);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(c, c));
}
#else
inline void blendTwo(const std::uint32_t* day, const std::uint32_t* night, int w0, int w1, std::uint8_t* out) {
    const std::uint32_t c[2] = {blend(day[0], night[0], w0), blend(day[1], night[1], w1)};
    std::memcpy(out, c, 8);
}
#endif

// The words hold R, G, B, A in memory order, A in the top byte.
bool littleEndian() {
    const std::uint32_t one = 1;
    std::uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

void fillRow(std::uint8_t* row, int width, const std::uint8_t colour[4]) {
    for (int x = 0; x < width; ++x) std::memcpy(row + 4 * x, colour, 4);
}

// The flat map for one sky: each column's hour angle's cosine and where
// the map's seam falls, so that any run of a row can be drawn.
class FlatPass {
public:
    FlatPass(const Projection& projection, const Sky& sky, const PreparedTextures& p)
        : p_(p), projection_(projection), table_(twilightTable()), hourCos_(p.width) {
        const int width = p.width;
        const double declination = sky.subSolar.latitude * radiansPerDegree;
        sinDec_ = static_cast<float>(std::sin(declination));
        cosDec_ = static_cast<float>(std::cos(declination));
        // Map column k shows longitude -180 + (k + 0.5) 360 / width; picture
        // column x shows map column x + shift.
        shift_ = static_cast<int>(std::lround(projection.centreLongitude * width / 360.0)) % width;
        if (shift_ < 0) shift_ += width;
        const double sunLongitude = sky.subSolar.longitude * radiansPerDegree;
        for (int x = 0; x < width; ++x) {
            const int k = (x + shift_) % width;
            hourCos_[x] = static_cast<float>(std::cos(p.columnLongitude[k] - 3.141592653589793 - sunLongitude));
        }
    }

    float sinDec() const { return sinDec_; }
    float cosDec() const { return cosDec_; }
    int shift() const { return shift_; }

    // Columns [x0, x1) of row y.
    void row(RgbaImage& image, int y, int x0, int x1) const {
        const int width = p_.width;
        std::uint8_t* out = image.row(y);
        const int j = y - projection_.mapTop;
        if (j < 0 || j >= p_.mapHeight) {
            fillRow(out + 4 * x0, x1 - x0, backgroundColour);
            return;
        }
        const TwilightTable& table = table_;
        const float* const hourCos = hourCos_.data();
        const float a = p_.rowSin[j] * sinDec_, b = p_.rowCos[j] * cosDec_;
        const std::uint32_t* dayRow = p_.day.data() + static_cast<std::size_t>(j) * width;
        const std::uint32_t* nightRow = p_.night.data() + static_cast<std::size_t>(j) * width;
        // Two runs, before and after the map's seam.
        for (int run = 0; run < 2; ++run) {
            const int from = std::max(x0, run == 0 ? 0 : width - shift_);
            const int to = std::min(x1, run == 0 ? width - shift_ : width);
            const int offset = run == 0 ? shift_ : shift_ - width;
            const auto one = [&](int x) {
                const float s = a + b * hourCos[x];
                const int k = x + offset;
                std::uint32_t c;
                if (s >= table.highSine) c = dayRow[k];
                else if (s <= table.lowSine) c = nightRow[k];
                else c = blend(dayRow[k], nightRow[k], table.weightAt(s));
                std::memcpy(out + 4 * x, &c, 4);
            };
            const float low = table.lowSine, high = table.highSine;
            int x = from;
#if defined(__SSE2__)
            // Four at a time: each wholly day, wholly night or in the
            // twilight, with the same sums and truncation as one().
            const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);
            const __m128 vlow = _mm_set1_ps(low), vhigh = _mm_set1_ps(high), vscale = _mm_set1_ps(table.scale);
            for (; x + 3 < to; x += 4) {
                const __m128 sines = _mm_add_ps(va, _mm_mul_ps(vb, _mm_loadu_ps(hourCos + x)));
                const int k = x + offset;
                const int day = _mm_movemask_ps(_mm_cmpge_ps(sines, vhigh));
                const int night = _mm_movemask_ps(_mm_cmple_ps(sines, vlow));
                if (day == 0xF) {
                    std::memcpy(out + 4 * x, dayRow + k, 16);
                } else if (night == 0xF) {
                    std::memcpy(out + 4 * x, nightRow + k, 16);
                } else if ((day | night) == 0) {
                    alignas(16) std::int32_t at[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                                    _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(sines, vlow), vscale)));
                    blendTwo(dayRow + k, nightRow + k, table.weight[at[0]], table.weight[at[1]], out + 4 * x);
                    blendTwo(dayRow + k + 2, nightRow + k + 2, table.weight[at[2]], table.weight[at[3]], out + 4 * x + 8);
                } else {
                    for (int i = 0; i < 4; ++i) one(x + i);
                }
            }
#endif
            for (; x + 1 < to; x += 2) {
                const float s0 = a + b * hourCos[x], s1 = a + b * hourCos[x + 1];
                if (s0 > low && s0 < high && s1 > low && s1 < high) {
                    // Both in the twilight, the picture's costly part.
                    const int k = x + offset;
                    blendTwo(dayRow + k, nightRow + k, table.weightAt(s0), table.weightAt(s1), out + 4 * x);
                } else {
                    one(x);
                    one(x + 1);
                }
            }
            if (x < to) one(x);
        }
    }

private:
    const PreparedTextures& p_;
    const Projection& projection_;
    const TwilightTable& table_;
    std::vector<float> hourCos_;
    float sinDec_ = 0, cosDec_ = 1;
    int shift_ = 0;
};

// Rows [rowBegin, rowEnd) of the picture.
void renderFlat(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures& p,
                int rowBegin, int rowEnd) {
    const FlatPass pass(projection, sky, p);
    for (int y = rowBegin; y < rowEnd; ++y) pass.row(image, y, 0, p.width);
}

// Bilinear sample of a map: the texel at `offset` (its column `column`) and
// the next ones right and down, weights fx, fy of 0..256 towards them; the
// two texel pairs widened to 16-bit lanes and mixed as small vectors.
struct Sampler {
    const std::uint32_t* texels;
    int width;
    int rowStride;   // 0 for a map of one row

    std::uint32_t at(int offset, int column, int fx, int fy) const {
        const std::uint32_t* r0 = texels + offset;
        const std::uint32_t* r1 = r0 + rowStride;
        std::uint32_t pair[4];
        if (column + 1 < width) {
            std::memcpy(pair, r0, 8);
            std::memcpy(pair + 2, r1, 8);
        } else {   // the seam: the next texel is the row's first
            pair[0] = r0[0];
            pair[1] = r0[1 - width];
            pair[2] = r1[0];
            pair[3] = r1[1 - width];
        }
        return mix(pair, fx, fy);
    }

#if defined(__SSE2__)
    static std::uint32_t mix(const std::uint32_t pair[4], int fx, int fy) {
        // a (256 - w) + b w as a 256 + (b - a) w: the same number, which
        // fits the lanes even where the difference wraps round.
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair + 2)), zero);
        const __m128i m = _mm_srli_epi16(
            _mm_add_epi16(_mm_slli_epi16(top, 8),
                          _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(static_cast<short>(fy)))),
            8);
        const __m128i right = _mm_srli_si128(m, 8);
        const __m128i c = _mm_srli_epi16(
            _mm_add_epi16(_mm_slli_epi16(m, 8),
                          _mm_mullo_epi16(_mm_sub_epi16(right, m), _mm_set1_epi16(static_cast<short>(fx)))),
            8);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
    }
#else
    typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
    typedef std::uint16_t Lanes8 __attribute__((vector_size(16)));
    typedef std::uint16_t Lanes4 __attribute__((vector_size(8)));
    typedef std::uint8_t Bytes4 __attribute__((vector_size(4)));
    static std::uint32_t mix(const std::uint32_t pair[4], int fx, int fy) {
        Bytes8 top, bottom;
        std::memcpy(&top, pair, 8);
        std::memcpy(&bottom, pair + 2, 8);
        const Lanes8 t = __builtin_convertvector(top, Lanes8), b = __builtin_convertvector(bottom, Lanes8);
        const std::uint16_t wy = static_cast<std::uint16_t>(fy), wx = static_cast<std::uint16_t>(fx);
        const Lanes8 m = (t * static_cast<std::uint16_t>(256 - wy) + b * wy) >> 8;
        Lanes4 left, right;
        std::memcpy(&left, &m, 8);
        std::memcpy(&right, reinterpret_cast<const char*>(&m) + 8, 8);
        const Lanes4 c = (left * static_cast<std::uint16_t>(256 - wx) + right * wx) >> 8;
        const Bytes4 out = __builtin_convertvector(c, Bytes4);
        std::uint32_t word;
        std::memcpy(&word, &out, 4);
        return word;
    }
#endif
};

Sampler samplerOf(const std::vector<std::uint32_t>& map, const PreparedTextures& p) {
    return {map.data(), p.mapWidth, p.mapHeight > 1 ? p.mapWidth : 0};
}

// Where the pixels of one row of the disc fall on the maps: the texel's
// place in the map and its column, the weights towards the next ones.
struct RowTexels {
    std::vector<int> offset, column, fx, fy;
    std::vector<float> u, v;
    explicit RowTexels(int width)
        : offset(width + lookAhead), column(width), fx(width), fy(width), u(width), v(width) {}
};

// The columns [first, last) of row y that the disc, with its anti-aliased
// ring, covers; none when first == last.
struct Span {
    int first = 0, last = 0;
};
Span discSpan(const Projection& projection, const PreparedTextures& p, int y) {
    const float radius = static_cast<float>(projection.discRadius);
    const float edge = 1.0f + 1.0f / radius;
    const float yy = p.discY[y];
    const float reach2 = edge * edge - yy * yy;
    if (reach2 <= 0.0f) return {};
    const float half = std::sqrt(reach2) * radius;
    Span s;
    s.first = std::clamp(static_cast<int>(std::floor(projection.discCentreX - half)), 0, p.width);
    s.last = std::clamp(static_cast<int>(std::ceil(projection.discCentreX + half)), s.first, p.width);
    return s;
}

// Where a row's disc pixels fall on the maps: texel, and weights towards
// the next texels right and down.
void rowTexels(GlobeTexels& geometry, const PreparedTextures& p, int y, Span span, RowTexels& out) {
    float* const u = out.u.data();
    float* const v = out.v.data();
    geometry.row(y, span.first, span.last, u, v);
    const float mapWidth = static_cast<float>(p.mapWidth);
    const int width = p.mapWidth;
    // The last row's texels are taken with the full weight of the row below
    // it, which is then the last row again (its stride 0 when alone).
    const int lastTop = std::max(0, p.mapHeight - 2);
    const float vLimit = static_cast<float>(p.mapHeight - 1);
    int* const offset = out.offset.data();
    int* const tx = out.column.data();
    int* const fx = out.fx.data();
    int* const fy = out.fy.data();
    for (int x = span.first; x < span.last; ++x) {
        // A map's width added so the conversion truncates a positive
        // number; one added to v for the same reason.
        const float uu = u[x] + mapWidth;
        float vv = v[x] < 0.0f ? 0.0f : v[x];
        vv = (vv > vLimit ? vLimit : vv) + 1.0f;
        const int iu = static_cast<int>(uu), iv = static_cast<int>(vv);
        const int column = iu - width;
        const int wrapped = column < 0 ? column + width : column;
        const int c = wrapped >= width ? wrapped - width : wrapped;
        const int row = iv - 1 < lastTop ? iv - 1 : lastTop;
        tx[x] = c;
        offset[x] = row * width + c;
        fx[x] = static_cast<int>((uu - static_cast<float>(iu)) * 256.0f);
        fy[x] = static_cast<int>((vv - 1.0f - static_cast<float>(row)) * 256.0f);
    }
}

// The globe row by row: the sky round the disc, the disc's pixels from
// colour(x, y, sine of the Sun's altitude), their edge smoothed at the limb.
template <typename BeginRow, typename Colour>
void drawDisc(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures& p,
              int rowBegin, int rowEnd, BeginRow beginRow, Colour colour) {
    const View view = viewFrom(projection.centre);
    double sun[3];
    unitVector(sky.subSolar, sun);
    const auto dot = [](const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const float sunEast = static_cast<float>(dot(view.east, sun));
    const float sunNorth = static_cast<float>(dot(view.north, sun));
    const float sunToViewer = static_cast<float>(dot(view.toViewer, sun));
    const float radius = static_cast<float>(projection.discRadius);
    const float edge2 = (1.0f + 1.0f / radius) * (1.0f + 1.0f / radius);
    const float inner2 = (1.0f - 1.0f / radius) * (1.0f - 1.0f / radius);

    std::vector<float> sines(static_cast<std::size_t>(image.width) + lookAhead, 0.0f);
    float* const sine = sines.data();
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::uint8_t* o = image.row(y);
        const Span span = discSpan(projection, p, y);
        for (int x = 0; x < span.first; ++x) std::memcpy(o + 4 * x, skyColour, 4);
        for (int x = span.last; x < image.width; ++x) std::memcpy(o + 4 * x, skyColour, 4);
        if (span.first == span.last) continue;
        const float yy = p.discY[y];
        const float ySun = yy * sunNorth, yy2 = yy * yy;
        const float* const discX = p.discX.data();
        for (int x = span.first; x < span.last; ++x) {
            const float xx = discX[x];
            const float rest = 1.0f - (xx * xx + yy2);
            sine[x] = xx * sunEast + ySun + std::sqrt(rest > 0.0f ? rest : 0.0f) * sunToViewer;
        }
        beginRow(y, span, sine);
        for (int x = span.first; x < span.last; ++x) {
            const float xx = discX[x];
            const float r2 = xx * xx + yy2;
            if (r2 >= edge2) {
                std::memcpy(o + 4 * x, skyColour, 4);
                continue;
            }
            std::uint32_t c = colour(x, y, sine[x]);
            if (r2 > inner2) {
                // The limb: the part of the pixel inside the disc.
                const float cover = std::clamp((1.0f - std::sqrt(r2)) * radius + 0.5f, 0.0f, 1.0f);
                c = blend(c, 0xFF000000u, static_cast<int>(cover * TwilightTable::one));
            }
            std::memcpy(o + 4 * x, &c, 4);
        }
    }
}

inline std::uint32_t dayOrNight(float sine, std::uint32_t day, std::uint32_t night, const TwilightTable& table) {
    if (sine >= table.highSine) return day;
    if (sine <= table.lowSine) return night;
    return blend(day, night, table.weightAt(sine));
}

void renderGlobe(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures& p,
                 int rowBegin, int rowEnd) {
    const TwilightTable& table = twilightTable();
    if (p.viewPrepared && p.view.latitude == projection.centre.latitude &&
        p.view.longitude == projection.centre.longitude) {
        // The maps already sampled for this view: only the Sun moves.
        const std::uint32_t* day = p.viewDay.data();
        const std::uint32_t* night = p.viewNight.data();
        const int width = p.width;
        drawDisc(image, projection, sky, p, rowBegin, rowEnd, [](int, Span, const float*) {},
                 [&](int x, int y, float sine) {
                     const std::size_t i = static_cast<std::size_t>(y) * width + x;
                     return dayOrNight(sine, day[i], night[i], table);
                 });
        return;
    }
    const Sampler day = samplerOf(p.day, p), night = samplerOf(p.night, p);
    RowTexels texels(image.width);
    GlobeTexels geometry(projection, p);
    const float* sines = nullptr;
    const std::uint32_t* const dayTexels = p.day.data();
    const std::uint32_t* const nightTexels = p.night.data();
    drawDisc(image, projection, sky, p, rowBegin, rowEnd,
             [&](int y, Span span, const float* rowSines) {
                 rowTexels(geometry, p, y, span, texels);
                 sines = rowSines;
             },
             [&](int x, int, float sine) {
                 // The texels a few pixels on, from the maps they will need,
                 // fetched while this one is drawn.
                 const int ahead = x + lookAhead;
                 const int i = texels.offset[ahead];
                 if (sines[ahead] > table.lowSine) {
                     __builtin_prefetch(dayTexels + i);
                     __builtin_prefetch(dayTexels + i + p.mapWidth);
                 }
                 if (sines[ahead] < table.highSine) {
                     __builtin_prefetch(nightTexels + i);
                     __builtin_prefetch(nightTexels + i + p.mapWidth);
                 }
                 const int at = texels.offset[x], column = texels.column[x], fx = texels.fx[x], fy = texels.fy[x];
                 if (sine >= table.highSine) return day.at(at, column, fx, fy);
                 if (sine <= table.lowSine) return night.at(at, column, fx, fy);
                 return blend(day.at(at, column, fx, fy), night.at(at, column, fx, fy), table.weightAt(sine));
             });
}

// The Sun's and the Moon's figures; the boxes they may have drawn in are
// added to `boxes`.
void drawFigures(RgbaImage& image, const Projection& projection, const Sky& sky, std::vector<PixelBox>& boxes) {
    const double radius = figureRadius(image.width, image.height);
    // The Sun's glow reaches farthest, 2.2 radii.
    const double reach = 2.2 * radius + 2.0;
    const auto place = [&](GeoPoint at, auto draw) {
        const std::optional<PixelPoint> c = projection.toPixel(at);
        if (!c) return;
        const auto drawAt = [&](PixelPoint q) {
            draw(q);
            const int x0 = static_cast<int>(std::floor(q.x - reach)), y0 = static_cast<int>(std::floor(q.y - reach));
            const int x1 = static_cast<int>(std::ceil(q.x + reach)), y1 = static_cast<int>(std::ceil(q.y + reach));
            boxes.push_back(PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
        };
        drawAt(*c);
        // A flat map wraps round: a figure at one edge shows at the other.
        if (projection.kind == Projection::Kind::flat) {
            if (c->x < 3 * radius) drawAt(PixelPoint{c->x + image.width, c->y});
            if (c->x > image.width - 3 * radius) drawAt(PixelPoint{c->x - image.width, c->y});
        }
    };
    place(sky.subSolar, [&](PixelPoint c) { drawSun(image, c, radius); });
    place(sky.subLunar, [&](PixelPoint c) { drawMoon(image, c, radius, sky.moonIlluminated, sky.moonBrightLimb); });
}

void checkInputs(const Scene& scene, const Options& options, const PreparedTextures& prepared) {
    checkSize(options.projection, options.width, options.height);
    if (prepared.kind != options.projection || prepared.width != options.width || prepared.height != options.height)
        throw std::invalid_argument("the textures were prepared for another size or projection");
    if (!std::isfinite(scene.moment.julianDate) || !std::isfinite(scene.observer.where.latitude) ||
        !std::isfinite(scene.observer.where.longitude) || !std::isfinite(options.centreLongitude) ||
        !std::isfinite(options.lookFromPoint.latitude) || !std::isfinite(options.lookFromPoint.longitude))
        throw std::invalid_argument("a moment or a place that is not a number");
    if (!littleEndian()) throw std::logic_error("the picture's pixel words assume a little-endian machine");
}

// The figures and the painter over the Earth, and where they drew.
void drawOverlays(Frame& frame, const Scene& scene, const Options& options) {
    frame.overlays.clear();
    frame.labelled = options.labels;
    if (!options.labels) return;
    drawFigures(frame.image, frame.projection, frame.sky, frame.overlays);
    if (options.painter) {
        options.painter->paint(frame.image, frame.projection, frame.sky, scene);
        for (const PixelBox& b : options.painter->lastPainted(frame.image)) frame.overlays.push_back(b);
    }
}

// Columns [x0, x1) of a picture row.
struct RowRun {
    int y, x0, x1;
};

// Adds the runs of columns [from, to) of row y, taken round the picture's
// width, to `runs`.
void addWrapped(std::vector<RowRun>& runs, int y, long long from, long long to, int width) {
    if (to - from >= width) {
        runs.push_back({y, 0, width});
        return;
    }
    if (to <= from) return;
    long long start = from % width;
    if (start < 0) start += width;
    const long long end = start + (to - from);
    runs.push_back({y, static_cast<int>(start), static_cast<int>(std::min<long long>(end, width))});
    if (end > width) runs.push_back({y, 0, static_cast<int>(end - width)});
}

// The runs of each map row where the flat picture may not be wholly day
// or wholly night for that sky: a little wider than the twilight itself,
// so that rounding cannot leave a pixel of it out.
void twilightRuns(const FlatPass& pass, const Projection& projection, const Sky& sky, const PreparedTextures& p,
                  std::vector<RowRun>& runs) {
    const TwilightTable& table = twilightTable();
    // Far above the floats' rounding of the sine of the Sun's altitude.
    constexpr double margin = 1e-5;
    const double pi = 3.141592653589793;
    const int width = p.width;
    const double sunLongitude = sky.subSolar.longitude * radiansPerDegree;
    const int rowBegin = std::max(0, projection.mapTop);
    const int rowEnd = std::min(p.height, projection.mapTop + p.mapHeight);
    // Column x shows hour angle (x + shift + 0.5) 2 pi / width - pi - the
    // Sun's longitude: the column of an hour angle, before wrapping.
    const auto column = [&](double hour) { return (hour + pi + sunLongitude) * width / (2 * pi) - pass.shift() - 0.5; };
    for (int y = rowBegin; y < rowEnd; ++y) {
        const int j = y - projection.mapTop;
        // The sine is a + b cos(hour angle).
        const double a = double(p.rowSin[j]) * double(pass.sinDec());
        const double b = double(p.rowCos[j]) * double(pass.cosDec());
        const double low = double(table.lowSine) - margin, high = double(table.highSine) + margin;
        if (!(b > 1e-9)) {
            if (a > low && a < high) runs.push_back({y, 0, width});
            continue;
        }
        const double cosHigh = (high - a) / b, cosLow = (low - a) / b;
        if (cosHigh <= -1.0 || cosLow >= 1.0) continue;   // all day or all night
        // Between day and night where |hour angle| lies in (h1, h2).
        const double h1 = std::acos(std::min(cosHigh, 1.0)), h2 = std::acos(std::max(cosLow, -1.0));
        for (int side = -1; side <= 1; side += 2) {
            const double e0 = side > 0 ? h1 : -h2, e1 = side > 0 ? h2 : -h1;
            addWrapped(runs, y, static_cast<long long>(std::floor(column(e0))) - 2,
                       static_cast<long long>(std::ceil(column(e1))) + 3, width);
        }
    }
}

// Sorted by row and column, overlapping or touching runs joined: the runs
// put in order of rows by counting, then each row's few by column.
void joinRuns(std::vector<RowRun>& runs, int height) {
    std::vector<int> start(static_cast<std::size_t>(height) + 1, 0);
    for (const RowRun& r : runs) ++start[r.y + 1];
    for (int y = 0; y < height; ++y) start[y + 1] += start[y];
    std::vector<RowRun> sorted(runs.size());
    for (const RowRun& r : runs) sorted[start[r.y]++] = r;
    // start[y] is now where row y + 1 begins.
    std::size_t n = 0, begin = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t end = static_cast<std::size_t>(start[y]);
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(begin), sorted.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const RowRun& l, const RowRun& r) { return l.x0 < r.x0; });
        for (std::size_t i = begin; i < end; ++i) {
            const RowRun& r = sorted[i];
            if (n > 0 && sorted[n - 1].y == r.y && r.x0 <= sorted[n - 1].x1)
                sorted[n - 1].x1 = std::max(sorted[n - 1].x1, r.x1);
            else
                sorted[n++] = r;
        }
        begin = end;
    }
    sorted.resize(n);
    runs.swap(sorted);
}

void addBox(std::vector<RowRun>& runs, const PixelBox& b, int width, int height) {
    const int x0 = std::max(b.x, 0), x1 = std::min(b.x + b.width, width);
    const int y0 = std::max(b.y, 0), y1 = std::min(b.y + b.height, height);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) runs.push_back({y, x0, x1});
}

// Boxes covering the runs, a strip of rows at a time: few enough boxes for
// a window to show each on its own.
std::vector<PixelBox> boxesOf(const std::vector<RowRun>& runs) {
    constexpr int strip = 16;
    std::vector<PixelBox> boxes;
    std::vector<RowRun> inStrip;
    for (std::size_t i = 0; i < runs.size();) {
        const int top = runs[i].y / strip * strip;
        int bottom = runs[i].y + 1;
        inStrip.clear();
        for (; i < runs.size() && runs[i].y < top + strip; ++i) {
            inStrip.push_back({top, runs[i].x0, runs[i].x1});
            bottom = runs[i].y + 1;
        }
        std::sort(inStrip.begin(), inStrip.end(), [](const RowRun& l, const RowRun& r) { return l.x0 < r.x0; });
        for (std::size_t k = 0; k < inStrip.size();) {
            int x0 = inStrip[k].x0, x1 = inStrip[k].x1;
            for (++k; k < inStrip.size() && inStrip[k].x0 <= x1; ++k) x1 = std::max(x1, inStrip[k].x1);
            boxes.push_back(PixelBox{x0, top, x1 - x0, bottom - top});
        }
    }
    return boxes;
}

bool sameProjection(const Projection& a, const Projection& b) {
    return a.kind == b.kind && a.width == b.width && a.height == b.height && a.centreLongitude == b.centreLongitude &&
           a.mapTop == b.mapTop && a.mapHeight == b.mapHeight && a.centre.latitude == b.centre.latitude &&
           a.centre.longitude == b.centre.longitude && a.discCentreX == b.discCentreX &&
           a.discCentreY == b.discCentreY && a.discRadius == b.discRadius;
}

}  // namespace

void renderInto(Frame& frame, const Scene& scene, const Options& options, const PreparedTextures& prepared) {
    checkInputs(scene, options, prepared);
    frame.sky = skyAt(scene.moment);
    frame.projection = projectionFor(options, frame.sky, scene.observer);
    if (frame.image.width != options.width || frame.image.height != options.height)
        frame.image = RgbaImage(options.width, options.height);
    const auto rows = [&](int begin, int end) {
        if (options.projection == Projection::Kind::flat)
            renderFlat(frame.image, frame.projection, frame.sky, prepared, begin, end);
        else
            renderGlobe(frame.image, frame.projection, frame.sky, prepared, begin, end);
    };
    if (options.bands) {
        // Bands of rows, each written by one call only.
        const int count = std::max(1, options.bands->bands());
        const int height = frame.image.height;
        options.bands->run(count, [&](int band) {
            rows(static_cast<int>(static_cast<long long>(height) * band / count),
                 static_cast<int>(static_cast<long long>(height) * (band + 1) / count));
        });
    } else {
        rows(0, frame.image.height);
    }
    drawOverlays(frame, scene, options);
}

std::vector<PixelBox> updateInto(Frame& frame, const Scene& scene, const Options& options,
                                 const PreparedTextures& prepared) {
    checkInputs(scene, options, prepared);
    const Sky sky = skyAt(scene.moment);
    const Projection projection = projectionFor(options, sky, scene.observer);
    const PixelBox whole{0, 0, options.width, options.height};
    // A pixel wholly day for one sky and wholly night for the other would
    // lie outside both twilights. The sine of the Sun's altitude anywhere
    // changes by at most the distance between the Sun's two directions, so
    // while that stays below the sines' span from full day to full night,
    // no pixel can.
    double before[3], after[3];
    unitVector(frame.sky.subSolar, before);
    unitVector(sky.subSolar, after);
    const double moved = std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
    const TwilightTable& table = twilightTable();
    const bool partial = options.projection == Projection::Kind::flat && frame.image.width == options.width &&
                         frame.image.height == options.height && frame.labelled == options.labels &&
                         sameProjection(frame.projection, projection) &&
                         moved < 0.8 * (double(table.highSine) - double(table.lowSine));
    if (!partial) {
        renderInto(frame, scene, options, prepared);
        return {whole};
    }
    std::vector<RowRun> runs;
    {
        const FlatPass old(frame.projection, frame.sky, prepared);
        twilightRuns(old, frame.projection, frame.sky, prepared, runs);
    }
    const FlatPass pass(projection, sky, prepared);
    twilightRuns(pass, projection, sky, prepared, runs);
    for (const PixelBox& b : frame.overlays) addBox(runs, b, options.width, options.height);
    joinRuns(runs, options.height);
    frame.sky = sky;
    frame.projection = projection;
    for (const RowRun& r : runs) pass.row(frame.image, r.y, r.x0, r.x1);
    drawOverlays(frame, scene, options);
    for (const PixelBox& b : frame.overlays) addBox(runs, b, options.width, options.height);
    joinRuns(runs, options.height);
    return boxesOf(runs);
}

void prepareGlobeView(PreparedTextures& prepared, GeoPoint centre) {
    if (prepared.kind != Projection::Kind::globe) throw std::invalid_argument("a view is prepared for a globe only");
    Options options;
    options.projection = Projection::Kind::globe;
    options.width = prepared.width;
    options.height = prepared.height;
    options.lookFrom = Options::LookFrom::point;
    options.lookFromPoint = centre;
    const Projection projection = projectionFor(options, Sky{}, Observer{});
    const std::size_t pixels = static_cast<std::size_t>(prepared.width) * prepared.height;
    prepared.viewDay.assign(pixels, 0xFF000000u);
    prepared.viewNight.assign(pixels, 0xFF000000u);
    const Sampler day = samplerOf(prepared.day, prepared), night = samplerOf(prepared.night, prepared);
    RowTexels texels(prepared.width);
    GlobeTexels geometry(projection, prepared);
    for (int y = 0; y < prepared.height; ++y) {
        const Span span = discSpan(projection, prepared, y);
        rowTexels(geometry, prepared, y, span, texels);
        for (int x = span.first; x < span.last; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * prepared.width + x;
            prepared.viewDay[i] = day.at(texels.offset[x], texels.column[x], texels.fx[x], texels.fy[x]);
            prepared.viewNight[i] = night.at(texels.offset[x], texels.column[x], texels.fx[x], texels.fy[x]);
        }
    }
    prepared.view = projection.centre;
    prepared.viewPrepared = true;
}

Frame render(const Scene& scene, const Options& options, const PreparedTextures& prepared) {
    Frame frame;
    renderInto(frame, scene, options, prepared);
    return frame;
}

}  // namespace tellura::daynight
