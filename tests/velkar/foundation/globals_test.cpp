/*
 * Tests how start-up fills the program-wide state: the edition number picks a title and a settings
 * section, and the folder paths come from the environment, the stored settings or a replaceable
 * data path source. Many cases call StartEdition once so that settings can be written, then start
 * again to see what the second start makes of them. Failure cases call InitGlobals directly, then
 * check the recorded prompts and which fields stayed empty. Because the state and the settings
 * outlive a single start, the order of writing, resetting and starting matters in each case.
 */
#include <QGuiApplication>
#include <filesystem>

#include "foundation_env.h"
#include "platform/fs.h"
#include "platform/registry.h"

namespace fs = std::filesystem;
using Registry::ReadSetting;
using Registry::WriteSetting;
namespace Setting = Registry::Setting;

namespace {

class FoundationGlobals : public FoundationEnv {};

TEST_F(FoundationGlobals, EditionTable) {
  // Editions 1 and 4 differ in title but share the section "Quorvel", so they also share their
  // settings. Numbers 0 and 6 lie just outside the known editions and must give empty texts
  // instead of an error.
  const struct {
    int edition;
    const char* title;
    const char* section;
  } cases[] = {
      {1, "Quorvel (Skipper Service)", "Quorvel"},   {2, "Quorvel (Navigator Service)", "Pelvoran"},
      {3, "Dasmira (Skipper Service)", "Hollivar"},  {4, "Quorvel Lite", "Quorvel"},
      {5, "Dasmira (Navigator Service)", "Dasmira"}, {0, "", ""},
      {6, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Globals::EditionTitle(c.edition), c.title);
    EXPECT_EQ(Globals::EditionSection(c.edition), c.section);
  }
}

TEST_F(FoundationGlobals, FreshAccountGetsItsFolders) {
  StartEdition(1);
  const Globals::State& g = Globals::S();
  const fs::path maker = CommonData() / "Kestavo Lumbrine Limited";
  EXPECT_EQ(g.ProgramFolder, ProgramDir());
  EXPECT_EQ(g.MarivexDirDefault, ProgramDir());
  EXPECT_EQ(g.ProgramDatFolder, ProgramDir() / "dat");
  EXPECT_TRUE(fs::is_directory(g.ProgramDatFolder));
  EXPECT_EQ(g.HelpFile, ProgramDir() / "Velkar.hlp");
  EXPECT_EQ(g.TideProgramFolder, ProgramDir() / "Marivex");
  EXPECT_EQ(g.UserDataFolder, maker);
  EXPECT_EQ(g.ChartDataFolder, maker / "VozeCharts");
  EXPECT_EQ(g.ChartFolder, g.ChartDataFolder);
  EXPECT_EQ(g.ChartDatFolder, maker / "VozeCharts" / "Dat");
  EXPECT_TRUE(fs::is_directory(g.UserDataFolder));
  EXPECT_TRUE(fs::is_directory(g.ChartDatFolder));
  EXPECT_EQ(g.SeafishFolder, g.ChartDataFolder / "SeaFish");
  EXPECT_EQ(g.TervikFolder, g.ChartDataFolder / "Tervik");
  // Start-up only works out this path. Unlike the Dat folder, which is created, it must not appear
  // on disk yet.
  EXPECT_FALSE(fs::exists(g.SeafishFolder));
  EXPECT_EQ(ReadSetting(Setting::UserDataPath), maker.string());
  // The chart path is stored with a trailing slash and the user data path without one, so the two
  // texts are compared exactly, not as paths.
  EXPECT_EQ(ReadSetting(Setting::MainDataPath), (maker / "VozeCharts").string() + "/");
  EXPECT_EQ(g.ForceWGS84Display, 0);
  EXPECT_EQ(g.ChartLabelMode, 0);
  EXPECT_EQ(g.RouteIconsOff, 0);
  EXPECT_TRUE(g.FoldersReady);
  EXPECT_TRUE(Globals::RequireFolders());
}

TEST_F(FoundationGlobals, StoredFoldersAreKeptAndTheUserFolderLosesItsTrailingSeparator) {
  StartEdition(1);
  const fs::path charts = MakeDir("charts");
  WriteSetting(Setting::UserDataPath, (Home() / "mydata").string() + "/");
  WriteSetting(Setting::MainDataPath, charts.string() + "/");
  WriteSetting(Setting::GDDFileName, "Marina");
  // Set in memory only, so the 0 expected after the second start shows that start-up resets the
  // mode.
  Globals::S().ChartLabelMode = 2;
  StartEdition(1);
  EXPECT_EQ(ReadSetting(Setting::UserDataPath), (Home() / "mydata").string());
  EXPECT_EQ(Globals::S().UserDataFolder, Home() / "mydata");
  EXPECT_EQ(Globals::S().ChartFolder, charts);
  EXPECT_TRUE(fs::is_directory(charts / "Dat"));
  EXPECT_EQ(Globals::S().GDDFileName, "Marina");
  EXPECT_EQ(Globals::S().ChartLabelMode, 0);
}

TEST_F(FoundationGlobals, ExistingDatFolderIsFoundWhateverItsCase) {
  StartEdition(1);
  const fs::path charts = MakeDir("cd");
  // On a case-sensitive file system "DAT" and "Dat" are different names, so the existing folder
  // has to be looked up. Just building the path would leave two folders side by side.
  fs::create_directory(charts / "DAT");
  WriteSetting(Setting::MainDataPath, charts.string() + "/");
  StartEdition(1);
  EXPECT_EQ(Globals::S().ChartDatFolder, charts / "DAT");
  EXPECT_FALSE(fs::exists(charts / "Dat"));
}

TEST_F(FoundationGlobals, ForceWgs84IsOnUnlessFalse) {
  StartEdition(1);
  // Only the exact text "False" switches the setting off. An empty text, "yes" and the lower-case
  // "false" all count as on, which is held as -1.
  for (const char* text : {"True", "", "yes", "false"}) {
    WriteSetting(Setting::ForceWGS84Datum, text);
    StartEdition(1);
    EXPECT_EQ(Globals::S().ForceWGS84Display, -1) << "'" << text << "'";
  }
  WriteSetting(Setting::ForceWGS84Datum, "False");
  StartEdition(1);
  EXPECT_EQ(Globals::S().ForceWGS84Display, 0);
}

TEST_F(FoundationGlobals, ChartDatFolderThatCannotBeMadeIsReportedOnceAndFoldersAreRefused) {
  StartEdition(1);
  // Neither "gone" nor "charts" exists, so Dat has no parent folder to be made in. Start-up must
  // fail with error 76 and not create the missing parents.
  WriteSetting(Setting::MainDataPath, (Home() / "gone" / "charts").string() + "/");
  WriteSetting(Setting::GDDFileName, "Marina");
  Globals::Reset();
  EXPECT_FALSE(Globals::InitGlobals());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  // The report names the folder that could not be made.
  EXPECT_EQ(Prompter().Last().text, "Error in 'Can't Create Directory for Charts'\r\n" +
                                        Platform::ErrorDescription(76) + ": " +
                                        (Home() / "gone" / "charts" / "Dat").string());
  EXPECT_EQ(Prompter().Last().title, "Quorvel (Skipper Service)");
  // The failure ends the start before these fields are filled, so even the valid name "Marina"
  // written above is not loaded.
  EXPECT_TRUE(Globals::S().SeafishFolder.empty());
  EXPECT_TRUE(Globals::S().TervikFolder.empty());
  EXPECT_TRUE(Globals::S().GDDFileName.empty());
  EXPECT_FALSE(fs::exists(Home() / "gone"));
  EXPECT_FALSE(Globals::RequireFolders());
  // RequireFolders adds a prompt of its own to the one from InitGlobals, which takes the count
  // from one to two.
  EXPECT_EQ(Prompter().Records().size(), 2u);
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKOnly | Platform::Mb::Exclamation);
}

TEST_F(FoundationGlobals, MissingDataPathIsReportedUnderInitGlobals) {
  // The return type is spelled out because a body that only raises would otherwise be deduced as
  // void.
  Globals::SetDataPathSource([]() -> fs::path { Platform::Raise(48); });
  Globals::S().EditionNumber = 1;
  EXPECT_FALSE(Globals::InitGlobals());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the message open.
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'InitGlobals'\r\n", 0), 0u);
  EXPECT_TRUE(Globals::S().UserDataFolder.empty());
  EXPECT_TRUE(Globals::S().ChartFolder.empty());
  EXPECT_FALSE(Globals::S().FoldersReady);
}

TEST_F(FoundationGlobals, FailingStoreStopsStartUp) {
  // A folder placed where the settings file belongs makes the store fail without touching
  // permissions.
  fs::create_directories(IniFile());
  Globals::S().EditionNumber = 1;
  EXPECT_FALSE(Globals::InitGlobals());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'InitGlobals'\r\n", 0), 0u);
  EXPECT_TRUE(Globals::S().ChartFolder.empty());
}

TEST_F(FoundationGlobals, GddNameThatIsNoPlainFileNameIsRefused) {
  StartEdition(1);
  // Each name holds a separator, a parent reference or a drive prefix. The backslash and the colon
  // are refused although Linux allows them in file names.
  for (const char* bad : {"../../etc/passwd", "sub/name", "a\\b", "..", "C:name"}) {
    WriteSetting(Setting::GDDFileName, bad);
    StartEdition(1);
    EXPECT_EQ(Globals::S().GDDFileName, "") << bad;
  }
}

// Every folder error names its folder, wherever the folder came from.
TEST_F(FoundationGlobals, FolderErrorsNameTheFolder) {
  // A plain file as the parent gives error 75, whereas a missing parent, tried further down, gives
  // 76.
  const fs::path blocker = WriteFile("blocker", "a file where a folder should be");
  Globals::SetDataPathSource([blocker] { return blocker; });
  Globals::S().EditionNumber = 1;
  EXPECT_FALSE(Globals::InitGlobals());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Error in 'InitGlobals'\r\n" + Platform::ErrorDescription(75) +
                                        ": " + (blocker / "Kestavo Lumbrine Limited").string());

  // Dropping the source and the recorded prompt gives the second half a normal start. With the
  // blocker still in place, StartEdition would meet the same error.
  Globals::SetDataPathSource(nullptr);
  Prompter().Clear();
  StartEdition(1);
  const fs::path missing = Home() / "unplugged" / "charts";
  try {
    // Called directly, this throws to its caller, while InitGlobals turns the same kind of error
    // into a prompt. The catch is written out so that both number and description can be checked.
    Globals::SetChartDataFolder(missing);
    ADD_FAILURE() << "a folder on a missing parent was accepted";
  } catch (const Platform::VbError& e) {
    EXPECT_EQ(e.number, 76);
    EXPECT_EQ(e.description, Platform::ErrorDescription(76) + ": " + (missing / "Dat").string());
  }
}

TEST_F(FoundationGlobals, ChartFolderChoice) {
  StartEdition(1);
  const fs::path chosen = MakeDir("chosen");
  Globals::SetChartDataFolder(chosen);
  EXPECT_EQ(Globals::S().ChartFolder, chosen);
  EXPECT_EQ(Globals::S().ChartDataFolder, chosen);
  EXPECT_EQ(Globals::S().ChartDatFolder, chosen / "Dat");
  EXPECT_TRUE(fs::is_directory(chosen / "Dat"));
  // The choice is stored at once, with the slash added, and needs no further start.
  EXPECT_EQ(ReadSetting(Setting::MainDataPath), chosen.string() + "/");
}

// The program's folders under a home whose name Windows-1252 cannot hold
// (Greek, Cyrillic): settings 5, 6 and 65 keep the real folders, as an
// ordinary reader of the settings file sees them, and the next start finds
// the same folders again.
TEST_F(FoundationGlobals, FoldersUnderANonLatinHome) {
  // The names are written as UTF-8 bytes, and the slash inside the text makes two nested folders.
  const fs::path home = MakeDir("\xCE\xA3\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9/\xD0\x94\xD0\xBE\xD0\xBC");
  const fs::path program = home / "\xCE\xA0\xCF\x81\xCF\x8C\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xB1";
  fs::create_directories(program);
  setenv("SUITE_COMMON_DATA", (home / "common").c_str(), 1);
  setenv("SUITE_PROGRAM_DIR", program.c_str(), 1);
  const fs::path maker = home / "common" / "Kestavo Lumbrine Limited";

  // The first run derives the folders and stores them. The second has to get the same folders back
  // from the stored text, which fails if any character was lost on the way.
  for (int run = 0; run < 2; ++run) {
    StartEdition(1);
    const Globals::State& g = Globals::S();
    EXPECT_EQ(g.UserDataFolder, maker) << run;
    EXPECT_EQ(g.ChartFolder, maker / "VozeCharts") << run;
    EXPECT_TRUE(fs::is_directory(g.UserDataFolder)) << run;
    EXPECT_TRUE(fs::is_directory(g.ChartDatFolder)) << run;
    EXPECT_TRUE(fs::is_directory(program / "dat")) << run;
    EXPECT_EQ(ReadSetting(Setting::UserDataPath), maker.string()) << run;
    EXPECT_EQ(ReadSetting(Setting::MainDataPath), (maker / "VozeCharts").string() + "/") << run;
    EXPECT_EQ(ReadSetting(Setting::MarivexDir), program.string() + "/") << run;
  }
  // Setting 65 chosen by the user is kept whole as well.
  const fs::path marivex = MakeDir("\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD0\xBA\xD1\x81");
  WriteSetting(Setting::MarivexDir, marivex.string() + "/");
  EXPECT_EQ(ReadSetting(Setting::MarivexDir), marivex.string() + "/");

  // Reading the raw file bypasses the store's own decoding, which could hide a wrong encoding that
  // it undoes itself.
  const std::string ini = Platform::Fs::ReadAll(IniFile());
  for (const std::string& line : {"UserDataPath=" + maker.string(),
                                  "MainDataPath=" + (maker / "VozeCharts").string() + "/",
                                  "MarivexDir=" + marivex.string() + "/"})
    EXPECT_NE(ini.find(line + "\n"), std::string::npos) << line << "\n" << ini;
  // None of these paths contains a question mark, so one in the file would mean a character was
  // replaced in a lossy conversion.
  EXPECT_EQ(ini.find('?'), std::string::npos) << ini;
}

}  // namespace
