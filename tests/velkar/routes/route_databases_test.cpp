// The route database commands as a user runs them: the list and browse
// dialogs answered, input and message boxes scripted, in a temporary user
// data folder; the index and the files checked on disk afterwards.
#include <gtest/gtest.h>

#include "platform/prompter.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/routes/route_activation.h"
#include "velkar/routes/route_databases.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/waypoints/dialog_answers.h"
#include "routes_env.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
using DBCatalogue::DBIndexEntry;

// Fixture for the route database commands: new, open, save, delete, export, import and close. A
// test writes an index and database files into the routes folder, queues the answers the dialogs
// will take, and runs a command. It then compares the open database, the index text, the files and
// the recorded prompts. Answers must be queued before the command, which asks for them while it
// runs.
class RouteDatabasesTest : public RouteTest::RouteEnv {
 protected:
  void SetUp() override {
    RouteEnv::SetUp();
    Vessel::Reset();
    VesselHooks::Reset();
  }
  // The vessel hooks are reset while the fixture still exists, because one test installs a caption
  // hook that captures this.
  void TearDown() override {
    Vessel::Reset();
    VesselHooks::Reset();
    RouteEnv::TearDown();
  }
  // Rows count from 0 in index order: after TwoDatabases, row 0 is "Trip 25" and row 1 is "Solent
  // old".
  void List(int row) { WaypointTest::AnswerList(Prompter(), row); }
  // Leaving out the file answers with a folder alone, as the export needs; the import names a file
  // as well.
  void Browse(const fs::path& folder, const std::string& file = "") {
    WaypointTest::AnswerBrowse(Prompter(), folder, file);
  }
  std::vector<DBIndexEntry> IndexLines() { return DBCatalogue::ReadIndex(Index()); }
  std::string IndexText() { return Read(Index()); }
  // Two databases on disk: "Trip 25" (current layout) and "Solent old" (old
  // layout, named by its line only).
  void TwoDatabases() {
    Write(Folder() / "qlx00001.rte", Read(Fixture("ver2_25.rte")));
    Write(Folder() / "qlx00002.rte", Read(Fixture("old.rte")));
    // One line per database: quoted name, quoted file name, CR LF. The order of the lines sets the
    // rows that List picks.
    Write(Index(), "\"Trip 25\",\"qlx00001.rte\"\r\n\"Solent old\",\"qlx00002.rte\"\r\n");
  }
  // The procedures named by the error reports shown so far.
  std::vector<std::string> Reported() {
    std::vector<std::string> out;
    // The prefix "Error in '" is 10 characters long, so the name starts at 10 and runs to the next
    // quote: "Error in 'OpenRouteDB'" has that quote at 21 and gives the 11 characters
    // OpenRouteDB.
    for (const std::string& text : Messages())
      if (text.rfind("Error in '", 0) == 0) out.push_back(text.substr(10, text.find('\'', 10) - 10));
    return out;
  }
  // The names offered by the input boxes, in the order shown. They tell which name counted as free
  // at each question.
  std::vector<std::string> InputDefaults() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "InputBox") out.push_back(r.defaultText);
    return out;
  }
};

TEST_F(RouteDatabasesTest, NewOffersTheFirstFreeNameAsksAgainForOneInUseAndRegistersAtTheFirstSave) {
  // Start-up made the folder and an empty index.
  EXPECT_EQ(IndexText(), "");
  Prompter().QueueText("");  // Cancel: nothing opens
  Routes::CreateNewRouteDB();
  EXPECT_EQ(InputDefaults(), std::vector<std::string>{"RDB1"});
  EXPECT_FALSE(Routes::IsRouteDBOpen());

  // The surrounding spaces must be trimmed, or the database would be called "  RDB1 ".
  Prompter().QueueText("  RDB1 ");
  Routes::CreateNewRouteDB();
  EXPECT_EQ(Routes::GetRouteDBName(), "RDB1");
  EXPECT_EQ(IndexText(), "");  // not listed before its first save
  Routes::SaveRouteDB();
  EXPECT_EQ(IndexText(), "\"RDB1\",\"qlx00001.rte\"\r\n");

  // Starts the record afresh, since the checks below address prompts by position.
  Prompter().Clear();
  Prompter().QueueText("RDB1");
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueText("My \"boat\"");
  Routes::CreateNewRouteDB();
  // RDB1 is now in the index, so RDB2 is the first free name. The second box offers it again and
  // does not repeat the refused entry.
  EXPECT_EQ(InputDefaults(), (std::vector<std::string>{"RDB2", "RDB2"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"The name entered already exists."});
  // Record 0 is the first input box, record 1 the message about the name in use, record 2 the
  // second input box.
  EXPECT_EQ(Prompter().Records().at(1).title, "Quorvel");
  EXPECT_EQ(Prompter().Records().at(0).title, "New Routes Database");
  EXPECT_EQ(Prompter().Records().at(0).text, "Enter name of new database file.");
  // The quote would have broken the index line.
  Routes::SaveRouteDB();
  const auto lines = IndexLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].Name, "My 'boat'");
  // The open database must go by the same name as its index line, with the double quotes already
  // replaced. Otherwise this lookup would not find it.
  EXPECT_FALSE(DBCatalogue::IsDBNameUnused(Index(), Routes::GetRouteDBName()));
}

TEST_F(RouteDatabasesTest, OpenWithARouteActiveClearsTheVesselsTargetBeforeReading) {
  TwoDatabases();
  List(0);
  ASSERT_TRUE(Routes::OpenExistingRouteDB());
  EXPECT_EQ(Routes::GetRouteDBName(), "Trip 25");
  // The kind matters: a target that is a single waypoint would survive the end of the route.
  Vessel::ActiveWaypointRecord target;
  target.Kind = Vessel::kRoutePoint;
  Vessel::SetActiveWaypoint(target);
  Routes::S().ActiveRoute = 1;
  Routes::S().ActiveRoutePoint = 2;
  // The caption goes into the same list as the calls recorded by the base fixture, which makes
  // their order comparable.
  VesselHooks::H().SetFrameCaption = [this](int, const std::string& caption) { calls.push_back(caption); };
  // Drops the calls left by the first opening, so that index 0 is the first step of the second
  // one.
  calls.clear();

  List(1);
  ASSERT_TRUE(Routes::OpenExistingRouteDB());
  EXPECT_EQ(Vessel::GetActiveWaypointKind(), Vessel::kNoTarget);
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
  // The target went, then the table was emptied, then the file was read.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "No Active Waypoint");
  EXPECT_EQ(calls[1], "ClearPassageTrials");
  EXPECT_EQ(calls.back(), "PassageState(0)");
  EXPECT_EQ(Routes::GetRouteDBName(), "Solent old");
  EXPECT_EQ(Routes::S().RouteCount, 2);
  // The first one was saved on the way (now in the current layout).
  EXPECT_EQ(Read(Folder() / "qlx00001.rte").rfind("\"Ver ", 0), 0u);
}

// Two deletions: first the database that is not open, which must leave the open one and its three
// routes alone, then the open one itself.
TEST_F(RouteDatabasesTest, DeleteClosesTheOpenDatabaseUnsavedAndLeavesItOpenWhenAnotherGoes) {
  TwoDatabases();
  List(0);
  ASSERT_TRUE(Routes::OpenExistingRouteDB());
  List(1);
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRouteDB();
  EXPECT_FALSE(fs::exists(Folder() / "qlx00002.rte"));
  EXPECT_EQ(Routes::GetRouteDBName(), "Trip 25");
  EXPECT_EQ(Routes::S().RouteCount, 3);

  // The first deletion removed the other line, so row 0 is the open database and the last one in
  // the index.
  List(0);
  Prompter().QueueMsgBox(Mb::OK);
  Routes::DeleteRouteDB();
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_EQ(Routes::S().RouteCount, 0);
  // A save on the way out would have written the file back.
  EXPECT_FALSE(fs::exists(Folder() / "qlx00001.rte"));
  EXPECT_EQ(IndexText(), "");
}

TEST_F(RouteDatabasesTest, ExportCopiesTheChosenDatabaseSavedInTheCurrentLayout) {
  TwoDatabases();
  const fs::path stick = MakeDir("stick");
  List(1);
  Browse(stick);
  Routes::ExportRouteDB();
  // No database was open before, so the export itself opened the chosen one.
  EXPECT_EQ(Routes::GetRouteDBName(), "Solent old");
  const std::string copy = Read(stick / "qlx00002.rte");
  EXPECT_EQ(copy, Read(Folder() / "qlx00002.rte"));
  // A search from the end limited to position 0 matches just at the start of the text. The fixture
  // is in the old layout, so a leading "Ver " shows that the database was saved before it was
  // copied.
  EXPECT_EQ(copy.rfind("\"Ver ", 0), 0u);
}

// Each case starts with "Solent old" open and imports one file. Where openAfter is still "Solent
// old", the import was given up or failed and must have left the open database, its file and the
// index as they were.
TEST_F(RouteDatabasesTest, ImportSettlesTheNameBeforeTheOpenDatabaseChanges) {
  struct Case {
    const char* what;
    std::string file;                 // the bytes chosen for import
    std::vector<int> answers;         // message box answers
    std::vector<std::string> texts;   // input box answers
    std::string openAfter;            // the open database's name
    std::string indexAfter;
    std::string errorProcedure;       // "" when none is reported
  };
  // The index as TwoDatabases writes it. An import under a new name adds one line with the next
  // file number, 00003; a replacement or a refusal leaves this text unchanged.
  const std::string before = "\"Trip 25\",\"qlx00001.rte\"\r\n\"Solent old\",\"qlx00002.rte\"\r\n";
  const std::string trip = Read(Fixture("ver2_25.rte"));
  // The name stands inside the file. Exchanging the 7 characters of "Trip 25" gives the same
  // routes under a name not yet in the index, so no question is due.
  std::string named = trip;
  named.replace(named.find("Trip 25"), 7, "Harbour");
  const std::vector<Case> cases = {
      {"a new name", named, {}, {}, "Harbour", before + "\"Harbour\",\"qlx00003.rte\"\r\n", ""},
      {"Yes replaces", trip, {Mb::Yes}, {}, "Trip 25", before, ""},
      {"No, then another name", trip, {Mb::No}, {"Trip \"b\""}, "Trip 'b'",
       before + "\"Trip 'b'\",\"qlx00003.rte\"\r\n", ""},
      {"Cancel", trip, {Mb::Cancel}, {}, "Solent old", before, ""},
      {"a damaged file", Read(Fixture("not_a_number.rte")), {}, {}, "Solent old", before, "ImportRouteDB"},
      {"a position off the globe",
       "\"Ver 2.25\"\r\n\"Bad\"\r\n\"H\",1,\"\",2,-1,#TRUE#,4\r\n\"A1\",1,\"\",1e300,-1e300,0,1,-.5,1,0,\"\",-1\r\n"
       "\"A3\",2,\"\",181800,-5400,0,1,-.5,1,0,\"\",0\r\n",
       {}, {}, "Solent old", before, "ImportRouteDB"},
      {"the old layout is asked a name", Read(Fixture("old.rte")), {}, {"Old trip"}, "Old trip",
       before + "\"Old trip\",\"qlx00003.rte\"\r\n", ""},
      {"the old layout, no name given", Read(Fixture("old.rte")), {}, {""}, "Solent old", before, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the table before the files go. With a database still open from the last case, the
    // next opening would save it into the fresh folder.
    Routes::ClearRouteTable();
    for (const auto& f : fs::directory_iterator(Folder())) fs::remove(f.path());
    TwoDatabases();
    List(1);
    ASSERT_TRUE(Routes::OpenExistingRouteDB());
    // Taken after the opening and still in the old layout. Even a plain save would rewrite the
    // file in the current layout, so equal bytes later mean it was not written.
    const std::string openBytes = Read(Folder() / "qlx00002.rte");
    Write(user / "stick" / "chosen.rte", c.file);
    Prompter().Clear();
    Browse(user / "stick", "chosen.rte");
    for (int a : c.answers) Prompter().QueueMsgBox(a);
    for (const std::string& t : c.texts) Prompter().QueueText(t);

    Routes::ImportRouteDB();

    EXPECT_EQ(Routes::GetRouteDBName(), c.openAfter);
    EXPECT_EQ(IndexText(), c.indexAfter);
    // This file must not remain in the routes folder after an import, whether it succeeded or not.
    EXPECT_FALSE(fs::exists(Folder() / "qlx99999.rte"));
    EXPECT_EQ(Reported(), c.errorProcedure.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.errorProcedure});
    if (c.openAfter == "Solent old") {
      EXPECT_EQ(Routes::S().RouteCount, 2);
      EXPECT_EQ(Read(Folder() / "qlx00002.rte"), openBytes);
    } else {
      // The imported routes are the open database and on disk.
      Routes::RouteFile expected;
      Platform::VbError error;
      ASSERT_TRUE(Routes::ReadRouteFile(c.file, expected, error));
      // The vector holds one element more than the number of routes: the three routes of "Trip 25"
      // make a size of 4.
      EXPECT_EQ(Routes::S().RouteCount, static_cast<int16_t>(expected.routes.size() - 1));
      EXPECT_EQ(Routes::S().RouteTable[1].Points[3].Name, "A3");
      // A newly registered database is the last index line. After a replacement the last line is
      // still "Solent old", so the name does not match and the file is the existing qlx00001.rte.
      const std::string file = DBCatalogue::ReadIndex(Index()).back().Name == c.openAfter
                                   ? DBCatalogue::ReadIndex(Index()).back().FileName
                                   : "qlx00001.rte";
      EXPECT_EQ(Routes::S().RouteDBFile, file);
      // The chosen name must also be written into the file, on the line directly before the one
      // holding "Solent", and not just into the index.
      EXPECT_NE(Read(Folder() / file).find("\"" + c.openAfter + "\"\r\n\"Solent\""), std::string::npos);
    }
  }
}

TEST_F(RouteDatabasesTest, ImportQuestionsUseTheirTexts) {
  TwoDatabases();
  Write(user / "stick" / "chosen.rte", Read(Fixture("ver2_25.rte")));
  Browse(user / "stick", "chosen.rte");
  Prompter().QueueMsgBox(Mb::No);
  // An empty alternative name brings the first question back and does not end the import, which is
  // why a third answer, Cancel, is queued.
  Prompter().QueueText("");
  Prompter().QueueMsgBox(Mb::Cancel);
  Routes::ImportRouteDB();
  // Keeps message and input boxes alone, so the record of the file dialog does not disturb the
  // comparison.
  std::vector<std::string> seen;
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox" || r.kind == "InputBox") seen.push_back(r.kind + "|" + r.title + "|" + r.text);
  const std::string question =
      "MsgBox|Route Database Import|A Route Database called \"Trip 25\" already exists.\n\n"
      "Do you wish to replace the existing Route Database?";
  EXPECT_EQ(seen, (std::vector<std::string>{
                      question, "InputBox|Route Database Import|Enter an alternative Route Database name", question}));
  EXPECT_FALSE(fs::exists(Folder() / "qlx99999.rte"));
}

TEST_F(RouteDatabasesTest, ANameReadFromTheIndexIsUsedOnlyInsideTheRoutesFolder) {
  const fs::path outside = user / "outside.rte";
  Write(outside, Read(Fixture("ver2_25.rte")));
  Write(Folder() / "harbour.RTE", Read(Fixture("old.rte")));
  // Rows 0 and 1 lead out of the folder, one by a relative and one by an absolute path. Row 2 does
  // too, under the name the imported file carries. Row 3 is a bare file name and must work.
  Write(Index(), "\"Evil\",\"../outside.rte\"\r\n\"Abs\",\"" + outside.string() +
                     "\"\r\n\"Trip 25\",\"../outside.rte\"\r\n\"Dravlo\",\"harbour.RTE\"\r\n");
  for (int row : {0, 1}) {
    List(row);
    EXPECT_FALSE(Routes::OpenExistingRouteDB());
  }
  Routes::OpenRouteDBByName("EVIL");
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  // The import's Yes would have written over the file outside.
  Write(user / "stick" / "chosen.rte", Read(Fixture("ver2_25.rte")));
  Browse(user / "stick", "chosen.rte");
  Prompter().QueueMsgBox(Mb::Yes);
  Routes::ImportRouteDB();
  // One report for each list row, one for the opening by name, then one for the import.
  EXPECT_EQ(Reported(), (std::vector<std::string>{"OpenRouteDB", "OpenRouteDB", "OpenRouteDB", "ImportRouteDB"}));
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_EQ(Read(outside), Read(Fixture("ver2_25.rte")));
  // A bare name any writer gives is fine.
  Routes::OpenRouteDBByName("HARBOUR");
  // Found by the stem of harbour.RTE whatever its case. The old layout holds no name, so the
  // database is called what its index line says.
  EXPECT_EQ(Routes::GetRouteDBName(), "Dravlo");
  EXPECT_EQ(Routes::S().RouteCount, 2);
}

TEST_F(RouteDatabasesTest, OpenByNameMatchesTheUpperCasedNameOrTheFileStem) {
  struct Case {
    const char* what;
    std::string index;
    std::string diskFile;
    std::string opened;
  };
  // The fixture file carries its own name, so a match opens as "Trip 25" whatever the index line
  // calls it. In the last case "R10" and "R" are near misses: a partial match must not count.
  const std::vector<Case> cases = {
      {"name R1", "\"R1\",\"qlx00001.rte\"\r\n", "qlx00001.rte", "Trip 25"},
      {"name r1", "\"x\",\"qlx00009.rte\"\r\n\"r1\",\"qlx00001.rte\"\r\n", "qlx00001.rte", "Trip 25"},
      {"file R1.RTE", "\"Mine\",\"R1.RTE\"\r\n", "R1.RTE", "Trip 25"},
      {"file R1.RTE found as r1.rte", "\"Mine\",\"R1.RTE\"\r\n", "r1.rte", "Trip 25"},
      {"no match", "\"R10\",\"qlx00001.rte\"\r\n\"a\",\"R\"\r\n", "qlx00001.rte", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Routes::ClearRouteTable();
    for (const auto& f : fs::directory_iterator(Folder())) fs::remove(f.path());
    Write(Index(), c.index);
    Write(Folder() / c.diskFile, Read(Fixture("ver2_25.rte")));
    Routes::OpenRouteDBByName("R1");
    // An empty name means that no database is open, which also relies on ClearRouteTable having
    // closed the one from the case before.
    EXPECT_EQ(Routes::GetRouteDBName(), c.opened);
    EXPECT_EQ(Routes::S().RouteCount, c.opened.empty() ? 0 : 3);
  }
}

TEST_F(RouteDatabasesTest, CloseSavesEndsTheRouteAndClearsThePlan) {
  TwoDatabases();
  List(0);
  ASSERT_TRUE(Routes::OpenExistingRouteDB());
  // Changed in memory alone, so the text can reach the file only if closing saves it.
  Routes::S().RouteTable[1].Description = "Changed";
  Routes::S().ActiveRoute = 1;
  calls.clear();
  Routes::CloseRouteDB(false);
  EXPECT_FALSE(Routes::IsRouteDBOpen());
  EXPECT_EQ(Routes::S().ActiveRoute, 0);
  EXPECT_EQ(calls.back(), "PassageState(0)");
  EXPECT_NE(Read(Folder() / "qlx00001.rte").find("\"Changed\""), std::string::npos);
}

}  // namespace
