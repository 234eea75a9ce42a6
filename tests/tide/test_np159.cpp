// The NP159 engine over yearly files written byte by byte.
#include <gtest/gtest.h>

#include <tuple>

#include <cmath>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "tools/tidekit/np159_writer.h"
#include "tools/tidekit/tidekit.h"
#include "tide/engine/np159.h"
#include "tide/yearcheck/taf_year.h"

namespace {

using namespace Np159Files;

constexpr Thirteen kConstants = {1.5, 10, 2, 20, 0.5, 30, 0.3, 40, 0.2, 50, 0.05, 60, 0.01};

class Np159Test : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Clock().Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()));
  }
  // Part3 of the given port numbers, named "Port <number>".
  static void WritePorts(int year, const std::vector<std::string>& numbers) {
    std::string bytes;
    for (const std::string& n : numbers) bytes += Port(n, "Port " + n, "Land", -4.5, 50.25, kConstants, 0);
    Write(year, "Part3", bytes);
  }
  static std::vector<std::string> SeasonalPorts(const CNP159& engine) {
    std::vector<std::string> out;
    for (const auto& p : engine.m_Ports)
      if (p->m_SeasonalMeanLevel.found) out.push_back(p->m_Number);
    return out;
  }
};

TEST_F(Np159Test, ReadsEveryFieldOfTheYearlyFiles) {
  // Two TAF days and a partial third record (130 bytes).
  Write(2024, "TAF", Taf({1, 0.2, 3, 0.4, 5, 0.6, 7, 0.8}) + Taf({11, 1.2, 13, 1.4, 15, 1.6, 17, 1.8}) + "\x01\x02");
  Write(2024, "MOON", Moon({{{2024, 1, 11, 11, 57}, {2024, 1, 18, 3, 52}, {2024, 1, 25, 17, 54}, {2024, 2, 2, 23, 18}}}));
  // A name with bytes above 127 (Windows-1252), a number filling its field.
  Write(2024, "Part3",
        Port("0001", "\xC5lesund \xE9t\xE9", "Norge", 6.15, 62.47, kConstants, -130) +
            Port("ABCDEFGH", "Dover", "England", 1.3166, 51.1166, kConstants, 100));
  Write(2024, "TableVI", TableVi("abcdefgh", 2, 3.25, {0, 1, 2, 3, 4, 5, 6, 7}) + TableVi("9999", 1, 1, {}));
  Write(2024, "M2",
        Monthly("0001", "hm", Months(1)) + Monthly("0001", "gx", Months(200)) + Monthly("ABCDEFGH", "Z", Months(300)) +
            Monthly("7777", "Hm", Months(4)));
  Write(2024, "S2", Monthly("abcdefgh", "g", Months(500)));
  CNP159 engine;

  ASSERT_EQ(engine.m_Year, 2024);
  ASSERT_EQ(engine.m_TidalFactors.size(), 2u);
  EXPECT_EQ(engine.m_TidalFactors[1].m2Angle, 11);
  EXPECT_EQ(engine.m_TidalFactors[1].o1Factor, 1.8);
  ASSERT_EQ(engine.m_MoonPhases.size(), 1u);
  EXPECT_EQ(engine.m_MoonPhases[0].phases[3].minute, 18);
  EXPECT_EQ(engine.m_SpringDays, (std::vector<int32_t>{static_cast<int32_t>(DayNumberOfDate(11, 1, 2024)),
                                                       static_cast<int32_t>(DayNumberOfDate(25, 1, 2024))}));
  EXPECT_EQ(engine.GetMoonPhase(18, 1, 2024), 2);
  EXPECT_EQ(engine.GetMoonPhase(2, 2, 2024), 4);
  EXPECT_EQ(engine.GetMoonPhase(3, 2, 2024), 0);

  ASSERT_EQ(engine.m_Ports.size(), 2u);
  EXPECT_EQ(engine.m_PortIndex, 0);
  const CTidalPort& first = *engine.m_Ports[0];
  EXPECT_EQ(first.m_Name, "\xC5lesund \xE9t\xE9");
  EXPECT_EQ(first.m_Country, "Norge");
  EXPECT_DOUBLE_EQ(first.m_Longitude, 6.15 * 0.017453292519943);
  EXPECT_DOUBLE_EQ(first.m_Latitude, 62.47 * 0.017453292519943);
  EXPECT_EQ(first.m_ZoneOffset, -5400);
  EXPECT_EQ(first.m_Z0, 1.5);
  EXPECT_EQ(first.m_K1H, 0.3);
  EXPECT_EQ(first.m_O1H, 0.2);
  EXPECT_EQ(first.m_F6, 0.01);
  EXPECT_TRUE(first.m_M2HByMonth.found);  // "hm": amplitude table
  EXPECT_EQ(first.m_M2HByMonth.values[12], 13);
  EXPECT_TRUE(first.m_M2gByMonth.found);  // "gx": phase table
  EXPECT_EQ(first.m_M2gByMonth.values[0], 200);
  EXPECT_FALSE(first.m_HasTableVI);
  const CTidalPort& second = *engine.m_Ports[1];
  EXPECT_EQ(second.m_Number, "ABCDEFGH");
  EXPECT_EQ(second.m_Name, "Dover");
  EXPECT_EQ(second.m_ZoneOffset, 3600);
  EXPECT_FALSE(second.m_M2HByMonth.found);  // "Z" is ignored
  EXPECT_FALSE(second.m_M2gByMonth.found);
  ASSERT_TRUE(second.m_HasTableVI);  // matched without regard to case
  EXPECT_EQ(second.m_SpringsLag, 2);
  EXPECT_EQ(second.m_AverageMeanLevel, 3.25);
  EXPECT_EQ(second.m_CorrectedMeanLevel[7], 7);
  EXPECT_TRUE(second.m_S2gByMonth.found);
  EXPECT_FALSE(second.m_S2HByMonth.found);
}

TEST_F(Np159Test, ZoneFieldTruncatesTowardZero) {
  struct {
    int hhmm;
    double seconds;
  } cases[] = {{-130, -5400}, {100, 3600}, {0, 0}, {-100, -3600}, {545, 20700}, {-1245, -45900}, {-30, -1800}};
  for (const auto& c : cases) EXPECT_EQ(Np159Records::ZoneSeconds(c.hhmm), c.seconds) << c.hhmm;
}

TEST_F(Np159Test, DecodersTakeOnlyWholeRecordsAndBoundedTexts) {
  EXPECT_EQ(Np159Records::ReadTaf(std::string(130, '\0')).size(), 2u);
  EXPECT_EQ(Np159Records::ReadPorts(std::string(223, '\0')).size(), 0u);
  EXPECT_EQ(Np159Records::ReadMoon(std::string(160, '\0')).size(), 2u);
  // A field without an inverted NUL ends at its width.
  EXPECT_EQ(Np159Records::RestoreText(std::string(8, '\xBE')), std::string(8, 'A'));
  // Bytes after the inverted NUL are not part of the text.
  EXPECT_EQ(Np159Records::RestoreText(std::string("\xBE\xFF\xBE", 3)), "A");
  // A plain NUL stored in the field restores to 255, not to an end.
  EXPECT_EQ(Np159Records::RestoreText(std::string("\xBE\x00\xBE", 3)), "A\xFF" "A");
}

TEST_F(Np159Test, LoadingYears) {
  WritePorts(2024, {"0001", "0002"});
  Write(2024, "TAF", Taf({1, 1, 1, 1, 1, 1, 1, 1}));
  CNP159 engine;  // the current year of the clock
  ASSERT_EQ(engine.m_Year, 2024);
  EXPECT_EQ(engine.m_YearStart, DateToSeconds(1, 2024, 0));
  EXPECT_EQ(engine.m_YearEnd, DateToSeconds(1, 2025, 0));
  ASSERT_EQ(engine.m_Ports.size(), 2u);

  // The loaded year opens no file again.
  Remove(2024, "Part3");
  Remove(2024, "TAF");
  engine.LoadYear(2024);
  engine.LoadYear(0);
  EXPECT_EQ(engine.m_Ports.size(), 2u);
  EXPECT_EQ(engine.m_TidalFactors.size(), 1u);
  // A reload reads the files again.
  engine.ReloadYear();
  EXPECT_EQ(engine.m_Year, 2024);
  EXPECT_TRUE(engine.m_Ports.empty());
  EXPECT_TRUE(engine.m_TidalFactors.empty());
  EXPECT_EQ(engine.m_PortIndex, -1);
  EXPECT_EQ(engine.GetPort(), nullptr);
}

TEST_F(Np159Test, WithoutPortsNothingIsSelectedUntilTheFileAppears) {
  Write(2024, "TAF", Taf({1, 1, 1, 1, 1, 1, 1, 1}));
  Write(2024, "Seasonal", Seasonal("0001", "0001", Months(1)));
  CNP159 engine;
  EXPECT_TRUE(engine.m_Ports.empty());
  EXPECT_EQ(engine.m_PortIndex, -1);
  EXPECT_EQ(engine.SelectPort(0), nullptr);
  EXPECT_EQ(engine.GetPort(), nullptr);
  int hint = 0;
  EXPECT_EQ(engine.FindPort("0001", hint), nullptr);
  // Selecting tries the ports again, with their supplements.
  WritePorts(2024, {"0001"});
  CTidalPort* port = engine.SelectPort(0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(engine.m_PortIndex, 0);
  EXPECT_TRUE(port->m_SeasonalMeanLevel.found);
}

TEST_F(Np159Test, SeasonalRunsCoverTheirPortsOnly) {
  struct {
    const char* first;
    const char* last;
    std::vector<std::string> given;
  } cases[] = {
      {"0001", "0003", {"0001", "0002", "0003"}},
      {"0003", "0003", {"0003"}},  // a run of one port, not the rest of the list
      {"0002", "0004", {"0002", "0003", "0004"}},
      {"0001", "0001", {"0001"}},
      {"0003", "9999", {"0003", "0004"}},  // an unmatched end runs to the end of the list
      {"9999", "0002", {}},
  };
  for (const auto& c : cases) {
    WritePorts(2024, {"0001", "0002", "0003", "0004"});
    Write(2024, "Seasonal", Seasonal(c.first, c.last, Months(0.25)));
    CNP159 engine;
    EXPECT_EQ(SeasonalPorts(engine), c.given) << c.first << "-" << c.last;
  }
  // Two records: each port keeps the values of the run that covers it.
  WritePorts(2024, {"0001", "0002", "0003", "0004"});
  Write(2024, "Seasonal", Seasonal("0001", "0002", Months(10)) + Seasonal("0003", "0003", Months(20)));
  CNP159 engine;
  EXPECT_EQ(engine.m_Ports[1]->m_SeasonalMeanLevel.values[0], 10);
  EXPECT_EQ(engine.m_Ports[2]->m_SeasonalMeanLevel.values[12], 32);
  EXPECT_FALSE(engine.m_Ports[3]->m_SeasonalMeanLevel.found);
}

TEST_F(Np159Test, YearChangeKeepsTheSamePort) {
  WritePorts(2024, {"0001", "0002", "0003"});
  WritePorts(2025, {"0002", "0003", "0001"});
  WritePorts(2026, {"0004", "0005", "0006"});
  CNP159 engine;
  ASSERT_NE(engine.SelectPort(2), nullptr);
  engine.LoadYear(2025);
  ASSERT_NE(engine.GetPort(), nullptr);
  EXPECT_EQ(engine.GetPort()->m_Number, "0003");
  EXPECT_EQ(engine.m_PortIndex, 1);
  // A year that does not list the port keeps the place in the list.
  engine.LoadYear(2026);
  EXPECT_EQ(engine.m_PortIndex, 1);
  EXPECT_EQ(engine.GetPort()->m_Number, "0005");
  // A place beyond the new list leaves no port current.
  WritePorts(2027, {"0007"});
  engine.LoadYear(2027);
  EXPECT_EQ(engine.m_PortIndex, -1);
  EXPECT_EQ(engine.GetPort(), nullptr);
  EXPECT_EQ(engine.SelectPort(0)->m_Number, "0007");
}

TEST_F(Np159Test, SelectAndFindPorts) {
  WritePorts(2024, {"0001", "AB12", "ab12", "0004"});
  CNP159 engine;
  EXPECT_EQ(engine.SelectPort(3)->m_Number, "0004");
  EXPECT_EQ(engine.SelectPort(4), nullptr);  // out of range: nothing taken, index kept
  EXPECT_EQ(engine.SelectPort(-1), nullptr);
  EXPECT_EQ(engine.m_PortIndex, 3);

  struct {
    const char* number;
    int hint;
    int found;  // -1: none
    int hintAfter;
  } cases[] = {
      {"ab12", 2, 2, 2},   // the hint matches with case: taken as it is
      {"ab12", 0, 1, 1},   // else the first match without regard to case
      {"AB12", 9, 1, 1},   // a hint out of range starts at 0
      {"0001", -3, 0, 0},  //
      {"7777", 2, -1, 2},  // no match: the hint stays
      {"", 2, -1, 2},
  };
  for (const auto& c : cases) {
    int hint = c.hint;
    CTidalPort* port = engine.FindPort(c.number, hint);
    EXPECT_EQ(port, c.found < 0 ? nullptr : engine.m_Ports[c.found].get()) << c.number << " " << c.hint;
    EXPECT_EQ(hint, c.hintAfter) << c.number << " " << c.hint;
    EXPECT_EQ(engine.m_PortIndex, 3);
  }
  EXPECT_EQ(engine.FindPort(nullptr, engine.m_PortIndex), nullptr);
}

TEST_F(Np159Test, HoursFromHighWater) {
  CTidalPort port;
  EXPECT_EQ(port.GetHoursFromHighWater(10, 2024, 0), 0);  // no high and low waters
  const double day = DateToSeconds(10, 2024, 0);
  port.m_HiLow = {{day + 1000, 4.0, 'H'},  // before the first low water: never the middle of a run
                  {day + 3600, 1.0, 'L'},
                  {day + 6 * 3600, 5.0, 'H'},
                  {day + 12 * 3600, 1.0, 'L'},
                  {day + 18 * 3600, 5.0, 'H'},
                  {day + 24 * 3600, 1.0, 'L'}};
  struct {
    double secondsOfDay;
    double hours;
  } cases[] = {
      {7 * 3600, 1.0}, {5 * 3600, -1.0}, {12 * 3600, 0}, {3600, 0}, {13 * 3600, -5.0}, {20 * 3600 + 1800, 2.5},
      {500, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(port.GetHoursFromHighWater(10, 2024, c.secondsOfDay), c.hours);
  EXPECT_EQ(port.GetHoursFromHighWater(11, 2024, 3600), 0);  // after the last low water
  port.m_HiLow.resize(2);                                     // a high water without a low after it
  EXPECT_EQ(port.GetHoursFromHighWater(10, 2024, 1200), 0);
}

TEST_F(Np159Test, DisplayPortsIsStoredAtOnce) {
  CNP159 engine;
  EXPECT_FALSE(engine.m_DisplayPorts);
  engine.ToggleDisplayPorts();
  EXPECT_TRUE(CSettings::GetBool("Tides", "DisplayPorts", false));
  CNP159 again;
  EXPECT_TRUE(again.m_DisplayPorts);
}

TEST_F(Np159Test, DataFileNames) {
  CNP159 engine;
  const std::string folder = GetTideDataPath();
  EXPECT_EQ(folder.substr(folder.size() - 7), "/Tides/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(engine.GetDataFileName(2024, "Part3"), folder + "Part324.DAT");
  EXPECT_EQ(engine.GetDataFileName(2105, "TableVI"), folder + "TableVI05.DAT");
}

// A year whose files hold impossible records is not loaded at all, and the
// engine says which file and record: damaged angles never reach the
// prediction (an angle of -1e300 kept the year's scan turning for ever).
TEST_F(Np159Test, AYearWithImpossibleRecordsIsRefusedByFileAndRecord) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const std::string goodTaf = Taf({10, 1, 20, 1, 30, 1, 40, 1});
  const std::string goodMoon =
      Moon({{{2023, 12, 12, 23, 32}, {2023, 12, 19, 18, 39}, {2023, 12, 27, 0, 33}, {2024, 1, 4, 3, 30}}});
  struct Case {
    const char* kind;
    std::string bytes;
    const char* file;
  };
  const Case cases[] = {
      {"TAF", goodTaf + Taf({-1e300, 1, 20, 1, 30, 1, 40, 1}), "TAF24.DAT: record 2"},
      {"TAF", Taf({10, 1, nan, 1, 30, 1, 40, 1}), "TAF24.DAT: record 1"},
      {"TAF", Taf({10, 1, 20, 1, -inf, 1, 40, 1}), "TAF24.DAT: record 1"},
      {"TAF", Taf({10, 1, 20, 1, 30, 1, 40, 1e308}), "TAF24.DAT: record 1"},
      {"TAF", Taf({400, 1, 20, 1, 30, 1, 40, 1}), "TAF24.DAT: record 1"},
      {"MOON", goodMoon + Moon({{{1950, 1, 1, 0, 0}, {1950, 1, 8, 0, 0}, {1950, 1, 15, 0, 0}, {1950, 1, 22, 0, 0}}}),
       "MOON24.DAT: record 2"},
      {"MOON", Moon({{{2024, 2, 30, 0, 0}, {2024, 3, 8, 0, 0}, {2024, 3, 15, 0, 0}, {2024, 3, 22, 0, 0}}}),
       "MOON24.DAT: record 1"},
      {"Part3", Port("0001", "Port", "Land", 10, 95, kConstants, 0), "Part324.DAT: record 1"},
      {"Part3", Port("0001", "Port", "Land", 181, 50, kConstants, 0), "Part324.DAT: record 1"},
      {"Part3", Port("0001", "Port", "Land", 10, 50, kConstants, 1500), "Part324.DAT: record 1"},
      {"Part3", Port("0001", "Po\x01rt", "Land", 10, 50, kConstants, 0), "Part324.DAT: record 1"},
      {"TableVI", TableVi("0001", 1 << 30, 1, {}), "TableVI24.DAT: record 1"},
      {"Seasonal", Seasonal("0001", "0001", Months(nan)), "Seasonal24.DAT: record 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(2024, "TAF", goodTaf + goodTaf);
    Write(2024, "MOON", goodMoon);
    WritePorts(2024, {"0001", "0002"});
    Write(2024, c.kind, c.bytes);
    CNP159 engine;
    EXPECT_EQ(engine.m_Year, 2024);
    EXPECT_EQ(engine.m_LoadProblem.rfind(c.file, 0), 0u) << engine.m_LoadProblem;
    EXPECT_NE(engine.m_LoadProblem.find("2024 were not loaded"), std::string::npos) << engine.m_LoadProblem;
    EXPECT_TRUE(engine.m_Ports.empty());
    EXPECT_TRUE(engine.m_TidalFactors.empty());
    EXPECT_TRUE(engine.m_MoonPhases.empty());
    EXPECT_EQ(engine.SelectPort(0), nullptr);  // no second way in
    // Mended files load on the next reload, and the message goes.
    Write(2024, c.kind, c.kind == std::string("TAF") ? goodTaf : c.kind == std::string("MOON") ? goodMoon : "");
    if (c.kind == std::string("Part3")) WritePorts(2024, {"0001", "0002"});
    engine.ReloadYear();
    EXPECT_EQ(engine.m_LoadProblem, "");
    EXPECT_EQ(engine.m_Ports.size(), 2u);
  }
}

// The daily change of angle is made larger than the limit by whole turns:
// far-off angles take their turns at once and give what the steps give for
// an angle one turn away; angles that are not numbers give no constituent.
TEST(Np159Constituent, FarAnglesAreReducedByWholeTurns) {
  double p = 0, a = 0, p2 = 0, a2 = 0;
  ASSERT_TRUE(ComputeConstituent(10, 1, 20, 1, 30, 2, 600, 6, &p, &a));
  // 10 - 20 = -10 becomes 710; the same for an angle 1000 turns lower.
  ASSERT_TRUE(ComputeConstituent(10, 1, 10 + 360000.0 + 10, 1, 30, 2, 600, 6, &p2, &a2));
  EXPECT_NEAR(p2, p, 1e-6);
  EXPECT_EQ(a2, a);
  EXPECT_NEAR(p, 40 - 6 * 710.0 / 24 + 360, 1e-9);
  // Huge and infinite angles come back at once.
  EXPECT_TRUE(ComputeConstituent(10, 1, 1e300, 1, 30, 2, 600, 6, &p, &a));
  EXPECT_TRUE(std::isfinite(p));
  EXPECT_FALSE(ComputeConstituent(-HUGE_VAL, 1, 20, 1, 30, 2, 600, 6, &p, &a));
  EXPECT_FALSE(ComputeConstituent(std::nan(""), 1, 20, 1, 30, 2, 600, 6, &p, &a));
}

// The archive's check: the files of a folder, named as the engine names
// them in any letter case, judged against the year they would stand for
// beside the loaded one, whatever their own rows say.
TEST_F(Np159Test, TideFilesProblemJudgesAFolderOfYearlyFiles) {
  const std::string folder = MakeDir("staged").string();
  const auto put = [&](const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(Np159Files::WriteFile(folder + "/" + name, bytes));
  };
  // The angles of 2024 (those of another year are refused: tested with the kit).
  put("taf24.dat", TideKit::MakeYear(2024).at("TAF"));
  put("MOON24.DAT", Moon({{{2024, 1, 11, 11, 57}, {2024, 1, 18, 3, 52}, {2024, 1, 25, 17, 54}, {2024, 2, 2, 23, 18}}}));
  put("readme.txt", "anything");
  EXPECT_EQ(TideFilesProblem(folder, {"taf24.dat", "MOON24.DAT", "readme.txt"}, 2024, TafYearProblem).problem, "");
  put("Part324.DAT", Port("0001", "Port", "Land", 10, 95, kConstants, 0));
  const TideFileProblem found = TideFilesProblem(folder, {"taf24.dat", "MOON24.DAT", "Part324.DAT"}, 2024, TafYearProblem);
  EXPECT_EQ(found.name, "Part324.DAT");
  EXPECT_NE(found.problem.find("of 2024"), std::string::npos) << found.problem;
  // 1950's moon rows in a file named for 50 stand for 1950 beside 1950 and
  // for 2050 beside 2026: there they are refused, by their own rows or not.
  put("MOON50.DAT", Moon({{{1950, 1, 18, 4, 0}, {1950, 1, 25, 12, 0}, {1950, 2, 2, 8, 0}, {1950, 2, 10, 2, 0}}}));
  EXPECT_EQ(TideFilesProblem(folder, {"MOON50.DAT"}, 1950, TafYearProblem).problem, "");
  const TideFileProblem later = TideFilesProblem(folder, {"MOON50.DAT"}, 2026, TafYearProblem);
  EXPECT_EQ(later.name, "MOON50.DAT");
  EXPECT_EQ(later.problem.rfind("is not tidal data of 2050", 0), 0u) << later.problem;
  put("MOON51.DAT", Moon({{{1950, 1, 18, 4, 0}, {1950, 1, 25, 12, 0}, {1950, 2, 2, 8, 0}, {1950, 2, 10, 2, 0}}}));
  EXPECT_EQ(TideFilesProblem(folder, {"MOON51.DAT"}, 1950, TafYearProblem).name, "MOON51.DAT");
  // The two digits stand for the year nearest the loaded one.
  for (const auto& [yy, loaded, year] : std::vector<std::tuple<int, int, int>>{
           {26, 2026, 2026}, {27, 2026, 2027}, {25, 2026, 2025}, {75, 2026, 2075}, {77, 2026, 1977}, {0, 2099, 2100}})
    EXPECT_EQ(NearestYearEnding(yy, loaded), year) << yy << " beside " << loaded;
}

}  // namespace
