// The user's point files in the started program as other writers and cut
// short saves leave them: files an editor saved with a UTF-8 byte-order mark
// (waypoints, boundaries, routes and their index files) read whole; the
// temporary files of interrupted saves are gone after a start, wherever the
// program writes that way, while a user's dot-file and near-miss names stay;
// a save killed from outside at its rename leaves the old file, and the next
// start removes the copy it left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/registry.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/routes/route_table.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;

const std::string kMark = "\xEF\xBB\xBF";

class PointFilesStartup : public StartedProgram::Test {
 protected:
  void TearDown() override {
    Waypoints::Reset();
    Boundaries::Reset();
    Routes::Reset();
    StartedProgram::Test::TearDown();
  }
};

TEST_F(PointFilesStartup, FilesWithAByteOrderMarkReadWhole) {
  // Each file of each kind begins with the mark, the index files too.
  WriteFile("user/Waypoint/qlx00000.way", kMark + "\"BOM\",\"qlx00002.way\"\r\n");
  WriteFile("user/Waypoint/qlx00002.way",
            kMark + "\"Ver 2.25\"\r\n\"BOM\"\r\n\"Near\",1,\"\",197352,16632,0,1,.5,1,0,\"\"\r\n");
  WriteFile("user/Boundaries/qlx00000.bdy", kMark + "\"Shoals\",\"qlx00001.bdy\"\r\n");
  WriteFile("user/Boundaries/qlx00001.bdy",
            kMark + "\"Ver 2.25\"\r\n\"Shoals\"\r\n\"Bank\",1,\"\",3,-1,0,1,4,2\r\n"
                    "\"B1.BM1\",1,\"\",197400,16800,0,0,.5,1,0,\"\"\r\n"
                    "\"B1.BM2\",2,\"\",197400,16900,0,0,.5,1,0,\"\"\r\n"
                    "\"B1.BM3\",3,\"\",197460,16850,0,0,.5,1,0,\"\"\r\n");
  WriteFile("user/Routes/qlx00000.rte", kMark + "\"Harbour\",\"qlx00001.rte\"\r\n");
  WriteFile("user/Routes/qlx00001.rte",
            kMark + "\"Ver 2.25\"\r\n\"Harbour\"\r\n\"Entry\",1,\"\",2,-1,#TRUE#,12\r\n"
                    "\"E1\",1,\"\",197340,16720,0,3,.5,1,0,\"\",0\r\n"
                    "\"E2\",2,\"\",197400,16800,0,1,-.3,1,0,\"\",-1\r\n");
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
  Prompter().Clear();

  Waypoints::OpenWaypointDBByName("BOM");
  EXPECT_EQ(Waypoints::GetWaypointDBName(), "BOM");
  ASSERT_EQ(Waypoints::S().WaypointCount, 1);
  EXPECT_EQ(Waypoints::S().WaypointTable.at(0).Name, "Near");

  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
  ASSERT_EQ(Boundaries::S().BoundaryCount, 1);
  EXPECT_EQ(Boundaries::Slot(1).Name, "Bank");
  EXPECT_EQ(Boundaries::Slot(1).Marks.size(), 3u);

  MainModules::H().OpenRouteDBByName("HARBOUR");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  EXPECT_EQ(Routes::S().RouteTable[1].Name, "Entry");
  EXPECT_EQ(Routes::S().RouteTable[1].Points.at(2).Name, "E2");

  // Nothing was refused or reported.
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("Error"), std::string::npos) << r.text;
  // A save writes the file as before: without the mark.
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 3));
  EXPECT_EQ(Platform::Fs::ReadAll(Home() / "user/Waypoint/qlx00002.way").rfind("\"Ver 2.25\"", 0), 0u);
}

TEST_F(PointFilesStartup, LeftoversOfInterruptedSavesAreGoneAfterAStart) {
  const fs::path user = MakeDir("user");
  const fs::path charts = MakeDir("charts");
  ChartKit::WriteDemo(charts.string());
  // An interrupted save: the old file as it was, its complete temporary copy
  // beside it.
  const std::string old = "\"Ver 2.25\"\r\n\"ONE\"\r\n\"WP001\",1,\"\",197352,16632,0,1,.5,1,0,\"\"\r\n";
  WriteFile("user/Waypoint/qlx00000.way", "\"ONE\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way", old);
  // Each writer's shape, where it writes.
  const std::vector<std::string> leftovers = {
      "user/Waypoint/.qlx00001.way.Ab12Cd", "user/Waypoint/.qlx00000.way.zzzzzz",
      "user/Routes/.qlx00001.rte.x0Y9aB",   "user/Boundaries/.qlx00000.bdy.QQQQQQ",
      "user/Logs/.20260704.log.abcDEF",     "user/Tracks/.20260704.trk.a1b2c3",
      "charts/Dat/.tpnmg.dat.Xy12ab",       "charts/Dat/.PubDate.dat.Xy12ab",
      "charts/Dat/.charts.dat.Xy12ab",      "charts/Dat/.Solent.hdr.part",
      "charts/raschts/040/4000/.4000.HDR.q1w2e3", "charts/raschts/040/4000/chrAb12Cd",
      "charts/raschts/040/4000/chiAb12Cd",
      // An install's settled mark, written beside its staging folder: in the
      // chart data folder itself for a CD, beside the chart for an update.
      "charts/..install-a1B2c3.done.Q5uiCt", "charts/raschts/040/..update-4000.done.Zx9Yw8",
  };
  // A user's dot-files and near-miss names.
  const std::vector<std::string> kept = {
      "user/Waypoint/.notes",           "user/Waypoint/.qlx00001.way.Ab12C",
      "user/Waypoint/qlx00001.way.Ab12Cd", "user/Waypoint/.qlx00001.txt.Ab12Cd",
      "user/Logs/.hidden.log.part",     "charts/Dat/.charts.dat.Ab-2Cd",
      "charts/raschts/040/4000/chrAb12Cde", "charts/.mine.txt.Ab12Cd",
  };
  for (const auto& name : leftovers) WriteFile(name, "x");
  for (const auto& name : kept) WriteFile(name, "x");
  // A link of a leftover's shape is not followed, nor removed.
  fs::create_symlink(Home() / "user/Waypoint/qlx00001.way", Home() / "user/Waypoint/.qlx00009.way.Lnk123");
  // The settings, written by this and the other programs.
  const fs::path ini(Platform::Registry::Locate(Registry::StorePath(Registry::Setting::UserDataPath)).file);
  fs::create_directories(ini.parent_path());
  const fs::path iniLeftover = ini.parent_path() / ("." + ini.filename().string() + ".Ab12Cd");
  Platform::Fs::AtomicWrite(iniLeftover, "x");

  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, user));
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(Home() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Home() / name)) << name;
  EXPECT_TRUE(fs::is_symlink(Home() / "user/Waypoint/.qlx00009.way.Lnk123"));
  EXPECT_EQ(Platform::Fs::ReadAll(Home() / "user/Waypoint/qlx00001.way"), old);
  EXPECT_FALSE(fs::exists(iniLeftover));
}

// The dot-files of the database folder.
std::vector<std::string> Hidden(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
  return names;
}

// WayPoints > Save Database in a copy of the started program (a forked
// child) that strace kills at the rename of the file it wrote: then a new
// start finds the old file whole and no copy left beside it.
TEST_F(PointFilesStartup, ASaveKilledAtItsRenameLeavesTheOldFileAndTheNextStartNoCopy) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "no strace";
  const std::string old = "\"Ver 2.25\"\r\n\"ONE\"\r\n\"WP001\",1,\"\",197352,16632,0,1,.5,1,0,\"\"\r\n";
  WriteFile("user/Waypoint/qlx00000.way", "\"ONE\",\"qlx00001.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way", old);
  const fs::path folder = Home() / "user/Waypoint";
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
  Waypoints::OpenWaypointDBByName("ONE");
  // WP002 added on the chart by the "Waypoint" button, not yet saved.
  Toolbars::ToolbarButtonClick("Waypoint");
  WaypointTest::AnswerPointDialog(Prompter(), true);
  StartedProgram::ClickPicture(QuorvelMain::S().MainWindow->PicMain(), {200, 150});
  MainModules::H().HandleChartKey(27);
  ASSERT_EQ(Waypoints::S().WaypointCount, 2);
  Prompter().Clear();

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(go[1]);
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) ::_exit(2);
    StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 4);
    ::_exit(1);  // the save ended without the kill
  }
  ::close(go[0]);
  QProcess tracer;
  tracer.setProcessChannelMode(QProcess::MergedChannels);
  tracer.start(strace, {"-p", QString::number(child), "-e", "trace=rename,renameat,renameat2", "-e",
                        "inject=rename,renameat,renameat2:signal=SIGKILL"});
  // strace tells when it holds the child.
  std::string told;
  while (told.find("attached") == std::string::npos && tracer.waitForReadyRead(5000))
    told += tracer.readAll().toStdString();
  const bool attached = told.find("attached") != std::string::npos;
  if (!attached) ::kill(child, SIGKILL);
  (void)!::write(go[1], "g", 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  tracer.waitForFinished(5000);
  if (!attached) GTEST_SKIP() << "strace could not attach: " << told;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << told << tracer.readAll().toStdString();
  // Killed between the write and the rename: the copy is beside the old file.
  const std::vector<std::string> left = Hidden(folder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front().rfind(".qlx00001.way.", 0), 0u) << left.front();
  EXPECT_EQ(Platform::Fs::ReadAll(folder / "qlx00001.way"), old);

  // The next start.
  Waypoints::Reset();
  StartedProgram::ResetModules();
  ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), Home() / "charts", Home() / "user"));
  EXPECT_TRUE(Hidden(folder).empty());
  EXPECT_EQ(Platform::Fs::ReadAll(folder / "qlx00001.way"), old);
  Waypoints::OpenWaypointDBByName("ONE");
  EXPECT_EQ(Waypoints::S().WaypointCount, 1);
}

}  // namespace
