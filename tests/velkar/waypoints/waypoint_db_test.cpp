// The waypoint database's flows with a scripted user: saving and
// registering, slots kept in place, the two layouts, a file that cannot be
// read whole, failing writes, new names, deletion, the imports and the
// opening by name.
#include <gtest/gtest.h>

#include "waypoints_env.h"

namespace {

using namespace WaypointTest;
namespace Mb = Platform::Mb;
using Waypoints::S;

constexpr const char* kWp1 = "\"WP001\",1,\"\",181807.38,-5412.6,0,1,-.5,1,0,\"\"\r\n";
constexpr const char* kFree = "\"\",0,\"\",0,0,0,0,0,0,0,\"\"\r\n";
constexpr const char* kWp3 = "\"WP003\",3,\"Pier\r\nhead\",181900,-5400,4,3,.2699784,0,0,\"\"\r\n";

std::string WayFile(const std::string& name, const std::string& points) {
  return "\"Ver 2.25\"\r\n\"" + name + "\"\r\n" + points;
}

class WaypointDbTest : public WaypointEnv {
 protected:
  void Register(const std::string& name, const std::string& file, const std::string& bytes) {
    DBCatalogue::AppendIndexEntry(Index(), {name, file});
    Write(Folder() / file, bytes);
  }
  void Open(const std::string& name, const std::string& file) {
    S().WaypointDBName = name;
    S().WaypointDBFile = file;
    Waypoints::OpenWaypointDB();
  }
  // The calls into the hooks of the other waypoint pieces, without the status line.
  std::vector<std::string> HookCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind("Panel", 0) != 0) out.push_back(c);
    return out;
  }
  // The names of the slots, "-" for a free one.
  static std::vector<std::string> Slots() {
    std::vector<std::string> out;
    for (const PointRecord& p : S().WaypointTable) out.push_back(p.Number == 0 ? "-" : p.Name);
    return out;
  }
};

TEST_F(WaypointDbTest, FirstSaveRegistersOnceAndSlotsStayInPlace) {
  Waypoints::SaveWaypointDB();  // none open: nothing written
  EXPECT_EQ(Read(Index()), "");
  EXPECT_EQ(Platform::Fs::List(Folder()).size(), 1u);

  Register("Old", "qlx00001.way", WayFile("Old", ""));
  S().WaypointDBName = "Solent";
  S().WaypointTable = {Point("WP001", 1, 181807.38, -5412.6), PointRecord(), Point("WP003", 3, 181900, -5400)};
  S().WaypointTable[0].AlarmRange = -0.5F;
  S().WaypointTable[2].Description = "Pier\r\nhead";
  S().WaypointTable[2].Icon = 4;
  S().WaypointTable[2].LabelMode = 3;
  S().WaypointTable[2].AlarmRange = 0.5F / 1.852F;
  S().WaypointTable[2].HasShiftData = 0;
  S().WaypointCount = 3;
  Waypoints::SaveWaypointDB();
  EXPECT_EQ(S().WaypointDBFile, "qlx00002.way");
  const std::string index = "\"Old\",\"qlx00001.way\"\r\n\"Solent\",\"qlx00002.way\"\r\n";
  EXPECT_EQ(Read(Index()), index);
  const std::string expected = WayFile("Solent", std::string(kWp1) + kFree + kWp3);
  EXPECT_EQ(Read(Folder() / "qlx00002.way"), expected);
  Waypoints::SaveWaypointDB();
  EXPECT_EQ(Read(Index()), index);

  // Closed and opened again from the list: the same three slots, the free
  // one in the middle, placed on the chart with this year's variation.
  Waypoints::CloseWaypointDB(false);
  EXPECT_EQ(S().WaypointDBName, "");
  EXPECT_EQ(S().WaypointCount, 0);
  calls.clear();
  AnswerList(1);
  ASSERT_TRUE(Waypoints::OpenExistingWaypointDB());
  EXPECT_EQ(S().WaypointDBName, "Solent");
  EXPECT_EQ(S().WaypointCount, 3);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"WP001", "-", "WP003"}));
  EXPECT_EQ(S().WaypointTable[2].Description, "Pier\r\nhead");
  EXPECT_EQ(HookCalls(), std::vector<std::string>{"ProjectWaypoints"});
  if (haveModel) {
    // The published models put the Solent about half a degree east in 2026.
    EXPECT_GT(S().WaypointTable[0].MagVar, 0.0F);
    EXPECT_LT(S().WaypointTable[0].MagVar, 1.5F);
  }
  EXPECT_FALSE(S().ReadWithErrors);
  Waypoints::SaveWaypointDB();
  EXPECT_EQ(Read(Folder() / "qlx00002.way"), expected);
}

// The layout is told by a first value "Ver <number>" only: an old file
// whose first waypoint is Verona is old, opens under its index name and is
// saved in the current layout.
TEST_F(WaypointDbTest, OldLayoutFilesOpenUnderTheirIndexName) {
  const std::string verona = "\"Verona\",1,\"\",1,2,0,1,0,1,0,\"\"\r\n";
  for (const std::string& first : {std::string(kWp1), verona}) {
    fs::remove_all(Folder());
    Waypoints::Reset();
    Waypoints::InitWayPointData();
    Register("Harbour", "qlx00001.way", first + kFree + kWp3);
    Open("Harbour", "qlx00001.way");
    EXPECT_EQ(S().WaypointDBName, "Harbour");
    ASSERT_EQ(S().WaypointCount, 3) << first;
    EXPECT_FALSE(S().ReadWithErrors);
    Waypoints::SaveWaypointDB();
    EXPECT_EQ(Read(Folder() / "qlx00001.way"), WayFile("Harbour", first + kFree + kWp3));
  }
  // The current layout's own name line replaces the index's name.
  Register("Index name", "qlx00002.way", WayFile("File name", kWp1));
  Open("Index name", "qlx00002.way");
  EXPECT_EQ(S().WaypointDBName, "File name");
  EXPECT_TRUE(Messages().empty());
}

// A file cut inside a record keeps its whole waypoints, says so, and is
// never written over unasked: No leaves it byte for byte, Yes keeps the
// original as .bak first.
TEST_F(WaypointDbTest, AFileReadWithErrorsIsNotSavedOverUnasked) {
  Waypoints::Install();
  const std::string cut = WayFile("Cut", std::string(kWp1) + kFree + "\"WP003\",3,\"Pier\",1819");
  Register("Cut", "qlx00001.way", cut);
  AnswerList(0);
  ASSERT_TRUE(Waypoints::OpenExistingWaypointDB());
  EXPECT_EQ(Slots(), (std::vector<std::string>{"WP001", "-"}));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Error in 'OpenWaypointDB'\r\n" + Platform::ErrorDescription(62));
  EXPECT_TRUE(S().ReadWithErrors);

  // The menu's save, the close and the exit's save all ask; No writes nothing.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::No);
  Waypoints::SaveWaypointDB();
  Prompter().QueueMsgBox(Mb::No);
  MainModules::H().SaveWaypointDB();  // as at exit
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[0].find("could not be read whole"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Prompter().Records()[0].flags & 7, Mb::YesNo);
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), cut);
  Prompter().QueueMsgBox(Mb::No);
  Waypoints::CloseWaypointDB(false);
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), cut);
  EXPECT_FALSE(fs::exists(Folder() / "qlx00001.way.bak"));

  // Opened again and saved with Yes: the original beside it, then no more
  // questions.
  AnswerList(0);
  ASSERT_TRUE(Waypoints::OpenExistingWaypointDB());
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Yes);
  Waypoints::CloseWaypointDB(false);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Read(Folder() / "qlx00001.way.bak"), cut);
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), WayFile("Cut", std::string(kWp1) + kFree));
  AnswerList(0);
  ASSERT_TRUE(Waypoints::OpenExistingWaypointDB());
  Waypoints::SaveWaypointDB();
  EXPECT_EQ(Messages().size(), 1u);
}

// A failing write leaves the old file byte for byte and is reported; a first
// save that fails registers nothing, and no line names a missing file.
TEST_F(WaypointDbTest, FailingWritesLeaveTheOldFilesAndNoDanglingLine) {
  Waypoints::Install();
  Register("Solent", "qlx00001.way", WayFile("Solent", kWp1));
  Open("Solent", "qlx00001.way");
  S().WaypointTable.push_back(Point("WP002", 2, 1, 1));
  S().WaypointCount = 2;
  std::string failOn;
  DBCatalogue::Files().Write = [&](const fs::path& file, std::string_view bytes) {
    if (file.filename() == failOn) Platform::Raise(75, "Path/File access error");
    Platform::Fs::AtomicWrite(file, bytes);
  };
  failOn = "qlx00001.way";
  MenuServices::H().CloseWaypointDB(false);
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), WayFile("Solent", kWp1));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Error in 'CloseWaypointDB'\r\nPath/File access error");
  EXPECT_EQ(S().WaypointDBName, "Solent") << "a database that could not be saved stays open";

  // First saves: the data file failing, then the index line failing.
  for (const char* failing : {"qlx00002.way", "qlx00000.way"}) {
    failOn = "";
    Waypoints::CloseWaypointDB(true);
    S().WaypointDBName = "New";
    S().WaypointTable = {Point("WP001", 1, 1, 1)};
    S().WaypointCount = 1;
    failOn = failing;
    Prompter().Clear();
    Platform::ErrorTail("SaveWaypointDB", MainModules::H().SaveWaypointDB);  // as at exit
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(S().WaypointDBFile, "");
    EXPECT_EQ(Read(Index()), "\"Solent\",\"qlx00001.way\"\r\n");
    EXPECT_FALSE(fs::exists(Folder() / "qlx00002.way")) << failing;
  }
  failOn = "";
  MainModules::H().SaveWaypointDB();
  EXPECT_EQ(Read(Index()), "\"Solent\",\"qlx00001.way\"\r\n\"New\",\"qlx00002.way\"\r\n");
}

TEST_F(WaypointDbTest, NewDatabaseNamesAndDeletion) {
  Prompter().QueueText("  Harbour ");
  Waypoints::CreateNewWaypointDB();
  EXPECT_EQ(Prompter().Last().text, "Enter name of new database file.");
  EXPECT_EQ(Prompter().Last().title, "New Waypoint Database");
  EXPECT_EQ(Prompter().Last().defaultText, "WPDB1");
  EXPECT_EQ(S().WaypointDBName, "Harbour");
  EXPECT_EQ(S().WaypointDBFile, "");
  S().WaypointTable = {Point("WP001", 1, 1, 1)};
  S().WaypointCount = 1;

  Register("WPDB1", "qlx00005.way", WayFile("WPDB1", ""));
  Register("WPDB2", "qlx00006.way", WayFile("WPDB2", ""));
  // A taken name is refused and asked again; the open one is saved first.
  Prompter().Clear();
  Prompter().QueueText("WPDB2");
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueText("");
  Waypoints::CreateNewWaypointDB();
  const auto& r = Prompter().Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].defaultText, "WPDB3");
  EXPECT_EQ(r[1].text, "The name entered already exists.");
  EXPECT_EQ(r[1].flags, Mb::Exclamation);
  EXPECT_EQ(S().WaypointDBName, "Harbour") << "cancelled: the open one stays";
  EXPECT_EQ(S().WaypointDBFile, "qlx00001.way");

  // Deleting another database leaves the open one; deleting the open one
  // closes it without saving.
  S().WaypointTable.push_back(Point("WP002", 2, 2, 2));
  S().WaypointCount = 2;
  AnswerList(0);
  Prompter().QueueMsgBox(Mb::OK);
  Waypoints::DeleteWaypointDB();
  EXPECT_EQ(S().WaypointDBName, "Harbour");
  EXPECT_EQ(S().WaypointCount, 2);
  calls.clear();
  AnswerList(1);
  Prompter().QueueMsgBox(Mb::OK);
  Waypoints::DeleteWaypointDB();
  EXPECT_EQ(S().WaypointDBName, "");
  EXPECT_FALSE(fs::exists(Folder() / "qlx00001.way"));
  EXPECT_EQ(HookCalls(), std::vector<std::string>{"DeactivateWaypoint(0)"});
  EXPECT_EQ(Read(Index()), "\"WPDB2\",\"qlx00006.way\"\r\n");
}

TEST_F(WaypointDbTest, OpeningByNameMatchesNameOrFileInAnyCase) {
  Register("Wpdb1", "qlx00001.way", WayFile("Wpdb1", kWp1));
  Register("Other", "QLX00003.WAY", WayFile("Other", std::string(kWp1) + kFree));
  Register("Evil", "..\\qlx00001.way", "");
  Waypoints::OpenWaypointDBByName("NOTHING");
  EXPECT_EQ(S().WaypointDBName, "");
  Waypoints::OpenWaypointDBByName("WPDB1");
  EXPECT_EQ(S().WaypointDBName, "Wpdb1");
  EXPECT_EQ(S().WaypointCount, 1);
  Waypoints::OpenWaypointDBByName("QLX00003");
  EXPECT_EQ(S().WaypointDBName, "Other");
  EXPECT_EQ(S().WaypointCount, 2);
  Waypoints::OpenWaypointDBByName("EVIL");
  EXPECT_EQ(S().WaypointDBName, "Other") << "a line naming a path opens nothing";
  EXPECT_EQ(Messages().size(), 1u);
}

class ImportTest : public WaypointDbTest {
 protected:
  void SetUp() override {
    WaypointDbTest::SetUp();
    source = MakeDir("stick");
    Register("Solent", "qlx00001.way", WayFile("Solent", kWp1));
    Open("Solent", "qlx00001.way");
  }
  // Runs the import of `bytes` as the stick's file.
  void Import(const std::string& bytes, const std::function<void()>& answers = nullptr) {
    Write(source / "qlx00007.way", bytes);
    AnswerBrowse(source, "qlx00007.way");
    if (answers) answers();
    Waypoints::ImportWaypointDB();
    EXPECT_FALSE(fs::exists(Folder() / "qlx99999.way")) << "the landed copy goes";
  }
  fs::path source;
};

TEST_F(ImportTest, AFreeNameIsRegisteredAndOpened) {
  Import(WayFile("Poole", std::string(kWp1) + kFree + kWp3));
  EXPECT_EQ(Prompter().Records()[0].text, "FrmBrowse");
  EXPECT_EQ(S().WaypointDBName, "Poole");
  EXPECT_EQ(S().WaypointDBFile, "qlx00002.way");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"WP001", "-", "WP003"}));
  EXPECT_EQ(Read(Index()), "\"Solent\",\"qlx00001.way\"\r\n\"Poole\",\"qlx00002.way\"\r\n");
  EXPECT_EQ(Read(Folder() / "qlx00002.way"), Read(source / "qlx00007.way"));
}

TEST_F(ImportTest, AClashAsksReplaceAnotherNameOrCancel) {
  const std::string index = Read(Index());
  // Cancel: nothing changes, the open database stays open.
  Import(WayFile("Solent", kWp3), [&] { Prompter().QueueMsgBox(Mb::Cancel); });
  const auto& q = Prompter().Records().back();
  EXPECT_EQ(q.text, "A Waypoint Database called \"Solent\" already exists.\n\n"
                    "Do you wish to replace the existing Waypoint Database?");
  EXPECT_EQ(q.title, "Waypoint Database Import");
  EXPECT_EQ(q.flags, Mb::YesNoCancel);
  EXPECT_EQ(S().WaypointDBName, "Solent");
  EXPECT_EQ(Slots(), std::vector<std::string>{"WP001"});
  EXPECT_EQ(Read(Index()), index);
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), WayFile("Solent", kWp1));

  // No, then a free name.
  Prompter().Clear();
  Write(source / "qlx00007.way", WayFile("Solent", kWp3));
  AnswerBrowse(source, "qlx00007.way");
  Prompter().QueueMsgBox(Mb::No);
  Prompter().QueueText(" Solent 2 ");
  Waypoints::ImportWaypointDB();
  EXPECT_EQ(Prompter().Records()[2].text, "Enter an alternative Waypoint Database name");
  EXPECT_EQ(Prompter().Records()[2].defaultText, "Solent");
  EXPECT_EQ(S().WaypointDBName, "Solent 2");
  EXPECT_EQ(Read(Index()), index + "\"Solent 2\",\"qlx00002.way\"\r\n");
  EXPECT_EQ(Read(Folder() / "qlx00002.way"), WayFile("Solent 2", kWp3));

  // Yes: the existing database's file and line keep, its waypoints replaced.
  Prompter().Clear();
  Write(source / "qlx00007.way", WayFile("Solent", std::string(kFree) + kWp3));
  AnswerBrowse(source, "qlx00007.way");
  Prompter().QueueMsgBox(Mb::Yes);
  Waypoints::ImportWaypointDB();
  EXPECT_EQ(S().WaypointDBName, "Solent");
  EXPECT_EQ(S().WaypointDBFile, "qlx00001.way");
  EXPECT_EQ(Read(Index()), index + "\"Solent 2\",\"qlx00002.way\"\r\n");
  EXPECT_EQ(Read(Folder() / "qlx00001.way"), WayFile("Solent", std::string(kFree) + kWp3));
}

TEST_F(ImportTest, AnOldLayoutFileAsksForAName) {
  Import(std::string(kWp1) + kWp3, [&] { Prompter().QueueText(""); });
  EXPECT_EQ(Prompter().Last().kind, "InputBox");
  EXPECT_EQ(Prompter().Last().title, "Waypoint Database Import");
  EXPECT_EQ(S().WaypointDBName, "Solent") << "no name given: nothing imported";

  Import(std::string(kWp1) + kWp3, [&] { Prompter().QueueText("Old plotter"); });
  EXPECT_EQ(S().WaypointDBName, "Old plotter");
  EXPECT_EQ(S().WaypointDBFile, "qlx00002.way");
  EXPECT_EQ(Read(Folder() / "qlx00002.way"), WayFile("Old plotter", std::string(kWp1) + kWp3));
}

// An import that cannot be read whole ends with a message before anything
// changes.
TEST_F(ImportTest, AnUnreadableImportChangesNothing) {
  const std::string index = Read(Index());
  Import(WayFile("Broken", std::string(kWp1) + "\"WP002\",x,\"\",0,0,0,0,0,0,0,\"\"\r\n"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error in 'ImportWaypointDB'\r\n" + Platform::ErrorDescription(13)});
  EXPECT_EQ(S().WaypointDBName, "Solent");
  EXPECT_EQ(Slots(), std::vector<std::string>{"WP001"});
  EXPECT_EQ(Read(Index()), index);
}

}  // namespace
