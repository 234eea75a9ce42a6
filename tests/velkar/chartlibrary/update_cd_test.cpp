// Update CDs: installing the update information of the kit's update CD
// (pressed into an ISO image and extracted) with its questions and failures,
// updating installed charts through the real chart engine and through a
// recording fake of it, the chart manager's Update command with its closing
// messages, and the state of correction. Every test ends with the CDs as
// they were made.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../chartdisplay/chartdisplay_env.h"
#include "cd_media.h"
#include "library_test_support.h"
#include "platform/fs.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/chartlibrary/update_cd.h"
#include "velkar/foundation/gen_funcs.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;
using ChartFields::Fixed;

using LibraryTest::Bytes;
using LibraryTest::ListRow;

// Replaces the whole content; the parent folder must already exist. Binary mode keeps CR LF and
// check values unchanged.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Publication dates are day numbers counted from 30 December 1899, so 1 January 1900 is 2 and 10
// December 2026 is 46366.
double Day(int year, int month, int day) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// A file's check value as zlib's crc32 of all its bytes but the last four.
std::string Crc32OfBody(const fs::path& file) {
  const std::string bytes = Bytes(file);
  // "short" can never equal an eight-digit check value, so a truncated file fails the comparison,
  // and the subtraction below cannot wrap.
  if (bytes.size() < 4) return "short";
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4));
  // Eight digits and the terminating zero; a CRC of 32 bits never needs more.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lX", crc);
  return hex;
}

// The file's stored check value: its last four bytes, least significant first.
std::string StoredCheckValue(const fs::path& file) {
  const std::string bytes = Bytes(file);
  if (bytes.size() < 4) return "short";
  uint32_t v = 0;
  // Goes from the last byte to the first, so the last one ends up most significant: the bytes 4D
  // 3C 2B 1A become 1A2B3C4D.
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(bytes[bytes.size() - 4 + static_cast<size_t>(k)]);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", v);
  return hex;
}

// What the recording engine was given in one call: the two index file paths and the check bytes,
// raster before index as in the engine's own parameters.
struct EngineCall {
  std::string chartIndex, updateIndex;
  UpdateCD::CheckBytes raster, index;
};

// Gives each test an empty chart folder, the real modules hooked together, and the update CD
// already in its drive. No catalogue or chart is installed yet; tests do that themselves with
// CopyChartCatFiles and InstallChart, in the order their story needs.
class UpdateCdTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    Reset();
    // Returns from SetUp before anything is installed or inserted. TearDown still runs, so it must
    // cope with a fixture set up only this far.
    if (!CdMedia::StandardCds().error.empty()) GTEST_SKIP() << CdMedia::StandardCds().error;
    Globals::S().ChartDataFolder = Globals::S().ChartFolder;
    // The folders have to be set before InitChartSet and InitTPNM below, since the notice indexes
    // are read from the Dat folder.
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    ChartSet::Install();
    UpdateCD::Install();
    TPNM::Install();
    // These hooks take the main window's place: one collects status texts, the other counts how
    // often a chart is opened. Both hold a pointer to this fixture and are valid only while the
    // test runs.
    MainWindowServices::H().SetStatusPanel = [this](int, const std::string& text) { status.push_back(text); };
    MainWindowServices::H().ReprojectAllObjects = [this] { ++chartsOpened; };
    ChartManager::InitChartSet();
    TPNM::InitTPNM();
    updateDrive = Home() / "update";
    // The update drive has its own setting. It ends in a slash, and the question about the correct
    // path repeats it in that form.
    Registry::WriteSetting(Setting::PathUpdateCD, updateDrive.string() + "/");
    CdMedia::Insert(updateDrive, Cd("WK50_26"));
  }
  void TearDown() override {
    // A null function brings the real engine back. It also drops the recording fake, which points
    // into this fixture and must not outlive it.
    UpdateCD::SetEngineUpdate(nullptr);
    Reset();
    CdMedia::ExpectStandardCdsUntouched();
    ChartDisplayEnv::TearDown();
  }
  // The modules keep global state, so both SetUp and TearDown call this; otherwise charts, dates
  // or notices from one test would show up in the next.
  static void Reset() {
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    TPNM::Reset();
  }

  static fs::path Cd(const std::string& name) { return CdMedia::StandardCds().upper.at(name); }
  // The copying functions take a CD's root as text ending in a slash.
  static std::string Root(const std::string& name) { return Cd(name).string() + "/"; }
  fs::path Charts() const { return Globals::S().ChartFolder; }
  // Chart 4100 lives in raschts/041/4100: the group folder is a zero and the number's first two
  // digits.
  fs::path InstalledFolder(const std::string& number) const {
    return Charts() / "raschts" / ("0" + number.substr(0, 2)) / number;
  }
  // Find matches names whatever their case, so the lower-case path here finds the disc's
  // upper-case files. The result is dereferenced unchecked, so the file has to be on the CD.
  static fs::path OnCd(const fs::path& cd, const std::string& number, const std::string& ext) {
    return *Platform::Fs::Find(cd, "raschts\\0" + number.substr(0, 2) + "\\" + number + "\\" + number + "." + ext);
  }
  // A chart installed from a chart CD, as the Install button leaves it.
  void InstallChart(const std::string& cd, const std::string& number) {
    // The number is padded to eight characters, the width in which the catalogue and the chart
    // list hold it.
    const std::string n8 = Fixed(number, 8);
    ChartSet::CopyChartFiles(Root(cd), GenFuncs::GetChartHeaderPath(n8), n8);
    // The chart has to be in the list as well as on disk, and saving keeps the file in step with
    // the list in memory. Each call adds an entry, so install a chart once per list.
    ChartSet::S().ChartSetList.push_back({"GB", n8, "", "", -1});
    ChartSet::SaveChartsDat();
  }
  // A writable copy of a CD.
  fs::path CopyOfCd(const std::string& name, const std::string& as) {
    const fs::path to = Home() / as;
    fs::copy(Cd(name), to, fs::copy_options::recursive);
    // Read-only permissions come along with the copy; without the write bit the tests could not
    // alter files or remove them from their folders. The top folder is not visited by this loop
    // and follows below.
    for (const auto& e : fs::recursive_directory_iterator(to))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    return to;
  }
  // Writes check values into the installed catalogue's record of a chart.
  void PatchCheckValues(const std::string& number, const std::string& raster, const std::string& index) {
    // Finds the record by its number and overwrites it in place. Both values must have exactly
    // eight characters: a different length would shift the following records away from the offsets
    // that the catalogue's index file holds.
    const fs::path cat = *Platform::Fs::Find(Charts(), "ChartCat\\Chart.CAT");
    std::string bytes = Bytes(cat);
    size_t start = 0;
    while (start < bytes.size()) {
      // A record starts with a two-character prefix, then the number in eight columns.
      if (bytes.compare(start + 2, 8, Fixed(number, 8)) == 0) {
        bytes.replace(start + 177, 8, raster);
        bytes.replace(start + 185, 8, index);
        WriteBytes(cat, bytes);
        return;
      }
      // When there is no further line end, find returns npos and adding 1 wraps to 0, which the
      // next line takes as the end of the file.
      start = bytes.find('\n', start) + 1;
      if (start == 0) break;
    }
    FAIL() << "no record of " << number;
  }
  // Replaces the engine by one that records its arguments, then runs `also`, then returns
  // `answer`: 1 for success, 0 for refusal. `also` can damage the chart's files the way a failing
  // engine might, using the paths just recorded.
  void RecordEngine(int16_t answer, std::function<void(const EngineCall&)> also = nullptr) {
    UpdateCD::SetEngineUpdate([this, answer, also](const std::string& chi, const std::string& upi,
                                                   const UpdateCD::CheckBytes& r, const UpdateCD::CheckBytes& i) {
      calls.push_back({chi, upi, r, i});
      if (also) also(calls.back());
      return answer;
    });
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
  // One string for everything a failed or declined install must leave alone, so that comparing it
  // before and after covers the catalogue files and the date file together.
  std::string CatalogueAndDate() {
    return CdMedia::TreeChecksum(Charts() / "ChartCat") + Bytes(Charts() / "Dat" / "PubDate.dat");
  }

  // The path that stands for the update CD drive. Insert points it at a CD and Eject takes it
  // away.
  fs::path updateDrive;
  std::vector<std::string> status;
  std::vector<EngineCall> calls;
  // Raised by the main window hook, also when a test opens a chart itself, so set it back to 0
  // before the step to be counted.
  int chartsOpened = 0;
};

// "1A2B3C4D" becomes 4D 3C 2B 1A. Anything but exactly eight hexadecimal digits is refused: seven,
// nine, a letter past F, or the blanks of an empty column. Lower-case digits are accepted.
TEST(CheckValueBytes, TheDigitsGoToTheEngineLeastSignificantByteFirst) {
  struct Case {
    const char* hex;
    bool ok;
    UpdateCD::CheckBytes bytes;
  } cases[] = {
      {"1A2B3C4D", true, {0x4D, 0x3C, 0x2B, 0x1A}},
      {"ffeeddcc", true, {0xCC, 0xDD, 0xEE, 0xFF}},
      {"00000001", true, {0x01, 0x00, 0x00, 0x00}},
      {"1A2B3C4", false, {}},
      {"1A2B3C4D5", false, {}},
      {"1A2B3C4G", false, {}},
      {"        ", false, {}},
  };
  for (const Case& c : cases) {
    UpdateCD::CheckBytes bytes{};
    EXPECT_EQ(UpdateCD::CheckValueBytes(c.hex, bytes), c.ok) << c.hex;
    // The bytes are compared only after success; what a refusal leaves in them is not part of the
    // contract.
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.hex;
    }
  }
}

// The questions by issue date against the installed publication date, and
// what each answer installs. Before: RC1's catalogue and an old notice.
TEST_F(UpdateCdTest, InstallUpdateInfoAsksOnlyForAnOlderOrSameCdAndNoChangesNothing) {
  // A small CD of the second kind with its own notice and one whole chart. The CD data viewer
  // turns this kind away, but here it has to install like the first.
  ChartKit::UpdateCdDescription second;
  second.kind = "HCRF_Z";
  second.chartNotices = {{"26_00200.txt", "Second kind notice\r\n"}};
  second.wholeCharts = {ChartKit::SampleChart("4600", 128, 128)};
  const std::string secondRoot = ChartKit::WriteUpdateCd(second, MakeDir("secondkind").string()).root;
  struct Case {
    const char* name;
    // The CD is dated 10 December 2026. Installed dates of 0 or 3 December 2026 ask nothing, the
    // same day brings the "same as" question, and 7 January 2027 the "older than" one.
    double before;          // publication date before (0: none)
    const char* question;   // "" for none
    int answer;
    bool installed;
    bool secondKind = false;
  } cases[] = {
      {"later, no date yet", 0, "", 0, true},
      {"later", Day(2026, 12, 3), "", 0, true},
      {"same day, No", Day(2026, 12, 10), "The update information on this CD is the same as that which", Mb::No, false},
      {"older, No", Day(2027, 1, 7), "The update information on this CD is older than that which", Mb::No, false},
      {"older, Yes", Day(2027, 1, 7), "The update information on this CD is older than that which", Mb::Yes, true},
      {"second kind of update CD", 0, "", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from RC1's catalogue and one old notice, whatever the previous case
    // installed.
    fs::remove_all(Charts() / "ChartCat");
    fs::remove_all(Charts() / "Temp_nm");
    ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
    fs::create_directories(Charts() / "Temp_nm");
    WriteBytes(Charts() / "Temp_nm" / "26_00123.txt", "Old text of the notice\r\n");
    // Builds the index files for the old notice, so that the check on the rebuilt index below can
    // tell new content from old.
    TPNM::CreateTPNMDat();
    PubDate::SetPubDate(c.before);
    // Taken after the date is set, as the date file is part of it.
    const std::string before = CatalogueAndDate() + CdMedia::TreeChecksum(Charts() / "Temp_nm");
    CdMedia::Insert(updateDrive, c.secondKind ? fs::path(secondRoot) : Cd("WK50_26"));
    Prompter().Clear();
    // Answers are used in order: the question first if there is one, then OK for the closing
    // message.
    if (*c.question) Prompter().QueueMsgBox(c.answer);
    if (c.installed) Prompter().QueueMsgBox(Mb::OK);

    EXPECT_EQ(UpdateCD::InstallUpdateInfo(), c.installed);
    const std::vector<std::string> asked = Messages();
    if (*c.question) {
      ASSERT_FALSE(asked.empty());
      EXPECT_EQ(asked[0], std::string(c.question) +
                              "\r\nis already installed on your hard drive.\r\n"
                              "Do you wish to overwrite the existing update information any way");
      EXPECT_EQ(Prompter().Records()[0].flags, Mb::YesNo | Mb::Question);
    }
    // Catches extra messages as well as missing ones.
    EXPECT_EQ(asked.size(), (*c.question ? 1u : 0u) + (c.installed ? 1u : 0u));
    // No prompt appeared for which the test had no answer.
    EXPECT_EQ(Prompter().Unanswered(), 0);
    if (!c.installed) {
      // Declining must leave the catalogue, the date file and the notices byte for byte the same,
      // not merely report that nothing was installed.
      EXPECT_EQ(CatalogueAndDate() + CdMedia::TreeChecksum(Charts() / "Temp_nm"), before);
      continue;
    }
    EXPECT_EQ(asked.back(), "Catalogue information installed on hard drive.");
    // The date is stored as text between # signs, and GetPubDate must give the same day as a
    // number.
    EXPECT_EQ(Bytes(Charts() / "Dat" / "PubDate.dat"), "#2026-12-10#\r\n");
    EXPECT_EQ(PubDate::GetPubDate(), Day(2026, 12, 10));
    const fs::path cd = c.secondKind ? fs::path(secondRoot) : Cd("WK50_26");
    // Looked up without regard to case on both sides, since the disc may spell the names
    // differently from the installed folder.
    for (const char* name : {"Chart.CAT", "Chart.PTR", "Plan.CAT"})
      EXPECT_EQ(Bytes(*Platform::Fs::Find(Charts(), std::string("ChartCat\\") + name)),
                Bytes(*Platform::Fs::Find(cd, std::string("ChartCat\\") + name)))
          << name;
    if (c.secondKind) {
      EXPECT_EQ(Bytes(Charts() / "Temp_nm" / "26_00200.txt"), "Second kind notice\r\n");
      continue;
    }
    // The CD's notice (spelt in upper case there) replaces the old one of the
    // same name, and the indexes are rebuilt and read.
    EXPECT_EQ(Platform::Fs::List(Charts() / "Temp_nm", "*"), std::vector<std::string>{"26_00123.txt"});
    EXPECT_EQ(Bytes(Charts() / "Temp_nm" / "26_00123.txt"), "Kit chart 4100: wreck charted\r\n");
    EXPECT_EQ(Bytes(Charts() / "Dat" / "tpnmc.dat"), "\"26\",\"00123\",\"Kit chart 4100: wreck charted\"\r\n");
    EXPECT_EQ(Bytes(Charts() / "Dat" / "tpnmg.dat"), "\"26\",\"00001\",\"General notice\"\r\n");
    // Entry 0 is a placeholder, so one notice gives a size of 2.
    ASSERT_EQ(TPNM::S().chartIndex.size(), 2u);
    EXPECT_EQ(TPNM::S().chartIndex[1].Number, 123);
  }
}

// A failure on the way is reported, says nothing of success and leaves the
// installed catalogue and publication date as they were.
TEST_F(UpdateCdTest, AFailedInstallLeavesTheCatalogueAndThePublicationDate) {
  const fs::path noCat = CopyOfCd("WK50_26", "nocat");
  fs::remove(*Platform::Fs::Find(noCat, "ChartCat\\Chart.CAT"));
  const fs::path badDate = CopyOfCd("WK50_26", "baddate");
  const fs::path marker = *Platform::Fs::Find(badDate, "readme.cdv");
  std::string line = Bytes(marker);
  // The date takes eight characters from offset 12 of the line. Month 13 and day 32 keep the
  // field's length and its digits, so only a calendar check can refuse it.
  line.replace(12, 8, "20261332");
  WriteBytes(marker, line);
  struct Case {
    const char* name;
    fs::path cd;
    const char* reportedUnder;  // "" for a message of its own
    bool blockNotice = false;   // a folder where a notice file goes
  } cases[] = {
      {"no Chart.CAT on the CD", noCat, "CopyChartCatFiles"},
      {"a notice that cannot be written", Cd("WK50_26"), "CopyNoticeFiles", true},
      {"an issue date that is no calendar date", badDate, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Charts() / "ChartCat");
    fs::remove_all(Charts() / "Temp_nm");
    ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
    PubDate::SetPubDate(Day(2026, 3, 18));
    // A folder with the notice's own name stands where the file should go. The subfolder inside
    // keeps it from being empty, so a plain delete cannot clear the way either.
    if (c.blockNotice) fs::create_directories(Charts() / "Temp_nm" / "general" / "26_00001.TXT" / "in");
    // Taken after the blocking folder is made. The Temp_nm folder is not part of this value, so
    // notices copied before the failure are not compared.
    const std::string before = CatalogueAndDate();
    CdMedia::Insert(updateDrive, c.cd);
    Prompter().Clear();
    EXPECT_FALSE(UpdateCD::InstallUpdateInfo());
    // In the blocked notice case the catalogue on the CD is good, so this also proves that a late
    // failure cannot leave a new catalogue beside the old date.
    EXPECT_EQ(CatalogueAndDate(), before);
    EXPECT_EQ(PubDate::GetPubDate(), Day(2026, 3, 18));
    const std::vector<std::string> asked = Messages();
    // The installed date, 18 March 2026, is earlier than the CD's, so no question comes first and
    // the one message is the failure itself.
    ASSERT_EQ(asked.size(), 1u);
    if (*c.reportedUnder)
      EXPECT_TRUE(ReportedUnder(c.reportedUnder)) << asked[0];
    else
      EXPECT_EQ(asked[0],
                "The issue date \"20261332\" of the update CD is not a calendar date: no update information has "
                "been installed.");
  }
}

// With the recording fake of the engine: the check values of the installed
// catalogue reach it as bytes, the CD's note files and identification file
// are copied first, and a chart the CD carries whole is copied alone.
TEST_F(UpdateCdTest, UpdateChartHandsTheEngineTheCheckBytesOrCopiesAWholeChart) {
  // The order matters: the chart is installed under RC1's catalogue, and then the update CD's
  // catalogue replaces it, as if the update information had been installed. The check values are
  // patched last, because copying a catalogue would overwrite them.
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
  InstallChart("RC1", "4100");
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));
  // The two values differ from each other and none of their bytes repeat, so a swap of raster and
  // index or a wrong byte order would show below.
  PatchCheckValues("4100", "1A2B3C4D", "0A0B0C0D");
  RecordEngine(1);

  // The fake reports success without touching a file, and UpdateChart accepts that. Checking the
  // merged files is done later, in ChartSetUpdate, which the next test covers.
  EXPECT_TRUE(UpdateCD::UpdateChart("4100    "));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].raster, (UpdateCD::CheckBytes{0x4D, 0x3C, 0x2B, 0x1A}));
  EXPECT_EQ(calls[0].index, (UpdateCD::CheckBytes{0x0D, 0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(fs::path(calls[0].chartIndex), InstalledFolder("4100") / "4100.CHI");
  EXPECT_EQ(fs::path(calls[0].updateIndex), OnCd(updateDrive, "4100", "UPI"));
  EXPECT_EQ(Bytes(InstalledFolder("4100") / "4100.N00"), Bytes(OnCd(Cd("WK50_26"), "4100", "N00")));
  EXPECT_EQ(Bytes(InstalledFolder("4100") / "ReadMe.CDV"), Bytes(Cd("WK50_26") / "README.CDV"));
  EXPECT_TRUE(Messages().empty());

  calls.clear();
  // Chart 4500 was never installed; the CD carries it whole, so its files are simply copied into a
  // new folder.
  EXPECT_TRUE(UpdateCD::UpdateChart("4500"));
  EXPECT_TRUE(calls.empty()) << "a whole chart without an update index needs no engine";
  for (const char* ext : {"HDR", "CHI", "CHR", "P00"})
    EXPECT_EQ(Bytes(InstalledFolder("4500") / (std::string("4500.") + ext)), Bytes(OnCd(Cd("WK50_26"), "4500", ext)))
        << ext;
}

// The messages of a failed update, and the chart's folder byte for byte as
// before each of them.
TEST_F(UpdateCdTest, AFailedUpdateSaysWhyAndLeavesTheChartAsItWas) {
  // Both charts come from their own chart CDs before the update CD's catalogue is installed. 4100
  // has an update on the CD, while 4400 has none.
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
  InstallChart("RC1", "4100");
  InstallChart("RC2", "4400");
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));
  const fs::path corrupt = CopyOfCd("WK50_26", "corrupt");
  {
    const fs::path upr = OnCd(corrupt, "4100", "UPR");
    std::string bytes = Bytes(upr);
    // The exclusive or with a nonzero value is sure to change the byte, and the file keeps its
    // size, so only the content can give the damage away.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
    WriteBytes(upr, bytes);
  }
  // Overwrites the chart's index before refusing, so the unchanged folder at the end proves a
  // restore and not just that nothing was written.
  auto scribble = [](const EngineCall& call) { WriteBytes(call.chartIndex, "scribbled by a failing engine"); };
  // Flips one bit while the engine still reports success. Only the checksum test after the merge
  // can notice it.
  auto corruptIndex = [](const EngineCall& call) {
    std::string bytes = Bytes(call.chartIndex);
    bytes[0] = static_cast<char>(bytes[0] ^ 0x01);
    WriteBytes(call.chartIndex, bytes);
  };
  struct Case {
    const char* name;
    std::string chart;
    std::function<void()> prepare;
    std::vector<std::string> messages;
  } cases[] = {
      {"the engine refuses", "4100", [&] { RecordEngine(0, scribble); },
       {"Update process failed (DLL)", "Update of chart 4100 failed."}},
      {"the updated chart fails its checksums", "4100", [&] { RecordEngine(1, corruptIndex); },
       {"Validation of updated chart 4100 failed."}},
      {"the real engine with a corrupted update", "4100",
       [&] { CdMedia::Insert(updateDrive, corrupt); },
       {"Update process failed (DLL)", "Update of chart 4100 failed."}},
      {"no check values", "4100",
       [&] { PatchCheckValues("4100", "NOTAHEX!", "0A0B0C0D"); },
       {"Cannot obtain checksums", "Update of chart 4100 failed."}},
      {"no update CD", "4100",
       [&] {
         // Without a CD two prompts follow: whether the stored path is correct, then another path.
         // No and an empty text end the search.
         CdMedia::Eject(updateDrive);
         Prompter().QueueMsgBox(Mb::No);  // not the right path
         Prompter().QueueText("");        // and no other given
       },
       {"Is " + updateDrive.string() + "/ the correct path for the Update CD.", "Blank Update Path",
        "Update of chart 4100 failed."}},
      // A chart the update CD has only in its catalogue: nothing to merge.
      {"a chart the CD does not update", "4400", [&] { PatchCheckValues("4400", "00000000", "00000000"); },
       {"Update process failed (DLL)", "Update of chart 4400 failed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case did to the drive, the catalogue and the engine. The real
    // engine is the default here, and a case that wants the fake sets it in `prepare`.
    CdMedia::Insert(updateDrive, Cd("WK50_26"));
    ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));
    UpdateCD::SetEngineUpdate(nullptr);
    Prompter().Clear();
    c.prepare();
    // Taken after `prepare` and just before the update, so it describes exactly the state that has
    // to come back.
    const std::string before = CdMedia::TreeChecksum(InstalledFolder(c.chart));
    // ChartSetUpdate works on the selected rows of the manager's list, so one selected row stands
    // in for the window.
    ListRow(c.chart);
    UpdateCD::ChartSetUpdate();
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(CdMedia::TreeChecksum(InstalledFolder(c.chart)), before);
    std::vector<std::string> group;
    // The group folder may hold only the chart's own folder afterwards; a working or safety copy
    // left beside it would appear as a second name.
    for (const auto& e : fs::directory_iterator(InstalledFolder(c.chart).parent_path()))
      group.push_back(e.path().filename().string());
    EXPECT_EQ(group, std::vector<std::string>{c.chart}) << "no copy of the folder is left behind";
  }
}

// The kit's update of chart 4100, open in the main window, through the real
// engine: the merged files carry the catalogue's check values (zlib's crc32
// agrees), pass the engine's checksums and the chart is opened again once.
TEST_F(UpdateCdTest, TheRealEngineUpdatesTheOpenChartWhichOpensAgain) {
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
  InstallChart("RC1", "4100");
  // Opens the chart first, because only a chart open in the main window is opened again after its
  // update.
  Chart::NewChart("4100");
  ASSERT_EQ(Chart::GetChartNumber(), "4100");
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));
  // Makes sure there is something to do: against the new catalogue the chart must count as out of
  // date before the update.
  ASSERT_FALSE(Checks::QuickCheckChart("4100    "));
  // Opening the chart above may already have counted, so the count starts again here.
  chartsOpened = 0;
  Prompter().Clear();
  ListRow("4100");
  // OK answers the success message, which comes first; the question on reopening follows it.
  Prompter().QueueMsgBox(Mb::OK);
  // The kit's catalogue gives the updated chart its new file issue date, and
  // the update brings no new header: the opening asks, and Yes opens it.
  Prompter().QueueMsgBox(Mb::Yes);
  UpdateCD::ChartSetUpdate();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Chart 4100 updated successfully.",
                                                  InstalledFolder("4100").string() + "/4100" +
                                                      " has wrong File Issue date Do you want to continue ?"}));
  EXPECT_EQ(Prompter().Unanswered(), 0);

  std::string indexCheck, rasterCheck;
  // Fills in the index value first and the raster value second, the reverse of the engine's
  // parameter order.
  ASSERT_TRUE(ChartCat::GetChartCatCheckValues("4100    ", indexCheck, rasterCheck));
  for (const auto& [ext, check] : {std::pair<const char*, std::string>{"CHI", indexCheck}, {"CHR", rasterCheck}}) {
    const fs::path file = InstalledFolder("4100") / (std::string("4100.") + ext);
    // Two checks that need each other: the stored value has to be the one the catalogue promises,
    // and the content has to produce it. Either alone would pass a file whose data and check value
    // do not belong together.
    EXPECT_EQ(StoredCheckValue(file), check) << ext;
    EXPECT_EQ(Crc32OfBody(file), check) << ext;
  }
  EXPECT_TRUE(Checks::QuickCheckChart("4100    "));
  EXPECT_TRUE(Checks::CheckChartChecksums("4100    "));
  // Exactly once: neither the update nor the check afterwards may open it a second time.
  EXPECT_EQ(chartsOpened, 1);
  EXPECT_EQ(Chart::GetChartNumber(), "4100");
  EXPECT_FALSE(Chart::S().header.outOfDate);
}

// Update on every listed chart from the manager window: one closing message
// by what happened, and the selection option back to "Single Chart".
TEST_F(UpdateCdTest, UpdatingEveryListedChartEndsWithOneMessageAndSingleChart) {
  // One row per outcome. In the last, 4400 is already up to date and 4100 fails; then the
  // failure's own messages stand alone, with no closing summary after them.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> installed;  // CD, chart
    // -1 keeps the real engine, because 0 is already a meaningful answer for the fake: refusal.
    int16_t fakeEngine;  // 0 refuses, -1 the real engine
    std::vector<std::string> messages;
  } cases[] = {
      {"none installed", {}, -1, {"None of the selected charts are installed on your hard drive."}},
      {"all up to date", {{"RC2", "4400"}}, -1, {"All selected charts are up to date."}},
      {"all updated", {{"RC2", "4400"}, {"RC1", "4100"}}, -1, {"All selected charts updated successfully."}},
      {"a failure", {{"RC2", "4400"}, {"RC1", "4100"}}, 0,
       {"Update process failed (DLL)", "Update of chart 4100 failed."}},
  };
  // Lists charts that are not installed too, which the "none installed" case needs in order to
  // have rows to select.
  Registry::WriteSetting(Setting::ChartManList, "Whole Catalogue");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears both the folders and the saved list, so that the previous case's charts count as not
    // installed.
    fs::remove_all(Charts() / "raschts");
    ChartSet::S().ChartSetList.clear();
    ChartSet::SaveChartsDat();
    ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
    for (const auto& [cd, chart] : c.installed) InstallChart(cd, chart);
    ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));
    // The manager's list has to be rebuilt from the catalogue just copied, after the charts are in
    // place.
    ChartSet::NewMiniChartCat();
    UpdateCD::SetEngineUpdate(nullptr);
    if (c.fakeEngine >= 0) RecordEngine(c.fakeEngine);
    Prompter().Clear();
    status.clear();
    int optionAfter = -1;
    Prompter().QueueForm([&](QDialog* d) {
      auto* form = dynamic_cast<ChartManager::FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      // Choosing all charts selects every listed row, and the click then runs the whole update
      // before it returns.
      form->ComboActions()->setCurrentIndex(ChartManager::kAllCharts);
      form->findChild<QPushButton*>(QStringLiteral("ComUpdate"))->click();
      // Read before the window closes; the option must have gone back by the time the command
      // ends, failures included.
      optionAfter = form->ComboActions()->currentIndex();
      form->reject();
      return 0;
    });
    ChartManager::ShowChartManager();
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(optionAfter, ChartManager::kSingleChart);
    const bool updated = std::string(c.name) == "all updated";
    // The success of a single chart goes to the status panel here, not to a message. In the "all
    // updated" case 4400 needed nothing, so 4100 alone is reported, and once.
    EXPECT_EQ(std::count(status.begin(), status.end(), "Chart 4100 updated successfully."), updated ? 1 : 0);
  }
}

TEST_F(UpdateCdTest, TheStateOfCorrectionCountsWeeksFromTheFirstThursday) {
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("RC1")));
  InstallChart("RC2", "4400");
  InstallChart("RC1", "4100");
  ASSERT_TRUE(ChartSet::CopyChartCatFiles(Root("WK50_26")));  // 4100 now needs its update
  // No publication date is set yet, and that answer comes before any look at the number: an
  // up-to-date chart, an empty number and an unknown one all get the same text.
  for (const char* number : {"4400", "", "9999"})
    EXPECT_EQ(UpdateCD::GetCorrectionState(number), "There is no update information on your system.") << number;

  struct Case {
    // Week 1 starts on the year's first Thursday and each further seven days add one. 18 March
    // 2004 is 77 days after Thursday 1 January, so 77 / 7 + 1 = 12. 31 December is 365 days after
    // it, which gives week 53. 5 January 2005 comes before that year's first Thursday and shows
    // week 53 with its own year, 05.
    QDate date;
    const char* weekYear;
  } cases[] = {
      {QDate(2004, 3, 18), "12/04"},
      {QDate(2004, 1, 1), "01/04"},   // a Thursday
      {QDate(2004, 12, 31), "53/04"},
      {QDate(2005, 1, 5), "53/05"},   // before 2005's first Thursday; ISO says week 01
      {QDate(2005, 1, 6), "01/05"},
      {QDate(2026, 12, 10), "50/26"},
  };
  for (const Case& c : cases) {
    PubDate::SetPubDate(static_cast<double>(QDate(1899, 12, 30).daysTo(c.date)));
    EXPECT_EQ(UpdateCD::GetCorrectionState("4400    "), std::string("Chart correct to week ") + c.weekYear)
        << c.date.toString(Qt::ISODate).toStdString();
    // The same answer has to come through the hook that UpdateCD::Install sets, which is the way
    // other parts of the program ask.
    EXPECT_EQ(ChartLibraryServices::GetCorrectionState("4400    "),
              std::string("Chart correct to week ") + c.weekYear);
  }
  // A chart that needs its update gets this text instead of a week, even though a publication date
  // is set.
  EXPECT_EQ(UpdateCD::GetCorrectionState("4100    "), "This chart needs to be updated");
  // With a date present an empty number gives an empty text, unlike the check at the start of this
  // test.
  EXPECT_EQ(UpdateCD::GetCorrectionState(""), "");
}

}  // namespace
