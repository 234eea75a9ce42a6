// Headings of the grid library: held as true headings in degrees, shown in
// the reference the user chose (true, magnetic from the geomagnetic model at
// the position for today's date, or grid through the convergence of the
// library's projection).
#pragma once

#include <string>

class CProjection;

namespace PlenaraHeading {

// Section "Heading Format": "Type" (0 true, 1 magnetic, 3 grid, 4 P) and
// "Decimal Places" (default 1); a missing value is written back.
int GetHeadingType();
int GetHeadingDecimals();

// The projection of grid headings; none at first (grid headings are then
// the true headings). Not owned.
void SetGridProjection(const CProjection* projection);
const CProjection* GetGridProjection();

// The letter of the heading type ("T", "M", "G", "P"; "" for others), after
// a degree sign when asked.
std::string GetHeadingReference(bool withDegreeSign);
// The heading in the type's reference, 0 to below 360; -1 stays -1. A
// magnetic heading without any geomagnetic model is -1 (not known).
double ConvertHeading(double heading, double latitude, double longitude);
// The heading's text ("N/A" for -1), the reference after a blank when asked.
// Without both position pointers the heading is shown as given.
std::string FormatHeading(double heading, const double* latitude, const double* longitude, bool showReference);
// Whether the last magnetic heading used a declination beyond the model's
// valid years.
bool IsVariationExtrapolated();

// A heading with its grid heading, their sines and cosines and its text,
// recomputed on every assignment.
class HeadingText {
 public:
  HeadingText() { Update(); }
  HeadingText(const HeadingText& other) { *this = other; }
  HeadingText& operator=(const HeadingText& other) {
    m_heading = other.m_heading;
    m_latitude = other.m_latitude;
    m_longitude = other.m_longitude;
    Update();
    return *this;
  }
  HeadingText& operator=(double heading) {
    m_heading = heading;
    Update();
    return *this;
  }
  // The position's latitude and longitude (radians), read at each update.
  void SetPosition(const double* latitude, const double* longitude) {
    m_latitude = latitude;
    m_longitude = longitude;
  }
  double Heading() const { return m_heading; }
  double GridHeading() const { return m_grid; }
  double Sine() const { return m_sin; }
  double Cosine() const { return m_cos; }
  double GridSine() const { return m_gridSin; }
  double GridCosine() const { return m_gridCos; }
  const std::string& Text() const { return m_text; }
  // The text's magnetic variation is an extrapolation beyond the model.
  bool Extrapolated() const { return m_extrapolated; }

 private:
  void Update();
  double m_heading = -1.0, m_grid = -1.0;
  const double* m_latitude = nullptr;
  const double* m_longitude = nullptr;
  double m_sin = 0.0, m_cos = 1.0, m_gridSin = 0.0, m_gridCos = 1.0;
  std::string m_text;
  bool m_extrapolated = false;
};

}  // namespace PlenaraHeading
