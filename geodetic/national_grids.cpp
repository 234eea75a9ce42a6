// The Norwegian (NGO) and Danish (System 34) national grids: complex
// polynomials of the co-ordinates of a UTM zone, which the Transverse
// Mercator series converts to and from geographicals.
//
// Both polynomials act on complex numbers north + j east, so a grid
// direction is turned by the argument of the polynomial's derivative
// (clockwise, as seen on the map) and lengths are scaled by its modulus;
// convergence and point scale follow from the UTM zone's.
#include <cmath>
#include <complex>

#include "geodetic/projection.h"
#include "geodetic/reach.h"

namespace {

using Complex = std::complex<double>;

// ---- Norwegian ------------------------------------------------------------------
//
// Axes. The catalogue, the method names and the table-value block count the
// NGO axes from 0 ("NGO (Axis I)" is 0); the tables below count them from 1,
// so table axis i belongs to stored axis i - 1. An axis outside 0 to 7 is
// refused before any table is read.

constexpr int kNgoAxes = 8;
constexpr double kNgoUnit = 1.862645149230957e-06;  // 1000 / 2^29

struct NgoAxis {
  double x0;
  Complex c[5];  // C1 (fourth power) .. C5 (constant)
};

const NgoAxis kNgoTable[kNgoAxes] = {
    {300000, {{0.121, -0.299}, {1.767, -28.481}, {-50.956, 565.997}, {536287.325, 24053.06}, {-67496.901, -160874.047}}},
    {300000, {{0.013, -0.067}, {0.074, -5.906}, {-2.206, 118.305}, {536640.347, 4990.631}, {-70944.16, -33508.964}}},
    {400000, {{0.053, 0.184}, {0.642, 16.803}, {-17.064, -321.743}, {536523.332, -14189.735}, {30069.122, 91253.101}}},
    {900000, {{0.03, -0.17}, {0.82, -17.961}, {-16.136, 283.836}, {536488.296, 15219.978}, {7329821.436, 419391.187}}},
    {1100000, {{0.038, 0.14}, {0.994, 19.323}, {-17.076, -278.899}, {536452.414, -16389.092}, {7529815.306, 579208.227}}},
    {1300000, {{0.014, 0.008}, {0.01, -1.128}, {-0.095, 15.64}, {536660.865, 975.675}, {7728548.305, 495475.09}}},
    {1300000, {{0.042, 0.17}, {1.308, 1.308}, {-20.071, 288.252}, {536385.8, 18539.914}, {7729981.558, 417891.157}}},
    {1300000, {{0.054, 0.176}, {1.256, 21.287}, {-19.024, -280.044}, {536399.941, -18052.407}, {7729908.152, 579458.078}}},
};

// The regional second stage of table axes 1 to 3, by region 1 to 12.
struct NgoRegion {
  double n, e, s, t;
};
const NgoRegion kNgoRegions[12] = {
    {1.621, 1.571, 5.057, 4.218},   {0.353, 1.097, 1.648, 6.569},  {1.11, 0.234, -0.432, 3.504},
    {2.678, 1.706, 6.785, 3.732},   {2.228, 1.015, 6.012, 2.368},  {1.59, 0.941, 5.116, 2.947},
    {1.177, 0.574, 1.239, 1.888},   {1.803, 1.131, -1.242, -1.404}, {0.499, 0.503, 0.799, -1.739},
    {1.126, 0.642, 1.75, 0.805},    {0.752, 0.849, 2.292, -0.741}, {-1.707, 0.741, 6.195, -1.707},
};

// The region of the second stage from the first stage's result.
int RegionFromPolynomial(Complex w) {
  const double re = w.real(), im = w.imag();
  if (im < -100000) return re < -160000 ? 1 : re >= -30000 ? 3 : 2;
  if (im < 30000) return re < -270000 ? 4 : re < -160000 ? 5 : re < -70000 ? 6 : re >= 130000 ? 8 : 7;
  return re < -70000 ? 9 : re < 100000 ? 10 : re >= 260000 ? 12 : 11;
}

// The region of a UTM point, for the forward conversion.
int RegionFromUtm(int zone, double E, double N) {
  if (zone >= 33) return 12;
  if (E < 400000) return N < 6640000.9 ? 1 : N < 6770001.6 ? 2 : 3;
  if (E < 530001) return N < 6530000.7 ? 4 : N < 6640000.6 ? 5 : N < 6730001 ? 6 : N < 6930001.1 ? 7 : 8;
  return N < 6730000.1 ? 9 : N < 6900001 ? 10 : N < 7060001.6 ? 11 : 12;
}

// NGO (first, second) on table axis 1..8 to UTM as north + j east, with the
// derivative d(UTM)/d(NGO). region 0 chooses the second stage from the
// polynomial's result, as the inverse conversion does.
Complex NgoToUtm(int tableAxis, double first, double second, int region, Complex* derivative) {
  const NgoAxis& axis = kNgoTable[tableAxis - 1];
  const Complex z = Complex(first - axis.x0, second) * kNgoUnit;
  Complex w = axis.c[0], dw = 4.0 * axis.c[0];
  for (int k = 1; k < 5; ++k) w = w * z + axis.c[k];
  dw = ((dw * z + 3.0 * axis.c[1]) * z + 2.0 * axis.c[2]) * z + axis.c[3];
  if (tableAxis > 3) {
    if (derivative) *derivative = dw * kNgoUnit;
    return w;
  }
  if (region == 0) region = RegionFromPolynomial(w);
  const NgoRegion& r = kNgoRegions[region - 1];
  const Complex turn(536870 + r.s, r.t);
  if (derivative) *derivative = turn * kNgoUnit * dw * kNgoUnit;
  return Complex(6800000 + r.n, 500000 + r.e) + turn * (w * kNgoUnit);
}

// ---- Danish ---------------------------------------------------------------------

struct DanishPart {
  double e0, n0;
  Complex forward[4], inverse[4];  // by power 0..3
};

const DanishPart kDanishParts[2] = {
    {530000, 6231000,
     {{199371.14647, -265381.72775}, {1.0001365021, 0.019995520454}, {-1.648605326e-11, 3.4452862838e-10},
      {-1.8877421278e-17, -9.6740792784e-17}},
     {{6232935.0512, 595335.58288}, {0.99950870832, -0.019984265541}, {-2.27324697e-11, -3.3921905837e-10},
      {2.6264691305e-17, 9.4810550416e-17}}},
    {678000, 6131000,
     {{96432.190004, -119353.22229}, {0.99980074884, 0.019555849611}, {-7.207782018e-12, 2.1675209626e-09},
      {6.2510854612e-17, -2.521500272e-16}},
     {{6232935.6122, 595335.3482}, {0.9994550822, -0.019979251874}, {-7.3897597436e-11, -2.0717946709e-09},
      {-5.2080308192e-17, 2.5703781294e-16}}},
};

Complex Cubic(const Complex (&c)[4], Complex z, Complex* derivative) {
  if (derivative) *derivative = (3.0 * c[3] * z + 2.0 * c[2]) * z + c[1];
  return ((c[3] * z + c[2]) * z + c[1]) * z + c[0];
}

}  // namespace

bool CProjection::NorwegianForward(double phi, double lambda, double& E, double& N, double& convergence,
                                   double& scale) const {
  const int stored = m_tableInts[0];
  if (stored < 0 || stored >= kNgoAxes) return false;
  double utmE = 0, utmN = 0, gamma = 0, k = 0;
  if (!TransverseMercatorGridFromGeographicals(phi, lambda, utmE, utmN, gamma, k)) return false;
  const int region = RegionFromUtm(m_tableInts[1], utmE, utmN);
  int tableAxis = stored + 1;
  double first = utmN - 7200000, second = utmE;
  if (region < 12) {
    tableAxis = (region + 4) / 4;
    first = utmN - 6430000;
  }
  // Region 12 keeps the stored axis; its second stage, when that axis has
  // one, is region 12's.
  const int stage = tableAxis <= 3 ? region : 0;
  // Each round moves the guess by the UTM error; the polynomial is close to
  // a turn of 2.6 degrees, so each round leaves about a twentieth of the
  // error and a few rounds reach the 0.01 m of the tables.
  bool converged = false;
  Complex derivative;
  for (int round = 0; round < 20 && !converged; ++round) {
    const Complex utm = NgoToUtm(tableAxis, first, second, stage, &derivative);
    const double dN = utmN - utm.real(), dE = utmE - utm.imag();
    first += dN;
    second += dE;
    // The tables' stop: either difference within 0.01 m. The differences
    // are added first and a round leaves about a twentieth of them, so the
    // other co-ordinate is then within the 0.01 m too.
    converged = std::fabs(dN) <= 0.01 || std::fabs(dE) <= 0.01;
  }
  if (!converged || std::hypot(first - kNgoTable[tableAxis - 1].x0, second) > Reach::kNgoMetres) return false;
  m_tableInts[0] = tableAxis - 1;
  m_country = MethodNameOf(PROJ_NORWEGIAN, tableAxis - 1);
  E = first;
  N = second;
  convergence = gamma + std::arg(derivative);
  scale = k / std::abs(derivative);
  return true;
}

bool CProjection::NorwegianInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                   double& scale) const {
  const int stored = m_tableInts[0];
  if (stored < 0 || stored >= kNgoAxes) return false;
  if (!(std::hypot(E - kNgoTable[stored].x0, N) <= Reach::kNgoMetres + Reach::kSlackMetres)) return false;
  Complex derivative;
  const Complex utm = NgoToUtm(stored + 1, E, N, 0, &derivative);
  double gamma = 0, k = 0;
  if (!TransverseMercatorGeographicalsFromGrid(utm.imag(), utm.real(), phi, lambda, gamma, k)) return false;
  convergence = gamma + std::arg(derivative);
  scale = k / std::abs(derivative);
  return true;
}

bool CProjection::DanishForward(double phi, double lambda, double& E, double& N, double& convergence,
                                double& scale, double beyond) const {
  const int part = m_tableInts[0];
  if (part < 0 || part > 1) return false;
  const DanishPart& p = kDanishParts[part];
  double utmE = 0, utmN = 0, gamma = 0, k = 0;
  if (!TransverseMercatorGridFromGeographicals(phi, lambda, utmE, utmN, gamma, k)) return false;
  if (std::hypot(utmN - p.n0, utmE - p.e0) > Reach::kDanishMetres[part] + beyond) return false;
  Complex derivative;
  const Complex w = Cubic(p.forward, Complex(utmN - p.n0, utmE - p.e0), &derivative);
  E = w.imag();
  N = w.real();
  convergence = gamma - std::arg(derivative);
  scale = k * std::abs(derivative);
  return true;
}

bool CProjection::DanishInverse(double E, double N, double& phi, double& lambda, double& convergence,
                                double& scale) const {
  const int part = m_tableInts[0];
  if (part < 0 || part > 1) return false;
  const DanishPart& p = kDanishParts[part];
  const Complex utm = Cubic(p.inverse, Complex(N - 200000, E + 200000), nullptr);
  if (!(std::hypot(utm.real() - p.n0, utm.imag() - p.e0) <= Reach::kDanishMetres[part] + Reach::kDanishRoundTripMetres))
    return false;
  double gamma = 0, k = 0;
  if (!TransverseMercatorGeographicalsFromGrid(utm.imag(), utm.real(), phi, lambda, gamma, k)) return false;
  // Convergence and scale as the forward gives them at the point.
  double e = 0, n = 0;
  return DanishForward(phi, lambda, e, n, convergence, scale, Reach::kDanishRoundTripMetres);
}
