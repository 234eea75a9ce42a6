/*
 * Checks unit conversion, number formatting, unit labels and the link between the chosen units and
 * the stored settings. The choices live in shared state reached through S(), which the tests set
 * directly or fill through LoadUnits and SetUnits before calling the functions that depend on it.
 */
#include "foundation_env.h"

using namespace Units;

namespace {

class FoundationUnits : public FoundationEnv {
 protected:
  void SetUp() override {
    // The base set-up comes first because StartEdition works in the environment it prepares.
    FoundationEnv::SetUp();
    StartEdition(1);
  }
};

TEST_F(FoundationUnits, FormatInUnits) {
  const struct {
    int16_t distance, speed;
    int16_t kind;
    float value;
    const char* format;
    const char* expected;
  } cases[] = {
      {1, 0, KindDistance, 1.0f, "0.00", "1.15"}, {2, 0, KindDistance, 1.0f, "0.00", "1.85"},
      {0, 0, KindDistance, 1.0f, "0.00", "1.00"}, {0, 1, KindSpeed, 10.0f, "0.0", "11.5"},
      {0, 2, KindSpeed, 10.0f, "##0.0", "18.5"},  {2, 2, KindBearing, 123.4f, "000", "123"},
      {2, 2, 7, 1.0f, "0.00", "1.00"},
      // A Single rounds as its 7-digit decimal shows it, not as its binary value.
      {0, 0, KindDistance, 2.675f, "0.00", "2.68"}, {0, 0, KindSpeed, 1.005f, "0.00", "1.01"},
      {0, 0, KindDistance, 0.125f, "0.00", "0.13"}, {0, 0, KindDistance, 1234.5f, "0", "1235"},
  };
  for (const auto& c : cases) {
    // Distances follow one choice and speeds the other: 10 knots with speed choice 2 become 18.52
    // and print as "18.5". Bearings and the unknown kind 7 pass through unconverted.
    S().DistanceUnits = c.distance;
    S().SpeedUnits = c.speed;
    EXPECT_EQ(FormatInUnits(c.kind, c.value, c.format), c.expected)
        << c.distance << "/" << c.speed << " kind " << c.kind;
  }
}

TEST_F(FoundationUnits, ToNauticalUnitsUsesItsOwnConstantsAndReplacesItsArgument) {
  S().SpeedUnits = 2;
  float v = 10.0f;
  // The result is returned and also written back to v, so callers lose the original value. Here 10
  // km/h become about 5.4 knots.
  EXPECT_FLOAT_EQ(ToNauticalUnits(KindSpeed, v), 5.399568f);
  EXPECT_FLOAT_EQ(v, 5.399568f);
  S().DistanceUnits = 1;
  v = 10.0f;
  EXPECT_FLOAT_EQ(ToNauticalUnits(KindDistance, v), 8.689525f);
  v = 42.0f;
  EXPECT_EQ(ToNauticalUnits(KindBearing, v), 42.0f);
  EXPECT_EQ(v, 42.0f);
}

TEST_F(FoundationUnits, Labels) {
  // Rows are kinds and columns are choices. The last label is split in two because C is a hex
  // digit and would otherwise be read as part of the escape.
  const char* expected[3][3] = {
      {"NM", "M", "Km"}, {"Kts", "MPH", "K/H"}, {"\xB0T", "\xB0M", "\xB0" "C"}};
  for (int choice = 0; choice < 3; ++choice) {
    S() = {static_cast<int16_t>(choice), static_cast<int16_t>(choice), static_cast<int16_t>(choice)};
    for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(UnitsLabel(kind), expected[kind][choice]);
    EXPECT_EQ(UnitsLabel(3), "");
  }
  // A choice beyond the known units gives an empty label.
  S() = {5, 0, 0};
  EXPECT_EQ(UnitsLabel(KindDistance), "");
}

TEST_F(FoundationUnits, LoadAndSetGoThroughTheSettings) {
  Registry::WriteSetting(Registry::Setting::UnitsDistance, "kilometres");  // wrong case
  Registry::WriteSetting(Registry::Setting::UnitsSpeed, "MPH");
  Registry::WriteSetting(Registry::Setting::UnitsAngle, "Compass");
  LoadUnits();
  // Unit names are matched by case, so "kilometres" is not recognised and the distance falls back
  // to 0, nautical miles.
  EXPECT_EQ(GetUnits().distance, 0);
  EXPECT_EQ(GetUnits().speed, 1);
  EXPECT_EQ(GetBearingUnits(), 2);
  EXPECT_TRUE(IsCompassBearings());
  SetUnits({2, 0, 1});
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::UnitsDistance), "Kilometres");
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::UnitsSpeed), "Knots");
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::UnitsAngle), "Magnetic");
  // Clears the units in memory, so the values checked below can only come from the settings.
  Reset();
  LoadUnits();
  EXPECT_EQ(GetUnits().distance, 2);
  EXPECT_EQ(GetUnits().bearing, 1);
}

}  // namespace
