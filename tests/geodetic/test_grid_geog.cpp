// The co-ordinates dialog: an easting typed and left moves the latitude and
// longitude (checked against PROJ's inverse of the same point); OK returns
// the typed easting with the northing unchanged.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/grid_geog.h"
#include "outside/controls/edit_file_name_dlg.h"

namespace {

using DialogTest::Child;
using DialogTest::Leave;

class GridGeogTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_wgs.SetSpheroid(0);
    m_utm.SetSpheroid(&m_wgs);
    m_utm.SetUTM(31, 0);  // 3 degrees east
  }
  static void Type(QWidget* edit, const char* text) {
    edit->setFocus();
    static_cast<QLineEdit*>(edit)->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  CSpheroid m_wgs;
  CProjection m_utm;
};

TEST_F(GridGeogTest, TypedEastingMovesTheGeographicalsAndOkReturnsIt) {
  CGridGeog dlg;
  dlg.SetProjection(&m_utm);
  dlg.SetGrid(500000.0, 5761038.213);
  dlg.m_Caption = "Find Position";
  double lat0 = 0, lon0 = 0;
  Prompter().QueueForm([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Find Position");
    auto* easting = d->findChild<CDistanceEdit*>("32072");
    auto* latitude = d->findChild<CAngleEdit*>("32324");
    auto* longitude = d->findChild<CAngleEdit*>("32325");
    lat0 = latitude->Angle().Radians();
    lon0 = longitude->Angle().Radians();
    EXPECT_NEAR(lat0 * kRadToDeg, 52.0, 1e-8);
    // Left unchanged: nothing moves.
    Leave(easting);
    EXPECT_EQ(longitude->Angle().Radians(), lon0);
    Type(easting, "450000");
    Leave(easting);
    // cs2cs +proj=utm +zone=31 +datum=WGS84 +to +proj=longlat +datum=WGS84 gives 2.271705472 51.997748568.
    EXPECT_NEAR(longitude->Angle().Degrees(), 2.271705472, 2e-8);
    EXPECT_NEAR(latitude->Angle().Degrees(), 51.997748568, 2e-8);
    EXPECT_NE(longitude->text(), QString());
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  const tagXY grid = dlg.GetEngNng();
  EXPECT_NEAR(grid.x, 450000.0, 1e-6);
  EXPECT_NEAR(grid.y, 5761038.213, 1e-6);
  EXPECT_EQ(Prompter().Unanswered(), 0);
  // Cancel: IDCANCEL, which the caller takes as nothing to read.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A longitude U.T.M 31 refuses: the easting and northing show no value,
// Compute is off and OK is refused with a message until a position inside
// the zone is typed; a refused dialog hands back nothing.
TEST_F(GridGeogTest, APositionWithoutAGridIsNotAccepted) {
  CGridGeog dlg;
  dlg.SetProjection(&m_utm);
  dlg.SetGrid(500000.0, 5761038.213);
  Prompter().QueueForm([&](QDialog* d) {
    auto* longitude = d->findChild<CAngleEdit*>("32325");
    DialogTest::TypeDegrees(longitude, "015");
    EXPECT_NEAR(longitude->Angle().Degrees(), 15.0, 1e-9);
    for (const char* id : {"32072", "32161"}) EXPECT_EQ(d->findChild<CDistanceEdit*>(id)->text().trimmed(), "n/a");
    EXPECT_FALSE(d->findChild<CComputeStatus*>("28011")->GetCheck());
    Prompter().QueueMsgBox(IDOK);
    d->findChild<QPushButton*>("1")->click();
    EXPECT_EQ(Prompter().Last().kind, "MsgBox");
    EXPECT_EQ(d->result(), 0);
    return static_cast<int>(QDialog::Accepted);  // as if the window had closed accepted
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Back inside the zone: the grid follows and OK is taken.
  Prompter().QueueForm([&](QDialog* d) {
    DialogTest::TypeDegrees(d->findChild<CAngleEdit*>("32325"), "004");
    EXPECT_TRUE(d->findChild<CComputeStatus*>("28011")->GetCheck());
    d->findChild<QPushButton*>("1")->click();
    return d->result();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // proj +proj=utm +zone=31 +ellps=WGS84 at 4E 52N.
  EXPECT_NEAR(dlg.GetEasting(), 568649.705, 1e-3);
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
