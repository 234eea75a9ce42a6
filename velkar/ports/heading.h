// The heading record: HDT, HDG and VHW from the gyro or the GPS port, OSD
// from the ARPA port and the own-vessel AIS report keep it; the vessel code
// reads it with GetHeadingData. A true heading carries the local second it
// was taken and ages out after the GPS time-out (setting 42).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Heading {

struct HeadingRecord {
  float WaterSpeedKnots = 0;
  float WaterSpeedKmh = 0;
  int16_t MagHeading = 0;
  float TrueHeading = 0;
  float Variation = 0;  // east positive
  float Deviation = 0;  // east positive
  // True while TrueHeading is younger than the time-out; the console then
  // shows it, otherwise "N/A".
  bool TrueHeadingValid = false;
};

struct State {
  HeadingRecord record;
  bool headingTaken = false;     // a true heading has been taken at all
  int32_t headingSecond = 0;     // whole local second it was taken
  bool variationKnown = false;   // an HDG has given a variation
  std::string lastSource;        // "HDT", "HDG", "VHW", "OSD", "AIVDO"
  uint64_t headingsTaken = 0;    // true headings taken since start
};
State& S();
void Reset();

void ParseHDT(std::string_view sentence);
void ParseHDG(std::string_view sentence);
void ParseVHW(std::string_view sentence);
void ParseOSD(std::string_view sentence);

// Runs the ARPA time-out check, then fills `out` with the record.
void GetHeadingData(HeadingRecord& out);

// Takes a true heading (degrees, brought into [0, 360)) with the present time.
void SetTrueHeading(float degrees, const char* source = "AIVDO");
// The true heading when one is known and not aged out.
bool CurrentTrueHeading(double& degrees);
// What the console shows for the heading: whole degrees, or "N/A".
std::string HeadingText(const HeadingRecord& record);

// Brings an angle into [0, 360).
double Normalise360(double degrees);

}  // namespace Heading
