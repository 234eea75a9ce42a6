// What libtide.so shows its host programs about folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings.h"
#include "common_test.h"
#include "tide/tide_library.h"

namespace {

using TideLibraryTest = CommonTest;

// Stores a "Data Path" setting and asks for the common data folder: an existing folder is returned
// with a slash at its end, while an absent, empty or unknown path gives the default.
TEST_F(TideLibraryTest, CommonDataPathTakesOnlyAnExistingDataPath) {
  const std::string common = CommonData().string() + "/";
  const std::filesystem::path own = Home() / "Own Data";
  struct Case {
    const char* stored;  // nullptr: no value
    bool make;
    std::string expected;
  } cases[] = {
      {nullptr, false, common},
      {"", false, common},
      {"/no/such/folder", false, common},
      {"Own Data", true, own.string() + "/"},
  };
  for (const Case& c : cases) {
    std::string stored = c.stored ? c.stored : "";
    // The folder is made under the test's home, so its full path replaces the label.
    if (c.make) {
      std::filesystem::create_directories(own);
      stored = own.string();
    }
    // The nullptr is passed on, keeping "no value" apart from an empty one.
    ASSERT_TRUE(CSettings::WriteString("", "Data Path", c.stored ? stored.c_str() : nullptr));
    EXPECT_EQ(GetCommonDataPath(), c.expected) << (c.stored ? c.stored : "(none)");
  }
}

}  // namespace
