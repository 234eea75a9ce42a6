// Projections, their polynomial transforms and the fixed-width number and position
// fields of plan and catalogue files.
#include "tools/chartkit/georef.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace ChartKit {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// The result is dimensionless and zero at the equator, and it grows without bound towards the
// poles, so callers need latitudes strictly between -90 and 90. Latitude 60 gives ln(tan 75°),
// about 1.317.
double MercatorY(double latDeg) { return std::log(std::tan(kPi / 4 + latDeg * kDeg / 2)); }
double InverseMercatorY(double m) { return (2 * std::atan(std::exp(m)) - kPi / 2) / kDeg; }

}  // namespace

// A degree of latitude is 60 nautical miles; a degree of longitude is shortened by the cosine of
// the reference latitude. With 10 pixels per mile and a reference at 60 degrees, perDegLon is 300.
// Pixel y grows downwards, hence the subtraction. Dividing the Mercator difference by kDeg puts it
// in degrees of longitude at the equator, so both kinds have the same north-south scale at the
// reference latitude.
QPointF Projection::ToPixel(LatLon p) const {
    const double cosRef = std::cos(reference.lat * kDeg);
    const double perDegLon = pixelsPerNm * 60.0 * cosRef;
    double x = referencePixel.x() + (p.lon - reference.lon) * perDegLon;
    double y;
    if (kind == Kind::Mercator)
        y = referencePixel.y() - (MercatorY(p.lat) - MercatorY(reference.lat)) / kDeg * perDegLon;
    else
        y = referencePixel.y() - (p.lat - reference.lat) * pixelsPerNm * 60.0;
    return {x, y};
}

// Solves the equations of ToPixel backwards, so a change to either method must be mirrored in the
// other. Both divisions need a non-zero pixelsPerNm and a reference latitude away from the poles.
LatLon Projection::ToLatLon(QPointF pixel) const {
    const double cosRef = std::cos(reference.lat * kDeg);
    const double perDegLon = pixelsPerNm * 60.0 * cosRef;
    LatLon p;
    p.lon = reference.lon + (pixel.x() - referencePixel.x()) / perDegLon;
    if (kind == Kind::Mercator)
        p.lat = InverseMercatorY(MercatorY(reference.lat) -
                                 (pixel.y() - referencePixel.y()) / perDegLon * kDeg);
    else
        p.lat = reference.lat - (pixel.y() - referencePixel.y()) / (pixelsPerNm * 60.0);
    return p;
}

// One pixel covers scale * 0.0254 / dpi metres of ground, and a nautical mile is 1852 metres. At
// 1:50000 and 254 dpi a pixel is 5 m, giving 370.4 pixels per mile.
double PixelsPerNmForScale(double scale, double dpi) {
    if (scale <= 0 || dpi <= 0) throw std::invalid_argument("scale and resolution must be positive");
    return 1852.0 / (scale * 0.0254 / dpi);
}

// ---------------------------------------------------------------- fields

std::string NumberField(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("number field of a non-finite value");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%+.16E", value);
    std::string text = buffer;
    // "+d.dddddddddddddddE+xx" is 23 characters; values beyond two exponent digits
    // do not fit the field: tiny ones are written as zero.
    if (text.size() != 23) {
        // Only a three-digit exponent changes the length, so the value here is either about 1e-100
        // or smaller, or 1e100 or larger. The limit merely tells these two groups apart. The sign
        // of a tiny negative value is dropped.
        if (std::fabs(value) < 1e-90) return "+0.0000000000000000E+00";
        throw std::invalid_argument("number too large for a 23-character field");
    }
    return text;
}

std::string PositionField(LatLon position) {
    auto part = [](double degrees, int degreeDigits, char plus, char minus) {
        // Rounding to whole thousandths of a minute comes before the split into degrees and
        // minutes, so a carry reaches the degrees. 9.9999999 becomes 600000, written as 10 degrees
        // 00.000 and never as 9 degrees 60.000.
        long thousandths = std::lround(std::fabs(degrees) * 60000.0);
        long d = thousandths / 60000, rest = thousandths % 60000;
        char buffer[32];
        // The minus sign needs a non-zero rounded value, so a tiny negative angle is written as
        // plus zero. Latitude 12.5 gives 750000, then d = 12 and rest = 30000, which prints as
        // +1230000.
        std::snprintf(buffer, sizeof buffer, "%c%0*ld%02ld%03ld", degrees < 0 && thousandths ? minus : plus,
                      degreeDigits, d, rest / 1000, rest % 1000);
        return std::string(buffer);
    };
    std::string text = part(position.lat, 2, '+', '-') + part(position.lon, 3, '+', '-');
    // The widths in part are minimums, so a three-digit latitude or a four-digit longitude
    // lengthens the text and is caught here.
    if (text.size() != 17) throw std::invalid_argument("position out of range for a position field");
    return text;
}

std::string CatalogueVertex(LatLon position) {
    // The same digits as a plan position field: latitude 8, longitude 9 characters.
    return PositionField(position);
}

// Uses the same grid of 60000 steps per degree as PositionField, and both round halves away from
// zero, so the result is the position that the text field would express.
LatLon RoundToField(LatLon position) {
    auto r = [](double degrees) { return std::round(degrees * 60000.0) / 60000.0; };
    return {r(position.lat), r(position.lon)};
}

// ---------------------------------------------------------------- fitting

namespace {

// Least squares by Householder QR: minimises |A x - b|, A has m rows, n columns.
std::vector<double> SolveLeastSquares(std::vector<std::vector<double>> a, std::vector<double> b) {
    // Both arguments are copies that are overwritten as work space. With fewer rows than columns,
    // a later column has nothing left to sum, its norm is zero and the fit is rejected.
    const std::size_t m = a.size(), n = a.empty() ? 0 : a[0].size();
    for (std::size_t k = 0; k < n; ++k) {
        double norm = 0;
        for (std::size_t i = k; i < m; ++i) norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        if (norm == 0) throw std::runtime_error("singular transform fit");
        // Giving alpha the sign opposite to the pivot makes the subtraction below add magnitudes,
        // which avoids cancellation. For a column (3, 4) the norm is 5, alpha is -5 and v is (8,
        // 4); the reflection turns the column into (-5, 0).
        double alpha = a[k][k] > 0 ? -norm : norm;
        std::vector<double> v(m, 0.0);
        for (std::size_t i = k; i < m; ++i) v[i] = a[i][k];
        v[k] -= alpha;
        double vv = 0;
        for (std::size_t i = k; i < m; ++i) vv += v[i] * v[i];
        if (vv == 0) continue;
        for (std::size_t j = k; j < n; ++j) {
            double dot = 0;
            for (std::size_t i = k; i < m; ++i) dot += v[i] * a[i][j];
            double f = 2 * dot / vv;
            for (std::size_t i = k; i < m; ++i) a[i][j] -= f * v[i];
        }
        // The right-hand side must get the same reflection as the matrix, or the triangular system
        // would no longer match it. Reflections keep lengths, so the least-squares solution is
        // unchanged.
        double dot = 0;
        for (std::size_t i = k; i < m; ++i) dot += v[i] * b[i];
        double f = 2 * dot / vv;
        for (std::size_t i = k; i < m; ++i) b[i] -= f * v[i];
    }
    std::vector<double> x(n, 0.0);
    // Back substitution from the last unknown up. Testing before decrementing lets the unsigned
    // index reach 0 and stop without wrapping.
    for (std::size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < n; ++j) sum -= a[k][j] * x[j];
        if (std::fabs(a[k][k]) < 1e-300) throw std::runtime_error("singular transform fit");
        x[k] = sum / a[k][k];
    }
    return x;
}

// Exponents (i of X, j of Y) of the terms, in the files' order.
const int kTermX[12] = {0, 1, 0, 2, 1, 0, 3, 2, 1, 0, 0, 0};
// Read in pairs with kTermX: index 4 is X*Y. The first ten pairs make a full cubic, and the last
// two add Y^4 and Y^5. No coefficient list may be longer than these tables.
const int kTermY[12] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3, 4, 5};

// Fits out = offset + sum c_k term_k(in - inOffset) over sample points.
std::vector<double> FitTerms(const std::vector<QPointF>& in, const std::vector<double>& out, QPointF inOffset,
                             double outOffset, int terms) {
    // Inputs are scaled to the range -1 to 1, because raw cubes and fifth powers of large offsets
    // would swamp the low-order columns and spoil the solution.
    double sx = 0, sy = 0;
    for (const auto& p : in) {
        sx = std::max(sx, std::fabs(p.x() - inOffset.x()));
        sy = std::max(sy, std::fabs(p.y() - inOffset.y()));
    }
    // Avoids dividing by zero when the samples have no spread on an axis. The column for that axis
    // is then all zeros, which the solver reports as singular.
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    for (std::size_t s = 0; s < in.size(); ++s) {
        double X = (in[s].x() - inOffset.x()) / sx, Y = (in[s].y() - inOffset.y()) / sy;
        std::vector<double> row(terms);
        for (int k = 0; k < terms; ++k) row[k] = std::pow(X, kTermX[k]) * std::pow(Y, kTermY[k]);
        a.push_back(row);
        b.push_back(out[s] - outOffset);
    }
    std::vector<double> c = SolveLeastSquares(a, b);
    // Undoes the scaling so that Apply can work on plain offsets. With sx = 10, a fitted X^2
    // coefficient of 5 becomes 0.05.
    for (int k = 0; k < terms; ++k) c[k] /= std::pow(sx, kTermX[k]) * std::pow(sy, kTermY[k]);
    return c;
}

}  // namespace

double CoefficientSet::Apply(bool second, double u, double v) const {
    double X = u - inOffset[0], Y = v - inOffset[1];
    const std::vector<double>& c = second ? secondCoefficients : firstCoefficients;
    double sum = 0;
    for (std::size_t k = 0; k < c.size(); ++k) sum += c[k] * std::pow(X, kTermX[k]) * std::pow(Y, kTermY[k]);
    return sum + (second ? outOffset[1] : outOffset[0]);
}

// Builds the set mapping `forward` over the sample inputs; `forward` returns the two outputs.
CoefficientSet FitSet(const std::vector<QPointF>& samples, QPointF inCentre,
                      const std::function<QPointF(QPointF)>& forward) {
    std::vector<double> first, second;
    for (const auto& s : samples) {
        QPointF o = forward(s);
        first.push_back(o.x());
        second.push_back(o.y());
    }
    // Fitting differences from the image of the centre keeps the targets small; the constant term
    // takes up what misfit remains there.
    QPointF outCentre = forward(inCentre);
    CoefficientSet set;
    set.inOffset = {inCentre.x(), inCentre.y()};
    set.outOffset = {outCentre.x(), outCentre.y()};
    // The second output gets the two extra Y terms because latitude and pixel y are related by a
    // curve under Mercator, while longitude and pixel x are related linearly.
    set.firstCoefficients = FitTerms(samples, first, inCentre, outCentre.x(), 10);
    set.secondCoefficients = FitTerms(samples, second, inCentre, outCentre.y(), 12);
    // The fit must reproduce the mapping closely everywhere it was sampled.
    double worst = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        worst = std::max(worst, std::fabs(set.Apply(false, samples[i].x(), samples[i].y()) - first[i]));
        worst = std::max(worst, std::fabs(set.Apply(true, samples[i].x(), samples[i].y()) - second[i]));
    }
    // The largest miss is recorded, not tested, so judging it is left to the caller. It is in the
    // units of the outputs: pixels or seconds of arc.
    set.worstResidual = worst;
    return set;
}

// Fills four sets: 0 is chart datum to pixels, 1 is pixels to chart datum, and 2 and 3 are the
// same pair for WGS84.
ZoneTransforms MakeZoneTransforms(const ZoneDescription& zone) {
    if (zone.border.empty()) throw std::invalid_argument("a zone needs a border");
    const Projection& proj = zone.projection;
    double minLat = 1e9, maxLat = -1e9, minLon = 1e9, maxLon = -1e9;
    for (const auto& p : zone.border) {
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
        minLon = std::min(minLon, p.lon);
        maxLon = std::max(maxLon, p.lon);
    }
    // Sample a little beyond the border so points near it convert well.
    double padLat = std::max((maxLat - minLat) * 0.15, 1.0 / 60), padLon = std::max((maxLon - minLon) * 0.15, 1.0 / 60);
    // The padding is at least one minute of arc per side, so even a single-point border yields a
    // grid with spread on both axes. A border one degree high grows by 0.15 degrees each way.
    minLat -= padLat;
    maxLat += padLat;
    minLon -= padLon;
    maxLon += padLon;
    const LatLon centre{(minLat + maxLat) / 2, (minLon + maxLon) / 2};
    const LatLon shift = zone.wgs84ShiftMinutes.value_or(LatLon{0, 0});
    const double shiftLatS = shift.lat * 60, shiftLonS = shift.lon * 60;  // seconds of arc

    // Inputs in seconds of arc (longitude first) and pixels.
    const int n = 15;
    std::vector<QPointF> geo, pixels;
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            LatLon p{minLat + (maxLat - minLat) * i / (n - 1), minLon + (maxLon - minLon) * j / (n - 1)};
            geo.push_back({p.lon * 3600, p.lat * 3600});
            QPointF px = proj.ToPixel(p);
            minX = std::min(minX, px.x());
            maxX = std::max(maxX, px.x());
            minY = std::min(minY, px.y());
            maxY = std::max(maxY, px.y());
        }
    }
    // The reverse fits use an even grid over the box that encloses the projected samples, so they
    // cover the same ground as the forward ones.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            pixels.push_back({minX + (maxX - minX) * j / (n - 1), minY + (maxY - minY) * i / (n - 1)});

    auto geoToPixel = [&](QPointF lonLatS) { return proj.ToPixel({lonLatS.y() / 3600, lonLatS.x() / 3600}); };
    auto pixelToGeo = [&](QPointF px) {
        LatLon p = proj.ToLatLon(px);
        return QPointF(p.lon * 3600, p.lat * 3600);
    };
    const QPointF geoCentre(centre.lon * 3600, centre.lat * 3600);
    const QPointF pixelCentre = proj.ToPixel(centre);

    ZoneTransforms t;
    t.sets[0] = FitSet(geo, geoCentre, geoToPixel);
    t.sets[1] = FitSet(pixels, pixelCentre, pixelToGeo);
    if (zone.wgs84ShiftMinutes) {
        // WGS84 + shift = chart datum.
        std::vector<QPointF> wgs;
        // Samples and centre are moved into WGS84 too, so this set is fitted over the same ground
        // as set 0. With a latitude shift of 0.1 minutes, or 6 seconds, chart latitude 106 seconds
        // is sampled as 100, and the lambda adds the 6 back before projecting.
        for (const auto& g : geo) wgs.push_back({g.x() - shiftLonS, g.y() - shiftLatS});
        t.sets[2] = FitSet(wgs, QPointF(geoCentre.x() - shiftLonS, geoCentre.y() - shiftLatS),
                           [&](QPointF w) { return geoToPixel({w.x() + shiftLonS, w.y() + shiftLatS}); });
        t.sets[3] = FitSet(pixels, pixelCentre, [&](QPointF px) {
            QPointF g = pixelToGeo(px);
            return QPointF(g.x() - shiftLonS, g.y() - shiftLatS);
        });
    } else {
        // Without a shift the two datums are treated as equal, so all four sets are filled either
        // way.
        t.sets[2] = t.sets[0];
        t.sets[3] = t.sets[1];
    }
    for (const auto& s : t.sets) t.worstResidual = std::max(t.worstResidual, s.worstResidual);
    return t;
}

}  // namespace ChartKit
