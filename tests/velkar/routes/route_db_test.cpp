// Saving and opening the route database: files that end early or hold bad
// counts keep the complete routes and are never saved over unasked, every
// field survives a save and an open (and Python's csv module reads the
// lines), the first save registers the database once, and a save that
// cannot write leaves the old file and the index as they were.
#include <gtest/gtest.h>

#include "platform/prompter.h"
#include "routes_env.h"

namespace {

using namespace RouteTest;
using Routes::S;
namespace Mb = Platform::Mb;

// The tests share the module state behind S() and the fixture's folder: each one fills the route
// table or places files in the folder, calls OpenRouteDB or SaveRouteDB, and then compares the
// table, the bytes on disk and the messages shown. RouteTable counts from 1, so a route in slot n
// is at index n.
class RouteDbTest : public RouteEnv {
 protected:
  // An empty slot gives an empty name instead of being skipped, so the result also shows which
  // slot each route is in.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int slot = 1; slot <= S().RouteCount; ++slot)
      out.push_back(S().RouteTable[static_cast<size_t>(slot)].Name);
    return out;
  }
};

TEST_F(RouteDbTest, FilesThatEndEarlyOrHoldBadCountsKeepTheCompleteRoutes) {
  struct Case {
    const char* file;
    int error;  // 0: a clean end
    std::vector<std::string> routes;
  };
  // The empty name is slot 2, which must stay in the list so that "Single" keeps slot 3.
  const std::vector<std::string> three = {"Solent", "", "Single"};
  // A file cut off at a route line counts as a clean end, as a blank end does; one cut off among
  // its points or at a leg line is an error.
  const std::vector<Case> cases = {
      {"blank_end.rte", 0, three},
      {"cut_route_line.rte", 0, three},
      {"cut_points.rte", 62, three},
      {"cut_leg_line.rte", 62, {"Single"}},
      {"negative_count.rte", 9, three},
      {"huge_count.rte", 62, three},
      {"overflow_count.rte", 6, three},
      {"not_a_number.rte", 13, three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The table, the messages and the call list outlive a round; without these three resets
    // calls.back() or Messages() could still report the file before.
    Routes::ClearRouteTable();
    Prompter().Clear();
    calls.clear();
    OpenFixture(c.file);
    EXPECT_EQ(Names(), c.routes);
    // The complete routes are usable: legs computed, passage plan cleared.
    EXPECT_EQ(calls.back(), "PassageState(0)");
    EXPECT_EQ(S().ReadWithErrors, c.error != 0);
    const std::vector<std::string> shown = Messages();
    if (c.error == 0) {
      EXPECT_EQ(shown, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error in 'OpenRouteDB'\r\n", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0].substr(shown[0].find('\n') + 1).empty(), false);
#if defined(RTEDUMP_PATH)
    const auto dump = RunProgram(RTEDUMP_PATH, {QString::fromStdString(Fixture(c.file).string())});
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->code, 1);
    // The comma closes the number: without it the 6 of overflow_count.rte would also match a 62.
    EXPECT_NE(dump->out.find("{\"error\":" + std::to_string(c.error) + ","), std::string::npos) << dump->out;
#endif
  }
}

TEST_F(RouteDbTest, ADatabaseReadWithErrorsIsSavedOnlyWhenTheUserSaysSo) {
  const std::string original = Read(Fixture("cut_points.rte"));
  OpenFixture("cut_points.rte");
  ASSERT_TRUE(S().ReadWithErrors);
  const fs::path file = Folder() / "qlx00001.rte";

  // No: the file is left byte for byte.
  Prompter().Clear();
  // The answer is queued ahead because the question comes up inside SaveRouteDB.
  Prompter().QueueMsgBox(Mb::No);
  Routes::SaveRouteDB();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("could not be read whole"), std::string::npos);
  EXPECT_NE(Messages()[0].find("qlx00001.rte.bak"), std::string::npos);
  EXPECT_EQ(Read(file), original);
  EXPECT_FALSE(fs::exists(Folder() / "qlx00001.rte.bak"));

  // Yes: the original is kept beside it, then the complete routes written;
  // later saves do not ask again.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Yes);
  Routes::SaveRouteDB();
  EXPECT_EQ(Read(Folder() / "qlx00001.rte.bak"), original);
  const std::string saved = Read(file);
  EXPECT_NE(saved, original);
  // "Third" is not among the complete routes of cut_points.rte, so it must not reach the rewritten
  // file, while "Single" must.
  EXPECT_EQ(saved.find("\"Third\""), std::string::npos);
  EXPECT_NE(saved.find("\"Single\",3,"), std::string::npos);
  EXPECT_FALSE(S().ReadWithErrors);
  Prompter().Clear();
  // No answer is queued this time; the successful save has cleared the flag, so no message may
  // appear.
  Routes::SaveRouteDB();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(RouteDbTest, SaveThenOpenGivesEveryFieldBack) {
  // The values probe the text form: double quotes in a name, 15 significant digits
  // (181807.123456789), and below a line break inside a field, a backslash path and numbers that
  // need an exponent.
  PointRecord a = Point("Nab \"East\", outer", 1, 181807.123456789, -5412.25);
  a.Description = "Pass south\r\nof the tower";
  a.AlarmRange = 0.5F;
  a.Icon = 12;
  a.LabelMode = 3;
  a.HasShiftData = 0;
  a.Reserved = -7;
  a.Attachment = "C:\\Pictures\\nab.bmp";
  PointRecord b = Point("Tiny", 2, 1.5e-7, -0.25);
  b.AlarmRange = -0.25F;
  PointRecord c = Point("Huge", 3, -324000, 648000);
  c.AlarmRange = 1.25e-6F;
  // One leg type per point, the last point included: each ends its point's line in the file, hence
  // the -1, 1 and 0 at the ends of the three lines checked below.
  RouteRecord one = Route("Solent, west", 2, {a, b, c}, {-1, 1, 0});
  one.Description = "First leg\r\nsecond line";
  one.Colour = 12;
  one.ShowLegText = true;
  RouteRecord single = Route("Single", 4, {Point("S", 1, -3600, 0)}, {-1});
  single.Displayed = 0;
  // Free slots first and in the middle.
  SetTable({RouteRecord(), one, RouteRecord(), single});
  S().RouteDBName = "Round \"trip\"";
  Routes::SaveRouteDB();
  ASSERT_EQ(S().RouteDBFile, "qlx00001.rte");
  const std::string bytes = Read(Folder() / "qlx00001.rte");

  // The text form: .5 and -.25, 15 and 7 significant digits, exponents.
  EXPECT_EQ(bytes.rfind("\"Ver 2.25\"\r\n\"Round 'trip'\"\r\n\"\",0,\"\",0,0,#FALSE#,0\r\n", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\"Solent, west\",2,\"First leg\r\nsecond line\",3,-1,#TRUE#,12\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(",181807.123456789,-5412.25,12,3,.5,0,-7,\"C:\\Pictures\\nab.bmp\",-1\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(",1.5E-07,-.25,0,1,-.25,1,0,\"\",1\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(",-324000,648000,0,1,1.25E-06,1,0,\"\",0\r\n"), std::string::npos);

  // Python's csv module splits every record as we wrote it.
  const auto csv = RunProgram("/usr/bin/python3",
                       {"-c",
                        "import csv,sys\n"
                        "for r in csv.reader(open(sys.argv[1], newline='', encoding='cp1252')):\n"
                        "    print(len(r), r[0].replace('\\r\\n', '|'), r[2].replace('\\r\\n', '|') if len(r) > 2 else '')\n",
                        QString::fromStdString((Folder() / "qlx00001.rte").string())});
  ASSERT_TRUE(csv.has_value());
  EXPECT_EQ(csv->out,
            "1 Ver 2.25 \n"
            "1 Round 'trip' \n"
            "7  \n"
            "7 Solent, west First leg|second line\n"
            "12 Nab 'East', outer Pass south|of the tower\n"
            "12 Tiny \n"
            "12 Huge \n"
            "7  \n"
            "7 Single \n"
            "12 S \n");

  Routes::ClearRouteTable();
  // A name unlike the one in the file shows that opening takes the name from the file itself.
  S().RouteDBName = "From index";
  S().RouteDBFile = "qlx00001.rte";
  Routes::OpenRouteDB();
  EXPECT_EQ(S().RouteDBName, "Round 'trip'");
  ASSERT_EQ(S().RouteCount, 4);
  // Free slots come back as empty records in place, which keeps the routes in slots 2 and 4 where
  // they were.
  for (int16_t slot : {1, 3}) {
    const RouteRecord& free = S().RouteTable[static_cast<size_t>(slot)];
    EXPECT_EQ(free.Number, 0);
    EXPECT_EQ(free.PointCount, 0);
  }
  const RouteRecord& back = S().RouteTable[2];
  EXPECT_EQ(back.Name, "Solent, west");
  EXPECT_EQ(back.Number, 2);
  EXPECT_EQ(back.Description, one.Description);
  EXPECT_EQ(back.Colour, 12);
  EXPECT_TRUE(back.ShowLegText);
  EXPECT_EQ(back.Displayed, -1);
  ASSERT_EQ(back.PointCount, 3);
  const std::vector<PointRecord> written = {a, b, c};
  for (size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The vector written counts from 0 and Points from 1: point 1 is compared with written[0].
    const PointRecord& w = written[i - 1];
    const PointRecord& r = back.Points[i];
    EXPECT_EQ(r.Name, i == 1 ? "Nab 'East', outer" : w.Name);
    EXPECT_EQ(r.Number, w.Number);
    EXPECT_EQ(r.Description, w.Description);
    // Exact equality holds because no position here needs more than the 15 digits written.
    EXPECT_EQ(r.Position.wgs84.lat, w.Position.wgs84.lat);
    EXPECT_EQ(r.Position.wgs84.lon, w.Position.wgs84.lon);
    EXPECT_EQ(r.Icon, w.Icon);
    EXPECT_EQ(r.LabelMode, w.LabelMode);
    EXPECT_EQ(r.AlarmRange, w.AlarmRange);
    EXPECT_EQ(r.HasShiftData, w.HasShiftData);
    EXPECT_EQ(r.Reserved, w.Reserved);
    EXPECT_EQ(r.Attachment, w.Attachment);
    EXPECT_EQ(back.Legs[i].LegType, one.Legs[i].LegType);
  }
  const RouteRecord& s4 = S().RouteTable[4];
  EXPECT_EQ(s4.Name, "Single");
  EXPECT_EQ(s4.Displayed, 0);
  EXPECT_EQ(s4.Legs.at(1).LegType, -1);
}

TEST_F(RouteDbTest, TheFirstSaveTakesTheLowestFreeFileAndRegistersItOnce) {
  // Numbers 1 and 3 are taken, so the gap at 2 must be used before 4.
  Write(Folder() / "qlx00001.rte", "\"Ver 2.25\"\r\n\"Other\"\r\n");
  Write(Folder() / "qlx00003.rte", "\"Ver 2.25\"\r\n\"Third\"\r\n");
  Write(Index(), "\"Other\",\"qlx00001.rte\"\r\n\"Third\",\"qlx00003.rte\"\r\n");
  Routes::SaveRouteDB();  // none open: nothing written
  EXPECT_EQ(Platform::Fs::List(Folder()).size(), 3u);

  S().RouteDBName = "Trip";
  SetTable({Route("One", 1, {Point("A", 1, 10, 20)}, {0})});
  Routes::SaveRouteDB();
  EXPECT_EQ(S().RouteDBFile, "qlx00002.rte");
  const std::string index = "\"Other\",\"qlx00001.rte\"\r\n\"Third\",\"qlx00003.rte\"\r\n\"Trip\",\"qlx00002.rte\"\r\n";
  EXPECT_EQ(Read(Index()), index);
  EXPECT_NE(Read(Folder() / "qlx00002.rte").find("\"One\",1,"), std::string::npos);
  // Later saves only rewrite the file.
  S().RouteTable[1].Name = "Renamed";
  Routes::SaveRouteDB();
  EXPECT_EQ(Read(Index()), index);
  EXPECT_NE(Read(Folder() / "qlx00002.rte").find("\"Renamed\",1,"), std::string::npos);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Root writes everywhere: the saves run as an unprivileged user.
TEST_F(RouteDbTest, ASaveIntoAReadOnlyFolderLeavesTheFileAndTheIndex) {
  // The route on disk is "Old" and the one in memory "New", so even a partial overwrite would show
  // in the comparison.
  const std::string old = "\"Ver 2.25\"\r\n\"Kept\"\r\n\"Old\",1,\"\",0,-1,#FALSE#,0\r\n";
  const std::string index = "\"Kept\",\"qlx00001.rte\"\r\n";
  Write(Folder() / "qlx00001.rte", old);
  Write(Index(), index);
  // Without write permission on the folder an unprivileged user can neither create nor rename
  // files in it.
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  // The body returns its findings as text, empty when all is well, and the check of that text is
  // made outside it.
  const std::string failure = RunUnprivileged([&]() -> std::string {
    std::string why;
    // A later save and a first save.
    S().RouteDBName = "Kept";
    S().RouteDBFile = "qlx00001.rte";
    SetTable({Route("New", 1, {Point("A", 1, 10, 20)}, {0})});
    Routes::SaveRouteDB();
    S().RouteDBName = "Fresh";
    // An empty file name makes this a first save; qlx00001.rte exists, so the attempt and its
    // report concern qlx00002.rte.
    S().RouteDBFile = "";
    Routes::SaveRouteDB();
    const auto shown = Messages();
    if (shown.size() != 2) return "expected 2 reports, got " + std::to_string(shown.size());
    if (shown[0].rfind("Error in 'SaveRouteDB'\r\n", 0) != 0 || shown[0].find("qlx00001.rte") == std::string::npos)
      why += "first report: " + shown[0] + "\n";
    if (shown[1].rfind("Error in 'SaveRouteDB'\r\n", 0) != 0 || shown[1].find("qlx00002.rte") == std::string::npos)
      why += "second report: " + shown[1] + "\n";
    // A name kept after the failure would make the next save skip the registration in the index.
    if (!S().RouteDBFile.empty()) why += "a file name was taken\n";
    return why;
  });
  // Permission comes back before the checks, as files cannot be deleted from a folder without it.
  fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(Read(Folder() / "qlx00001.rte"), old);
  EXPECT_EQ(Read(Index()), index);
  // The old database and the index only: the failed saves leave no partial file behind.
  EXPECT_EQ(Platform::Fs::List(Folder()).size(), 2u);
}

}  // namespace
