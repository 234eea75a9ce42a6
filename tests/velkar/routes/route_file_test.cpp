// Reading the route database file: the four layouts chosen by the first
// value over crafted files, the files Dravlo and Zentrovo write, colours
// outside the table, leg types and the legs computed from them, and rtedump
// printing each file without a display.
#include <gtest/gtest.h>

#include "routes_env.h"

namespace {

using namespace RouteTest;
using Routes::S;

class RouteFileTest : public RouteEnv {
 protected:
  // Each slot as "name|number|points|displayed|legText|colour|legs".
  static std::vector<std::string> Slots() {
    std::vector<std::string> out;
    for (int slot = 1; slot <= S().RouteCount; ++slot) {
      const RouteRecord& r = S().RouteTable[static_cast<size_t>(slot)];
      out.push_back(r.Name + "|" + std::to_string(r.Number) + "|" + std::to_string(r.PointCount) + "|" +
                    std::to_string(r.Displayed) + "|" + (r.ShowLegText ? "T" : "F") + "|" + std::to_string(r.Colour) +
                    "|" + (r.Legs.empty() ? "none" : std::to_string(r.Legs.size() - 1)));
    }
    return out;
  }
};

struct LayoutCase {
  const char* file;
  const char* layout;  // as rtedump names it
  const char* name;    // the open database's name after reading
  std::vector<std::string> routes;
  std::vector<std::string> legs;  // the course computations that ran
};

TEST_F(RouteFileTest, EachLayoutIsChosenByTheFirstValueAndReadWhole) {
  const std::vector<std::string> solentLegs = {"GC(181800,182400)", "RL(182400,183000)"};
  const std::vector<LayoutCase> cases = {
      // Seven characters: the 2.17 layout, without colours.
      {"ver2_2.rte", "2.17", "Old Trip", {"Solent|1|3|-1|T|0|3", "Single|2|1|0|F|0|1"}, solentLegs},
      {"ver2_17.rte", "2.17", "Old Trip", {"Solent|1|3|-1|T|0|3", "Single|2|1|0|F|0|1"}, solentLegs},
      // Leg types on a line after the points; a free slot gets no legs.
      {"ver2_18.rte", "2.18", "Trip 18", {"Solent|1|3|-1|T|4|3", "|0|0|0|F|0|none", "Single|3|1|0|F|9|1"},
       solentLegs},
      {"ver2_19.rte", "2.25", "Trip 19", {"Solent|1|3|-1|T|4|3", "|0|0|0|F|0|0", "Single|3|1|0|F|9|1"}, solentLegs},
      {"ver2_23.rte", "2.25", "Trip 23", {"Solent|1|3|-1|T|4|3", "|0|0|0|F|0|0", "Single|3|1|0|F|9|1"}, solentLegs},
      {"ver2_25.rte", "2.25", "Trip 25", {"Solent|1|3|-1|T|4|3", "|0|0|0|F|0|0", "Single|3|1|0|F|9|1"}, solentLegs},
      // No header lines: the name stays the index's.
      {"old.rte", "old", "From index", {"Solent|1|3|-1|T|0|3", "Single|2|1|0|F|0|1"}, solentLegs},
      // A route called Verona is no version; its leg type 1 is a great circle.
      {"verona.rte", "old", "From index", {"Verona|1|2|-1|F|0|2"}, {"GC(163800,164400)"}},
      // Dravlo: a line of colour 21 written as 5, a closed polyline of 21 read as 0.
      {"dravlo.RTE", "2.25", "Harbour plan", {"L1|1|2|-1|F|5|2", "R1|2|4|-1|F|0|4"},
       {"RL(181800,181860.5)", "RL(181900.123456,181960)", "RL(181960,181920)", "RL(181920,181900.123456)"}},
      {"zentrovo.rte", "2.25", "Kittiwake", {"Kittiwake|1|2|-1|T|0|2"}, {"RL(181812.4,181700.1)"}},
      {"colours.rte", "2.25", "Colours", {"C16|1|0|-1|F|0|0", "Cm1|2|0|-1|F|0|0", "C99|3|0|-1|F|0|0", "C15|4|0|-1|F|15|0"},
       {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    calls.clear();
    Prompter().Clear();
    OpenFixture(c.file);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_FALSE(S().ReadWithErrors);
    EXPECT_EQ(S().RouteDBName, c.name);
    EXPECT_EQ(Slots(), c.routes);
    std::vector<std::string> expected = c.legs;
    expected.push_back("PassageState(0)");
    EXPECT_EQ(calls, expected);
    // Courses and distances come from the computation, never the file; the
    // variation from each point's own position.
    for (int slot = 1; slot <= S().RouteCount; ++slot) {
      const RouteRecord& r = S().RouteTable[static_cast<size_t>(slot)];
      for (int i = 1; i <= r.PointCount; ++i) {
        const PointRecord& p = r.Points[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(p.MagVar, static_cast<float>(p.Position.wgs84.lat / 36000.0));
        if (i == r.PointCount) continue;
        const PassageLegRecord& leg = r.Legs[static_cast<size_t>(i)];
        EXPECT_EQ(leg.Course, leg.LegType != 0 ? 45.0 : 90.0);
        EXPECT_DOUBLE_EQ(leg.Distance, (r.Points[static_cast<size_t>(i) + 1].Position.wgs84.lat - p.Position.wgs84.lat) / 60);
      }
    }
#if defined(RTEDUMP_PATH)
    const auto dump = RunProgram(RTEDUMP_PATH, {QString::fromStdString(Fixture(c.file).string())});
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->code, 0);
    EXPECT_EQ(dump->out.rfind(std::string("{\"layout\":\"") + c.layout + "\"", 0), 0u) << dump->out;
    size_t points = 0;
    for (const std::string& line : c.routes) points += static_cast<size_t>(std::stoi(line.substr(line.find('|', line.find('|') + 1) + 1)));
    EXPECT_EQ(static_cast<size_t>(std::count(dump->out.begin(), dump->out.end(), '\n')), 1 + c.routes.size() + points);
#endif
  }
}

TEST_F(RouteFileTest, DravloAndZentrovoPointsReadAsTheyWroteThem) {
  OpenFixture("dravlo.RTE");
  const RouteRecord& polyline = S().RouteTable[2];
  const PointRecord& first = polyline.Points[1];
  EXPECT_EQ(first.Name, "R1");
  EXPECT_EQ(first.Icon, 23);
  EXPECT_EQ(first.LabelMode, 0);
  EXPECT_EQ(first.AlarmRange, 0.5F);
  EXPECT_EQ(first.HasShiftData, 1);
  EXPECT_EQ(first.Description, "");
  EXPECT_DOUBLE_EQ(first.Position.wgs84.lat, 181900.123456);
  // Closed: the first vertex again at the end.
  EXPECT_EQ(polyline.Points[4].Position.wgs84.lat, first.Position.wgs84.lat);
  EXPECT_EQ(polyline.Points[4].Position.wgs84.lon, first.Position.wgs84.lon);

  Routes::ClearRouteTable();
  OpenFixture("zentrovo.rte");
  const RouteRecord& track = S().RouteTable[1];
  EXPECT_TRUE(track.ShowLegText);
  EXPECT_EQ(track.Description, "Ambrevue Tracking Data");
  const PointRecord& newest = track.Points[1];
  EXPECT_EQ(newest.Name, "0617 1204");
  EXPECT_EQ(newest.Description, " ");
  EXPECT_EQ(newest.Attachment, " ");
  EXPECT_DOUBLE_EQ(newest.Position.wgs84.lat, 181812.4);
  EXPECT_DOUBLE_EQ(newest.Position.wgs84.lon, -5398.75);
  EXPECT_EQ(newest.AlarmRange, 0.0F);
  EXPECT_EQ(newest.LabelMode, 1);
  EXPECT_EQ(track.Points[2].Number, 2);
}

// A point line whose position lies off the globe is a read error of the
// file, like a word in a number's place: rtedump prints the routes before it
// and an error line, and exits with 1.
TEST_F(RouteFileTest, PositionsOffTheGlobeAreReadErrors) {
  struct Case {
    const char* lat;
    const char* lon;
    bool readable;
  };
  const Case cases[] = {
      {"324000", "648000", true},      {"-324000", "-648000", true},   {"324000.0001", "0", false},
      {"-324000.0001", "0", false},    {"0", "648000.0001", false},    {"0", "-648000.0001", false},
      {"1e300", "-1e300", false},      {"-1E+300", "0", false},        {"999999999", "0", false},
      {"0", "999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lat) + "," + c.lon);
    const std::string bytes = std::string("\"Ver 2.25\"\r\n\"Bad\"\r\n\"Good\",1,\"\",1,-1,#TRUE#,4\r\n") +
                              "\"G1\",1,\"\",181800,-5400,0,1,-.5,1,0,\"\",0\r\n" +
                              "\"H\",2,\"\",2,-1,#TRUE#,4\r\n\"A1\",1,\"\"," + c.lat + "," + c.lon +
                              ",0,1,-.5,1,0,\"\",-1\r\n\"A3\",2,\"\",181800,-5400,0,1,-.5,1,0,\"\",0\r\n";
    Routes::RouteFile file;
    Platform::VbError error;
    EXPECT_EQ(Routes::ReadRouteFile(bytes, file, error), c.readable);
    if (!c.readable) {
      EXPECT_EQ(error.number, 13);
    }
#if defined(RTEDUMP_PATH)
    const fs::path path = Home() / "bad.rte";
    Write(path, bytes);
    const auto dump = RunProgram(RTEDUMP_PATH, {QString::fromStdString(path.string())});
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->code, c.readable ? 0 : 1) << dump->out;
    EXPECT_NE(dump->out.find("\"name\":\"G1\""), std::string::npos) << "the route before stays";
    EXPECT_EQ(dump->out.find("\"name\":\"A3\"") != std::string::npos, c.readable) << dump->out;
#endif
  }
}

TEST_F(RouteFileTest, LayoutChoiceNeedsVerAndANumber) {
  struct Case {
    const char* first;
    Routes::RouteLayout layout;
  };
  using L = Routes::RouteLayout;
  for (const Case& c : {Case{"Ver 2.2", L::V217}, Case{"Ver 2.17", L::V217}, Case{"Ver 2.16", L::V217},
                        Case{"Ver 2.18", L::V218}, Case{"Ver 2.180", L::V218}, Case{"Ver 2.19", L::Current},
                        Case{"Ver 10.5", L::Current}, Case{"Verona", L::Old}, Case{"Version 2", L::Old},
                        Case{"Ver ", L::Old}, Case{"Ver x2.25", L::Old}, Case{"Solent", L::Old}})
    EXPECT_EQ(Routes::ChooseLayout(c.first), c.layout) << c.first;
}

}  // namespace

namespace {

using namespace RouteTest;

class RouteLegFailureTest : public RouteEnv {};

// The course computation failing (the chart engine missing) costs the legs'
// values, not the routes, and is told once.
TEST_F(RouteLegFailureTest, AFailingCourseComputationKeepsTheRoutes) {
  Routes::H().CourseDistance = [](bool, const GeoPosition&, const GeoPosition&, double&, double&) {
    Platform::Raise(48);
  };
  OpenFixture("ver2_25.rte");
  EXPECT_EQ(Routes::S().RouteCount, 3);
  EXPECT_FALSE(Routes::S().ReadWithErrors);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("Error in 'OpenRouteDB'", 0), 0u);
}

}  // namespace
