#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings.h"
#include "dravlo/digitized_files.h"
#include "plenara/render.h"
#include "testenv/test_env.h"

using namespace DataBase;
using Dravlo::CDigitizedFiles;

namespace {

class DigitizedFilesTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    SetRegistryKey(std::nullopt);
  }
  void List(const std::vector<std::string>& paths) {
    ASSERT_TRUE(CSettings::WriteInt(Dravlo::kDigitizedSection, "No Files", static_cast<int>(paths.size())));
    for (size_t i = 0; i < paths.size(); ++i)
      ASSERT_TRUE(CSettings::WriteString(Dravlo::kDigitizedSection, ("File Name " + std::to_string(i)).c_str(),
                                         paths[i].c_str()));
  }
};

// Each listed file by its kind, with the folder holding a point; a file
// gone from the disk and one of no known kind left out; twice gives the same.
TEST_F(DigitizedFilesTest, RecordsByKindOncePerFile) {
  const std::string plan = WriteFile("Survey.2006/Plan.dxf", "").string();
  const std::string points = WriteFile("Survey.2006/points.csv", "").string();
  const std::string dig = WriteFile("old.DIG", "").string();
  const std::string model = WriteFile("model.xyz", "").string();
  const std::string notes = WriteFile("notes.txt", "").string();
  List({plan, points, (Home() / "gone.dxf").string(), dig, model, notes});
  CDigitizedFiles set;
  for (int pass = 0; pass < 2; ++pass) {
    set.Refresh();
    ASSERT_EQ(set.Count(), 4u);
    const CDigitisedRecord* drawing = set.Item(0);
    EXPECT_EQ(drawing->Type(), kDxfRecord);
    EXPECT_EQ(drawing->m_folder, (Home() / "Survey.2006").string() + "/");
    EXPECT_EQ(drawing->m_name, "Plan");
    EXPECT_EQ(drawing->m_extension, "dxf");
    EXPECT_EQ(drawing->GetPath(), plan);
    EXPECT_EQ(set.Item(1)->Type(), kDigRecord);
    EXPECT_EQ(set.Item(2)->Type(), kDigRecord);
    EXPECT_EQ(set.Item(3)->Type(), kDtmRecord);
  }
  // A point file's pens start as the standard colour table.
  const auto* pens = static_cast<const CDig*>(set.Item(1));
  EXPECT_EQ(pens->m_colours[3], GetTableColour(3));
  EXPECT_EQ(static_cast<const CDxf*>(set.Item(0))->m_colours[1], 0x0000FFu);  // index colour 1 is red
}

}  // namespace
