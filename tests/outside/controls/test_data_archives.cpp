// Data archives made by Python's zipfile (and bent by hand where an archive
// lies), unpacked into the data folder: a good one installs every file over
// the older ones; a bad one is refused by its entry and leaves every file
// of the data folder, and everything beside it, as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/data_folders.h"
#include "common_test.h"
#include "outside/controls/data_archives.h"
#include "platform/fs.h"
#include "platform/prompter.h"

namespace fs = std::filesystem;

namespace {

class DataArchivesTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_python = TestSupport::PythonWith("zipfile");
    if (m_python.empty()) GTEST_SKIP() << "no python3";
  }
  void TearDown() override {
    DataArchives::SetRemovableVolumeSource(nullptr);
    CommonTest::TearDown();
  }

  // Writes an archive with Python's zipfile. `entries` is a Python list of
  // (name, bytes, unix mode or 0) tuples; `patch` a Python statement run on
  // the bytes `b` of the finished archive.
  fs::path MakeArchive(const std::string& name, const std::string& entries, const std::string& patch = "") {
    const fs::path out = Home() / "archives" / name;
    fs::create_directories(out.parent_path());
    const std::string script =
        "import io,sys,zipfile\n"
        "buf=io.BytesIO()\n"
        "with zipfile.ZipFile(buf,'w',zipfile.ZIP_STORED) as z:\n"
        "  for n,d,m in " + entries + ":\n"
        "    i=zipfile.ZipInfo(n)\n"
        "    if m: i.external_attr=m<<16; i.create_system=3\n"
        "    z.writestr(i,d)\n"
        "b=bytearray(buf.getvalue())\n" + patch + "\n"
        "open(sys.argv[1],'wb').write(b)\n";
    Run(QString::fromStdString(m_python), {"-c", QString::fromStdString(script), QString::fromStdString(out.string())});
    return out;
  }

  // Every file and folder under the common data folder, dot files too, with
  // its bytes: the listing a refused archive must leave as it was.
  std::map<std::string, std::string> Listing() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(CommonData())) {
      const std::string key = e.path().lexically_relative(CommonData()).generic_string();
      all[key] = e.is_regular_file() ? Platform::Fs::ReadAll(e.path()) : std::string("<folder>");
    }
    return all;
  }

  std::string m_python;
};

TEST_F(DataArchivesTest, GoodArchiveInstallsEveryFileOverTheOlderOnes) {
  const std::string tides = GetDataSubFolder("Tides\\");
  WriteFile(fs::path(tides).lexically_relative(Home()).string() + "np159.dat", "old year");
  WriteFile(fs::path(tides).lexically_relative(Home()).string() + "KEEP.TXT", "kept");
  const fs::path archive = MakeArchive(
      "year.tdz", "[('NP159.DAT',b'new year',0o100644),('Ports/',b'',0o40755),('Ports/P1.DAT',b'\\x00\\x01',0),"
                  "('SPRING.DAT',b'',0)]");
  ASSERT_TRUE(UnzipDataFiles(archive.string(), "Tide Data", "Tides\\", nullptr));
  EXPECT_TRUE(Prompter().Records().empty());
  const auto after = Listing();
  EXPECT_EQ(after.at("Tides/np159.dat"), "new year");  // the older name's case kept
  EXPECT_EQ(after.count("Tides/NP159.DAT"), 0u);
  EXPECT_EQ(after.at("Tides/Ports/P1.DAT"), std::string("\0\1", 2));
  EXPECT_EQ(after.at("Tides/SPRING.DAT"), "");
  EXPECT_EQ(after.at("Tides/KEEP.TXT"), "kept");
  for (const auto& [path, bytes] : after) EXPECT_NE(path.front(), '.') << path;  // no temporary folder left
}

TEST_F(DataArchivesTest, BadArchivesAreRefusedWholeByTheirEntry) {
  const std::string tides = GetDataSubFolder("Tides\\");
  WriteFile(fs::path(tides).lexically_relative(Home()).string() + "NP159.DAT", "installed");
  const std::string good = "('A.DAT',b'first file',0),";
  struct Case {
    const char* title;
    std::string entries;
    std::string patch;
    std::string named;  // what the message names
  } cases[] = {
      {"parent folder", "[" + good + "('../evil',b'x',0)]", "", "\"../evil\""},
      {"absolute name", "[" + good + "('/abs/x',b'x',0)]", "", "\"/abs/x\""},
      {"climbing back out", "[" + good + "('sub/../../x',b'x',0)]", "", "\"sub/../../x\""},
      {"backslash form", "[" + good + "('..\\\\x',b'x',0)]", "", "\"..\\x\""},
      {"drive form", "[" + good + "('C:/x',b'x',0)]", "", "\"C:/x\""},
      {"symbolic link", "[" + good + "('link',b'/etc/passwd',0o120777)]", "", "\"link\""},
      // The second entry says it holds twice its bytes, in both headers.
      {"size lie", "[" + good + "('B.DAT',b'0123456789',0)]",
       "import struct\n"
       "for sig,off in ((b'PK\\x03\\x04',22),(b'PK\\x01\\x02',24)):\n"
       "  p=b.rfind(sig)\n"
       "  struct.pack_into('<I',b,p+off,20)",
       "\"B.DAT\""},
      {"truncated", "[" + good + "('B.DAT',b'0123456789'*50,0)]", "b=b[:len(b)//2]", "big.tdz"},
      // Unpacked well, but the installed NP159.DAT is a file where the entry
      // needs a folder: the files moved before it go back.
      {"file in the way", "[" + good + "('NEW/B.DAT',b'b',0),('NP159.DAT/x',b'x',0)]", "", "\"NP159.DAT/x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto before = Listing();
    const fs::path archive =
        MakeArchive(c.named == "big.tdz" ? "big.tdz" : "bad.tdz", c.entries, c.patch);
    Prompter().Clear();
    EXPECT_FALSE(UnzipDataFiles(archive.string(), "Tide Data", "Tides\\", nullptr));
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_NE(Prompter().Last().text.find(c.named), std::string::npos) << Prompter().Last().text;
    EXPECT_EQ(Prompter().Last().title, "Tide Data");
    EXPECT_EQ(Listing(), before);
    EXPECT_FALSE(fs::exists(Home() / "evil"));
    EXPECT_FALSE(fs::exists("/abs/x"));
  }
}

TEST_F(DataArchivesTest, EntryNames) {
  for (const char* ok : {"NP159.DAT", "a/b/c.dat", "a..b", "..a/b", "./x"})
    EXPECT_EQ(DataArchives::EntryNameProblem(ok), "") << ok;
  for (const char* bad : {"", "..", "a/..", "../x", "a/../../b", "/x", "x\\y", "C:x", "a\x01"})
    EXPECT_NE(DataArchives::EntryNameProblem(bad), "") << bad;
}

TEST_F(DataArchivesTest, InstallFromRemovableVolumes) {
  const fs::path volume = Home() / "media" / "TIDES";
  fs::create_directories(volume);
  std::vector<std::string> volumes;
  DataArchives::SetRemovableVolumeSource([&] { return volumes; });
  EXPECT_FALSE(UnzipDataFilesFromMedia("Tide Data", "TDZ", "Tides\\", nullptr));  // no volume
  volumes = {volume.string()};
  EXPECT_FALSE(UnzipDataFilesFromMedia("Tide Data", "TDZ", "Tides\\", nullptr));  // no archive on it
  EXPECT_TRUE(Prompter().Records().empty());
  const fs::path made = MakeArchive("x.tdz", "[('YEAR.DAT',b'2027',0)]");
  fs::rename(made, volume / "TIDES2027.TDZ");
  WriteFile("media/TIDES/readme.txt", "not an archive");
  EXPECT_TRUE(UnzipDataFilesFromMedia("Tide Data", "TDZ", "Tides\\", nullptr));
  EXPECT_EQ(Platform::Fs::ReadAll(fs::path(GetDataSubFolder("Tides\\")) / "YEAR.DAT"), "2027");
}

TEST_F(DataArchivesTest, FindFileAsksForTheType) {
  Prompter().QueueText("/media/cd/TIDES.TDZ");
  EXPECT_EQ(FindFile("Tide Data", "TDZ", nullptr), "/media/cd/TIDES.TDZ");
  EXPECT_EQ(Prompter().Last().kind, "OpenFile");
  ASSERT_EQ(Prompter().Last().items.size(), 1u);
  EXPECT_EQ(Prompter().Last().items[0], "Tide Data (*.tdz *.TDZ);;All Files (*)");
  EXPECT_EQ(FindFile("Tide Data", "TDZ", nullptr), "");  // cancelled
}

}  // namespace
