#include <gtest/gtest.h>

#include <QMainWindow>
#include <filesystem>
#include <fstream>

#include "common/frame/file_list.h"
#include "common/frame/tool_bar_set.h"
#include "common/file_paths.h"
#include "frame_test.h"

namespace {

constexpr unsigned kMain = 24101, kDraw = 24102;

class ToolBarSetTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    RegisterToolBarResource("", kMain, ToolBarResource{QSize(16, 15), {101, 102}});
    RegisterToolBarResource("", kDraw, ToolBarResource{QSize(16, 15), {201}});
  }
};

TEST_F(ToolBarSetTest, SettingDecidesWhichBarsAreMade) {
  QMainWindow frame;
  {
    ASSERT_TRUE(CSettings::WriteInt("ToolBar", "24101", 0));
    CToolBarSet set(&frame);
    set.Add(kMain, "Main");
    set.Add(kDraw, "Draw");  // no value: shown
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.Bar(0), nullptr);
    ASSERT_NE(set.Bar(1), nullptr);
    EXPECT_EQ(set.Bar(1)->windowTitle(), "Draw");
    EXPECT_EQ(frame.toolBarArea(set.Bar(1)), Qt::TopToolBarArea);
  }
  ASSERT_TRUE(CSettings::WriteInt("ToolBar", "24101", 1));
  CToolBarSet set(&frame);
  set.Add(kMain, "Main");
  set.Add(kDraw, "Draw");
  set.Add(kMain, "Main");  // once only
  ASSERT_EQ(set.Count(), 2u);
  ASSERT_NE(set.Bar(0), nullptr);
  EXPECT_EQ(set.Bar(0)->Commands(), (std::vector<int>{101, 102}));
  // Docked one after another on the same edge.
  EXPECT_EQ(frame.toolBarArea(set.Bar(0)), frame.toolBarArea(set.Bar(1)));
  EXPECT_EQ(frame.findChildren<CExtToolBar*>().size(), 2);
}

// "No Files" 3 with the second file gone: two paths, while Refresh says 3;
// a second Refresh reads the list again rather than adding to it.
TEST_F(ToolBarSetTest, FileListKeepsTheFilesThatExist) {
  std::vector<std::string> paths;
  for (const char* name : {"a.dxf", "b.dxf", "c.csv"}) paths.push_back(WriteFile(name, "x").string());
  std::filesystem::remove(paths[1]);
  ASSERT_TRUE(CSettings::WriteInt("Digitized", "No Files", 3));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(CSettings::WriteString("Digitized", ("File Name " + std::to_string(i)).c_str(), paths[i].c_str()));
  CFileList list;
  EXPECT_EQ(list.TypeName(), "ANY");
  list.Load("Digitized");
  EXPECT_TRUE(list.Loaded());
  EXPECT_EQ(list.Files(), (std::vector<std::string>{paths[0], paths[2]}));
  EXPECT_EQ(list.Refresh(), 3);
  EXPECT_EQ(list.Files().size(), 2u);
  // Without a "Path" the folder is the company's data folder.
  EXPECT_EQ(list.Folder(), GetCompanyDataPath());

  list.AddType(1, "DXF");
  list.AddType(2, "points.csv");
  EXPECT_EQ(list.Patterns(), (std::vector<std::string>{"*.DXF", "*.csv"}));
  // "*" (any file) and "." (folder) come first; types without a point get one.
  ASSERT_EQ(list.Images().Count(), 4u);
  EXPECT_EQ(list.Images().Type(2), ".DXF");
  EXPECT_EQ(list.Images().Type(3), "points.csv");
  EXPECT_EQ(list.Images().Small(3).width(), 16);
  list.AddType(3, "*");
  EXPECT_TRUE(list.Patterns().empty());
}

}  // namespace
