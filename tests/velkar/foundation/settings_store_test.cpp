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
// exact key names (blanks included) and texts.
TEST_F(FoundationSettings, IniFileReadsBackWithAnIndependentReader) {
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "no python3";
  const std::map<SettingIndex, std::string> written = {
      {Setting::MainDataPath, "/home/skipper/charts/"},
      {Setting::GDDFileName, "Harbour plan"},
      {Setting::CoastLinestyle, "3"},
      {Setting::ConsoleVesselPoistion, "False"},
      {Setting::WaypointAlarmRange, "0.25"},
      {Setting::AISBaudRate, "38400"},
      {Setting::ChartManList, "Whole Catalogue"},
      {Setting::PathChartCD, "<CD>:\\"},
      {Setting::VesselName, "Caf\xE9 100%"},
  };
  for (const auto& [index, value] : written) WriteSetting(index, value);
  WriteSetting(Setting::MarivexDir, "/opt/marivex/");

  const char* script =
      "import configparser, sys\n"
      "c = configparser.RawConfigParser()\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='utf-8')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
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
  EXPECT_EQ(seen["Quorvel|GDD File Name"], "Harbour plan");
  EXPECT_EQ(seen["Quorvel|Coast Linestyle"], "3");
}

}  // namespace
