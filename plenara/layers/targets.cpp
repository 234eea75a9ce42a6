// The target records' out-of-line parts: construction on the module's
// spheroid, reset, the outline from the dimensions, the age text and the AIS
// texts.
#include "plenara/layers/targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/frame/my_frame_wnd.h"
#include "geodetic/spheroid.h"

namespace {

// Built on the first call, so a target constructed during static initialisation elsewhere still
// finds it. The one object serves every target.
CSpheroid& ModuleSpheroid() {
  static CSpheroid spheroid;
  return spheroid;
}

// The sizes are compared first because std::equal with three iterators reads the second text for
// as long as the first one lasts. The casts to unsigned char keep a negative char out of tolower,
// where it is undefined.
bool SameTextIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CTarget::CTarget() { ModuleSpheroid().SetSpheroid(0); }

const CSpheroid& CTarget::GetSpheroid() { return ModuleSpheroid(); }

// Two marks stand for a missing value: kTargetNotAvailable for the position, -1 for heading,
// course and speed. Code reading a target has to test for both. The easting and northing go to 0,
// which is also a real position, so only latitude and longitude tell that none is known.
// Dimensions and outline stay.
void CTarget::Reset() {
  m_Easting = m_Northing = 0;
  m_Latitude = m_Longitude = kTargetNotAvailable;
  m_Heading = -1;
  m_Course = -1;
  m_Speed = -1;
  m_Text1 = m_Text2 = m_NotAvailableTxt;
  m_UpdateCount = 0;
  m_UpdateTime = 0;
}

void CTarget::SetDimensions(double ahead, double astern, double port, double starboard) {
  m_DimAhead = ahead;
  m_DimAstern = astern;
  m_DimPort = port;
  m_DimStarboard = starboard;
  // Emptied before the test below, so dimensions without a length or beam leave no hull of earlier
  // ones. The negated comparisons also turn NaN away.
  m_Outline.clear();
  const double length = GetLength(), beam = GetBeam();
  if (!(length > 0) || !(beam > 0)) return;
  // A hull about the reference point (x to starboard, y ahead): square
  // stern, sides to the shoulders a fifth of the length from the bow, and
  // the bow on the centre line.
  const double centre = (starboard - port) / 2;
  // With a length of 100, 80 of it ahead, the shoulders lie at 80 - 100 / 5 = 60. With 5 to port
  // and 15 to starboard the bow is at x = 5, midway between -5 and 15.
  const double shoulder = ahead - length / 5;
  // The last vertex repeats the position of the first, which closes the hull.
  const tagOutlineVertex hull[] = {{0, 0, -port, -astern},       {1, 0, -port, shoulder}, {1, 0, centre, ahead},
                                   {1, 0, starboard, shoulder}, {1, 0, starboard, -astern}, {1, 0, -port, -astern}};
  m_Outline.assign(std::begin(hull), std::end(hull));
}

// The age is capped at 9999 to fit the four-character field: 3 updates and 12 seconds give "(3)
// 12 Secs".
std::string CTarget::GetAgeText(double now) const {
  const double age = std::min(now - m_UpdateTime, 9999.0);
  char text[64];
  std::snprintf(text, sizeof text, "(%u) %4.0lf Secs", m_UpdateCount, age);
  return text;
}

const char* const CAis::m_PaintWindowMessage = kUmPaintWindow;

void CAisTarget::Reset() {
  CTarget::Reset();
  // m_Name belongs to the base, but CTarget::Reset leaves it as it is, so it is cleared here.
  m_Name = m_Mmsi = m_CallSign = m_Imo = m_ShipType = m_NotAvailableTxt;
  m_Alert = false;
}

std::string CAisTarget::GetLabelText(AisLabelMode mode) const {
  const std::string* text = &m_Mmsi;
  switch (mode) {
    case AIS_LABEL_NAME: text = &m_Name; break;
    case AIS_LABEL_CALL_SIGN: text = &m_CallSign; break;
    case AIS_LABEL_IMO: text = &m_Imo; break;
    default: break;
  }
  // When the MMSI is itself "n/a", that text is the label.
  if (text->empty() || SameTextIgnoringCase(*text, m_NotAvailableTxt)) return m_Mmsi;
  return *text;
}

std::string CAisTarget::GetDescription(double now) const {
  char position[96] = "Position: n/a";
  if (m_Latitude != kTargetNotAvailable && m_Longitude != kTargetNotAvailable)
    std::snprintf(position, sizeof position, "Position: %.0lfE %.0lfN", m_Easting, m_Northing);
  // Takes the formatted text and the raw number, because only the number shows whether the value
  // is missing.
  auto value = [](const std::string& text, double v) {
    return v == kTargetNotAvailable || v == -1 ? std::string(m_NotAvailableTxt) : text;
  };
  std::string text;
  text += "MMSI: " + m_Mmsi + "\r\n";
  text += "Name: " + m_Name + "\r\n";
  text += "Call Sign: " + m_CallSign + "\r\n";
  text += "IMO: " + m_Imo + "\r\n";
  text += "Type: " + m_ShipType + "\r\n";
  text += std::string(position) + "\r\n";
  text += "Heading: " + value(m_Heading.Text(), m_Heading.Heading()) + "\r\n";
  text += "Course: " + value(m_Course.Text(), m_Course.Heading()) + "\r\n";
  text += "Speed: " + value(m_Speed.Text(), m_Speed.Value()) + "\r\n";
  text += "Age: " + GetAgeText(now);
  return text;
}
