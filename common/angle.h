// Angles: held in radians, shown and typed in the user's preferred format.
// Texts are Windows-1252 (the degree mark is the byte 0xB0).
//
// The flags word: the low byte is the kind, bits 256 to 4096 the format,
// bit 8192 asks for the user's preference.
#pragma once

#include <string>
#include <string_view>

enum AngleFlags {
  ANGLE_SIGNED = 1,        // leading + or -, at most 179 degrees
  ANGLE_BEARING = 2,       // full circle, no sign
  ANGLE_VERTICAL = 4,      // elevation or zenith distance by "Vertical Angle Origin"
  ANGLE_LATITUDE = 8,      // N or S behind the value
  ANGLE_LONGITUDE = 16,    // E or W behind the value
  ANGLE_BEARING_DD = 17,   // like 2, 2-decimal degrees when the preference is asked for
  ANGLE_VERTICAL_DD = 18,  // like 4 with origin 0
  ANGLE_SIGNED_DD = 20,    // like 1
  ANGLE_DMS = 256,
  ANGLE_DM = 512,
  ANGLE_DEGREES = 1024,         // decimal degrees with the hemisphere letter
  ANGLE_SIGNED_DEGREES = 2048,  // signed decimal degrees
  ANGLE_GRADIANS = 4096,
  ANGLE_PREFERENCE = 8192,
};

inline constexpr char kDegreeMark = '\xB0';
inline constexpr double kDegreesPerRadian = 57.2957795131;
inline constexpr double kRadiansPerDegree = 0.017453292519943;
inline constexpr double kRadiansPerGradian = 0.0157079632679487;
inline constexpr double kNoValue = 1.7976931348623157e308;

inline int GetAngleKind(int flags) { return flags & ~0x3F00; }
inline int GetAngleFormat(int flags) { return flags & ~0x1F; }

int GetAnglePreference();
int GetLatLonPreference();
int GetNorthSouthDefault();
int GetEastWestDefault();
int GetVerticalAngleOrigin();
int ApplyAnglePreference(int flags);
int GetDefaultAngleDecimals(int flags);

struct SplitAngle {
  int degrees = 0;
  int minutes = 0;
  double seconds = 0;
  int sign = 1;
};
// Whole degrees, whole minutes and seconds; seconds that would print as 60
// at `decimals` carry into the minutes, and 60 minutes into the degrees.
SplitAngle SplitDegrees(double radians, int decimals);

std::string FormatAngle(double radians, int flags);
std::string FormatAngleDecimals(double radians, int flags, int decimals);
// Latitude (bit 8) or longitude in DMS without empty trailing fields.
std::string FormatAngleShort(double radians, int flags);
// Radians of the text; *ok (when given) says whether the text was a valid
// angle of the kind. Invalid or empty text gives 0 with *ok false.
double ParseAngle(std::string_view text, int flags, bool* ok = nullptr);
// The widest text of the format (the entry template) and, when asked for,
// the mask digits of the one value above the digit limits.
std::string BuildAngleTemplate(int flags, int decimals, std::string* mask = nullptr);
int GetAngleTemplateLength(int flags, int decimals);
int GetAngleTemplateLength(int flags);
// Moves the mark that follows the decimals of the first number in front of its point.
void MoveAngleMark(std::string& text);
// 1 when the text held a degree, minute or second mark, else 2 when it held
// "g", else 0; then removes all of them.
int StripAngleMarks(std::string& text);
char HemisphereLetter(char c);

class CAngle {
 public:
  CAngle() { SetRadians(0.0); }
  explicit CAngle(double radians, int flags = ANGLE_BEARING) : m_flags(flags) { SetRadians(radians); }

  void SetRadians(double radians);
  void Assign(const CAngle& other);
  bool IsDifferent(const CAngle& other) const { return m_radians != other.m_radians; }
  // Sets the value from the text; an invalid text leaves it unchanged and gives false.
  bool Parse(std::string_view text, int extraFlags = 0);
  std::string Format(int extraFlags = 0) const;
  int GetTextLength(int extraFlags = 0) const;
  std::string GetTemplate(std::string* mask = nullptr, int extraFlags = 0) const;
  int EffectiveFlags(int extraFlags) const;

  double Radians() const { return m_radians; }
  double Degrees() const { return m_degrees; }
  double Sine() const { return m_sine; }
  double Cosine() const { return m_cosine; }
  int Flags() const { return m_flags; }
  void SetFlags(int flags) { m_flags = flags; }
  int Decimals() const { return m_decimals; }
  void SetDecimals(int decimals) { m_decimals = decimals; }

 private:
  double m_radians = 0;
  double m_degrees = 0;
  double m_sine = 0;
  double m_cosine = 1;
  int m_flags = ANGLE_BEARING;
  int m_decimals = -1;
};
