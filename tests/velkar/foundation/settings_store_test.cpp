#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation_env.h"
#include "platform/registry.h"
#include "platform/text.h"

using namespace Registry;
namespace fs = std::filesystem;

namespace {

class FoundationSettings : public FoundationEnv {
 protected:
  void SetUp() override {
    FoundationEnv::SetUp();
    StartEdition(1);
  }
};

TEST_F(FoundationSettings, TableHasEveryKeyOnce) {
  const auto& t = SettingTable();
  EXPECT_EQ(t.size(), 134u);
  std::map<std::string, int> keys;
  for (const SettingEntry& e : t) {
    EXPECT_EQ(++keys[e.key], 1) << "duplicate key " << e.key;
    EXPECT_GE(e.index, 0);
    EXPECT_LE(e.index, 200);
  }
  EXPECT_NE(SettingKey(Setting::AISBaudRate), SettingKey(Setting::ARPABaudRate));
}

TEST_F(FoundationSettings, DefaultsOnAFreshAccount) {
  const struct {
    SettingIndex index;
    const char* expected;
  } cases[] = {
      {8, "4000    "}, {35, "0.5"}, {12, "1048548"}, {0, "0"}, {9, "256"},
      {10, InstalledChartsCaption}, {13, "Kestavo"}, {15, "2"}, {16, "-1"}, {20, "NauticalMiles"},
      {21, "Knots"}, {22, "True"}, {37, "0.3"}, {41, "4800"}, {50, "4800"}, {54, "300"},
      {63, "<CD>:\\"}, {82, "511"}, {93, "True"}, {100, "True"}, {146, "True"}, {150, "0"},
      {161, "5.0"}, {166, "10.0"}, {170, "10"}, {200, "0"}, {4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSetting(c.index), c.expected) << "index " << c.index;
  // Defaults are never written back.
  EXPECT_FALSE(fs::exists(IniFile()) &&
               Platform::Registry::ReadString(StorePath(8), "LastChartNumber").has_value());
}

TEST_F(FoundationSettings, IndexWithoutKeyReadsEmptyAndRefusesWrites) {
  for (SettingIndex i : {1, 3, 7, 61, 62, 199, -1, 201}) {
    EXPECT_EQ(ReadSetting(i), "") << i;
    try {
      WriteSetting(i, "x");
      ADD_FAILURE() << "write of index " << i << " succeeded";
    } catch (const Platform::VbError& e) {
      EXPECT_EQ(e.number, 5);
    }
  }
  // FullSYSMOptions is read only.
  EXPECT_THROW(WriteSetting(Setting::FullSYSMOptions, "1"), Platform::VbError);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(FoundationSettings, WrittenValuesComeBackAndEmptyStaysEmpty) {
  WriteSetting(Setting::LastChartNumber, "");
  EXPECT_EQ(ReadSetting(Setting::LastChartNumber), "");
  WriteSetting(Setting::LastChartNumber, "1234A   ");
  EXPECT_EQ(ReadSetting(Setting::LastChartNumber), "1234A   ");
  WriteSetting(Setting::AISBaudRate, "38400");
  EXPECT_EQ(ReadSetting(Setting::ARPABaudRate), "4800");
  WriteSetting(Setting::ARPABaudRate, "9600");
  EXPECT_EQ(ReadSetting(Setting::AISBaudRate), "38400");
}

TEST_F(FoundationSettings, BooleanForms) {
  const struct {
    SettingIndex index;
    const char* text;
    bool on;
  } cases[] = {
      {24, "yes", true},   {27, "yes", false},  {24, "", true},      {27, "", false},
      {24, "False", false}, {27, "True", true},  {24, "false", true}, {27, "true", false},
      {141, "True", true}, {141, "False", false}, {43, "-1", true},  {43, "0", false},
      {2, "1", true},      {2, "0", false},
  };
  for (const auto& c : cases) {
    WriteSetting(c.index, c.text);
    EXPECT_EQ(IsSettingOn(c.index), c.on) << c.index << " '" << c.text << "'";
  }
  EXPECT_EQ(FormOf(24), SettingForm::BoolFalse);
  EXPECT_EQ(FormOf(27), SettingForm::BoolTrue);
  EXPECT_EQ(FormOf(43), SettingForm::Flag);
  EXPECT_EQ(FormOf(3), SettingForm::None);
  // Defaults: B (F) 141 is off until written; B (T) console rows are on.
  Platform::Registry::DeleteValue(StorePath(141), "AutoStartupChart");
  EXPECT_FALSE(IsSettingOn(141));
  EXPECT_TRUE(IsSettingOn(Setting::ConsoleVisible));
}

TEST_F(FoundationSettings, EditionSectionsAndMarivex) {
  WriteSetting(Setting::VesselName, "Edition one");
  WriteSetting(Setting::MarivexDir, "/opt/tides/");
  StartEdition(4);
  EXPECT_EQ(Globals::S().ProgramTitle, "Quorvel Lite");
  EXPECT_EQ(Globals::S().SettingsSection, "Quorvel");
  EXPECT_EQ(ReadSetting(Setting::VesselName), "Edition one");
  for (int edition : {2, 3, 5}) {
    StartEdition(edition);
    EXPECT_EQ(ReadSetting(Setting::VesselName), "Kestavo") << edition;
    EXPECT_EQ(ReadSetting(Setting::MarivexDir), "/opt/tides/") << edition;
  }
  WriteSetting(Setting::VesselName, "Edition five");
  StartEdition(1);
  EXPECT_EQ(ReadSetting(Setting::VesselName), "Edition one");
  EXPECT_EQ(Platform::Registry::GetSetting("Kestavo", "Marivex", "MarivexDir"), "/opt/tides/");
  EXPECT_EQ(Platform::Registry::GetSetting("Kestavo", "Dasmira", "VesselName"), "Edition five");
  EXPECT_FALSE(Platform::Registry::ReadString(StorePath(Setting::VesselName), "MarivexDir"));
  // Where the values land.
  const Platform::Registry::IniLocation where = Platform::Registry::Locate(StorePath(13));
  EXPECT_EQ(fs::path(where.file), IniFile());
  EXPECT_EQ(where.section, "Quorvel");
}

TEST_F(FoundationSettings, MarivexDirDefaultsToTheProgramFolder) {
  EXPECT_EQ(Globals::PathFromSetting(ReadSetting(Setting::MarivexDir)),
            Globals::S().ProgramFolder);
}

// A store that cannot be read is not an empty value: readers get the default
// (so B (F) settings stay as their default says), the failure is logged once
// and writes fail loudly.
TEST_F(FoundationSettings, FailingStoreGivesDefaultsNotEmptyTexts) {
  WriteSetting(Setting::AutoStartupChart, "False");
  fs::remove(IniFile());
  fs::create_directory(IniFile());  // a folder where the file should be
  EXPECT_EQ(ReadSetting(Setting::AutoStartupChart), "False");
  EXPECT_FALSE(IsSettingOn(Setting::AutoStartupChart));
  EXPECT_FALSE(IsSettingOn(Setting::ForceWGS84Datum));
  EXPECT_EQ(ReadSetting(Setting::LastChartNumber), "4000    ");
  EXPECT_FALSE(TryReadSetting(Setting::LastChartNumber).has_value());
  EXPECT_THROW(ReadSettingOrThrow(Setting::LastChartNumber), Platform::VbError);
  EXPECT_THROW(WriteSetting(Setting::VesselName, "x"), Platform::VbError);
  EXPECT_TRUE(S().failureLogged);
  EXPECT_GE(S().failures, 4);
  EXPECT_TRUE(Prompter().Records().empty());
}

// Without a section (before InitGlobals, or an edition that has none) the
// store finds no values: reads give defaults and writes are refused, so
// nothing lands outside every edition's section.
class FoundationSettingsWithoutSection : public FoundationEnv {};

TEST_F(FoundationSettingsWithoutSection, ReadsGiveDefaultsAndWritesAreRefused) {
  ASSERT_TRUE(Globals::S().SettingsSection.empty());
  const struct {
    SettingIndex index;
    const char* value;
  } cases[] = {{Setting::VesselName, "Nowhere"}, {Setting::ZoomRect, "False"},
               {Setting::LastChartNumber, "1234A   "}};
  for (const auto& c : cases) {
    try {
      WriteSetting(c.index, c.value);
      ADD_FAILURE() << "write of " << c.index << " without a section succeeded";
    } catch (const Platform::VbError& e) {
      EXPECT_EQ(e.number, 5) << c.index;
    }
    EXPECT_EQ(ReadSetting(c.index), SettingDefault(c.index)) << c.index;
  }
  EXPECT_FALSE(fs::exists(IniFile()) &&
               Platform::Registry::ReadString("VB and VBA Program Settings\\Kestavo", "VesselName"));
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(FoundationSettingsWithoutSection, EditionWithoutSectionStopsStartUp) {
  Globals::S().EditionNumber = 6;
  EXPECT_FALSE(Globals::InitGlobals());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Error in 'InitGlobals'\r\n" + Platform::ErrorDescription(5));
  EXPECT_FALSE(fs::exists(IniFile()));
  EXPECT_TRUE(Globals::S().UserDataFolder.empty());
}

// The INI file as another program sees it: an ordinary INI reader finds the
// exact key names (blanks included) and the exact text of every kind of value
// the store writes. The reader drops one pair of enclosing quotes, as the
// Windows profile reader does.
TEST_F(FoundationSettings, IniFileReadsBackWithAnIndependentReader) {
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "no python3";
  const std::map<SettingIndex, std::string> written = {
      // Folders (P), with and without a trailing separator, and a placeholder.
      {Setting::MainDataPath, "/home/skipper/charts/"},
      {Setting::UserDataPath, "/home/skipper/Kestavo Lumbrine Limited"},
      {Setting::PathChartCD, "<CD>:\\"},
      {Setting::PathUpdateCD, "D:\\Updates\\"},
      // Booleans (B), flags (N), integers (I), reals (R) and a date (D).
      {Setting::ConsoleVesselPoistion, "False"},
      {Setting::AutoStartupChart, "True"},
      {Setting::DiffGPS, "-1"},
      {Setting::AISBaudRate, "38400"},
      {Setting::CoastLinestyle, "3"},
      {Setting::WaypointAlarmRange, "0.25"},
      {Setting::WindowLeft, "-1"},
      {Setting::PublicationDate, "16/12/2026"},
      // Texts (S): padded, blanks at both edges, quotes, an empty text, a text
      // that looks like a typed value, INI punctuation and Windows-1252.
      {Setting::LastChartNumber, "4000    "},
      {Setting::VesselName, "  Sea Breeze "},
      {Setting::ChartManList, "\"Whole Catalogue\""},
      {Setting::LastFileDataStamp, "'16/12/2026 10:00:00'"},
      {Setting::UnitsDistance, ""},
      {Setting::GDDFileName, "dword:Harbour plan"},
      {Setting::UnitsSpeed, "a = b ; c # d [e]"},
      {Setting::UnitsAngle, "Caf\xE9 100% \"x\""},
  };
  for (const auto& [index, value] : written) WriteSetting(index, value);
  WriteSetting(Setting::MarivexDir, "/opt/marivex/");
  // The store itself gives every text back as written.
  for (const auto& [index, value] : written) EXPECT_EQ(ReadSetting(index), value) << index;

  const char* script =
      "import configparser, sys\n"
      "c = configparser.RawConfigParser(strict=True)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='utf-8')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
      "        if len(v) >= 2 and v[0] == v[-1] and v[0] in '\"\\'':\n"
      "            v = v[1:-1]\n"
      "        print(s + '\\t' + k + '\\t' + v)\n";
  QProcess p;
  p.start(python, {"-c", script, QString::fromStdString(IniFile().string())});
  ASSERT_TRUE(p.waitForFinished(20000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::map<std::string, std::string> seen;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    const QStringList f = line.split('\t');
    if (f.size() == 3) seen[(f[0] + "|" + f[1]).toStdString()] = f[2].toStdString();
  }
  for (const auto& [index, value] : written) {
    const std::string id = "Quorvel|" + SettingKey(index);
    ASSERT_TRUE(seen.count(id)) << id;
    EXPECT_EQ(seen[id], Platform::Text::Cp1252ToUtf8(value)) << id;
  }
  EXPECT_EQ(seen["Marivex|MarivexDir"], "/opt/marivex/");
  EXPECT_EQ(seen["Quorvel|GDD File Name"], "dword:Harbour plan");
  EXPECT_EQ(seen["Quorvel|Coast Linestyle"], "3");
}

// A hand-edited file: a section header with a comment after it (or blanks
// around it) is still the section; values go into it, no second one is added.
TEST_F(FoundationSettings, HandEditedHeaderWithCommentIsTheSection) {
  for (const char* header : {"[Quorvel] ; edited by hand", "  [Quorvel]\t# mine", "[Quorvel];"}) {
    fs::remove(IniFile());
    WriteFile(".config/Kestavo.ini",
              std::string("; my settings\n") + header + "\nVesselName=Sea Breeze\n\n[Marivex]\nMarivexDir=/opt/m/\n");
    ASSERT_TRUE(fs::exists(IniFile())) << IniFile();
    EXPECT_EQ(ReadSetting(Setting::VesselName), "Sea Breeze") << header;
    WriteSetting(Setting::AISBaudRate, "9600");
    WriteSetting(Setting::VesselName, "Morning Star");
    EXPECT_EQ(ReadSetting(Setting::AISBaudRate), "9600") << header;
    EXPECT_EQ(ReadSetting(Setting::VesselName), "Morning Star") << header;
    EXPECT_EQ(ReadSetting(Setting::MarivexDir), "/opt/m/") << header;
    std::ifstream in(IniFile());
    std::string line, text;
    int sections = 0;
    while (std::getline(in, line)) {
      text += line + "\n";
      sections += line.find("Quorvel]") != std::string::npos;
    }
    EXPECT_EQ(sections, 1) << text;
    EXPECT_NE(text.find(header), std::string::npos) << text;  // the comment stays
    EXPECT_LT(text.find("AISBaudRate=9600"), text.find("[Marivex]")) << text;
  }
}

}  // namespace
