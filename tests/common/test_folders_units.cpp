/*
 * Checks where the program finds or makes its data folders, which name it reports for a module,
 * and how lengths are converted to the chosen unit. The folder tests make real directories and
 * compare whole paths, which come back with a closing slash. The units tests write preferences and
 * then ask for the factor and the names. Settings are read at each call, so a write takes effect
 * for the calls after it.
 */
#include <dlfcn.h>

#include <filesystem>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common/units.h"
#include "common_test.h"
#include "platform/fs.h"
#include "platform/registry.h"

namespace {
namespace fs = std::filesystem;

using FoldersTest = CommonTest;

TEST_F(FoldersTest, DataFolderAndItsGlobalFolder) {
  const std::string common = CommonData().string() + "/";
  EXPECT_EQ(GetDataFolder(), common);
  // The folder must be missing first, so that the check after the next call shows that asking for
  // the path makes the folder.
  EXPECT_FALSE(fs::exists(CommonData() / "Global"));
  EXPECT_EQ(GetGlobalDataPath(), common + "Global/");
  EXPECT_TRUE(fs::is_directory(CommonData() / "Global"));
  // An existing folder is found whatever its case.
  fs::create_directories(CommonData() / "GRIDS");
  // The path comes back in the letter case found on the disk, with the backslash turned into a
  // slash.
  EXPECT_EQ(GetDataSubFolder("grids\\"), common + "GRIDS/");

  // A stored "Data Path" that exists wins (with its separator added); one that doesn't is passed over.
  const fs::path chosen = MakeDir("chosen");
  ASSERT_TRUE(CSettings::WriteString("", "Data Path", chosen.string().c_str()));
  EXPECT_EQ(GetDataFolder(), chosen.string() + "/");
  ASSERT_TRUE(CSettings::WriteString("", "Data Path", (Home() / "gone").string().c_str()));
  EXPECT_EQ(GetDataFolder(), common);
}

// The result tells whether a folder was made, not whether it exists: a path that is already
// complete gives false, as do the root and an empty text.
TEST_F(FoldersTest, CreateFoldersMakesEveryLevel) {
  const fs::path base = MakeDir("make");
  const fs::path deep = base / "A" / "B" / "C";
  EXPECT_TRUE(CreateFolders(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_FALSE(CreateFolders(deep.string() + "/"));  // all there already
  // Backslashes count as separators too, also mixed with slashes, and one at the end adds no
  // further level.
  EXPECT_TRUE(CreateFolders((base / "D").string() + "\\E\\"));
  EXPECT_TRUE(fs::is_directory(base / "D" / "E"));
  EXPECT_FALSE(CreateFolders("/"));
  EXPECT_FALSE(CreateFolders(""));
}

// GetModuleInformation stores what it finds and GetModuleBaseName reads it back, so each name
// belongs to the latest call. A null address stands for the program itself.
TEST_F(FoldersTest, ProgramAndModuleNames) {
  EXPECT_EQ(GetProgramName(), "test_common");
  GetModuleInformation(nullptr);
  EXPECT_EQ(GetModuleBaseName(), "test_common");
  // A function of the Qt core library names that module.
  GetModuleInformation(reinterpret_cast<const void*>(&qVersion));
  // Finding the text at position 0 tests the beginning only, because the library's file name may
  // go on after it.
  EXPECT_EQ(GetModuleBaseName().rfind("Qt6Core", 0), 0u) << GetModuleBaseName();
  // Goes back to the program, so that the stored name is not left at the Qt library.
  GetModuleInformation(nullptr);
  EXPECT_EQ(GetModuleBaseName(), "test_common");
}

using UnitsTest = CommonTest;

// The getters have to run before the loop at the end: reading a preference that isn't there stores
// its default, and the loop looks for these stored values.
TEST_F(UnitsTest, DefaultsAreMetresAndAreStored) {
  SetRegistryKey(std::string(kCompanyVostrel));
  EXPECT_EQ(GetUnitsFactor(), 1.0);
  EXPECT_EQ(GetUnitsName(), "Metres");
  EXPECT_EQ(GetUnitsAbbreviation(), " m");
  EXPECT_EQ(GetUnitsDecimals(), 3);
  for (const char* key : {"Units Preference", "Conversion", "Imperial Mode", "No Dps"})
    EXPECT_TRUE(Platform::Registry::KindOf(CSettings::GetKeyPath("Units"), key)) << key;
}

TEST_F(UnitsTest, FactorsNamesAndAbbreviations) {
  struct Case {
    int preference, conversion, mode;
    double factor;
    const char* definition;
    const char* name;
    const char* abbreviation;
    const char* longName;
  } cases[] = {
      {2, 1, 3, 20.11684023368047, "US Survey", "Chains", "Chn", "US Survey Chains"},
      {2, 0, 2, 0.201168, "International", "Links", "Lnk", "International Links"},
      {2, 0, 1, 0.9144, "International", "Yards", "Yds", "International Yards"},
      {2, 2, 0, 0.30480083333333335, "British 1865", "Feet", "Ft.", "British 1865 Feet"},
      {2, 11, 9, 0.3047995, "Indian 1975", "", "", "Indian 1975 "},
      {1, 0, 0, 1852.0, "Nautical Mile", "Miles", "Nm", "Nautical Mile"},
      {1, 2, 0, 1.8288, "Fathom", "Fathom", "fth", "Fathom"},
      {0, 1, 0, 1000.0, "Kilometers", "Kilometers", "Km", "Kilometers"},
      {0, 2, 0, 1.0000135965, "Germany Legal", "Metres", " m", "Germany Legal"},
      {0, 7, 0, 1.0, "Metres", "Metres", " m", "Metres"},  // a row outside the group: its first row
      {5, 0, 0, 1.0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    CSettings::WriteInt("Units", "Units Preference", c.preference);
    CSettings::WriteInt("Units", "Conversion", c.conversion);
    CSettings::WriteInt("Units", "Imperial Mode", c.mode);
    // The tolerance grows with the factor, since units run from a fifth of a metre to 1852 metres.
    EXPECT_NEAR(GetUnitsFactor(), c.factor, c.factor * 1e-15) << c.definition;
    EXPECT_EQ(GetUnitsDefinitionName(), c.definition);
    EXPECT_EQ(GetUnitsName(), c.name) << c.definition;
    EXPECT_EQ(GetUnitsAbbreviation(), c.abbreviation) << c.definition;
    EXPECT_EQ(GetUnitsLongName(), c.longName) << c.definition;
  }
  CSettings::WriteInt("Units", "Units Preference", 1);
  CSettings::WriteInt("Units", "Conversion", 0);
  // The factor is metres per unit, so metres are divided by it: 1852 / 1852 = 1.
  EXPECT_EQ(MetresToUnits(1852.0), 1.0);
  int conversion = -1, mode = -1;
  EXPECT_EQ(GetUnitsSettings(&conversion, &mode), 1);
  EXPECT_EQ(conversion, 0);
  // Either pointer may be null when only the group is wanted.
  EXPECT_EQ(GetUnitsSettings(nullptr, nullptr), 1);
}

}  // namespace
