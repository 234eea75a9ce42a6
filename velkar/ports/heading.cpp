/*
 * Each handler writes into one shared heading record, and a true heading goes through
 * SetTrueHeading, which stamps it with the local second and its source. Age is judged on reading:
 * CurrentTrueHeading compares the stamp with the GPS time-out, and GetHeadingData renews the
 * validity flag from it before copying the record out. Deviation and variation stay in the record,
 * so a later HDG without them still uses the earlier ones.
 */
#include "velkar/ports/heading.h"

#include <cmath>

#include "platform/vbnum.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/sentence.h"

namespace Heading {

using Sentence::IsNumeric;
using Sentence::Num;
using Sentence::Value;

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

// Non-finite input gives 0. fmod keeps the sign, so -10 has 360 added and becomes 350; a tiny
// negative value can round to exactly 360 in that sum, which the last line turns into 0.
double Normalise360(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

void SetTrueHeading(float degrees, const char* source) {
  State& s = S();
  s.record.TrueHeading = static_cast<float>(Normalise360(degrees));
  s.headingTaken = true;
  s.headingSecond = Sentence::WholeSecond(Sentence::LocalClock());
  s.record.TrueHeadingValid = true;
  s.lastSource = source;
  ++s.headingsTaken;
}

// Leaves `degrees` untouched when it returns false. An age equal to the time-out is already too
// old: with 30 set, 29 passes and 30 does not.
bool CurrentTrueHeading(double& degrees) {
  State& s = S();
  if (!s.headingTaken) return false;
  if (Sentence::AgeOf(s.headingSecond, Sentence::LocalClock()) >= Comm::S().settings.GPSDelay) return false;
  degrees = s.record.TrueHeading;
  return true;
}

void ParseHDT(std::string_view sentence) {
  Sentence::Pieces p = Sentence::Split(sentence, 4);
  if (auto v = Num(p[1]); v && p[2] == "T") SetTrueHeading(static_cast<float>(*v), "HDT");
}

// The four value and unit pairs stand alone: one that is not numeric or has another unit leaves
// its earlier value.
void ParseVHW(std::string_view sentence) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 10);
  if (auto v = Num(p[1]); v && p[2] == "T") SetTrueHeading(static_cast<float>(*v), "VHW");
  if (auto v = Num(p[3]); v && p[4] == "M") s.record.MagHeading = Sentence::Whole(*v);
  if (auto v = Num(p[5]); v && p[6] == "N") s.record.WaterSpeedKnots = static_cast<float>(*v);
  if (auto v = Num(p[7]); v && p[8] == "K") s.record.WaterSpeedKmh = static_cast<float>(*v);
}

void ParseHDG(std::string_view sentence) {
  State& s = S();
  Sentence::Pieces p = Sentence::Split(sentence, 7);
  // A deviation beyond what a compass card can hold is refused as a word
  // would be: the earlier one stays.
  if (IsNumeric(p[2]) && Deviation::IsDeviationInRange(Value(p[2]))) {
    double dev = Value(p[2]);
    s.record.Deviation = static_cast<float>(p[3] == "W" ? -dev : dev);
  }
  if (IsNumeric(p[4])) {
    double var = Value(p[4]);
    s.record.Variation = static_cast<float>(p[5] == "W" ? -var : var);
    s.variationKnown = true;
  }
  // Comes after both corrections so that this sentence's own values apply: sensor 100, deviation 2
  // W and variation 5 E give 98 magnetic and 103 true.
  if (IsNumeric(p[1])) {
    int16_t h = Sentence::Whole(Value(p[1]));
    int16_t magnetic = Sentence::Whole(h + s.record.Deviation);
    s.record.MagHeading = magnetic;
    // True = sensor + deviation + variation; without a variation the sensor
    // heading says nothing about true north.
    if (s.variationKnown) {
      SetTrueHeading(static_cast<float>(h + s.record.Deviation + s.record.Variation), "HDG");
    }
  }
}

void ParseOSD(std::string_view sentence) {
  Sentence::Pieces p = Sentence::Split(sentence, 11);
  if (auto v = Num(p[1]); v && p[2] == "A") SetTrueHeading(static_cast<float>(*v), "OSD");
}

void GetHeadingData(HeadingRecord& out) {
  ArpaInput::CheckArpaTimeout();
  double h = 0;
  S().record.TrueHeadingValid = CurrentTrueHeading(h);
  out = S().record;
}

std::string HeadingText(const HeadingRecord& record) {
  if (!record.TrueHeadingValid) return "N/A";
  // The rounded value is tested because 359.6 would otherwise print as 360; it gives "000".
  return Vb::Format(Vb::RoundEven(record.TrueHeading) >= 360 ? 0 : record.TrueHeading, "000");
}

}  // namespace Heading
