#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "testenv/test_env.h"

namespace {
namespace fs = std::filesystem;
namespace Fs = Platform::Fs;

class FsTest : public TestSupport::TestEnv {};

// Runs `body` and returns the error number it raised, or 0.
template <class F>
int ErrorOf(F&& body) {
  try {
    body();
  } catch (const Platform::VbError& e) {
    return e.number;
  }
  return 0;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FsTest, ResolvesEachComponentIgnoringCase) {
  const fs::path file = WriteFile("data/RASCHTS/040/4000/4000.hdr", "header");
  const fs::path base = Home() / "data";

  EXPECT_EQ(Fs::FromBackslash("raschts\\040\\4000\\4000.HDR"), fs::path("raschts/040/4000/4000.HDR"));
  EXPECT_EQ(Fs::Resolve(base, "raschts\\040\\4000\\4000.HDR"), file);
  EXPECT_EQ(Fs::Resolve(base, "Raschts/040/4000/4000.Hdr"), file);
  ASSERT_TRUE(Fs::Find(base, "RASCHTS\\040\\4000\\4000.HDR"));
  EXPECT_EQ(Fs::ReadAll(*Fs::Find(base, "RASCHTS\\040\\4000\\4000.HDR")), "header");
  // The native-path form, absolute.
  EXPECT_EQ(Fs::Resolve(base / "raschts/040/4000/4000.HDR"), file);

  // What does not exist keeps the spelling it was given after the last match.
  EXPECT_EQ(Fs::Resolve(base, "raschts\\041\\X.hdr"), base / "RASCHTS" / "041" / "X.hdr");
  EXPECT_FALSE(Fs::Find(base, "raschts\\040\\4000\\4001.hdr"));
  EXPECT_FALSE(Fs::Find(base, "nothing\\4000.hdr"));
}

TEST_F(FsTest, ExactSpellingWinsOverOtherCases) {
  WriteFile("d/Chart.txt", "mixed");
  WriteFile("d/chart.txt", "lower");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(Home() / "d", "chart.txt")), "lower");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(Home() / "d", "Chart.txt")), "mixed");
  // Neither spelling exact: the first in case-insensitive, then byte order.
  EXPECT_EQ(Fs::Resolve(Home() / "d", "CHART.TXT"), Home() / "d" / "Chart.txt");
}

TEST(FsPaths, SafeRelative) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"raschts\\040\\4000\\4000.HDR", true},
      {"a/b.txt", true},
      {"name.with..dots", true},
      {"", false},
      {"..\\secret", false},
      {"a\\..\\..\\b", false},
      {"a/../b", false},
      {"\\abs", false},
      {"/etc/passwd", false},
      {"C:\\x", false},
      {"c:x", false},
      {"a\\\\b", false},
      {"a\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Fs::SafeRelative(c.path), c.safe) << c.path;
}

TEST(FsPaths, WildcardsFollowWindows) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.Hdr", "4000.HDR", true},
      {"*.hdr", "4000.hdr.bak", false},
      {"qlx?????.rte", "QLX00000.RTE", true},
      {"qlx?????.rte", "QLX0000.RTE", false},
      {"qlx?????.rte", "QLX000000.RTE", false},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*", "anything", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"data.*", "data", true},
      {"*.", "noext", true},
      {"*.", "has.ext", false},
      {"?", "", false},
      {"", "", true},
      {"Ä*.txt", "äpfel.TXT", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fs::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FsTest, ListsSortedIgnoringCaseWithKinds) {
  const fs::path dir = MakeDir("list");
  for (const char* name : {"b.hdr", "A.HDR", "c.Hdr", "B.hdr", "a.txt", "_x.hdr"}) WriteFile(std::string("list/") + name, "");
  fs::create_directories(dir / "Sub.hdr");
  fs::create_directories(dir / "other");

  EXPECT_EQ(Fs::List(dir, "*.Hdr"),
            (std::vector<std::string>{"_x.hdr", "A.HDR", "B.hdr", "b.hdr", "c.Hdr"}));
  EXPECT_EQ(Fs::List(dir, "*", Fs::ListKind::Folders), (std::vector<std::string>{"other", "Sub.hdr"}));
  EXPECT_EQ(Fs::List(dir, "*.hdr", Fs::ListKind::Both),
            (std::vector<std::string>{"_x.hdr", "A.HDR", "B.hdr", "b.hdr", "c.Hdr", "Sub.hdr"}));
  EXPECT_TRUE(Fs::List(Home() / "missing").empty());
  EXPECT_TRUE(Fs::List(dir / "a.txt").empty());
}

TEST(FsText, SplitLinesAcceptsEveryLineEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"mixed\rcr\nlf\r\ncrlf", {"mixed", "cr", "lf", "crlf"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Fs::SplitLines(c.text), c.lines) << c.text;
}

TEST_F(FsTest, ReadLinesAndReadErrors) {
  const fs::path file = WriteFile("t/lines.txt", "one\r\ntwo\rthree\nfour");
  EXPECT_EQ(Fs::ReadLines(file), (std::vector<std::string>{"one", "two", "three", "four"}));
  const std::string binary("\x00\xff\r\x1a", 4);
  EXPECT_EQ(Fs::ReadAll(WriteFile("t/bin", binary)), binary);

  EXPECT_EQ(ErrorOf([&] { Fs::ReadAll(Home() / "t" / "missing.txt"); }), 53);
  EXPECT_EQ(ErrorOf([&] { Fs::ReadAll(Home() / "nofolder" / "missing.txt"); }), 76);
  EXPECT_EQ(ErrorOf([&] { Fs::ReadAll(file / "below-a-file"); }), 76);
  EXPECT_EQ(ErrorOf([&] { Fs::ReadAll(Home() / "t"); }), 75);
}

TEST(FsErrors, ErrnoMapsToRuntimeNumbers) {
  EXPECT_EQ(Fs::ErrorNumberFromErrno(ENOENT), 53);
  for (int e : {EACCES, EPERM, EROFS, EISDIR}) EXPECT_EQ(Fs::ErrorNumberFromErrno(e), 75) << e;
  for (int e : {ENODEV, ENXIO}) EXPECT_EQ(Fs::ErrorNumberFromErrno(e), 68) << e;
  EXPECT_EQ(Fs::ErrorNumberFromErrno(ENOMEDIUM), 71);
}

TEST_F(FsTest, AtomicWriteReplacesAndKeepsMode) {
  const fs::path file = WriteFile("w/out.txt", "old contents");
  ::chmod(file.c_str(), 0640);
  Fs::AtomicWrite(file, "new");
  EXPECT_EQ(Fs::ReadAll(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (::geteuid() == 0) {  // root rewriting somebody's file leaves it theirs
    ASSERT_EQ(::chown(file.c_str(), 4321, 4321), 0);
    Fs::AtomicWrite(file, "newer");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  Fs::AtomicWriteLines(Home() / "w" / "lines.txt", {"a", "b"});
  EXPECT_EQ(Fs::ReadAll(Home() / "w" / "lines.txt"), "a\r\nb\r\n");
  Fs::AtomicWriteLines(Home() / "w" / "lines.txt", {"a", "b"}, false);
  EXPECT_EQ(Fs::ReadAll(Home() / "w" / "lines.txt"), "a\nb\n");
  EXPECT_EQ(FilesIn(Home() / "w"), (std::vector<std::string>{"lines.txt", "out.txt"}));

  // Through a link the target is rewritten and the link stays.
  fs::create_symlink(file, Home() / "w" / "link.txt");
  Fs::AtomicWrite(Home() / "w" / "link.txt", "via link");
  EXPECT_TRUE(fs::is_symlink(Home() / "w" / "link.txt"));
  EXPECT_EQ(Fs::ReadAll(file), "via link");
}

// The write itself fails half way (the file size limit stops it; root
// cannot write past it either): the old file stays, no temporary is left.
TEST_F(FsTest, AtomicWriteFailingMidWayKeepsOldFile) {
  const fs::path file = WriteFile("w/chart.dat", "old contents");
  const std::string big(1 << 20, 'x');

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int number = ErrorOf([&] { Fs::AtomicWrite(file, big); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(number, 75);
  EXPECT_EQ(Fs::ReadAll(file), "old contents");
  EXPECT_EQ(FilesIn(Home() / "w"), (std::vector<std::string>{"chart.dat"}));
}

TEST_F(FsTest, AtomicWriteThatCannotStartOrFinish) {
  const fs::path plain = WriteFile("w/plain.txt", "keep");
  // The folder is a file: path not found, and the file is untouched.
  EXPECT_EQ(ErrorOf([&] { Fs::AtomicWrite(plain / "x.txt", "data"); }), 76);
  EXPECT_EQ(ErrorOf([&] { Fs::AtomicWrite(Home() / "nofolder" / "x.txt", "data"); }), 76);
  EXPECT_EQ(Fs::ReadAll(plain), "keep");
  // The target is a folder: access error, the folder and its contents stay.
  WriteFile("w/folder/inside.txt", "inside");
  EXPECT_EQ(ErrorOf([&] { Fs::AtomicWrite(Home() / "w" / "folder", "data"); }), 75);
  EXPECT_EQ(Fs::ReadAll(Home() / "w" / "folder" / "inside.txt"), "inside");
  EXPECT_EQ(FilesIn(Home() / "w"), (std::vector<std::string>{"folder", "plain.txt"}));
}

}  // namespace

namespace {

// Names that are not UTF-8 (old Windows-1252 names on a CD) are told apart
// byte by byte and still match ignoring case, never through a shared
// "unknown character".
TEST_F(FsTest, NamesThatAreNotUtf8StayDistinct) {
  WriteFile("n/caf\xE9.txt", "e acute");
  WriteFile("n/caf\xE8.txt", "e grave");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(Home() / "n", "CAF\xC9.TXT")), "e acute");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(Home() / "n", "Caf\xC8.txt")), "e grave");
  EXPECT_FALSE(Fs::Find(Home() / "n", "caf\xEA.txt"));
  EXPECT_TRUE(Fs::WildcardMatch("CAF\xC9.*", "caf\xE9.txt"));
  EXPECT_FALSE(Fs::WildcardMatch("caf\xE8.*", "caf\xE9.txt"));
  EXPECT_EQ(Fs::List(Home() / "n", "*\xE9*"), (std::vector<std::string>{"caf\xE9.txt"}));
}

// Dot files and the temporary files of a write in progress are no entries
// of a listing.
TEST_F(FsTest, ListingsLeaveOutDotFilesAndWritesInProgress) {
  const fs::path dir = MakeDir("dots");
  WriteFile("dots/4000.HDR", "h");
  WriteFile("dots/.hidden", "x");
  WriteFile("dots/.4000.HDR.Ab12Cd", "half written");  // AtomicWrite's temporary name
  WriteFile("dots/.report.pdf-Xy12Zw.part", "half printed");
  fs::create_directories(dir / ".cache");
  fs::create_directories(dir / "sub");
  EXPECT_EQ(Fs::List(dir, "*"), (std::vector<std::string>{"4000.HDR"}));
  EXPECT_EQ(Fs::List(dir, "*", Fs::ListKind::Both), (std::vector<std::string>{"4000.HDR", "sub"}));
  EXPECT_EQ(Fs::List(dir, "*.HDR*"), (std::vector<std::string>{"4000.HDR"}));
}

// Two folders that differ only in case (two chart CDs merged): a lookup tries
// every folder whose name matches before it gives up.
TEST_F(FsTest, LookupTriesEveryFolderThatMatchesIgnoringCase) {
  WriteFile("cds/RASCHTS/040/4000.HDR", "first CD");
  WriteFile("cds/raschts/041/4100.HDR", "second CD");
  WriteFile("cds/Raschts/042/4200.hdr", "third CD");
  const fs::path base = Home() / "cds";
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(base, "raschts\\040\\4000.hdr")), "first CD");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(base, "RASCHTS\\041\\4100.HDR")), "second CD");
  EXPECT_EQ(Fs::ReadAll(Fs::Resolve(base, "RASCHTS\\042\\4200.HDR")), "third CD");
  EXPECT_EQ(*Fs::Find(base, "rasCHTS/041/4100.hdr"), base / "raschts/041/4100.HDR");
  EXPECT_FALSE(Fs::Find(base, "raschts/043/4300.hdr"));
  // Nothing anywhere: the exact spelling of a match is followed, the rest kept.
  EXPECT_EQ(Fs::Resolve(base, "raschts\\new.txt"), base / "raschts/new.txt");
}

// Mis-cased lookups in a folder of 20,000 files cost one listing of it while
// it is unchanged; a change is seen at the next lookup.
TEST_F(FsTest, LookupsInALargeUnchangedFolderReadItOnce) {
  const fs::path dir = MakeDir("big");
  for (int i = 0; i < 20000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "CHART%05d.HDR", i);
    std::ofstream(dir / name).put('x');
  }
  // A folder that changed just now may change again unseen within the file
  // system's clock tick; one from a while ago is what a CD or chart folder is.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(dir, old);
  const long before = Fs::FolderListings();
  for (int i = 0; i < 20000; i += 97) {
    char name[32];
    std::snprintf(name, sizeof name, "chart%05d.hdr", i);
    ASSERT_TRUE(Fs::Find(dir, name)) << name;
  }
  EXPECT_FALSE(Fs::Find(dir, "chart99999.hdr"));
  EXPECT_EQ(Fs::FolderListings() - before, 1);

  // A new file changes the folder: it is read again and the file found.
  std::ofstream(dir / "NEW.HDR").put('x');
  fs::last_write_time(dir, old + std::chrono::minutes(1));
  EXPECT_TRUE(Fs::Find(dir, "new.hdr"));
  EXPECT_EQ(Fs::FolderListings() - before, 2);
}

}  // namespace
