// The database catalogues: the next free data file, the index's names, the
// select and delete lists, the deletion's checks of the file named by a
// line, and the export with its refusals, its overwrite question and its
// Retry and Cancel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "waypoints_env.h"

namespace {

using namespace WaypointTest;
namespace Mb = Platform::Mb;

class CatalogueTest : public WaypointEnv {
 protected:
  void Index(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string bytes;
    for (const auto& [name, file] : lines) bytes += "\"" + name + "\",\"" + file + "\"\r\n";
    Write(WaypointEnv::Index(), bytes);
  }
};

TEST_F(CatalogueTest, NextDataFileIsTheLowestFreeNumber) {
  struct Case {
    std::vector<std::string> files;
    const char* next;
  } cases[] = {
      {{"qlx00001.way", "qlx00003.way"}, "qlx00002.way"},
      {{"qlx00001.way", "qlx00002.way"}, "qlx00003.way"},
      {{}, "qlx00001.way"},
      {{"qlx99999.way"}, "qlx00001.way"},
      {{"QLX00001.WAY"}, "qlx00002.way"},
      // A backup, another kind and a write in progress take no number.
      {{"qlx00001.way", "qlx00002.way.bak", ".qlx00002.way.Ab12Cd", "qlx00002.rte"}, "qlx00002.way"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Folder());
    Write(WaypointEnv::Index(), "");
    for (const std::string& f : c.files) Write(Folder() / f, "x");
    EXPECT_EQ(DBCatalogue::GetNextDBFileName(WaypointEnv::Index()), c.next) << c.files.size();
  }
}

// The index's file names are Windows-1252 text: a name with an accent finds
// the file the file system names in its own bytes; a file named by the
// index's very bytes is still found; a name found nowhere is the file
// system's form, where a new data file is written.
TEST_F(CatalogueTest, DataFilesAreFoundByTheIndexsWindows1252Names) {
  const std::string raw = "Str\xF6m.way";  // the index's bytes
  struct Case {
    std::vector<std::string> files;
    std::string found;
  } cases[] = {
      {{"Ström.way"}, "Ström.way"},
      {{"STRÖM.WAY"}, "STRÖM.WAY"},
      {{raw}, raw},
      {{}, "Ström.way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    fs::remove_all(Folder());
    Write(WaypointEnv::Index(), "");
    for (const std::string& f : c.files) Write(Folder() / f, "x");
    EXPECT_EQ(DBCatalogue::DataFilePath(WaypointEnv::Index(), raw), Folder() / c.found);
  }
  EXPECT_EQ(DBCatalogue::DataFilePath(WaypointEnv::Index(), "qlx00001.way"), Folder() / "qlx00001.way");
}

TEST_F(CatalogueTest, EmptyIndexAndExactNames) {
  EXPECT_EQ(fs::file_size(WaypointEnv::Index()), 0u);
  EXPECT_TRUE(DBCatalogue::IsDBNameUnused(WaypointEnv::Index(), "WPDB1"));
  DBCatalogue::DBIndexEntry chosen;
  AnswerList(0);
  EXPECT_FALSE(DBCatalogue::SelectDB(WaypointEnv::Index(), chosen));
  AnswerList(0);
  EXPECT_EQ(DBCatalogue::DeleteDB(WaypointEnv::Index()), "");

  Index({{"Wpdb", "qlx00001.way"}});
  EXPECT_FALSE(DBCatalogue::IsDBNameUnused(WaypointEnv::Index(), "Wpdb"));
  EXPECT_TRUE(DBCatalogue::IsDBNameUnused(WaypointEnv::Index(), "WPDB"));
}

TEST_F(CatalogueTest, SelectPreselectsTheFirstAndDeleteNothing) {
  Index({{"Solent", "qlx00001.way"}, {"Poole", "qlx00002.way"}});
  ListSeen seen;
  AnswerList(0, &seen);
  DBCatalogue::DBIndexEntry chosen;
  ASSERT_TRUE(DBCatalogue::SelectDB(WaypointEnv::Index(), chosen));
  EXPECT_EQ(seen.caption, "Select Waypoint Database");
  EXPECT_EQ(seen.button, "Select");
  EXPECT_EQ(seen.preselected, 0);
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"Solent", "Poole"}));
  EXPECT_EQ(chosen.Name, "Solent");
  EXPECT_EQ(chosen.FileName, "qlx00001.way");
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeIdle);

  AnswerList(-1);
  EXPECT_FALSE(DBCatalogue::SelectDB(WaypointEnv::Index(), chosen));

  // "Delete" pressed at once deletes nothing and asks nothing.
  Write(Folder() / "qlx00001.way", "x");
  Prompter().Clear();
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = qobject_cast<Common::FrmList*>(d);
    seen.caption = form->windowTitle().toStdString();
    seen.button = form->ComSelect()->text().toStdString();
    seen.preselected = form->SelectionList()->currentRow();
    form->ComSelect()->click();
    return 1;
  });
  EXPECT_EQ(DBCatalogue::DeleteDB(WaypointEnv::Index()), "");
  EXPECT_EQ(seen.caption, "Delete Waypoint Database");
  EXPECT_EQ(seen.button, "Delete");
  EXPECT_EQ(seen.preselected, -1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(fs::exists(Folder() / "qlx00001.way"));
}

TEST_F(CatalogueTest, DeletingTheSecondOfThreeKeepsTheOrder) {
  Index({{"A", "qlx00001.way"}, {"B", "QLX00002.WAY"}, {"C", "qlx00003.way"}});
  for (const char* f : {"qlx00001.way", "qlx00002.way", "qlx00003.way"}) Write(Folder() / f, "x");
  const std::string before = Read(WaypointEnv::Index());

  AnswerList(1);
  Prompter().QueueMsgBox(Mb::Cancel);
  EXPECT_EQ(DBCatalogue::DeleteDB(WaypointEnv::Index()), "");
  EXPECT_EQ(Read(WaypointEnv::Index()), before);

  AnswerList(1);
  Prompter().QueueMsgBox(Mb::OK);
  EXPECT_EQ(DBCatalogue::DeleteDB(WaypointEnv::Index()), "B");
  EXPECT_EQ(Prompter().Last().text, "Confirm deletion.");
  EXPECT_EQ(Read(WaypointEnv::Index()), "\"A\",\"qlx00001.way\"\r\n\"C\",\"qlx00003.way\"\r\n");
  // The data file is found without regard to case.
  EXPECT_FALSE(fs::exists(Folder() / "qlx00002.way"));
  EXPECT_TRUE(fs::exists(Folder() / "qlx00001.way"));
  EXPECT_TRUE(fs::exists(Folder() / "qlx00003.way"));

  // A data file already missing counts as deleted.
  fs::remove(Folder() / "qlx00003.way");
  AnswerList(1);
  Prompter().QueueMsgBox(Mb::OK);
  EXPECT_EQ(DBCatalogue::DeleteDB(WaypointEnv::Index()), "C");
  EXPECT_EQ(Read(WaypointEnv::Index()), "\"A\",\"qlx00001.way\"\r\n");
}

// A line naming anything but a bare file of the kind's folder deletes
// nothing; another program's bare name is deleted like ours.
TEST_F(CatalogueTest, ALineNamingAPathDeletesNothing) {
  Write(user / "x", "precious");
  Write(user / "Routes" / "qlx00000.rte",
        "\"Evil\",\"..\\x\"\r\n\"Up\",\"../x\"\r\n\"Here\",\".\"\r\n\"Harbour\",\"harbour.RTE\"\r\n");
  Write(user / "Routes" / "harbour.RTE", "route");
  const fs::path index = user / "Routes" / "qlx00000.rte";
  const std::string before = Read(index);
  for (int row : {0, 1, 2}) {
    Prompter().Clear();
    AnswerList(row);
    Prompter().QueueMsgBox(Mb::OK);
    EXPECT_EQ(DBCatalogue::DeleteDB(index), "");
    EXPECT_EQ(Read(index), before);
    EXPECT_EQ(Read(user / "x"), "precious");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front().rfind("Error in 'DeleteDB'", 0), 0u) << Messages().front();
    EXPECT_NE(Messages().front().find("Bad file name"), std::string::npos) << Messages().front();
  }
  EXPECT_TRUE(fs::is_directory(user / "Routes"));
  ListSeen seen;
  AnswerList(3, &seen);
  Prompter().QueueMsgBox(Mb::OK);
  EXPECT_EQ(DBCatalogue::DeleteDB(index), "Harbour");
  EXPECT_EQ(seen.caption, "Delete Route Database");
  EXPECT_FALSE(fs::exists(user / "Routes" / "harbour.RTE"));
}

TEST_F(CatalogueTest, ExportRefusesIndexFoldersAndReplacesAReadOnlyCopy) {
  Write(Folder() / "qlx00001.way", "current");
  // Into the kind's own folder, or any folder with an index of the kind.
  const fs::path other = MakeDir("stick");
  Write(other / "QLX00000.WAY", "");
  for (const fs::path& target : {Folder(), other}) {
    Prompter().Clear();
    AnswerBrowse(target);
    DBCatalogue::ExportDBtoDisk("qlx00001.way");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot export to a directory that contains an index file"});
  }
  EXPECT_EQ(Read(other / "QLX00000.WAY"), "");

  // Beside a route index it goes; over a read-only copy after the question.
  const fs::path routes = MakeDir("routes");
  Write(routes / "qlx00000.rte", "");
  Write(routes / "qlx00001.way", "old copy");
  fs::permissions(routes / "qlx00001.way", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Prompter().Clear();
  calls.clear();
  AnswerBrowse(routes);
  Prompter().QueueMsgBox(Mb::Yes);
  DBCatalogue::ExportDBtoDisk("qlx00001.way");
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            (routes / "qlx00001.way").string() + " already exists!\r\nDo you wish to overwrite it?",
                            "Database Exported"}));
  EXPECT_EQ(Read(routes / "qlx00001.way"), "current");
  struct stat st {};
  ASSERT_EQ(::stat((routes / "qlx00001.way").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u) << "the copy stays read-only";
  EXPECT_EQ(calls, (std::vector<std::string>{"Panel1=Exporting files", "Panel1=", "Panel1="}));

  // No to the question: nothing written. The next browse starts where the
  // last one chose.
  Write(Folder() / "qlx00001.way", "newer");
  Prompter().Clear();
  std::string startedIn;
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = qobject_cast<Common::FrmBrowse*>(d);
    startedIn = Platform::Fs::PathFromQString(form->Dir1()->Path()).string();
    form->ComOK()->click();
    return 1;
  });
  Prompter().QueueMsgBox(Mb::No);
  DBCatalogue::ExportDBtoDisk("qlx00001.way");
  EXPECT_EQ(fs::path(startedIn), routes);
  EXPECT_EQ(Read(routes / "qlx00001.way"), "current");
}

TEST_F(CatalogueTest, AFailingExportStepOffersRetryAndCancel) {
  Write(Folder() / "qlx00001.way", "current");
  const fs::path stick = MakeDir("stick");
  int failures = 1;
  DBCatalogue::Files().Write = [&](const fs::path& file, std::string_view bytes) {
    if (failures-- > 0) Platform::Raise(71);
    Platform::Fs::AtomicWrite(file, bytes);
  };
  AnswerBrowse(stick);
  Prompter().QueueMsgBox(Mb::Retry);
  DBCatalogue::ExportDBtoDisk("qlx00001.way");
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], "Error in 'ExportDBtoDisk'\r\n" + Platform::ErrorDescription(71));
  EXPECT_EQ(Prompter().Records()[1].flags & 7, Mb::RetryCancel);
  EXPECT_EQ(Messages()[1], "Database Exported");
  EXPECT_EQ(Read(stick / "qlx00001.way"), "current");

  fs::remove(stick / "qlx00001.way");
  failures = 1000;
  Prompter().Clear();
  AnswerBrowse(stick);
  Prompter().QueueMsgBox(Mb::Retry);
  Prompter().QueueMsgBox(Mb::Cancel);
  DBCatalogue::ExportDBtoDisk("qlx00001.way");
  EXPECT_EQ(Messages().size(), 2u) << "Cancel ends the export without \"Database Exported\"";
  EXPECT_FALSE(fs::exists(stick / "qlx00001.way"));
}

TEST_F(CatalogueTest, GddListNamesTheDrawingsAndTurnsThemOff) {
  Write(user / "AutoCAD" / "Harbour.GDD", "x");
  Write(user / "AutoCAD" / "approach.gdd", "x");
  Write(user / "AutoCAD" / "notes.txt", "x");
  ListSeen seen;
  AnswerList(1, &seen);
  EXPECT_EQ(DBCatalogue::SelectGDDFile(), std::optional<std::string>("Harbour"));
  EXPECT_EQ(seen.caption, "Geographical Autocad GDD File");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"approach", "Harbour", DBCatalogue::kNoDrawing}));
  AnswerList(2);
  EXPECT_EQ(DBCatalogue::SelectGDDFile(), std::optional<std::string>(""));
  AnswerList(-1);
  EXPECT_EQ(DBCatalogue::SelectGDDFile(), std::nullopt);
}

}  // namespace
