// Tracking.dat: blocks added, replaced and moved last, stale blocks removed
// by the manual clock, and a file that cannot be read left untouched.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/fs.h"
#include "testenv/test_env.h"
#include "zentrovo/tracking_file.h"

namespace {

class TrackingFileTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    folder = MakeDir("FileData");
  }
  // The vessel names of the blocks, in order.
  static std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : Platform::Fs::SplitLines(text))
      if (line.rfind("VESSEL ID: ", 0) == 0) out.push_back(line.substr(11));
    return out;
  }
  long Now() { return static_cast<long>(Clock().EpochMs() / 1000); }
  std::filesystem::path folder;
};

TEST_F(TrackingFileTest, FirstReportCreatesOneBlockOfSevenLines) {
  TrackingFile t(folder);
  EXPECT_EQ(t.LoadTrackingFile(), TrackingFile::LoadResult::Missing);
  t.UpdateVessel("Sea Star", "18/11/2004 14:53:07", 50.758333333, -1.5, 12.5, -1);
  ASSERT_TRUE(t.SaveTrackingFile());
  EXPECT_EQ(Platform::Fs::ReadAll(t.Path()),
            "VESSEL ID: Sea Star\r\nLatitude: 50.75833333\r\nLongitude: -1.50000000\r\nSpeed: 12.50\r\n"
            "Heading: -1.00\r\nDate/Time: 18/11/2004 14:53:07\r\nUpdate Code: " +
                std::to_string(Now()) + "\r\n");
}

TEST_F(TrackingFileTest, ASecondReportReplacesItsBlockAndMovesItLast) {
  TrackingFile t(folder);
  t.SetText("Written by hand\r\n");
  double latitude = 1;
  for (const char* name : {"SEA STAR", "SEA", "Gull", "SEA"}) {
    Clock().AdvanceSeconds(60);
    EXPECT_TRUE(t.UpdateVessel(name, "", latitude++, 2, 3, 4));
  }
  EXPECT_EQ(Names(t.Text()), (std::vector<std::string>{"SEA STAR", "Gull", "SEA"}));
  // Text before the first block stays; the SEA block carries the last update.
  EXPECT_EQ(t.Text().rfind("Written by hand\r\nVESSEL ID: SEA STAR\r\n", 0), 0u);
  EXPECT_NE(t.Text().find("VESSEL ID: SEA\r\nLatitude: 4.00000000"), std::string::npos);
  EXPECT_EQ(t.Text().substr(t.Text().size() - 25), "Update Code: " + std::to_string(Now()) + "\r\n");
  // The same report again (a check repeated after it ended early) is no
  // update: the block stays where it is with its Update Code.
  const std::string before = t.Text();
  Clock().AdvanceSeconds(60);
  EXPECT_FALSE(t.UpdateVessel("SEA STAR", "", 1, 2, 3, 4));
  EXPECT_EQ(t.Text(), before);
  // A name that holds "VESSEL ID: " inside its line starts no block of its own.
  t.UpdateVessel("X VESSEL ID: Gull", "", 5, 6, 7, 8);
  t.UpdateVessel("Gull", "", 9, 9, 9, 9);
  EXPECT_EQ(Names(t.Text()), (std::vector<std::string>{"SEA STAR", "SEA", "X VESSEL ID: Gull", "Gull"}));
}

// A file whose last line has no line end (or a CR alone) keeps that line
// whole, and the new block starts a line of its own.
TEST_F(TrackingFileTest, ANewBlockStartsALineAfterAnUnendedLastLine) {
  const struct {
    std::string text, kept;
  } cases[] = {
      {"VESSEL ID: Gull\r\nLatitude: 1.00000000\r\nDate/Time: 15/1", "Date/Time: 15/1\r\n"},
      {"VESSEL ID: Gull\r\nLatitude: 1.00000000\r", "Latitude: 1.00000000\r\n"},
      {"VESSEL ID: Sea Star", "VESSEL ID: Sea Star\r\n"},
  };
  for (const auto& c : cases) {
    TrackingFile t(folder);
    t.SetText(c.text);
    t.UpdateVessel("Sea Star", "", 1, 2, 3, 4);
    const std::string& text = t.Text();
    const size_t block = text.find(c.kept + "VESSEL ID: Sea Star\r\nLatitude: 1.00000000\r\n");
    EXPECT_NE(block, std::string::npos) << c.text;
    EXPECT_EQ(text.rfind("VESSEL ID: Sea Star\r\n"), block + c.kept.size()) << c.text;
  }
}

TEST_F(TrackingFileTest, StaleBlocksGoAfterRemoveAfterDays) {
  TrackingFile t(folder);
  t.SetRemoveAfterDays(7);
  const long now = Now();
  auto block = [](const std::string& name, const std::string& code) {
    return "VESSEL ID: " + name + "\r\nLatitude: 1.00000000\r\n" + code;
  };
  t.SetText("header\r\n" + block("Exactly", "Update Code: " + std::to_string(now - 604800) + "\r\n") +
            block("Older", "Update Code: " + std::to_string(now - 604801) + "\r\n") +
            block("Older too", "Update Code: 12\r\n") + block("No code", "") +
            block("Unreadable", "Update Code: 99999999999999999999999\r\n") +
            block("Last", "Update Code: 1\r\n"));
  EXPECT_TRUE(t.RemoveStaleVessels());
  EXPECT_EQ(Names(t.Text()), (std::vector<std::string>{"Exactly", "No code", "Unreadable"}));
  EXPECT_EQ(t.Text().rfind("header\r\n", 0), 0u);
  EXPECT_FALSE(t.RemoveStaleVessels());
  // A second later the one exactly seven days old goes too.
  Clock().AdvanceSeconds(1);
  EXPECT_TRUE(t.RemoveStaleVessels());
  EXPECT_EQ(Names(t.Text()), (std::vector<std::string>{"No code", "Unreadable"}));
}

TEST_F(TrackingFileTest, EraseAllLeavesAnEmptyFile) {
  TrackingFile t(folder);
  t.UpdateVessel("Sea Star", "", 1, 2, 3, 4);
  ASSERT_TRUE(t.SaveTrackingFile());
  ASSERT_TRUE(t.EraseAllVessels());
  EXPECT_EQ(std::filesystem::file_size(t.Path()), 0u);
  EXPECT_EQ(t.LoadTrackingFile(), TrackingFile::LoadResult::Read);
  EXPECT_EQ(t.Text(), "");
}

TEST_F(TrackingFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
  const std::string other = "VESSEL ID: Other\r\nLatitude: 1.00000000\r\nUpdate Code: 5\r\n";
  Platform::Fs::AtomicWrite(folder / "Tracking.dat", other);
  TrackingFile t(folder);
  t.readFile = [](const std::filesystem::path&) -> std::string { throw Platform::VbError{75, "Path/File access error"}; };
  EXPECT_EQ(t.LoadTrackingFile(), TrackingFile::LoadResult::Unreadable);
  EXPECT_EQ(t.Text(), "");
  t.UpdateVessel("Sea Star", "", 1, 2, 3, 4);
  EXPECT_FALSE(t.SaveTrackingFile());
  EXPECT_EQ(Platform::Fs::ReadAll(t.Path()), other);
  // The next check that reads it whole saves again.
  t.readFile = [](const std::filesystem::path& file) { return Platform::Fs::ReadAll(file); };
  EXPECT_EQ(t.LoadTrackingFile(), TrackingFile::LoadResult::Read);
  t.UpdateVessel("Sea Star", "", 1, 2, 3, 4);
  ASSERT_TRUE(t.SaveTrackingFile());
  EXPECT_EQ(Names(Platform::Fs::ReadAll(t.Path())), (std::vector<std::string>{"Other", "Sea Star"}));
}

TEST_F(TrackingFileTest, AFolderInThePlaceOfTheFileIsUnreadable) {
  std::filesystem::create_directories(folder / "Tracking.dat");
  TrackingFile t(folder);
  EXPECT_EQ(t.LoadTrackingFile(), TrackingFile::LoadResult::Unreadable);
  EXPECT_FALSE(t.SaveTrackingFile());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Tracking.dat"));
}

}  // namespace
