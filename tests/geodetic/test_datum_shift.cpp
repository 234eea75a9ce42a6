// The datum shift calculator with WGS 84 to E.D. 50 ("UKOOA Recommended",
// type 1 number 2) and U.T.M zone 31 on both sides, driven as a user drives
// it; point A against PROJ (cs2cs from E.D. 50 with the row's parameters
// negated, the approximate reverse the calculator uses), both points'
// convergence against proj -V, a point outside a loaded NTv2 grid, the
// printout against poppler.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "grid_peer.h"
#include "geodetic/dialogs/datum_shift.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "testenv/test_env.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Leave;

const unsigned UM_EDIT_UPDATE_ID = Platform::Messages::Register(kUmEditUpdate);

class DatumShiftTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_datum = std::make_unique<CDatum>();
    m_toProjection.SetSpheroid(&m_to);
    m_datum->SetTo(&m_to, &m_toProjection);
    ASSERT_TRUE(m_datum->SetDatum(DATUM_WGS84, 2, 1));
    m_datum->GetFromProjection()->SetUTM(31, 0);
    m_toProjection.SetUTM(31, 0);
    m_a.SetProjection(m_datum->GetFromProjection());
    m_b.SetProjection(&m_toProjection);
    m_b.SetGeographicalsByDegrees(52, 3, 0);
  }
  void TearDown() override {
    Platform::ClearHeadlessPrinting();
    CommonTest::TearDown();
  }
  // Runs the dialog with `body` as the user.
  void RunDialog(const std::function<void(QDialog*)>& body) {
    CDatumShift dlg;
    dlg.SetDatum(m_datum.get());
    dlg.SetCoords(&m_a, &m_b);
    Prompter().QueueForm([&](QDialog* d) {
      body(d);
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  static QColor Back(QDialog* d, int id) { return Child<QLabel>(d, id)->palette().color(QPalette::Window); }

  std::unique_ptr<CDatum> m_datum;
  CSpheroid m_to;
  CProjection m_toProjection;
  CCoords m_a, m_b;
};

TEST_F(DatumShiftTest, TypedLatitudeOfBRecomputesBThenAAgainstProj) {
  RunDialog([&](QDialog* d) {
    auto* latitude = Child<CAngleEdit>(d, 28180);
    EXPECT_NEAR(latitude->Angle().Degrees(), 52.0, 1e-9);
    // Left unchanged: nothing is computed again, even where the point moved.
    m_a.SetGrid(1, 2);
    Leave(latitude);
    EXPECT_EQ(m_a.GetEasting(), 1);

    latitude->setFocus();
    latitude->setCursorPosition(0);
    QTest::keyClicks(latitude, "51");
    EXPECT_NEAR(latitude->Angle().Degrees(), 51.0, 1e-9);
    Leave(latitude);

    // B: cs2cs +proj=longlat +ellps=intl +to +proj=utm +zone=31 (and +proj=geocent).
    EXPECT_NEAR(m_b.GetEasting(), 500000.0000, 1e-3);
    EXPECT_NEAR(m_b.GetNorthing(), 5649940.5447, 1e-3);
    EXPECT_NEAR(m_b.GetX(), 4016711.1257, 1e-3);
    EXPECT_NEAR(m_b.GetZ(), 4933640.5738, 1e-3);
    // A: from E.D. 50 with +towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2 to UTM 31 on WGS 84.
    EXPECT_NEAR(m_a.GetEasting(), 499908.0081, 1e-3);
    EXPECT_NEAR(m_a.GetNorthing(), 5649731.2727, 1e-3);
    EXPECT_NEAR(m_a.GetLatitude() * kRadToDeg, 50.9991581550, 1e-8);
    // cs2cs run again here agrees within 0.1 mm.
    if (!QStandardPaths::findExecutable("cs2cs").isEmpty()) {
      std::istringstream out(Run("cs2cs", {"-f", "%.6f", "+proj=longlat", "+ellps=intl",
                                           "+towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2", "+no_defs", "+to",
                                           "+proj=utm", "+zone=31", "+ellps=WGS84", "+towgs84=0,0,0", "+no_defs"},
                                 "3 51 0\n"));
      double easting = 0, northing = 0;
      ASSERT_TRUE(out >> easting >> northing);
      EXPECT_NEAR(m_a.GetEasting(), easting, 1e-4);
      EXPECT_NEAR(m_a.GetNorthing(), northing, 1e-4);
    }
    // Each point's convergence, signed as proj -V gives it on its own side:
    // A lies just west of the central meridian (negative), B on it.
    if (!QStandardPaths::findExecutable("proj").isEmpty()) {
      const struct {
        int id;
        const CCoords& point;
        const char* definition;
      } sides[] = {{28054, m_a, "+proj=utm +zone=31 +ellps=WGS84"}, {28176, m_b, "+proj=utm +zone=31 +ellps=intl"}};
      for (const auto& side : sides) {
        const double proj = GridPeer::ProjConvergence(side.definition, side.point.GetLongitude() * kRadToDeg,
                                                      side.point.GetLatitude() * kRadToDeg);
        EXPECT_NEAR(side.point.GetConvergence() * kRadToDeg, proj, 1e-7) << side.id;
        EXPECT_NEAR(Child<CAngleStatic>(d, side.id)->Angle().Radians(), side.point.GetConvergence(), 1e-12) << side.id;
      }
      EXPECT_LT(m_a.GetConvergence(), 0);
    }

    // Every shown value is the point's own, to the shown precision.
    const std::pair<int, double> shown[] = {
        {28056, m_a.GetEasting()}, {28060, m_a.GetNorthing()}, {28057, m_a.GetHeight()}, {28068, m_a.GetX()},
        {28069, m_a.GetY()},       {28070, m_a.GetZ()},        {28178, m_b.GetEasting()}, {28182, m_b.GetNorthing()},
        {28179, m_b.GetHeight()},  {28190, m_b.GetX()},        {28191, m_b.GetY()},       {28192, m_b.GetZ()}};
    for (const auto& [id, value] : shown) EXPECT_NEAR(Child<CDistanceEdit>(d, id)->GetDistance(), value, 5e-4) << id;
    const std::pair<int, double> angles[] = {{28058, m_a.GetLatitude()}, {28059, m_a.GetLongitude()},
                                             {28180, m_b.GetLatitude()}, {28181, m_b.GetLongitude()}};
    for (const auto& [id, value] : angles) EXPECT_NEAR(Child<CAngleEdit>(d, id)->Angle().Radians(), value, 1e-9) << id;
    EXPECT_EQ(Child<CScaleFactorStatic>(d, 28186)->ScaleFactor(), m_b.GetPointScaleFactor());

    // Typing turns the four result statics pink; a display makes them yellow.
    const QColor yellow(255, 255, 153), pink(255, 153, 204);
    EXPECT_EQ(Back(d, 28054), yellow);
    Platform::Messages::Post(d, UM_EDIT_UPDATE_ID, 0, 0);
    QCoreApplication::sendPostedEvents(d);
    for (const int id : {28054, 28064, 28176, 28186}) EXPECT_EQ(Back(d, id), pink) << id;
  });
}

TEST_F(DatumShiftTest, ChoicesSaveTheDatumAndNoShiftCopiesTheSpheroid) {
  RunDialog([&](QDialog* d) {
    EXPECT_TRUE(Child<CDatumCombo>(d, 28243)->Choose(Child<CDatumCombo>(d, 28243)->EntryText(0)));
    EXPECT_EQ(CSettings::GetInt("Settings", "Datum Number", -1), 0);
    EXPECT_EQ(CSettings::GetInt("Settings", "Datum Type", -1), DATUM_WGS84);
    EXPECT_TRUE(Child<CDatumTypeCombo>(d, 28241)->Choose("No datum Shift"));
    auto* spheroids = Child<CSpheroidCombo>(d, 28240);
    EXPECT_TRUE(spheroids->isVisibleTo(d));
    EXPECT_FALSE(Child<QLabel>(d, 28067)->isVisibleTo(d));
    CSpheroid bessel;
    bessel.SetSpheroid(5);
    EXPECT_TRUE(spheroids->Choose(bessel.GetDisplayName()));
    EXPECT_EQ(m_to.GetName(), bessel.GetName());
    EXPECT_EQ(m_to.GetSemiMajorAxis(), bessel.GetSemiMajorAxis());
    EXPECT_EQ(m_to.GetInverseFlattening(), bessel.GetInverseFlattening());
    EXPECT_EQ(Child<QLabel>(d, 28189)->text().toStdString(), bessel.GetName());
    EXPECT_TRUE(d->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/datum_shift.png"));
  });
}

TEST_F(DatumShiftTest, APointTheDatumCannotCarryIsNotComputed) {
  // NTv2 through the French grid (41 to 52 N, 5.5 W to 10 E), loaded.
  REQUIRE_SHARED_DATA();
  ASSERT_TRUE(m_datum->SetDatum(DATUM_NTV2, 0, 1));
  ASSERT_TRUE(m_datum->GetNTv2Grid().LoadBytes(
      Platform::Fs::ReadAll(TestSupport::SharedData() / "geodesy" / "ntf_r93.gsb")));
  m_datum->GetFromProjection()->SetUTM(31, 0);
  m_toProjection.SetUTM(31, 0);
  const fs::path file = Home() / "shift.txt";
  const struct {
    double lat, lon;
    bool carried;
  } cases[] = {{47, 2, true}, {55, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lat);
    m_b.SetGeographicalsByDegrees(c.lat, c.lon, 0);
    fs::remove(file);
    RunDialog([&](QDialog* d) {
      EXPECT_EQ(Child<QLabel>(d, 28054)->text() == "N/A", !c.carried);
      EXPECT_EQ(Child<CDistanceEdit>(d, 28056)->text().trimmed() == "n/a", !c.carried);
      EXPECT_EQ(Back(d, 28064) == QColor(255, 153, 204), !c.carried);
      Prompter().QueueText(file.string());
      Child<QPushButton>(d, 28043)->click();
    });
    // Without a result the export has point B's lines only, never a 0, 0 grid.
    const std::string text = Platform::Fs::ReadAll(file);
    size_t grids = 0;
    for (size_t at = text.find("Grid         :"); at != std::string::npos; at = text.find("Grid         :", at + 1))
      ++grids;
    EXPECT_EQ(grids, c.carried ? 2u : 1u);
    EXPECT_EQ(text.find("     0.000E"), std::string::npos);
  }
}

// A point typed on A that one side's own projection refuses (U.T.M 31 ends
// 8 degrees from its meridian): that side's grid, convergence and scale
// show no value and print no grid line; its geographicals, cartesians and
// the datum's shift still follow (B against cs2cs with the row's Helmert).
TEST_F(DatumShiftTest, AGridItsProjectionRefusesIsNotComputedButTheRestIs) {
  const fs::path file = Home() / "shift.txt";
  const struct {
    int edit;  // A's latitude or longitude
    const char* degrees;
    bool gridA;
  } cases[] = {{28059, "020", false}, {28058, "90", true}};
  const QColor yellow(255, 255, 153), pink(255, 153, 204);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    m_b.SetGeographicalsByDegrees(52, 3, 0);
    fs::remove(file);
    RunDialog([&](QDialog* d) {
      DialogTest::TypeDegrees(Child<CAngleEdit>(d, c.edit), c.degrees);
      EXPECT_NEAR(Child<CAngleEdit>(d, c.edit)->Angle().Degrees(), std::atof(c.degrees), 1);
      // B from A by cs2cs with the row's Helmert (E.D. 50's +towgs84 undone).
      std::ostringstream in;
      in.precision(15);
      in << m_a.GetLongitude() * kRadToDeg << ' ' << m_a.GetLatitude() * kRadToDeg << " 0\n";
      std::istringstream out(Run("cs2cs", {"-f", "%.10f", "+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+no_defs",
                                           "+to", "+proj=longlat", "+ellps=intl",
                                           "+towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2", "+no_defs"},
                                 in.str()));
      double lonB = 0, latB = 0;
      ASSERT_TRUE(out >> lonB >> latB);
      EXPECT_NEAR(m_b.GetLatitude() * kRadToDeg, latB, 2e-8);
      EXPECT_NEAR(m_b.GetLongitude() * kRadToDeg * std::cos(latB * kDegToRad), lonB * std::cos(latB * kDegToRad),
                  2e-8);
      EXPECT_NEAR(Child<CAngleEdit>(d, 28180)->Angle().Degrees(), m_b.GetLatitude() * kRadToDeg, 1e-9);
      EXPECT_NEAR(Child<CAngleEdit>(d, 28181)->Angle().Degrees(), m_b.GetLongitude() * kRadToDeg, 1e-9);
      EXPECT_NEAR(Child<CDistanceEdit>(d, 28190)->GetDistance(), m_b.GetX(), 5e-4);
      EXPECT_NE(Child<CDistanceEdit>(d, 28068)->text().trimmed(), "n/a");
      // Side A, then side B: easting, convergence, scale factor.
      const struct {
        bool grid;
        int easting, convergence, scale;
      } sides[] = {{c.gridA, 28056, 28054, 28064}, {false, 28178, 28176, 28186}};
      for (const auto& side : sides) {
        SCOPED_TRACE(side.easting);
        EXPECT_EQ(Child<CDistanceEdit>(d, side.easting)->text().trimmed() == "n/a", !side.grid);
        EXPECT_EQ(Child<QLabel>(d, side.convergence)->text() == "N/A", !side.grid);
        for (const int id : {side.convergence, side.scale}) EXPECT_EQ(Back(d, id), side.grid ? yellow : pink);
      }
      Prompter().QueueText(file.string());
      Child<QPushButton>(d, 28043)->click();
    });
    const std::string text = Platform::Fs::ReadAll(file);
    auto count = [&text](const char* what) {
      size_t n = 0;
      for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("Grid         :"), c.gridA ? 1u : 0u);
    EXPECT_EQ(count("Geographical :"), 2u);
    EXPECT_EQ(count("Cartesian    :"), 2u);
  }
}

TEST_F(DatumShiftTest, PrintAndExportGiveTheSameLines) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no poppler";
  const fs::path pdf = Home() / "shift.pdf";
  const fs::path txt = Home() / "shift.txt";
  Platform::SetHeadlessPrinting(pdf.string());
  RunDialog([&](QDialog* d) {
    QTest::mouseClick(Child<QPushButton>(d, 32197), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(d);
    Prompter().QueueText(txt.string());
    Child<QPushButton>(d, 28043)->click();
    // Refused: nothing asked for is written.
    Child<QPushButton>(d, 28043)->click();
  });
  ASSERT_TRUE(fs::exists(pdf));
  std::string exported = Platform::Fs::ReadAll(txt);
  // The reports and both points' lines, the points worked out by cs2cs
  // (tests/fixtures/geodetic_print/make_golden.py).
  EXPECT_EQ(exported,
            Platform::Fs::ReadAll(fs::path(TEST_SOURCE_DIR) / "../fixtures/geodetic_print/datum_shift_export.txt"));
  std::string text = Run("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  auto words = [](std::string s) {
    std::string out;
    bool blank = true;
    for (const char c : s) {
      const bool space = c == ' ' || c == '\r' || c == '\n' || c == '\f';
      if (space && !blank) out += ' ';
      if (!space) out += c;
      blank = space;
    }
    return out;
  };
  EXPECT_EQ(words(text), words(exported));
  EXPECT_EQ(Platform::Fs::List(Home(), "*.txt").size(), 1u);
}

}  // namespace
