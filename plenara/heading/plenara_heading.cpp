/*
 * Converts headings in degrees to the reference chosen in the preferences and formats them as
 * text. ConvertHeading subtracts either the magnetic declination or the grid convergence,
 * FormatHeading adds digits and the reference letter, and HeadingText::Update stores the results.
 * A heading of -1.0 means unknown throughout. The extrapolation flag is shared state describing
 * the latest conversion, so it must be read before another one runs.
 */
#include "plenara/heading/plenara_heading.h"

#include <cmath>

#include "geodetic/projection.h"
#include "plenara/heading/magnetic_model.h"
#include "plenara/units/plenara_units.h"

namespace PlenaraHeading {

namespace {

constexpr double kRadToDeg = 57.2957795131;
constexpr double kDegToRad = 0.017453292519943;

// Not owned: the projection must stay alive until another one or null is set.
const CProjection* g_projection = nullptr;
bool g_extrapolated = false;

// The grid convergence (radians) at a position, when a projection is set.
bool Convergence(double latitude, double longitude, double& convergence) {
  if (!g_projection) return false;
  double e = 0, n = 0, scale = 0;
  return g_projection->GeographicalsToGridSimple(latitude, longitude, &e, &n, &convergence, &scale);
}

}  // namespace

int GetHeadingType() { return PlenaraUnits::Preference("Heading Format", "Type", 0); }
int GetHeadingDecimals() { return PlenaraUnits::Preference("Heading Format", "Decimal Places", 1); }

void SetGridProjection(const CProjection* projection) { g_projection = projection; }
const CProjection* GetGridProjection() { return g_projection; }

std::string GetHeadingReference(bool withDegreeSign) {
  const char* letter = nullptr;
  switch (GetHeadingType()) {
    case 0: letter = "T"; break;
    case 1: letter = "M"; break;
    case 3: letter = "G"; break;
    case 4: letter = "P"; break;
    // Other types have no letter, and the degree sign is left out with it.
    default: return "";
  }
  return (withDegreeSign ? std::string("\xB0") : std::string()) + letter;
}

double ConvertHeading(double heading, double latitude, double longitude) {
  g_extrapolated = false;
  if (heading == -1.0) return heading;
  double x = heading;
  switch (GetHeadingType()) {
    case 1: {
      Plenara::CMagneticModel& model = Plenara::MagneticModel();
      // Must come before HasModel, since this request is what loads the file.
      const double d = model.GetDeclination(latitude, longitude, 0.0);
      // Without a model the magnetic heading is not known.
      if (!model.HasModel()) return -1.0;
      g_extrapolated = model.IsExtrapolated();
      // East declination is positive: a heading of 10 with 3 degrees east becomes 7.
      x = heading - d * kRadToDeg;
      break;
    }
    case 3: {
      double c = 0;
      // Without a usable projection the heading passes through unshifted.
      if (Convergence(latitude, longitude, c)) x = heading - c * kRadToDeg;
      break;
    }
    default: break;
  }
  // Wraps a small negative result: -5 becomes 355, and 360 becomes 0.
  return std::fmod(x + 360.0, 360.0);
}

bool IsVariationExtrapolated() { return g_extrapolated; }

std::string FormatHeading(double heading, const double* latitude, const double* longitude, bool showReference) {
  g_extrapolated = false;
  const double v = latitude && longitude ? ConvertHeading(heading, *latitude, *longitude) : heading;
  // Covers an unknown heading as well as a magnetic one that has no model.
  if (v == -1.0) return "N/A";
  const int d = GetHeadingDecimals();
  std::string text;
  if (d > 0) {
    text = PlenaraUnits::FixedText(std::fmod(v + 360.0, 360.0), d);
    // "%0*.*lf" with the width d + 4: leading zeros to three whole digits.
    const std::size_t width = static_cast<std::size_t>(d) + 4;
    // With one decimal the width is 5, so "7.5" becomes "007.5".
    if (text.size() < width) text.insert(0, width - text.size(), '0');
  } else {
    const double rounded = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // Wrapped after rounding, so 359.7 rounds to 360 and shows as "000".
    const int whole = static_cast<int>(std::fmod(rounded + 360.0, 360.0));
    text = std::to_string(whole);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  }
  if (showReference) text += " " + GetHeadingReference(true);
  return text;
}

void HeadingText::Update() {
  if (m_heading != -1.0) {
    m_sin = std::sin(m_heading * kDegToRad);
    m_cos = std::cos(m_heading * kDegToRad);
    m_grid = m_heading;
    double c = 0;
    if (m_latitude && m_longitude && Convergence(*m_latitude, *m_longitude, c))
      m_grid = std::fmod(m_heading - c * kRadToDeg + 360.0, 360.0);
    m_gridSin = std::sin(m_grid * kDegToRad);
    m_gridCos = std::cos(m_grid * kDegToRad);
  } else {
    // The sine and cosine of zero degrees, so an unknown heading leaves no stale direction behind.
    m_sin = m_gridSin = 0.0;
    m_cos = m_gridCos = 1.0;
  }
  m_text = FormatHeading(m_heading, m_latitude, m_longitude, true);
  // Read directly after FormatHeading, which has just set the flag for this heading.
  m_extrapolated = IsVariationExtrapolated();
}

}  // namespace PlenaraHeading
