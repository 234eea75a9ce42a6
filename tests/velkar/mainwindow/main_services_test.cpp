// The main module's services: reprojection order, version texts and the
// About box, starting the tide program, choosing the chart folder and
// installing tidal stream regions from a folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/fs.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_paths.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tide_program.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/mainwindow/toolbars.h"
#include "startup_env.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

// Runs the main module's functions with scripted dialogs: answers go into Prompter() before a
// call, because the dialogs are answered while the call runs, and the tests then read the recorded
// dialogs, the log and the global state. The tide program tests put small shell scripts where the
// program is looked for and learn from a file those scripts append to how often they ran and with
// which arguments. The region tests fill a new source folder for a run, drive the browse form to
// it and compare the Dat folder with what should have arrived.
class MainServicesTest : public StartupEnv {
 protected:
  void SetUp() override {
    StartupEnv::SetUp();
    UseEdition1();
    RecordEverything();
  }

  // Returns message box texts in the order shown. Forms are recorded too but left out here, so a
  // test that meets one warning and one browse form counts a single text. The const_cast lets
  // const code reach Prompter(); the records are only read.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : const_cast<MainServicesTest*>(this)->Prompter().Records())
      if (r.kind == "MsgBox") texts.push_back(r.text);
    return texts;
  }
};

TEST_F(MainServicesTest, ReprojectAllObjectsInOrder) {
  QuorvelMain::ReprojectAllObjects();
  const std::vector<std::string> expected = {"ProjectWaypoints", "ProjectRoutePoints", "ProjectBoundaryMarks",
                                             "ProjectVectors",   "ProjectDividers",    "ReprojectVessel",
                                             "ReprojectAlarms",  "ReprojectTracks"};
  // The whole list is compared, so a missing, extra or swapped call fails.
  EXPECT_EQ(log, expected);
}

TEST_F(MainServicesTest, VersionTextsAndAboutBox) {
  EXPECT_EQ(QuorvelMain::GetVersionString(), "2.25");
  EXPECT_EQ(QuorvelMain::GetFullVersionString(), "2.25.7");
  QuorvelMain::FrmAbout about;
  EXPECT_EQ(about.windowTitle(), "About Quorvel (Skipper Service)");
  EXPECT_EQ(about.ProgramVersionText()->text(), "Quorvel (Skipper Service) Version 2.25.7\n");
  // Stands in for the user while ShowAbout runs. The OK button is really clicked, so the result
  // handed back is the one the form's own handler left in the dialog.
  Prompter().QueueForm([](QDialog* dialog) {
    auto* box = qobject_cast<QuorvelMain::FrmAbout*>(dialog);
    if (box) box->ComOK()->click();
    return dialog->result();
  });
  QuorvelMain::ShowAbout();
  EXPECT_EQ(Prompter().Last().text, "FrmAbout");
}

// ---- the tide program

class RunOtherProgTest : public MainServicesTest {
 protected:
  void SetUp() override {
    MainServicesTest::SetUp();
    folder = MakeDir("program files/Marivex");
    // The folder starts empty, so each test decides by the files it writes what the lookup can
    // find there.
    Globals::S().TideProgramFolder = folder;
    calls = Home() / "tide calls.txt";
  }
  // A tide program that notes its arguments, one line a start.
  void WriteStub(const std::string& name) {
    const fs::path stub = folder / name;
    // The shell's printf repeats its format for each argument, so a bar closes every one: the
    // single argument /NOSPLASH is noted as "/NOSPLASH|", while two arguments a and b would give
    // "a|b|". The echo then ends the line. The quotes around the file name are needed because
    // "tide calls.txt" holds a space.
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << calls.string() << "'\necho >> '"
                        << calls.string() << "'\n";
    fs::permissions(stub, fs::perms::owner_all);
  }
  // The started program writes its line in its own time, so this polls for up to 100 x 50 ms,
  // about 5 seconds. It returns as soon as at least the expected number of lines is there; after a
  // timeout it returns what it has, and the caller's comparison fails on that.
  std::vector<std::string> Starts(std::size_t expected) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
      lines.clear();
      if (fs::exists(calls)) lines = Platform::Fs::ReadLines(calls);
      if (lines.size() >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return lines;
  }
  fs::path folder, calls;
};

TEST_F(RunOtherProgTest, StartsOnceThenActivates) {
  WriteStub("Marivex.exe");
  std::vector<int64_t> activated;
  // The hook's answer decides what a second request does: true means the program was brought to
  // the front and no new start follows, false leads to a new start, as in
  // AGoneProgramIsStartedAgain.
  QuorvelMain::SetActivateProcess([&](int64_t pid) {
    activated.push_back(pid);
    return true;
  });
  QuorvelMain::RunOtherProg(1);  // only index 0 does anything
  // A pid of 0 stands for no program started.
  EXPECT_EQ(QuorvelMain::S().TideProgramPid, 0);
  QuorvelMain::RunOtherProg(0);
  const int64_t pid = QuorvelMain::S().TideProgramPid;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Starts(1), std::vector<std::string>{"/NOSPLASH|"});
  QuorvelMain::RunOtherProg(0);
  EXPECT_EQ(activated, std::vector<int64_t>{pid});
  EXPECT_EQ(Starts(1).size(), 1u);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(RunOtherProgTest, ARunningCopyIsNotStartedTwice) {
  // The stub stays a while, as the tide program does.
  const fs::path stub = folder / "marivex";
  // exec turns the shell into the sleep, so the remembered pid is the process that stays. Without
  // it the SIGKILL below would end the shell and leave the sleep running on its own.
  std::ofstream(stub) << "#!/bin/sh\necho \"$@\" >> '" << calls.string() << "'\nexec sleep 20\n";
  fs::permissions(stub, fs::perms::owner_all);
  QuorvelMain::RunOtherProg(0);
  const int64_t pid = QuorvelMain::S().TideProgramPid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(Starts(1).size(), 1u);
  QuorvelMain::RunOtherProg(0);
  EXPECT_EQ(QuorvelMain::S().TideProgramPid, pid);
  // Gone (the user closed it): the next request starts a new copy.
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  // Signal 0 sends nothing and only asks whether the pid exists. A killed child that has not been
  // waited for still counts as existing, so its stat line is read as well: the state letter
  // follows the closing bracket of the name, and ") Z" marks such a zombie. The wait ends after
  // about 2 seconds at the latest.
  for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    if (line.find(") Z") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  QuorvelMain::RunOtherProg(0);
  const int64_t second = QuorvelMain::S().TideProgramPid;
  EXPECT_NE(second, pid);
  EXPECT_EQ(Starts(2).size(), 2u);
  // The guard matters: kill with pid 0 would signal the test's own process group.
  if (second > 0) ::kill(static_cast<pid_t>(second), SIGKILL);
}

// One lookup for the Run menu, the navigation button and the start: the
// tide program folder first, then beside the main program, where the build
// puts the suite's own program; "Cannot find" names both places.
TEST_F(RunOtherProgTest, TheProgramBesideTheMainProgramIsFoundAndStarted) {
  const fs::path programs = MakeDir("bin");
  Globals::S().ProgramFolder = programs;
  // Neither place holds it (a folder of its name is no program).
  fs::create_directories(programs / "marivex.d");
  EXPECT_FALSE(Globals::FindTideProgram());
  EXPECT_FALSE(Toolbars::TideProgramPresent());
  QuorvelMain::RunOtherProg(0);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find(folder.string() + "/Marivex.exe"), std::string::npos) << Prompter().Last().text;
  EXPECT_NE(Prompter().Last().text.find(programs.string() + "/marivex"), std::string::npos) << Prompter().Last().text;
  EXPECT_EQ(QuorvelMain::S().TideProgramPid, 0);

  // The build's layout: the program beside the main program.
  const fs::path saved = folder;
  // WriteStub writes into the member folder, so that is pointed at the program folder for one call
  // and then put back. The setting in Globals keeps its own value meanwhile.
  folder = programs;
  WriteStub("marivex");
  folder = saved;
  EXPECT_EQ(Globals::FindTideProgram(), programs / "marivex");
  EXPECT_TRUE(Toolbars::TideProgramPresent());
  // Drops the "Cannot find" message of the first half, so the empty check below speaks for the
  // successful start alone.
  Prompter().Clear();
  QuorvelMain::RunOtherProg(0);
  ASSERT_GT(QuorvelMain::S().TideProgramPid, 0);
  EXPECT_EQ(Starts(1), std::vector<std::string>{"/NOSPLASH|"});
  EXPECT_TRUE(Prompter().Records().empty());
  // The tide program folder comes first.
  WriteStub("MARIVEX.EXE");
  // Both places now hold a program, and the result keeps the spelling found on disk.
  EXPECT_EQ(Globals::FindTideProgram(), folder / "MARIVEX.EXE");
#if defined(MARIVEX_PATH)
  // And the real build: its own bin folder holds the suite's program.
  Globals::S().TideProgramFolder = fs::path(MARIVEX_PATH).parent_path() / "Marivex";
  Globals::S().ProgramFolder = fs::path(MARIVEX_PATH).parent_path();
  EXPECT_EQ(Globals::FindTideProgram(), fs::path(MARIVEX_PATH));
#endif
}

TEST_F(RunOtherProgTest, AGoneProgramIsStartedAgain) {
  WriteStub("MARIVEX.EXE");
  // Answers as if the remembered pid no longer belonged to a running program.
  QuorvelMain::SetActivateProcess([](int64_t) { return false; });
  QuorvelMain::RunOtherProg(0);
  ASSERT_EQ(Starts(1).size(), 1u);
  QuorvelMain::RunOtherProg(0);
  EXPECT_EQ(Starts(2).size(), 2u);
}

// The suite's own tide program, started as the main program starts it: it
// takes "/NOSPLASH" in its stride and shows its window (its screenshot mode
// accepts the disclaimer, saves the screen and ends).
TEST_F(RunOtherProgTest, StartsTheRealTideProgram) {
#if !defined(MARIVEX_PATH)
  GTEST_SKIP() << "the tide program is not built";
#else
  // The link gives the built program a name in the tide program folder, the first place searched.
  fs::create_symlink(MARIVEX_PATH, folder / "marivex");
  const fs::path shot = Home() / "marivex.png";
  // The child takes over the environment at its start, so the variable is set just around that
  // call and does not reach programs started later.
  qputenv("MARIVEX_SCREENSHOT", shot.string().c_str());
  QuorvelMain::RunOtherProg(0);
  qunsetenv("MARIVEX_SCREENSHOT");
  const int64_t pid = QuorvelMain::S().TideProgramPid;
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 300 && !fs::exists(shot); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_TRUE(Prompter().Records().empty());
  // It ends by itself once the picture is saved.
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // An empty line means the stat file could not be read because the process is gone; ") Z" means
    // it has ended but was not yet waited for. Either counts as ended.
    ended = line.empty() || line.find(") Z") != std::string::npos;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended);
  if (!ended) ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

TEST_F(RunOtherProgTest, MissingOrUnstartableProgram) {
  std::ofstream(folder / "readme.txt") << "not the program\n";
  QuorvelMain::RunOtherProg(0);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  // rfind with position 0 tests for a prefix: it gives 0 when the text begins this way. The second
  // place named after "or" is left open here.
  EXPECT_EQ(Prompter().Last().text.rfind("Cannot find " + folder.string() + "/Marivex.exe or ", 0), 0u)
      << Prompter().Last().text;
  EXPECT_EQ(Prompter().Last().flags, Mb::OKOnly | Mb::Exclamation);
  EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");

  std::ofstream(folder / "marivex.exe") << "not a program\n";
  // Without the execute right the file is still found by name but cannot be started, so the
  // message changes from "Cannot find" to the error report and the pid stays 0.
  fs::permissions(folder / "marivex.exe", fs::perms::owner_read | fs::perms::owner_write);
  QuorvelMain::RunOtherProg(0);
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'RunOtherProg'", 0), 0u) << Prompter().Last().text;
  EXPECT_EQ(QuorvelMain::S().TideProgramPid, 0);
}

TEST_F(MainServicesTest, MenusFollowThePortsAndTheDataFolders) {
  Globals::S().ChartDataFolder = MakeDir("charts");
  // Only this data folder is made, which is why the expected list turns the Tervik entry on and
  // the Sea&fish entry off.
  MakeDir("charts/TERVIK");
  comPorts = 2;
  QuorvelMain::SetUpMenusForEdition();
  const std::vector<std::string> expected = {
      "TotalComPorts", "SetMenuVisible &GPS  on", "SetMenuVisible GPS separator on", "SetMenuVisible &DDE on",
      "SetMenuVisible &Tervik Demonstration on", "SetMenuVisible Sea&fish off", "ClearActiveTargets"};
  EXPECT_EQ(log, expected);
}

// ---- the chart data folder

TEST_F(MainServicesTest, SelectChartDataPathMakesDatAndStoresTheFolder) {
  Globals::S().ChartDataFolder = MakeDir("old charts");
  const fs::path chosen = MakeDir("new charts");
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = qobject_cast<Common::FrmPaths*>(dialog);
    if (!form) return 0;
    // The path is entered without a closing slash, while the stored setting is expected with one.
    form->PSDir()->SetPath(QString::fromStdString(chosen.string()));
    form->ComOK()->click();
    return 1;
  });
  QuorvelMain::SelectChartDataPath();
  EXPECT_TRUE(fs::is_directory(chosen / "Dat"));
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::MainDataPath), chosen.string() + "/");
  EXPECT_EQ(Globals::S().ChartDatFolder, chosen / "Dat");

  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = qobject_cast<Common::FrmPaths*>(dialog);
    if (!form) return 0;
    // A different folder is entered before Cancel, so the check below shows that a path typed into
    // the form is not stored without OK.
    form->PSDir()->SetPath(QString::fromStdString(MakeDir("third").string()));
    form->ComCancel()->click();
    return 0;
  });
  QuorvelMain::SelectChartDataPath();
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::MainDataPath), chosen.string() + "/");
}

// ---- tidal stream regions

class InstallTideRegionTest : public MainServicesTest {
 protected:
  void SetUp() override {
    MainServicesTest::SetUp();
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    // Panel texts join the same log as the other calls, so their order can be checked. Clearing
    // panel 1 shows up as "panel 1 " with a trailing space.
    MainWindowServices::H().SetStatusPanel = [this](int panel, const std::string& text) {
      Log("panel " + std::to_string(panel) + " " + text);
    };
  }
  // Runs the installation from a folder holding the given files; answers
  // the questions with `answers` after the floppy warning.
  void Install(const std::vector<std::string>& files, const std::vector<int>& answers = {}) {
    // The counter gives each run its own folder, "floppy 1", "floppy 2" and so on, so files of an
    // earlier run cannot slip into the next.
    source = MakeDir("floppy " + std::to_string(++runs));
    // The content names the file, for example "new solent.hdr", which lets a test tell a copied
    // file from an old one.
    for (const auto& name : files) std::ofstream(source / name) << "new " << name;
    // This OK answers the floppy warning, so it must be queued before the further answers.
    Prompter().QueueMsgBox(Mb::OK);
    Prompter().QueueForm([this](QDialog* dialog) {
      auto* form = qobject_cast<Common::FrmBrowse*>(dialog);
      if (!form) return 0;
      form->Dir1()->SetPath(QString::fromStdString(source.string()));
      form->ComOK()->click();
      return 1;
    });
    for (int a : answers) Prompter().QueueMsgBox(a);
    log.clear();
    QuorvelMain::InstallTideRegion();
  }
  std::vector<std::string> Installed() const { return Platform::Fs::List(Globals::S().ChartDatFolder, "*"); }
  fs::path source;
  int runs = 0;
};

struct RegionCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> installed;
  std::vector<std::string> messages;  // after the floppy warning
};

TEST_F(InstallTideRegionTest, FolderCases) {
  const std::string found = "No Varnholt Tidal Data was found", done = "Varnholt Region(s) Installed";
  // A header needs a harmonics file with the same name up to the last dot, whatever the letter
  // case: tide.2024.hdr takes tide.2024.hrm, and tide.hrm stays behind. In the last case a is
  // copied, then b.hdr has no partner, which brings the "No ..." message and ends the search, so
  // the complete pair c is not installed. The closing message still comes, because a was.
  const RegionCase cases[] = {
      {"pair", {"solent.hdr", "solent.hrm"}, {"solent.hdr", "solent.hrm"}, {done}},
      {"header alone", {"solent.hdr"}, {}, {found}},
      {"none", {"readme.txt"}, {}, {found}},
      {"several dots", {"tide.2024.hdr", "tide.2024.hrm", "tide.hrm"}, {"tide.2024.hdr", "tide.2024.hrm"}, {done}},
      {"letter case", {"REGION.HDR", "region.Hrm"}, {"REGION.HDR", "region.Hrm"}, {done}},
      {"pair then a header alone", {"a.Hdr", "a.Hrm", "b.hdr", "c.hdr", "c.hrm"}, {"a.Hdr", "a.Hrm"}, {found, done}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so what the previous case installed is removed first.
    for (const auto& name : Installed()) fs::remove(Globals::S().ChartDatFolder / name);
    Prompter().Clear();
    Install(c.files);
    EXPECT_EQ(Installed(), c.installed);
    std::vector<std::string> texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().rfind("If your Varnholt Tidal Data is on a floppy disc\n", 0), 0u);
    texts.erase(texts.begin());
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(Logged("InitTideStream"), !c.installed.empty());
    EXPECT_TRUE(Logged("panel 1 Copying Varnholt files"));
    // After a successful copy the tide streams are set up as the last step; with nothing installed
    // the last step is clearing the panel.
    EXPECT_EQ(log.back(), c.installed.empty() ? "panel 1 " : "InitTideStream");
  }
  EXPECT_EQ(Prompter().Records().back().flags, Mb::OKOnly);
}

TEST_F(InstallTideRegionTest, AnInstalledRegionIsReplacedOnlyWhenTheUserSaysSo) {
  const fs::path dat = Globals::S().ChartDatFolder;
  // The old header is in capitals on purpose: the region must be recognised in spite of the letter
  // case, and after a Yes the new content sits under the old name with no second solent.hdr beside
  // it.
  std::ofstream(dat / "SOLENT.HDR") << "old header";
  std::ofstream(dat / "solent.hrm") << "old harmonics";
  Install({"solent.hdr", "solent.hrm"}, {Mb::No});
  EXPECT_EQ(Platform::Fs::ReadAll(dat / "SOLENT.HDR"), "old header");
  EXPECT_EQ(Texts().size(), 2u);  // the warning and the question
  EXPECT_EQ(Texts().back(), "The tidal region solent is already installed.\nDo you want to replace it?");

  Install({"solent.hdr", "solent.hrm"}, {Mb::Yes});
  EXPECT_EQ(Installed(), (std::vector<std::string>{"SOLENT.HDR", "solent.hrm"}));
  EXPECT_EQ(Platform::Fs::ReadAll(dat / "SOLENT.HDR"), "new solent.hdr");
  EXPECT_EQ(Platform::Fs::ReadAll(dat / "solent.hrm"), "new solent.hrm");
  // The records of both runs add up here, so just the last text is looked at.
  EXPECT_EQ(Texts().back(), "Varnholt Region(s) Installed");
}

TEST_F(InstallTideRegionTest, CancelledBrowseDoesNothing) {
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueForm([](QDialog* dialog) {
    if (auto* form = qobject_cast<Common::FrmBrowse*>(dialog)) form->ComCancel()->click();
    return 0;
  });
  QuorvelMain::InstallTideRegion();
  // The one text is the floppy warning, which comes before the browse form.
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_FALSE(Logged("panel 1 Copying Varnholt files"));
}

}  // namespace
