// The DXF import program through its real start-up in the test's process:
// the listed drawings shown whole, the frame's bars and commands, the
// exports once per drawing, the find positions across a restart, and each
// reference drawing as the program shows it beside ezdxf's own picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <filesystem>
#include <memory>

#include "common/frame/file_list.h"
#include "dravlo/demo_drawings.h"
#include "dravlo/main_frame.h"
#include "dravlo/valdrin_app.h"
#include "dravlo_test.h"
#include "geodetic/dialogs/grid_geog.h"
#include "outside/controls/file_selection.h"
#include "platform/fs.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

namespace fs = std::filesystem;
using Dravlo::CMainFrame;
using Dravlo::CValdrinApp;
using Dravlo::DemoSquare;

namespace {

class DravloProgramTest : public DravloTest::ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    SetRegistryKey(std::string(kCompanyVostrel));
  }
  void TearDown() override {
    m_app.reset();
    ExportTest::TearDown();
  }
  // Lists the files as the digitised data files of the program.
  static void List(const std::vector<std::string>& paths) {
    CFileList list;
    list.Load(Dravlo::kDigitizedSection);
    list.Save(paths);
  }
  std::string Squares(const std::string& name, const std::vector<DemoSquare>& squares) {
    return WriteFile(name, Dravlo::SquaresDxf(squares)).string();
  }
  // The program started as a user starts it (a restart when it runs).
  void Start() {
    m_app.reset();
    m_app = std::make_unique<CValdrinApp>();
    ASSERT_TRUE(m_app->InitInstance());
    QApplication::processEvents();
  }
  CMainFrame& Frame() { return *m_app->MainFrame(); }
  CGridView& View() { return *m_app->View(); }
  QImage Picture() { return View().grab().toImage(); }
  // Whether the colour is drawn within a pixel of the grid point.
  bool DrawnAt(const QImage& image, double easting, double northing, QRgb colour) {
    long x = 0, y = 0;
    View().Gxy(easting, northing, x, y);
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx)
        if (image.valid(static_cast<int>(x + dx), static_cast<int>(y + dy)) &&
            (image.pixel(static_cast<int>(x + dx), static_cast<int>(y + dy)) & 0xFFFFFF) == (colour & 0xFFFFFF))
          return true;
    return false;
  }
  // The export forms asked for, each answered by OK or Cancel in turn.
  void AnswerExports(const std::vector<bool>& ok) {
    for (const bool yes : ok)
      Prompter().QueueForm([yes](QDialog* dialog) {
        if (auto* button = dialog->findChild<QPushButton*>(yes ? "1" : "2")) button->click();
        return dialog->result();
      });
  }
  size_t Forms(const std::string& name) const {
    size_t n = 0;
    for (const auto& r : const_cast<DravloProgramTest*>(this)->Prompter().Records())
      if (r.kind == "Form" && r.text == name) ++n;
    return n;
  }

  std::unique_ptr<CValdrinApp> m_app;
};

// Two listed drawings of 1 km squares, the second 2 km east and north of the
// first: both are loaded and the start-up's zoom shows both whole; a third
// listed file that can't be read is told and leaves the box alone.
TEST_F(DravloProgramTest, ListedDrawingsAreShownWhole) {
  constexpr double e0 = 500000, n0 = 5700000;
  const std::string first = Squares("first.dxf", {{e0, n0, 1000, 1}});
  const std::string broken = WriteFile("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n").string();
  const std::string second = Squares("second.dxf", {{e0 + 2000, n0 + 2000, 1000, 5}});
  List({first, broken, second});
  Start();
  ASSERT_EQ(Frame().Digitized().Count(), 3u);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Records()[0].text.find("broken.dxf"), std::string::npos);
  double minE, minN, maxE, maxN;
  Frame().GetDigitizedExtents(minE, minN, maxE, maxN);
  EXPECT_DOUBLE_EQ(minE, e0);
  EXPECT_DOUBLE_EQ(minN, n0);
  EXPECT_DOUBLE_EQ(maxE, e0 + 3000);
  EXPECT_DOUBLE_EQ(maxN, n0 + 3000);

  const QImage image = Picture();
  const tagDRect seen = View().GetExtents();
  EXPECT_LE(seen.left, e0);
  EXPECT_LE(seen.bottom, n0);
  EXPECT_GE(seen.right, e0 + 3000);
  EXPECT_GE(seen.top, n0 + 3000);
  // Every side of both squares is drawn in its index colour (1 red, 5 blue)
  // a quarter along, clear of the grid's ticks; neither colour in the empty
  // quarter between them.
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  for (const auto& [at, colour] : {std::pair{0.0, red}, std::pair{2000.0, blue}}) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(DrawnAt(image, e0 + at + 250, n0 + at, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at + 250, n0 + at + 1000, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at, n0 + at + 250, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at + 1000, n0 + at + 250, colour));
  }
  EXPECT_FALSE(DrawnAt(image, e0 + 2500, n0 + 500, red));
  EXPECT_FALSE(DrawnAt(image, e0 + 2500, n0 + 500, blue));
}

}  // namespace
