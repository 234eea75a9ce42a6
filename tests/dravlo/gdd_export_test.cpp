// The GDD overlay: the lines each figure gives, the pens, the conversion to
// WGS84 against PROJ, where the file goes and what a failure says.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "dravlo/export_dialogs.h"
#include "dravlo/gdd_export.h"
#include "dravlo_test.h"
#include "outside/database/dxf_reader.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
using namespace DravloTest;
using DataBase::CDxfEntity;

struct GddLine {
  double latitude = 0, longitude = 0;
  int pen = 0;
};

std::vector<GddLine> Parse(const std::string& text) {
  std::vector<GddLine> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    GddLine l;
    EXPECT_EQ(std::sscanf(text.c_str() + at, "%lf,%lf,%d", &l.latitude, &l.longitude, &l.pen), 3);
    lines.push_back(l);
    at = end + 2;
  }
  return lines;
}

// Latitude = northing and longitude = easting, so the figures show through.
const Dravlo::DegreesOf kPlain = [](double e, double n, double& latitude, double& longitude) {
  latitude = n;
  longitude = e;
  return true;
};

CDxfEntity Circle(double x, double y, double r) {
  CDxfEntity e;
  e.type = DataBase::kDxfCircle;
  e.colour = 7;
  e.p[0] = {x, y, 0};
  e.radius = r;
  return e;
}

CDxfEntity Face() {
  CDxfEntity e;
  e.type = DataBase::kDxfFace;
  e.colour = 7;
  e.p = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}};
  return e;
}

CDxfEntity OfType(int type) {
  CDxfEntity e = Line(1, 2, 3, 4);
  e.type = type;
  return e;
}

TEST(GddText, EachFigureGivesItsLinesAndPens) {
  CDxfEntity byLayer = Line(0, 0, 1, 1, 256);
  byLayer.layer = 0;
  CDxfEntity byBlock = Line(0, 0, 1, 1, 0);
  byBlock.layer = 1;
  struct Case {
    const char* what;
    CDxfEntity entity;
    std::vector<int> pens;
  } cases[] = {
      {"line", Line(1, 2, 3, 4, 5), {-5, 5}},
      {"open polyline", Polyline({{0, 0}, {1, 0}, {1, 1}}, false, 2), {-2, 2, 2}},
      {"closed polyline", Polyline({{0, 0}, {1, 0}, {1, 1}}, true, 2), {-2, 2, 2, 2}},
      {"four corners", Face(), {-7, 7, 7, 7, 7}},
      {"by layer, layer colour 3", byLayer, {-3, 3}},
      {"by block, layer colour 4", byBlock, {-4, 4}},
      {"colour 0 without a layer", Line(0, 0, 1, 1, 0), {-16, 16}},
      {"by layer without a layer", Line(0, 0, 1, 1, 256), {-256, 256}},
      {"negative own colour", Line(0, 0, 1, 1, -6), {-6, 6}},
      {"arc", OfType(DataBase::kDxfArc), {}},
      {"text", OfType(DataBase::kDxfText), {}},
      {"point", OfType(DataBase::kDxfPoint), {}},
      {"insert", OfType(DataBase::kDxfInsert), {}},
      {"other", OfType(DataBase::kDxfOther), {}},
  };
  for (const Case& c : cases) {
    const auto dxf = Drawing("/x/a.dxf", {c.entity}, {3, 4});
    std::vector<int> pens;
    for (const GddLine& l : Parse(Dravlo::GddText(*dxf, kPlain))) pens.push_back(l.pen);
    EXPECT_EQ(pens, c.pens) << c.what;
  }
  // A layer stored off (its colour negative in the file) gives the same pens.
  auto off = Drawing("/x/a.dxf", {byLayer}, {3});
  off->m_layers[0].off = true;
  EXPECT_EQ(Parse(Dravlo::GddText(*off, kPlain))[0].pen, -3);
}

// The points of each figure: a closed outline repeats its first point, a
// circle runs clockwise from north and ends where it began; the second
// figure starts again with a negative pen.
TEST(GddText, FigurePointsInOrder) {
  const auto dxf =
      Drawing("/x/a.dxf", {Circle(100, 200, 10), Polyline({{5, 6}, {7, 8}, {9, 6}}, true, 1), Face()});
  const std::vector<GddLine> lines = Parse(Dravlo::GddText(*dxf, kPlain));
  ASSERT_EQ(lines.size(), 361u + 4u + 5u);
  EXPECT_NEAR(lines[0].latitude, 210, 1e-9);
  EXPECT_NEAR(lines[0].longitude, 100, 1e-9);
  EXPECT_NEAR(lines[90].latitude, 200, 1e-9);  // 90 degrees on: east of the centre
  EXPECT_NEAR(lines[90].longitude, 110, 1e-9);
  EXPECT_NEAR(lines[360].latitude, 210, 1e-9);
  EXPECT_NEAR(lines[360].longitude, 100, 1e-9);
  EXPECT_EQ(lines[0].pen, -7);
  EXPECT_EQ(lines[360].pen, 7);
  EXPECT_EQ(lines[361].pen, -1);
  EXPECT_EQ(lines[364].longitude, 5);
  EXPECT_EQ(lines[364].latitude, 6);
  EXPECT_EQ(lines[364].pen, 1);
  EXPECT_EQ(lines[365].pen, -7);
  EXPECT_EQ(lines[369].longitude, lines[365].longitude);
  EXPECT_EQ(Dravlo::GddText(*Drawing("/x/a.dxf", {}), kPlain), "");
}

TEST(GddText, ProgressCountsEntitiesAndCancels) {
  const auto dxf = Drawing("/x/a.dxf", {Line(0, 0, 1, 1), Line(1, 1, 2, 2), Line(2, 2, 3, 3)});
  std::vector<size_t> seen;
  bool cancelled = false;
  const std::string text = Dravlo::GddText(
      *dxf, kPlain,
      [&](size_t done, size_t total) {
        EXPECT_EQ(total, 3u);
        seen.push_back(done);
        return done < 2;
      },
      nullptr, &cancelled);
  EXPECT_EQ(seen, (std::vector<size_t>{1, 2}));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(text, "");
}

class GddExportTest : public ExportTest {
 protected:
  fs::path User() { return Home() / "Kestavo User"; }
  // The main program's user folder as its Pelvoran edition names it.
  void MainProgram() {
    fs::create_directories(User());
    SetMainProgramUserData("Pelvoran", User().string() + "/");
  }
  Dravlo::ExportResult Export(const DataBase::CDxf& dxf) {
    Dravlo::CGeodeticSetup setup;
    setup.Load();
    return Dravlo::ExportGdd({&dxf, &setup.Datum(), &setup.ToProjection()});
  }
};

// Drawing points on U.T.M. 31 north come out as cs2cs's inverse of them; on
// the default datum (WGS84 to ED50 by the UKOOA row) as cs2cs's through the
// same Helmert parameters.
TEST_F(GddExportTest, DegreesAgreeWithCs2cs) {
  const std::vector<std::pair<double, double>> points = {
      {500000, 5594000}, {431234.567, 5712345.678}, {668000.25, 4651000.75}, {300000, 6000000}};
  struct Case {
    int datumType;
    QStringList from;
    double tolerance;
  } cases[] = {
      {0, {"+proj=utm", "+zone=31", "+datum=WGS84"}, 1e-8},
      {1,
       {"+proj=utm", "+zone=31", "+ellps=intl", "+towgs84=-89.5,-93.8,-123.1,0,0,-0.156,1.2"},
       1e-7},
  };
  for (const Case& c : cases) {
    SetProjections(31, 31, c.datumType);
    std::vector<CDxfEntity> entities;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
      entities.push_back(Line(points[i].first, points[i].second, points[i + 1].first, points[i + 1].second));
    Dravlo::CGeodeticSetup setup;
    setup.Load();
    const std::string text = Dravlo::GddText(*Drawing("/x/a.dxf", entities), [&](double e, double n, double& la,
                                                                                 double& lo) {
      return Dravlo::ToWgs84Degrees(setup.Datum(), setup.ToProjection(), e, n, la, lo);
    });
    const std::vector<GddLine> lines = Parse(text);
    const auto expected = Cs2cs(c.from + QStringList{"+to", "+proj=longlat", "+datum=WGS84"}, points);
    ASSERT_EQ(expected.size(), points.size()) << "cs2cs (proj-bin) is needed";
    ASSERT_EQ(lines.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(lines[i].latitude, expected[i].second, c.tolerance) << c.datumType << " " << i;
      EXPECT_NEAR(lines[i].longitude, expected[i].first, c.tolerance) << c.datumType << " " << i;
    }
  }
}

// Where the overlay goes: under the main program's user data folder (the
// first edition whose store has values), in its "AutoCAD" folder whatever
// that folder's case, or where Dravlo's own setting says.
TEST_F(GddExportTest, WritesUnderTheMainProgramsDataFolder) {
  const auto dxf = Drawing((Home() / "plans/Site.dxf").string(), {Line(500000, 5600000, 500010, 5600010)});
  {
    MainProgram();
    const Dravlo::ExportResult r = Export(*dxf);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.file, User() / "AutoCAD" / "Site.GDD");
    EXPECT_EQ(Parse(Platform::Fs::ReadAll(r.file)).size(), 2u);
  }
  {
    // Velkar's own folder spelt in lower case is used, not a second one.
    fs::remove_all(User() / "AutoCAD");
    fs::create_directories(User() / "autocad");
    const Dravlo::ExportResult r = Export(*dxf);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.file, User() / "autocad" / "Site.GDD");
    EXPECT_FALSE(fs::exists(User() / "AutoCAD"));
  }
  {
    const fs::path own = MakeDir("own");
    ASSERT_TRUE(CSettings::WriteString(Dravlo::kPathsSection, Dravlo::kMainProgramDataKey, own.string().c_str()));
    const Dravlo::ExportResult r = Export(*dxf);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.file, own / "AutoCAD" / "Site.GDD");
  }
}

TEST_F(GddExportTest, TheSecondEditionServesWhenTheFirstHasNoStore) {
  fs::create_directories(User());
  SetMainProgramUserData("Dasmira", User().string());
  const Dravlo::ExportResult r =
      Export(*Drawing((Home() / "Site.dxf").string(), {Line(500000, 5600000, 500010, 5600010)}));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.file, User() / "AutoCAD" / "Site.GDD");
  EXPECT_EQ(QString::fromStdString(Platform::Fs::ReadAll(r.file)).split("\r\n", Qt::SkipEmptyParts).size(), 2);
}

// Nothing is written and the message says why: no folder known, a folder
// gone, a file that can't be replaced (the old one stays), a grid the
// datum needs that is not there.
TEST_F(GddExportTest, FailuresSayWhatAndWhy) {
  const auto dxf = Drawing((Home() / "Site.dxf").string(), {Line(500000, 5600000, 500010, 5600010)});
  Dravlo::ExportResult r = Export(*dxf);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("UserDataPath"), std::string::npos) << r.message;

  SetMainProgramUserData("Pelvoran", (Home() / "gone").string());
  r = Export(*dxf);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find((Home() / "gone").string()), std::string::npos) << r.message;

  MainProgram();
  fs::create_directories(User() / "AutoCAD" / "Site.GDD");  // a folder where the file should be
  r = Export(*dxf);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find((User() / "AutoCAD" / "Site.GDD").string()), std::string::npos) << r.message;
  EXPECT_TRUE(fs::is_directory(User() / "AutoCAD" / "Site.GDD"));

  fs::remove_all(User() / "AutoCAD");
  CSettings::WriteInt("Settings", "Datum Type", DATUM_NTV2);
  CSettings::WriteInt("Settings", "Datum Number", 0);
  r = Export(*dxf);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("NTv2"), std::string::npos) << r.message;
  EXPECT_FALSE(fs::exists(User() / "AutoCAD" / "Site.GDD"));
}

// The overlay of 2_polylines.dxf on U.T.M. 31 north is the fixture that the
// main program's GDD reader test reads back.
TEST_F(GddExportTest, SharedDrawingGivesTheReadersFixture) {
  if (TestSupport::SharedData().empty()) GTEST_SKIP() << "no shared data";
  MainProgram();
  SetProjections(31, 31, 0);
  DataBase::CDxf dxf;
  dxf.SetPath((TestSupport::SharedData() / "dxf" / "2_polylines.dxf").string());
  ASSERT_TRUE(DataBase::ReadDxfFile(dxf).ok);
  const Dravlo::ExportResult r = Export(dxf);
  ASSERT_TRUE(r.ok) << r.message;
  const std::string fixture = std::string(TEST_SOURCE_DIR) + "/../fixtures/gdd/2_polylines.GDD";
  EXPECT_EQ(Platform::Fs::ReadAll(r.file), Platform::Fs::ReadAll(fixture));
}

// The dialog: OK writes and closes; a failure is told in a message box.
TEST_F(GddExportTest, DialogWritesOnOkAndTellsAFailure) {
  const auto dxf = Drawing((Home() / "Site.dxf").string(), {Line(500000, 5600000, 500010, 5600010)});
  Dravlo::CGeodeticSetup setup;
  setup.Load();
  for (const bool folder : {false, true}) {
    if (folder) MainProgram();
    Dravlo::CDxfToGddDlg dialog;
    dialog.m_pDxf = dxf.get();
    dialog.m_pDatum = &setup.Datum();
    dialog.m_pProjection = &setup.ToProjection();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "DXF File to GDD");
    Prompter().QueueForm([&](QDialog*) {
      EXPECT_FALSE(dialog.Progress()->isVisible());
      if (auto* ok = dialog.findChild<QPushButton*>("1")) ok->click();
      return dialog.result();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.Result().ok, folder);
    EXPECT_EQ(fs::exists(User() / "AutoCAD" / "Site.GDD"), folder);
  }
  // One message: the failure; the export that worked tells nothing.
  std::vector<Platform::PromptRecord> messages;
  for (const auto& r : Prompter().Records())
    if (r.kind == "MsgBox") messages.push_back(r);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("UserDataPath"), std::string::npos);
}

}  // namespace
