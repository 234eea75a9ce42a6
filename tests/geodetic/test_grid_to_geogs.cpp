// The co-ordinate conversion calculator: the spheroid list's read-only rule,
// and the derived figures at a point against GeographicLib (GeodSolve: the
// geodesic over one second of latitude and of longitude) and PROJ (proj -V:
// convergence and point scale).
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/grid_to_geogs.h"
#include "grid_peer.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"

namespace {

using DialogTest::Child;
using DialogTest::Leave;

constexpr const char* kUtm31 = "+proj=utm +zone=31 +ellps=WGS84";

// A length as the distance statics show it: three decimals.
std::string StringOf(double metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", metres);
  return text;
}

class GridToGeogsTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_wgs.SetSpheroid(0);
    m_utm.SetSpheroid(&m_wgs);
    m_utm.SetUTM(31, 0);
    m_point.SetProjection(&m_utm);
    m_point.SetGeographicalsByDegrees(52, 5, 0);
  }
  void RunDialog(bool utmSpheroid, const std::function<void(QDialog*)>& body) {
    CGridToGeogs dlg;
    dlg.SetData(&m_wgs, &m_utm, &m_point, utmSpheroid);
    dlg.SetLabel("Conversion", nullptr);
    Prompter().QueueForm([&](QDialog* d) {
      body(d);
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // The geodesic distance between two points (degrees) by GeodSolve.
  double Geodesic(double lat1, double lon1, double lat2, double lon2) {
    std::ostringstream in;
    in.precision(15);
    in << lat1 << ' ' << lon1 << ' ' << lat2 << ' ' << lon2 << '\n';
    std::istringstream out(Run("GeodSolve", {"-i", "-p", "9"}, in.str()));
    double azi1 = 0, azi2 = 0, s12 = 0;
    out >> azi1 >> azi2 >> s12;
    return s12;
  }
  CSpheroid m_wgs;
  CProjection m_utm;
  CCoords m_point;
};

TEST_F(GridToGeogsTest, SpheroidListReadOnlyRule) {
  RunDialog(false, [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Conversion");
    auto* spheroids = Child<CSpheroidCombo>(d, 28234);
    EXPECT_EQ(spheroids->GetReadOnly(), 1);  // U.T.M, but the flag is off
    EXPECT_TRUE(Child<CProjectionTypeCombo>(d, 28237)->Choose("Transverse Mercator"));
    EXPECT_EQ(m_utm.GetType(), PROJ_TRANSVERSE_MERCATOR);
    EXPECT_EQ(spheroids->GetReadOnly(), 1);
    auto* methods = Child<CProjectionMethodCombo>(d, 28239);
    EXPECT_GE(methods->currentIndex(), 0);
    EXPECT_LT(m_utm.GetMethod(), 3);
  });
  m_utm.SetUTM(31, 0);
  RunDialog(true, [&](QDialog* d) { EXPECT_EQ(Child<CSpheroidCombo>(d, 28234)->GetReadOnly(), 0); });
}

TEST_F(GridToGeogsTest, DerivedFiguresAgainstGeodSolveAndProj) {
  if (QStandardPaths::findExecutable("GeodSolve").isEmpty() || QStandardPaths::findExecutable("proj").isEmpty())
    GTEST_SKIP() << "no GeographicLib or PROJ";
  const double half = 0.5 / 3600;
  const double secondLatitude = Geodesic(52 - half, 5, 52 + half, 5);
  const double secondLongitude = Geodesic(52, 5 - half, 52, 5 + half);
  RunDialog(false, [&](QDialog* d) {
    EXPECT_NEAR(m_point.GetOneSecondLatitude(), secondLatitude, 1e-6);
    EXPECT_NEAR(m_point.GetOneSecondLongitude(), secondLongitude, 1e-6);
    EXPECT_EQ(Child<QLabel>(d, 28123)->text().trimmed().toStdString(), StringOf(secondLatitude));
    EXPECT_EQ(Child<QLabel>(d, 28124)->text().trimmed().toStdString(), StringOf(secondLongitude));
    // proj -V +proj=utm +zone=31 +ellps=WGS84 at 5E 52N: scale 0.99983141, convergence 1.57626600 degrees,
    // east of the central meridian and so positive (grid north clockwise from true north).
    EXPECT_NEAR(m_point.GetPointScaleFactor(), 0.99983141, 1e-8);
    EXPECT_NEAR(m_point.GetConvergence() * kRadToDeg, GridPeer::ProjConvergence(kUtm31, 5, 52), 1e-7);
    EXPECT_EQ(Child<CScaleFactorStatic>(d, 28130)->ScaleFactor(), m_point.GetPointScaleFactor());
  });
  // West of the central meridian the sign turns.
  m_point.SetGeographicalsByDegrees(52, 1, 0);
  EXPECT_NEAR(m_point.GetConvergence() * kRadToDeg, GridPeer::ProjConvergence(kUtm31, 1, 52), 1e-7);
  EXPECT_LT(m_point.GetConvergence(), 0);
}

TEST_F(GridToGeogsTest, ExportHoldsThePointsBlocks) {
  const auto file = Home() / "conversion.txt";
  RunDialog(false, [&](QDialog* d) {
    Prompter().QueueText(file.string());
    Child<QPushButton>(d, 28042)->click();
  });
  const std::string text = Platform::Fs::ReadAll(file);
  for (const char* line : {"U.T.M Projection", "          Radius of Curvature", "          One Second of Arc",
                           "          Point Scale Factor :  0.99983"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A longitude U.T.M 31 refuses (17 degrees from its meridian): the typed
// geographicals stay, the cartesians and radii follow (X against cs2cs
// +proj=geocent), while the grid, convergence and scale factor show no value
// and the export leaves their lines out.
TEST_F(GridToGeogsTest, AGridTheProjectionRefusesLeavesTheOtherFormsShown) {
  const auto file = Home() / "conversion.txt";
  const QColor yellow(255, 255, 153), pink(255, 153, 204);
  RunDialog(false, [&](QDialog* d) {
    DialogTest::TypeDegrees(Child<CAngleEdit>(d, 32325), "020");
    EXPECT_NEAR(Child<CAngleEdit>(d, 32325)->Angle().Degrees(), 20.0, 1e-9);
    EXPECT_NEAR(Child<CAngleEdit>(d, 32324)->Angle().Degrees(), 52.0, 1e-9);
    // cs2cs +proj=longlat +ellps=WGS84 +to +proj=geocent +ellps=WGS84: 20E 52N.
    EXPECT_NEAR(Child<CDistanceEdit>(d, 32347)->GetDistance(), 3697653.3136, 5e-4);
    EXPECT_EQ(Child<CDistanceEdit>(d, 32072)->text().trimmed(), "n/a");
    EXPECT_EQ(Child<CDistanceEdit>(d, 32161)->text().trimmed(), "n/a");
    EXPECT_EQ(Child<QLabel>(d, 28012)->text(), "N/A");
    EXPECT_EQ(Child<QLabel>(d, 28130)->text(), "N/A");
    EXPECT_NE(Child<QLabel>(d, 28122)->text(), "N/A");
    for (const int id : {28012, 28130}) EXPECT_EQ(Child<QLabel>(d, id)->palette().color(QPalette::Window), pink);
    EXPECT_EQ(Child<QLabel>(d, 28122)->palette().color(QPalette::Window), yellow);
    Prompter().QueueText(file.string());
    Child<QPushButton>(d, 28042)->click();
  });
  const std::string text = Platform::Fs::ReadAll(file);
  EXPECT_EQ(text.find("Grid         :"), std::string::npos);
  EXPECT_EQ(text.find("Point Scale Factor"), std::string::npos);
  EXPECT_NE(text.find("Geographical :"), std::string::npos);
  EXPECT_NE(text.find("          Radius of Curvature"), std::string::npos);
}

// In feet the grid edits hold the whole grid range: 80S on U.T.M 31 north
// is -8,881,585.816 m (proj +proj=utm +zone=31 +ellps=WGS84), shown in full
// rather than as asterisks.
TEST_F(GridToGeogsTest, FeetHoldTheWholeGridRange) {
  CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
  m_point.SetGeographicalsByDegrees(-80, 3, 0);
  RunDialog(false, [&](QDialog* d) {
    auto* northing = Child<CDistanceEdit>(d, 32161);
    EXPECT_FALSE(northing->text().contains('*')) << northing->text().toStdString();
    EXPECT_NEAR(northing->text().trimmed().toDouble(), -8881585.816 / 0.3048, 2e-3);
  });
}

}  // namespace
