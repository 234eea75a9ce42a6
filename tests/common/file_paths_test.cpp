/*
 * Cuts paths into folder, name and extension, turns bytes into hex text with a closing sum and
 * back, and stores values in the settings. The path and hex tests run plain functions over tables
 * of cases. The settings tests stand on CommonTest, and there the same hex text turns up as the
 * stored form of raw bytes.
 */
#include <gtest/gtest.h>

#include "common/file_paths.h"
#include "common/common_test.h"

namespace {

TEST(FilePaths, SplitPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/home/ann/Data/plan.old.dxf", "/home/ann/Data/", "plan.old", "dxf"},
      {"plan", "", "plan", ""},
      {"/Survey.2006/Plan", "/Survey.2006/", "Plan", ""},  // a point in the folder is not the extension's
      {"/plan.dxf", "/", "plan", "dxf"},
      {"/data/", "/data/", "", ""},
      {"notes.", "", "notes", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a part the path lacks must be set to empty, not just left: "plan"
    // has to clear the folder and the extension.
    std::string folder = "x", name = "x", extension = "x";
    SplitPath(c.path, folder, name, extension);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
  }
}

TEST(FilePaths, HexWithSumReadsBack) {
  // The last two digits are the low byte of the sum: FF + 02 is 101 and leaves 01, 61 + 62 + 63 is
  // 126 and leaves 26. No bytes give the sum 00 alone.
  struct Case {
    std::string bytes;
    const char* text;
  } cases[] = {{std::string("\xFF\x02", 2), "FF0201"}, {"abc", "61626326"}, {"", "00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(HexEncodeWithSum(c.bytes.data(), c.bytes.size()), c.text);
    // The 9 must be gone afterwards: decoding replaces the content and does not append to it.
    std::vector<unsigned char> back{9};
    ASSERT_TRUE(HexDecodeWithSum(c.text, back)) << c.text;
    EXPECT_EQ(std::string(back.begin(), back.end()), c.bytes);
  }
  // A wrong sum, an odd length and a letter that is no digit read nothing.
  for (const char* bad : {"FF0202", "FF020", "GG00", "", "01"}) {
    // A refused text leaves the caller's vector as it was. "01" fails because a sum without bytes
    // has to be 00.
    std::vector<unsigned char> back{9};
    EXPECT_FALSE(HexDecodeWithSum(bad, back)) << bad;
    EXPECT_EQ(back.size(), 1u) << bad;
  }
}

class FileSettings : public CommonTest {};

// A double kept as raw bytes goes into the INI file as hex text with its sum.
TEST_F(FileSettings, WriteBinaryKeepsHexWithSum) {
  const unsigned char bytes[] = {0xFF, 0x02};
  ASSERT_TRUE(CSettings::WriteBinary("Coords", "Raw", bytes, sizeof bytes));
  EXPECT_EQ(CSettings::GetString("Coords", "Raw", ""), "FF0201");
  ASSERT_TRUE(CSettings::WriteDouble("Coords", "Easting", 512345.25));
  EXPECT_EQ(CSettings::GetDouble("Coords", "Easting", 0), 512345.25);
}

TEST_F(FileSettings, CompanyDataPathIsMade) {
  const std::string path = GetCompanyDataPath();
  EXPECT_EQ(path.back(), '/');
  EXPECT_NE(path.find(CSettings::GetCompanyName()), std::string::npos);
  // The folder exists once the path has been handed out, so callers can write into it at once.
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(GetProgramFileTitle().empty());
  EXPECT_EQ(GetProgramFileTitle().find('/'), std::string::npos);
}

}  // namespace
