#include <QCoreApplication>
#include <QStandardPaths>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "common/settings.h"
#include "common_test.h"
#include "platform/fs.h"
#include "platform/registry.h"

namespace {
namespace fs = std::filesystem;

class SettingsTest : public CommonTest {
 protected:
  std::string IniPath() const { return (ProgramDir() / "test.INI").string(); }
  CIniFile Ini() const {
    CIniFile ini;
    const std::string folder = ProgramDir().string();
    ini.SetLocation(folder.c_str(), "test", "INI");
    return ini;
  }
  std::string Text() const { return Platform::Fs::ReadAll(IniPath()); }
  // python3 configparser's reading of the whole file: "section|name=value" lines.
  static std::string PythonDump(const std::string& file) {
    const QString script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None,strict=True)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='latin-1')\n"
        "for s in c.sections():\n"
        "  for k,v in c[s].items(): sys.stdout.write(s+'|'+k+'='+v+'\\n')\n";
    return Run("python3", {"-c", script, QString::fromStdString(file)});
  }
  std::string RegistryKey(const char* section) const { return CSettings::GetKeyPath(section); }
};

TEST_F(SettingsTest, IniEditorRules) {
  struct Case {
    const char* before;
    const char* section;
    const char* name;
    const char* text;  // null deletes
    const char* after;
  } cases[] = {
      // Header and name matched without regard to case, blanks before the
      // "=" no part of the name: a name stands once, as last written.
      {"[settings]\r\nunits=3\r\n", "Settings", "Units", "5", "[settings]\r\nUnits=5\r\n"},
      {"[settings]\r\nUnits=3\r\n", "Settings", "Units", "5", "[settings]\r\nUnits=5\r\n"},
      {"[A]\r\nk =1\r\nk\t=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\n"},
      {"[A]\r\nKey=1\r\nx=0\r\nkey=2\r\n", "A", "KEY", "3", "[A]\r\nKEY=3\r\nx=0\r\n"},
      {"[A]\r\nKey=1\r\nkey=2\r\nz=1\r\n", "A", "key", nullptr, "[A]\r\nz=1\r\n"},
      // A new value goes at the end of its section, before the next header.
      {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "z", "9", "[A]\r\nx=1\r\nz=9\r\n[B]\r\ny=2\r\n"},
      // A missing section is appended with the value.
      {"[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      // A file ending inside the section gets the line appended.
      {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "z", "3", "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n"},
      // Empty lines of the whole file are dropped.
      {"\r\n[A]\r\n\r\nx=1\r\n\r\n[B]\r\n\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      // Null deletes; deleting what is not there changes nothing but the empty lines.
      {"[A]\r\nx=1\r\ny=2\r\n", "A", "x", nullptr, "[A]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n\r\n", "A", "q", nullptr, "[A]\r\nx=1\r\n"},
      // The text is everything after the first "="; lines of other sections are left alone.
      {"[B]\r\nx=7\r\n[A]\r\nx=1\r\n", "A", "x", "a=b", "[B]\r\nx=7\r\n[A]\r\nx=a=b\r\n"},
      // LF-only and a missing file are read as well.
      {"[A]\nx=1\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
      {nullptr, "A", "x", "1", "[A]\r\nx=1\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(IniPath());
    if (c.before) WriteFile("program/test.INI", c.before);
    CIniFile ini = Ini();
    EXPECT_TRUE(ini.WriteString(c.section, c.name, c.text)) << c.after;
    EXPECT_EQ(Text(), c.after) << (c.before ? c.before : "(no file)");
  }
}

TEST_F(SettingsTest, IniReadsAndAnIndependentReaderAgrees) {
  CIniFile ini = Ini();
  EXPECT_EQ(ini.GetFileName(), (ProgramDir() / "test.INI").string());
  ASSERT_TRUE(ini.WriteString("Settings", "Name", "Dravlo project"));
  ASSERT_TRUE(ini.WriteInt("Settings", "Count", -42));
  ASSERT_TRUE(ini.WriteString("Colour Palette", "Mode", "1"));
  const double twilight = 0.45;
  ASSERT_TRUE(CIniFile(ini).WriteString("Colour Palette", "Twilight", BinaryToHex(&twilight, 8).c_str()));
  const std::string longText(5000, 'x');
  ASSERT_TRUE(ini.WriteString("Settings", "Long", longText.c_str()));
  ASSERT_TRUE(ini.WriteString("Settings", "Count", "17"));  // replaced, not added

  EXPECT_EQ(ini.GetString("settings", "Name", nullptr), "Dravlo project");
  EXPECT_EQ(ini.GetString("Settings", "name", nullptr), "Dravlo project");
  EXPECT_EQ(ini.GetString("Settings", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.GetString("Settings", "Long", nullptr), longText);  // read whole
  EXPECT_EQ(ini.GetInt("Settings", "Count", 0), 17);
  EXPECT_EQ(ini.GetInt("Settings", "Missing", -5), -5);
  double back = 0;
  EXPECT_EQ(ini.GetBinary("Colour Palette", "Twilight", &back, 8), 8u);
  EXPECT_EQ(back, twilight);
  EXPECT_EQ(ini.GetDouble("Colour Palette", "Twilight", -1), twilight);
  // Not a double's 8 bytes (an int, a short or a bad sum): the default.
  EXPECT_EQ(ini.GetDouble("Settings", "Count", -1), -1);
  EXPECT_EQ(ini.GetDouble("Settings", "Missing", -2), -2);

  // python's configparser reads the written file the same way.
  EXPECT_EQ(PythonDump(IniPath()), "Settings|Name=Dravlo project\nSettings|Count=17\nSettings|Long=" + longText +
                                       "\nColour Palette|Mode=1\nColour Palette|Twilight=" +
                                       BinaryToHex(&twilight, 8) + "\n");
}

// A line break in a text or section, or an "=" or leading "[" in a name,
// would cut the line and add keys or sections of the caller's making.
TEST_F(SettingsTest, IniRefusesWhatALineCannotHold) {
  const char* before = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
  struct Case {
    const char* section;
    const char* name;
    const char* text;
  } refused[] = {
      {"A", "x", "a\nb=c\n[X]"}, {"A", "x", "a\r\n[X]\r\nz=1"}, {"A", "x", "cut\r"},
      {"A", "b=c", "1"},         {"A", "[X]", "1"},             {"A", "n\nm", "1"},
      {"A\n[X]", "x", "1"},      {"A\r", "x", "1"},             {"B", "y=2\r\n[X", nullptr},
  };
  for (const Case& c : refused) {
    WriteFile("program/test.INI", before);
    EXPECT_FALSE(Ini().WriteString(c.section, c.name, c.text)) << c.section << "|" << c.name;
    EXPECT_EQ(Text(), before) << c.section << "|" << c.name;
  }
  // The settings facade reports the refusal as a failed write.
  EXPECT_FALSE(CSettings::WriteString("A", "x", "a\nb=c\n[X]"));
  EXPECT_FALSE(CSettings::WriteInt("A\n[X]", "x", 1));
  EXPECT_FALSE(fs::exists(ProgramDir() / "test_common.INI"));

  // What a line can hold reads back, here and in python's reader, and adds nothing.
  WriteFile("program/test.INI", before);
  CIniFile ini = Ini();
  ASSERT_TRUE(ini.WriteString("A", "n;m", "a=b [X] ; c"));
  EXPECT_EQ(ini.GetString("A", "x", nullptr), "1");
  EXPECT_EQ(ini.GetString("A", "n;m", nullptr), "a=b [X] ; c");
  EXPECT_EQ(PythonDump(IniPath()), "A|x=1\nA|n;m=a=b [X] ; c\nB|y=2\n");
}

// Sections and names that other INI readers refuse or read otherwise are
// refused, the file left as it was; ";", "#" and blanks inside a name stay
// allowed. crudini and python's reader read every file written back.
TEST_F(SettingsTest, IniRefusesNamesOtherReadersRefuse) {
  const char* before = "[A]\r\nx=1\r\n";
  const std::pair<const char*, const char*> refused[] = {
      {"P]x", "k"}, {"A]", "x"}, {"[A", "x"}, {"A", ""},   {"A", ";x"}, {"A", "#x"},
      {"A", " x"},  {"A", "\tx"}, {"A", "k:x"}, {"A", "k "}, {"A", "k\t"}, {"A", ":"},
      // Outside printable ASCII: Windows-1252 letters, the same in UTF-8,
      // control characters.
      {"A", "Caf\xe9"}, {"Caf\xe9", "k"}, {"A", "k\xb0"}, {"A", "Caf\xc3\xa9"}, {"\xc9t\xe9", "x"},
      {"A", "k\x01"}, {"A", "k\x7f"},
  };
  for (const auto& [section, name] : refused) {
    WriteFile("program/test.INI", before);
    EXPECT_FALSE(Ini().WriteString(section, name, "v")) << section << "|" << name;
    EXPECT_EQ(Text(), before) << section << "|" << name;
  }
  const bool crudini = !QStandardPaths::findExecutable("crudini").isEmpty();
  const std::pair<const char*, const char*> kept[] = {
      {"P x", "k"}, {"A", "n;m"}, {"A", "n#m"}, {"A", "n m"}, {"~!@$%^&*()", "n~!@$%^&*()_+{}|\"'<>?,./"}};
  WriteFile("program/test.INI", before);
  for (const auto& [section, name] : kept) {
    ASSERT_TRUE(Ini().WriteString(section, name, "v")) << section << "|" << name;
    if (crudini) {
      EXPECT_EQ(Run("crudini", {"--get", QString::fromStdString(IniPath()), section, name}), "v\n");
    }
  }
  EXPECT_EQ(PythonDump(IniPath()), "A|x=1\nA|n;m=v\nA|n#m=v\nA|n m=v\nP x|k=v\n"
                                   "~!@$%^&*()|n~!@$%^&*()_+{}|\"'<>?,./=v\n");
  // A stored file's name outside ASCII is still read, in either case, and
  // kept as it is when another value is written.
  WriteFile("program/test.INI", "[A]\r\nCaf\xe9=1\r\n");
  EXPECT_EQ(Ini().GetString("A", "CAF\xc9", nullptr), "1");
  ASSERT_TRUE(Ini().WriteString("A", "x", "2"));
  EXPECT_EQ(Text(), "[A]\r\nCaf\xe9=1\r\nx=2\r\n");
  // Names that differ only in case are one name, the last written; python's
  // own reader (which folds case, and refuses a name given twice) and
  // crudini read every name back.
  WriteFile("program/test.INI", before);
  for (const auto& [name, value] : {std::pair{"Key", "1"}, std::pair{"key", "2"}, std::pair{"x0", "0"}}) {
    ASSERT_TRUE(Ini().WriteString("A", name, value)) << name;
  }
  EXPECT_EQ(Ini().GetString("A", "KEY", nullptr), "2");
  EXPECT_EQ(Run("python3", {"-c",
                            "import configparser,sys\n"
                            "c=configparser.ConfigParser(interpolation=None,strict=True)\n"
                            "c.read(sys.argv[1])\n"
                            "print(sorted(c['A'].items()))",
                            QString::fromStdString(IniPath())}),
            "[('key', '2'), ('x', '1'), ('x0', '0')]\n");
  if (!crudini) GTEST_SKIP() << "crudini is not installed";
  for (const auto& [name, value] : {std::pair{"Key", "2\n"}, std::pair{"x0", "0\n"}, std::pair{"x", "1\n"}})
    EXPECT_EQ(Run("crudini", {"--get", QString::fromStdString(IniPath()), "A", name}), value) << name;
}

// The registry store keeps such texts whole and refuses such names.
TEST_F(SettingsTest, RegistryKeepsLineBreaksAndRefusesBadNames) {
  SetRegistryKey(std::string(kCompanyKestavo));
  const char* text = "a\nb=c\n[X]\r\nz=1";
  EXPECT_TRUE(CSettings::WriteString("Units", "Note", text));
  EXPECT_EQ(CSettings::GetString("Units", "Note", nullptr), text);
  EXPECT_FALSE(CSettings::WriteString("Units", "b=c", "1"));
  EXPECT_FALSE(CSettings::WriteInt("Units", "[X]", 1));
  EXPECT_FALSE(CSettings::WriteString("Units]", "x", "1"));
  EXPECT_FALSE(CSettings::WriteString("Units\n[X]", "x", "1"));
  const std::string file = Platform::Registry::Locate(RegistryKey("Units")).file;
  EXPECT_EQ(Platform::Registry::ValueNames(RegistryKey("Units")), std::vector<std::string>{"Note"});
  EXPECT_EQ(PythonDump(file).find("X|"), std::string::npos) << PythonDump(file);
}

TEST_F(SettingsTest, UnreadableIniIsNeverReplaced) {
  if (::geteuid() == 0) {
    // Root reads every file; a folder in the file's place is unreadable as a file for anyone.
    fs::create_directories(IniPath());
    CIniFile ini = Ini();
    EXPECT_FALSE(ini.WriteString("A", "x", "1"));
    EXPECT_TRUE(fs::is_directory(IniPath()));
    return;
  }
  WriteFile("program/test.INI", "[A]\r\nkeep=1\r\n");
  ::chmod(IniPath().c_str(), 0200);
  CIniFile ini = Ini();
  EXPECT_FALSE(ini.WriteString("A", "x", "1"));
  ::chmod(IniPath().c_str(), 0600);
  EXPECT_EQ(Text(), "[A]\r\nkeep=1\r\n");
}

TEST_F(SettingsTest, TwoWritersLoseNoKeys) {
  const int count = 60;
  QProcess peer;
  const std::string folder = ProgramDir().string();
  peer.start(QCoreApplication::applicationDirPath() + "/ini_peer",
             {QString::fromStdString(folder), "test", "INI", "Shared", "peer", QString::number(count)});
  ASSERT_TRUE(peer.waitForStarted(10000));
  CIniFile ini = Ini();
  for (int i = 0; i < count; ++i) {
    const std::string name = "own" + std::to_string(i);
    ASSERT_TRUE(ini.WriteInt("Shared", name.c_str(), i));
  }
  ASSERT_TRUE(peer.waitForFinished(30000));
  ASSERT_EQ(peer.exitCode(), 0);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(ini.GetInt("Shared", ("own" + std::to_string(i)).c_str(), -1), i);
    EXPECT_EQ(ini.GetInt("Shared", ("peer" + std::to_string(i)).c_str(), -1), i);
  }
  // No temporary file is left beside it.
  EXPECT_EQ(Platform::Fs::List(ProgramDir(), "*").size(), 1u);
}

TEST_F(SettingsTest, HexToBinaryTable) {
  struct Case {
    const char* text;
    size_t result;
  } cases[] = {
      {"010203040A", 4}, {"010203040a", 4},   // either case
      {"0102030406", 0},                      // the sum is 0A
      {"01020304", 0},   {"010203040A00", 0}, // wrong lengths
  };
  for (const Case& c : cases) {
    unsigned char buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(HexToBinary(c.text, buffer, 4), c.result) << c.text;
    const unsigned char expected[4] = {1, 2, 3, 4};
    const unsigned char untouched[4] = {9, 9, 9, 9};
    EXPECT_EQ(std::memcmp(buffer, c.result ? expected : untouched, 4), 0) << c.text;
  }
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('G'), 0);
  const double value = -1234.5678;
  EXPECT_EQ(BinaryToHex(&value, 8).size(), 18u);
}

TEST_F(SettingsTest, FileBasedStoreUsesTheProgramsIni) {
  ASSERT_TRUE(CSettings::IsFileBased());
  EXPECT_EQ(CSettings::GetCompanyName(), kCompanyVostrel);
  EXPECT_EQ(CSettings::GetApplicationName(), "test_common");
  EXPECT_TRUE(CSettings::WriteInt("Units", "Conversion", 2));
  EXPECT_TRUE(CSettings::WriteBool("Units", "Flag", true));
  EXPECT_TRUE(CSettings::WriteDouble("Colour Palette", "Night", 0.25));
  EXPECT_EQ(CSettings::GetInt("Units", "Conversion", 0), 2);
  EXPECT_TRUE(CSettings::GetBool("Units", "Flag", false));
  EXPECT_EQ(CSettings::GetDouble("Colour Palette", "Night", 0.3), 0.25);
  // No write-back in the INI file.
  EXPECT_EQ(CSettings::GetInt("Units", "Missing", 7), 7);
  const std::string text = Platform::Fs::ReadAll(ProgramDir() / "test_common.INI");
  EXPECT_EQ(text.find("Missing"), std::string::npos);
  EXPECT_NE(text.find("[Units]\r\nConversion=2\r\nFlag=1\r\n"), std::string::npos);
  // INI text whose sum digits don't match gives the default.
  CIniFile ini;
  ASSERT_TRUE(ini.WriteString("Colour Palette", "Night", "000000000000D03F00"));
  EXPECT_EQ(CSettings::GetDouble("Colour Palette", "Night", 0.3), 0.3);
}

// A value written as it is stored already leaves the file alone (no rewrite,
// no wait for the disk: a dialog writes all its values at each run); another
// value, or a value of another type, is written. Both stores.
TEST_F(SettingsTest, UnchangedValuesLeaveTheFileAlone) {
  const auto inode = [](const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  for (const bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    if (registry) SetRegistryKey(std::string(kCompanyKestavo));
    ASSERT_EQ(CSettings::IsFileBased(), !registry);
    const std::string file = registry ? Platform::Registry::Locate(RegistryKey("Export")).file
                                      : (ProgramDir() / "test_common.INI").string();
    ASSERT_TRUE(CSettings::WriteInt("Export", "Interval", 15));
    ASSERT_TRUE(CSettings::WriteString("Export", "Path", "/tmp/tides/"));
    const ino_t written = inode(file);
    ASSERT_NE(written, ino_t(0));
    EXPECT_TRUE(CSettings::WriteInt("Export", "Interval", 15));
    EXPECT_TRUE(CSettings::WriteString("Export", "Path", "/tmp/tides/"));
    EXPECT_EQ(inode(file), written);
    EXPECT_TRUE(CSettings::WriteInt("Export", "Interval", 10));
    EXPECT_NE(inode(file), written);
    EXPECT_EQ(CSettings::GetInt("Export", "Interval", 0), 10);
    if (registry) {
      // The same digits as text are another value in the registry store.
      EXPECT_TRUE(CSettings::WriteString("Export", "Interval", "10"));
      EXPECT_EQ(Platform::Registry::KindOf(RegistryKey("Export"), "Interval"), Platform::Registry::ValueKind::String);
    }
  }
}

TEST_F(SettingsTest, RegistryStoreWritesDefaultsBack) {
  SetRegistryKey(std::string(kCompanyKestavo));
  ASSERT_FALSE(CSettings::IsFileBased());
  const std::string key = RegistryKey("Units");
  EXPECT_EQ(key, std::string("Software\\") + kCompanyKestavo + "\\test_common\\Units");
  EXPECT_EQ(RegistryKey(nullptr), std::string("Software\\") + kCompanyKestavo + "\\test_common");
  EXPECT_EQ(RegistryKey(""), RegistryKey(nullptr));

  // A first read stores the default as a DWORD; a second returns the stored value.
  EXPECT_EQ(CSettings::GetInt("Units", "No Dps", 3), 3);
  EXPECT_EQ(Platform::Registry::KindOf(key, "No Dps"), Platform::Registry::ValueKind::Dword);
  EXPECT_EQ(CSettings::GetInt("Units", "No Dps", 5), 3);
  // A null default writes nothing; a text default is written back.
  EXPECT_EQ(CSettings::GetString("Units", "Label", nullptr), "");
  EXPECT_FALSE(Platform::Registry::KindOf(key, "Label"));
  EXPECT_EQ(CSettings::GetString("Units", "Label", "abc"), "abc");
  EXPECT_EQ(Platform::Registry::ReadString(key, "Label"), "abc");
  // Booleans are 1 or 0; a long text is read whole.
  EXPECT_FALSE(CSettings::GetBool("Units", "Flag", false));
  EXPECT_EQ(Platform::Registry::ReadDword(key, "Flag"), 0u);
  const std::string longText(300, 'y');
  EXPECT_TRUE(CSettings::WriteString("Units", "Long", longText.c_str()));
  EXPECT_EQ(CSettings::GetString("Units", "Long", "short"), longText);
  // A value of another type reads as 0 and stays as it is.
  EXPECT_EQ(CSettings::GetInt("Units", "Label", 9), 0);
  EXPECT_EQ(Platform::Registry::ReadString(key, "Label"), "abc");
  // Doubles: 8 binary bytes only.
  EXPECT_TRUE(CSettings::WriteDouble("Units", "D", 2.5));
  EXPECT_EQ(CSettings::GetDouble("Units", "D", 1.0), 2.5);
  Platform::Registry::WriteBinary(key, "Four", std::string(4, '\1'));
  EXPECT_EQ(CSettings::GetDouble("Units", "Four", 1.0), 1.0);
  EXPECT_EQ(CSettings::GetDouble("Units", "Label", 1.0), 1.0);
  EXPECT_FALSE(Platform::Registry::KindOf(key, "Missing D"));
  EXPECT_EQ(CSettings::GetDouble("Units", "Missing D", 1.5), 1.5);
  EXPECT_FALSE(Platform::Registry::KindOf(key, "Missing D"));
  // Null deletes.
  EXPECT_TRUE(CSettings::WriteString("Units", "Label", nullptr));
  EXPECT_FALSE(Platform::Registry::KindOf(key, "Label"));
}

TEST_F(SettingsTest, FileBasedProfileValueChoosesTheStore) {
  SetRegistryKey(std::string(kCompanyKestavo));
  const std::string settingsKey = RegistryKey("Settings");
  for (const auto& [value, fileBased] : {std::pair{2u, false}, std::pair{1u, true}, std::pair{0u, false}}) {
    Platform::Registry::WriteDword(settingsKey, "File Based", value);
    EXPECT_EQ(CSettings::IsFileBased(), fileBased) << value;
  }
  Platform::Registry::WriteDword(settingsKey, "File Based", 1);
  EXPECT_TRUE(CSettings::WriteInt("Units", "Conversion", 4));
  EXPECT_EQ(CIniFile().GetInt("Units", "Conversion", 0), 4);
  EXPECT_FALSE(Platform::Registry::KindOf(RegistryKey("Units"), "Conversion"));
}

TEST_F(SettingsTest, UnreadableRegistryStoreKeepsItsValues) {
  SetRegistryKey(std::string(kCompanyKestavo));
  const std::string key = RegistryKey("Units");
  Platform::Registry::WriteDword(key, "No Dps", 6);
  const fs::path file = Platform::Registry::Locate(key).file;
  const std::string before = Platform::Fs::ReadAll(file);
  // The store turns into something that can't be read: defaults come back,
  // nothing is written over it.
  fs::rename(file, file.string() + ".keep");
  fs::create_directory(file);
  EXPECT_EQ(CSettings::GetInt("Units", "No Dps", 3), 3);
  EXPECT_EQ(CSettings::GetString("Units", "Label", "x"), "x");
  fs::remove(file);
  fs::rename(file.string() + ".keep", file);
  EXPECT_EQ(Platform::Fs::ReadAll(file), before);
}

}  // namespace

namespace {

// An unsigned 32-bit value in both stores: the whole range comes back, a
// missing one gives the default without writing it, another type gives 0.
TEST_F(SettingsTest, DWordValuesInBothStores) {
  for (const bool registry : {false, true}) {
    SetRegistryKey(registry ? std::optional<std::string>(kCompanyKestavo) : std::nullopt);
    SCOPED_TRACE(registry ? "registry" : "INI file");
    EXPECT_EQ(CSettings::GetDWord("Tide View", "Missing", 0xDEADBEEF), 0xDEADBEEFu);
    EXPECT_EQ(CSettings::GetDWord("Tide View", "Missing", 5), 5u);  // not written back by the first read
    for (const uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      ASSERT_TRUE(CSettings::WriteDWord("Tide View", "Colour", value));
      EXPECT_EQ(CSettings::GetDWord("Tide View", "Colour", 7), value);
    }
    ASSERT_TRUE(CSettings::WriteString("Tide View", "Text", "abc"));
    if (registry) {
      EXPECT_EQ(CSettings::GetDWord("Tide View", "Text", 7), 0u);
    }
  }
  const std::string ini = Platform::Fs::ReadAll(ProgramDir() / "test_common.INI");
  EXPECT_EQ(ini.find("Missing"), std::string::npos);
  EXPECT_NE(ini.find("Colour=4294967295\r\n"), std::string::npos);
  EXPECT_FALSE(Platform::Registry::KindOf(RegistryKey("Tide View"), "Missing"));
}

}  // namespace
