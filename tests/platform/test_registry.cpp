/*
 * Writes values through Platform::Registry and checks where they land, how they read back and
 * which error numbers bad input gives. The store is a tree of INI files under the fixture's
 * ConfigHome(), so a test can look at it from three sides: through the same API, as raw file
 * content, and from another process, which is either python's configparser or the registry_peer
 * helper. The tests share state through those files alone, so within a test the order of writes,
 * deletes and reads matters.
 */
#include <QCoreApplication>
#include <QProcess>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "testenv/test_env.h"

namespace {
namespace fs = std::filesystem;
namespace R = Platform::Registry;

class RegistryTest : public TestSupport::TestEnv {
 protected:
  // Runs a program and returns its standard output; fails the test when it does not end with 0.
  static std::string Run(const QString& program, const QStringList& args, int expectedExit = 0) {
    // The checks here are EXPECT and not ASSERT, because a function that returns a value cannot
    // use ASSERT. A failed step is recorded and the output read so far is still returned.
    QProcess p;
    p.start(program, args);
    // A loaded machine can take many seconds to start python.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    // An exit code means something only after a normal exit, so a crash is checked for on its own.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // The wanted code is expectedExit, which a caller may set to something other than 0: the peer
    // test passes 1 for a value that is missing.
    EXPECT_EQ(p.exitCode(), expectedExit) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
  }
  // The helper is looked up beside the test binary, so the build must put both in one folder.
  static QString Peer() { return QCoreApplication::applicationDirPath() + "/registry_peer"; }
  // Reads one key with python's configparser, keys kept as written, no interpolation.
  static std::string PythonRead(const std::string& file, const std::string& section,
                                const std::string& key) {
    // Without optionxform=str configparser would lower-case the keys and the spelling in the file
    // would go untested. Writing bytes to stdout.buffer avoids both the locale's encoding and a
    // trailing newline. A missing section or key raises in python, which gives a non-zero exit and
    // so fails in Run.
    const QString script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='utf-8')\n"
        "sys.stdout.buffer.write(c[sys.argv[2]][sys.argv[3]].encode('utf-8'))\n";
    // File, section and key travel as arguments, so none of them needs quoting inside the script.
    return Run("python3", {"-c", script, QString::fromStdString(file), QString::fromStdString(section),
                           QString::fromStdString(key)});
  }
  // Gives the number of the VbError that body throws, or 0 when it returns normally. Other
  // exception types pass through and fail the test by themselves.
  static int ErrorOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const Platform::VbError& e) {
      return e.number;
    }
    return 0;
  }
};

// One shape is Software\company\program\section, which gives company/program.ini; the other is the
// VB settings prefix, which gives app.ini directly in the config folder. Further levels join with
// a slash, so Section\Sub becomes the section "Section/Sub", and a path that ends at the program
// has an empty section. Prefixes match in either case, and a leading HKEY_CURRENT_USER or a
// left-out Software changes nothing.
TEST_F(RegistryTest, LocateMapsBothShapes) {
  const std::string config = ConfigHome().string();
  struct Case {
    const char* path;
    std::string file;
    const char* section;
  } cases[] = {
      {"Software\\Company\\Program\\Section", config + "/Company/Program.ini", "Section"},
      {"software\\Company\\Program\\Section\\Sub", config + "/Company/Program.ini", "Section/Sub"},
      {"HKEY_CURRENT_USER\\Software\\Company\\Program", config + "/Company/Program.ini", ""},
      {"Company\\Program\\Section", config + "/Company/Program.ini", "Section"},
      {"VB and VBA Program Settings\\Kestavo\\Edition", config + "/Kestavo.ini", "Edition"},
      {"vb and vba program settings\\Kestavo\\Marivex", config + "/Kestavo.ini", "Marivex"},
      {"VB and VBA Program Settings\\App", config + "/App.ini", ""},
  };
  for (const auto& c : cases) {
    const R::IniLocation where = R::Locate(c.path);
    EXPECT_EQ(where.file, c.file) << c.path;
    EXPECT_EQ(where.section, c.section) << c.path;
  }
  // An existing file is found whatever the case of the path.
  WriteFile(".config/ACME/Tool.ini", "");
  // Here the spelling on disk wins over the path's own. In the table above no file existed yet, so
  // the path's spelling was kept.
  EXPECT_EQ(R::Locate("Software\\acme\\tool\\S").file, config + "/ACME/Tool.ini");
  // Nothing outside the store, nothing without a program.
  for (const char* bad : {"Software\\..\\x\\S", "Software\\a\\..\\S", "Software\\Company",
                          "VB and VBA Program Settings", "Software\\a/b\\c"})
    EXPECT_EQ(ErrorOf([&] { R::Locate(bad); }), 5) << bad;
}

TEST_F(RegistryTest, TypedValuesRoundTrip) {
  const std::string key = "Software\\Company\\Program\\Values";
  // The bytes include 0, so a binary value must be carried by its length and not end at the first
  // NUL.
  const std::string allBytes = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
  }();
  // Each text could be misread in an INI file: outer blanks, line breaks, comment and section
  // signs, backslashes, and a string that looks like a stored number. The entry with the empty
  // name is the key's default value.
  struct StringCase {
    const char* name;
    std::string value;
  } strings[] = {
      {"Plain", "C:\\Charts\\Data"},
      {"Empty", ""},
      {"Blanks", "  padded  "},
      {"Degree", "12\xB0 30\xB4"},  // cp1252 text
      {"Lines", "one\r\ntwo"},
      {"Tagged", "dword:00000001"},
      {"Percent", "100% ; # = : [x]"},
      {"Backslash", "\\x41\\"},
      {"", "the default value"},
  };
  for (const auto& s : strings) R::WriteString(key, s.name, s.value);
  R::WriteDword(key, "Count", 42);
  R::WriteDword(key, "Max", 0xffffffffu);
  R::WriteBinary(key, "Blob", allBytes);
  R::WriteBinary(key, "NoBytes", "");

  // Reading starts after all the writes, so a write that damages an earlier value shows up here.
  for (const auto& s : strings) EXPECT_EQ(R::ReadString(key, s.name), s.value) << s.name;
  // Written as "Count" and read as "count": value names ignore case.
  EXPECT_EQ(R::ReadDword(key, "count"), 42u);
  EXPECT_EQ(R::ReadDword(key, "Max"), 0xffffffffu);
  EXPECT_EQ(R::ReadBinary(key, "Blob"), allBytes);
  EXPECT_EQ(R::ReadBinary(key, "NoBytes"), "");
  // A number read as a string gives its decimal text, but a text read as a number, as in the next
  // check, gives no value.
  EXPECT_EQ(R::ReadString(key, "Count"), "42");
  EXPECT_FALSE(R::ReadDword(key, "Plain"));
  EXPECT_FALSE(R::ReadString(key, "Missing"));
  EXPECT_FALSE(R::ReadString("Software\\Company\\Other\\Values", "Plain"));

  // Overwriting keeps the first spelling, changes the type, loses no neighbour.
  R::WriteString(key, "COUNT", "now text");
  EXPECT_EQ(R::ReadString(key, "Count"), "now text");
  EXPECT_EQ(R::ValueNames(key).at(0), "Plain");
  // The nine strings plus Count, Max, Blob and NoBytes make 13. Writing COUNT replaced Count; a
  // second entry would make it 14.
  EXPECT_EQ(R::ValueNames(key).size(), 13u);
}

// Pins the file format itself, since other programs depend on it: a change that still round-trips
// through the API can fail here.
TEST_F(RegistryTest, FileIsPlainIniForOtherReaders) {
  R::SaveSetting("Kestavo", "Professional", "MainDataPath", "/home/user/Marine Data");
  R::WriteString("Software\\Company\\Program\\Section\\Sub", "Name", "a = b ; c");
  // 42 is 2a in hexadecimal, so the file holds dword:0000002a, padded to eight digits.
  R::WriteDword("Software\\Company\\Program\\Section", "Count", 42);
  R::WriteBinary("Software\\Company\\Program\\Section", "Blob", std::string("\x01\xff", 2));
  R::WriteString("Software\\Company\\Program\\Section", "Degree", "5\xB0");
  // A value directly under the program has no section name to go by; python finds it under
  // [General].
  R::WriteString("Software\\Company\\Program", "TopLevel", "top");

  // Locate is used just for its file here, so the section x need not exist.
  const std::string kestavo = R::Locate("VB and VBA Program Settings\\Kestavo\\x").file;
  EXPECT_EQ(PythonRead(kestavo, "Professional", "MainDataPath"), "/home/user/Marine Data");
  const std::string program = (ConfigHome() / "Company" / "Program.ini").string();
  EXPECT_EQ(PythonRead(program, "Section/Sub", "Name"), "a = b ; c");
  EXPECT_EQ(PythonRead(program, "Section", "Count"), "dword:0000002a");
  EXPECT_EQ(PythonRead(program, "Section", "Blob"), "hex:01,ff");
  EXPECT_EQ(PythonRead(program, "Section", "Degree"), "5\xC2\xB0");  // UTF-8 in the file
  EXPECT_EQ(PythonRead(program, "General", "TopLevel"), "top");

  // And what configparser writes, we read.
  const QString script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1],encoding='utf-8')\n"
      "c['Professional']['MarivexDir']='/data/marivex'\n"
      "c['Other']={'Key':'value'}\n"
      "c.write(open(sys.argv[1],'w',encoding='utf-8'))\n";
  // configparser rewrites the whole file in its own layout, with blanks around the equals sign, so
  // the reads below also show that those blanks do not become part of a value.
  Run("python3", {"-c", script, QString::fromStdString(kestavo)});
  EXPECT_EQ(R::GetSetting("Kestavo", "Professional", "MarivexDir"), "/data/marivex");
  // Application, section and key are each given in another case than the one in the file.
  EXPECT_EQ(R::GetSetting("kestavo", "other", "key"), "value");
  EXPECT_EQ(R::GetSetting("Kestavo", "Professional", "MainDataPath"), "/home/user/Marine Data");
}

TEST_F(RegistryTest, ValueWrittenByOneProcessIsReadByAnother) {
  const QString path = "Software\\Company\\Program\\Shared";
  Run(Peer(), {"write", path, "FromPeer", "string", "peer text"});
  // 4000000000 is above 2147483647, the largest signed 32-bit number, so it survives only if both
  // sides treat it as unsigned.
  Run(Peer(), {"write", path, "PeerCount", "dword", "4000000000"});
  Run(Peer(), {"write", path, "PeerBlob", "binary", "00ff10"});
  EXPECT_EQ(R::ReadString(path.toStdString(), "FromPeer"), "peer text");
  EXPECT_EQ(R::ReadDword(path.toStdString(), "PeerCount"), 4000000000u);
  // The length 3 is needed: built from the pointer alone, the string would end at the leading zero
  // byte and be empty.
  EXPECT_EQ(R::ReadBinary(path.toStdString(), "PeerBlob"), std::string("\x00\xff\x10", 3));

  R::WriteString(path.toStdString(), "FromTest", "test text");
  R::WriteDword(path.toStdString(), "TestCount", 7);
  EXPECT_EQ(Run(Peer(), {"read", path, "fromtest", "string"}), "test text");
  EXPECT_EQ(Run(Peer(), {"read", path, "TestCount", "dword"}), "7");
  EXPECT_EQ(Run(Peer(), {"read", path, "FromPeer", "string"}), "peer text");
  // The peer reports a missing value with exit code 1, which Run is told to expect.
  Run(Peer(), {"read", path, "Missing", "string"}, 1);
}

TEST_F(RegistryTest, ProgramsWritingAtOnceLoseNoKeys) {
  const QString path = "Software\\Company\\Program\\Busy";
  std::vector<std::unique_ptr<QProcess>> peers;
  // All twelve are started before the first wait, so that their read-change-write cycles on the
  // one file can overlap.
  for (int i = 0; i < 12; ++i) {
    peers.push_back(std::make_unique<QProcess>());
    peers.back()->start(Peer(), {"write", path, QString("Key%1").arg(i), "dword", QString::number(i)});
  }
  for (auto& p : peers) {
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  // Each peer wrote its own index under its own name, so an update lost to another process shows
  // as a missing key with a known number.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(R::ReadDword(path.toStdString(), "Key" + std::to_string(i)), static_cast<uint32_t>(i));
  EXPECT_EQ(R::ValueNames(path.toStdString()).size(), 12u);
  // No temporary files left beside the store.
  EXPECT_EQ(std::distance(fs::directory_iterator(ConfigHome() / "Company"), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, DeletesValuesAndKeys) {
  const std::string base = "Software\\Company\\Program";
  R::WriteString(base + "\\A", "x", "1");
  R::WriteString(base + "\\A\\Sub", "y", "2");
  // AB begins with the same letter as A but is no subkey of it. Deleting A must take A\Sub along
  // and leave AB, so a plain prefix match would fail below.
  R::WriteString(base + "\\AB", "z", "3");
  R::WriteString(base + "\\B", "w", "4");

  R::DeleteValue(base + "\\A", "X");
  EXPECT_FALSE(R::ReadString(base + "\\A", "x"));
  R::DeleteKey(base + "\\a");
  EXPECT_FALSE(R::ReadString(base + "\\A\\Sub", "y"));
  EXPECT_EQ(R::ReadString(base + "\\AB", "z"), "3");
  EXPECT_EQ(R::ReadString(base + "\\B", "w"), "4");

  R::SaveSetting("App", "S", "k", "v");
  R::DeleteSetting("App", "S", "k");
  EXPECT_EQ(R::GetSetting("App", "S", "k", "dflt"), "dflt");
  R::DeleteValue("Software\\Nobody\\Nothing\\S", "k");  // nothing there: no error

  // Deleting the program's own key removes its file, rather than leaving an empty one behind.
  R::DeleteKey(base);
  EXPECT_FALSE(fs::exists(ConfigHome() / "Company" / "Program.ini"));
}

TEST_F(RegistryTest, UnusableStoreIsAnAccessError) {
  // The store's file is a folder: it exists but is neither readable nor writable.
  fs::create_directories(ConfigHome() / "Broken.ini");
  EXPECT_EQ(ErrorOf([] { R::GetSetting("Broken", "S", "k"); }), 75);
  EXPECT_EQ(ErrorOf([] { R::SaveSetting("Broken", "S", "k", "v"); }), 75);
  // The company folder is a file.
  WriteFile(".config/Acme", "not a folder");
  EXPECT_EQ(ErrorOf([] { R::WriteString("Software\\Acme\\Tool\\S", "k", "v"); }), 75);
  // Reading below a company folder that is really a file counts as a missing value, while writing
  // there is an error.
  EXPECT_FALSE(R::ReadString("Software\\Acme\\Tool\\S", "k"));
  // Names an INI file cannot hold.
  for (const char* bad : {"a=b", "a:b", " lead", "[x", ";c", "line\nbreak"})
    EXPECT_EQ(ErrorOf([&] { R::WriteString("Software\\C\\P\\S", bad, "v"); }), 5) << bad;
}

TEST_F(RegistryTest, HandEditedFileKeepsItsOtherLines) {
  // The file has CRLF ends, comments, a blank line between sections and a number entry that does
  // not parse. The last of these must read as plain text and not raise an error.
  const fs::path file = WriteFile(".config/Hand.ini",
                                  "; written by hand\r\n[S]\r\nKeep=1\r\n# note\r\nBad=dword:zz\r\n"
                                  "\r\n[T]\r\nOther = spaced \r\n");
  R::SaveSetting("Hand", "S", "New", "2");
  EXPECT_EQ(R::GetSetting("Hand", "S", "Bad"), "dword:zz");
  EXPECT_EQ(R::GetSetting("Hand", "T", "Other"), "spaced");
  const std::vector<std::string> lines = Platform::Fs::ReadLines(file);
  // New goes after the last entry of [S] and before the blank line that parts it from [T]. The
  // trailing blank of Other stays in the file although reading trims it.
  EXPECT_EQ(lines, (std::vector<std::string>{"; written by hand", "[S]", "Keep=1", "# note",
                                             "Bad=dword:zz", "New=2", "", "[T]", "Other = spaced "}));
}

// A value typed into the file by hand in Latin-1 (not UTF-8) reads as that
// text, as the file layer reads such names, never as "?". Paths are native:
// written and read back as the file system names them.
TEST_F(RegistryTest, HandEditedLatin1ValueAndNativePaths) {
  // The byte E9 opens a three-byte sequence in UTF-8, but a blank follows it, so the text is not
  // valid UTF-8. GetSetting returns the byte as it is, whereas ReadPath returns UTF-8, where it
  // becomes C3 A9.
  WriteFile(".config/Hand.ini", "[S]\nName=Caf\xE9 \xB0\nWhere=/data/caf\xE9\n");
  EXPECT_EQ(R::GetSetting("Hand", "S", "Name"), "Caf\xE9 \xB0");
  EXPECT_EQ(R::ReadPath("VB and VBA Program Settings\\Hand\\S", "Where"), "/data/caf\xC3\xA9");

  // "/home/" fills positions 0 to 5, so the first Greek letter stands at 6, which is where the
  // last check expects the first question mark.
  const std::string greek = "/home/\xCE\xA3\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9/charts/";
  R::WritePath("VB and VBA Program Settings\\Hand\\S", "Charts", greek);
  EXPECT_EQ(R::ReadPath("VB and VBA Program Settings\\Hand\\S", "Charts"), greek);
  // Reads the raw bytes, because a round trip through ReadPath alone would not show how the path
  // is stored.
  const std::string file = Platform::Fs::ReadAll(ConfigHome() / "Hand.ini");
  EXPECT_NE(file.find("Charts=" + greek + "\n"), std::string::npos) << file;
  // The same text through the Windows-1252 side cannot hold it.
  EXPECT_EQ(R::GetSetting("Hand", "S", "Charts").find('?'), 6u);
}

}  // namespace
