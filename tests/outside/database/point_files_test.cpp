// The plain digitised files, the loader dialog and the drawing's properties.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTreeWidget>

#include "outside/database/load_dxf.h"
#include "outside/database/point_files.h"
#include "testenv/test_env.h"

using namespace DataBase;

namespace {

TEST(PointFiles, DigPointsAndPens) {
  CDig dig;
  // The text mixes CRLF and LF line ends, a blank line and blanks around the fields; the size of 3
  // below shows that the blank line adds no point.
  const DxfReadResult r = ReadDig("100.5,200,-1\r\n101,201.25,3\n\n 102 , 199 , 0\n", dig);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(dig.m_points.size(), 3u);
  EXPECT_EQ(dig.m_points[0].pen, -1);
  EXPECT_EQ(dig.m_points[1].northing, 201.25);
  EXPECT_EQ(dig.m_points[2].easting, 102);
  // The extents are taken over all points: the largest northing, 201.25, is the second point's and
  // the smallest, 199, the third's.
  EXPECT_EQ(dig.m_minEasting, 100.5);
  EXPECT_EQ(dig.m_maxNorthing, 201.25);
  EXPECT_EQ(dig.m_minNorthing, 199);
}

// A regular grid with one node missing: origin, cell, size, centimetres.
TEST(PointFiles, XyzGrid) {
  CDtm dtm;
  const DxfReadResult r = ReadDtm(
      "1000 2000 1.234\n1005 2000 -2\n1010 2000 3.005\n1000 2005 4\n1010 2005 6\n", dtm);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(dtm.m_originEasting, 1000);
  EXPECT_EQ(dtm.m_originNorthing, 2000);
  EXPECT_EQ(dtm.m_cell, 5);
  EXPECT_EQ(dtm.m_columns, 3);
  EXPECT_EQ(dtm.m_rows, 2);
  // Heights run row by row from the origin, at row * columns + column, so (1010, 2005) is at 1 * 3
  // + 2 = 5 and holds 600. The absent (1005, 2005) leaves kNoHeight at index 4. 3.005 becomes 301,
  // so the centimetres are rounded, not cut off.
  EXPECT_EQ(dtm.m_heights, (std::vector<int32_t>{123, -200, 301, 400, CDtm::kNoHeight, 600}));
  EXPECT_EQ(dtm.m_maxEasting, 1010);
  EXPECT_EQ(std::string(dtm.m_header.data(), 3), "DTM");
}

TEST(PointFiles, BadFilesLoadNothing) {
  struct Case {
    bool dtm;
    const char* text;
    const char* error;
  } cases[] = {
      {false, "1,2,3\n1,2\n", "line 2: a point needs easting, northing and pen"},
      {false, "1,2,3\n1,x,3\n", "line 2: the easting or northing"},
      {false, "1,2,40000\n", "line 1: the pen is not a whole number"},
      {false, "1,2,1.5\n", "line 1: the pen"},
      {true, "0 0 1\n2 0 1\n5 0 1\n", "line 3: the node is off the grid"},
      {true, "0 0 1\n5 0 1\n0 0 2\n", "line 3: a second height"},
      {true, "0 0 1\n5 0 1\n0 2 1\n", "the eastings step by"},
      {true, "0 0 1\n1e6 1e6 1\n0.001 0.001 1\n", "too many nodes"},
      {true, "0 0 1e300\n", "out of range"},
  };
  // Among the grid cases, a step of 2 cannot reach 5, steps of 5 east and 2 north give no square
  // cell, and a step of 0.001 over 1e6 would need about 1e9 columns.
  for (const Case& c : cases) {
    std::string error;
    bool empty = false;
    if (c.dtm) {
      CDtm dtm;
      // One good node is loaded first, because an object that was empty from the start could not
      // show that a failed read drops its old contents.
      ASSERT_TRUE(ReadDtm("0 0 1\n", dtm).ok);
      const DxfReadResult r = ReadDtm(c.text, dtm);
      EXPECT_FALSE(r.ok) << c.text;
      error = r.error;
      empty = dtm.m_heights.empty() && dtm.m_columns == 0;
    } else {
      CDig dig;
      ASSERT_TRUE(ReadDig("0,0,0\n", dig).ok);
      const DxfReadResult r = ReadDig(c.text, dig);
      EXPECT_FALSE(r.ok) << c.text;
      error = r.error;
      empty = dig.m_points.empty();
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
    EXPECT_TRUE(empty) << c.text;
  }
}

class LoaderTest : public TestSupport::TestEnv {};

TEST_F(LoaderTest, LoadsEachKindAndNamesTheFileThatFails) {
  CLoadDxf loader;
  CDxf dxf;
  dxf.SetPath(WriteFile("Survey.2006/plan.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n").string());
  std::string error;
  ASSERT_TRUE(loader.Load(dxf, error)) << error;
  EXPECT_EQ(dxf.m_entities.size(), 1u);
  EXPECT_EQ(dxf.m_maxNorthing, 4);
  CDig dig;
  dig.SetPath(WriteFile("points.csv", "1,2,-1\n3,4,0\n").string());
  ASSERT_TRUE(loader.Load(dig, error)) << error;
  EXPECT_EQ(dig.m_points.size(), 2u);
  CDtm dtm;
  dtm.SetPath(WriteFile("model.xyz", "0 0 1\n1 0 x\n").string());
  EXPECT_FALSE(loader.Load(dtm, error));
  // The loader's message carries the file name in front of the line number, so the user can tell
  // which of several files failed.
  EXPECT_NE(error.find("model.xyz, line 2"), std::string::npos) << error;
}

TEST(DxfProperties, ChangesAreWrittenBackAndReported) {
  CDxf dxf;
  dxf.m_layers = {{"A", 3, false, false, 1}, {"B", 5, true, false, 0}};
  dxf.m_blocks.resize(1);
  dxf.m_blocks[0].name = "FLAG";
  // Apply on an untouched dialog must return false, so a caller can tell that the drawing did not
  // change.
  CDxfPropertiesDlg same(dxf);
  EXPECT_FALSE(same.Apply());

  CDxfPropertiesDlg dialog(dxf);
  dialog.Layers()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  // Column 1 holds the colour as a spin box set into the row, so the edit goes through the item
  // widget and not the item's text.
  static_cast<QSpinBox*>(dialog.Layers()->itemWidget(dialog.Layers()->topLevelItem(1), 1))->setValue(7);
  dialog.Blocks()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(dialog.Apply());
  EXPECT_EQ(dxf.m_layers[0].status, 0);
  EXPECT_EQ(dxf.m_layers[1].colour, 7);
  EXPECT_EQ(dxf.m_blocks[0].status, 0);
}

}  // namespace
