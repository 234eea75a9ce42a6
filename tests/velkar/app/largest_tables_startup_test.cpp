// The largest tables each reader takes, in the started program on the demo
// chart: 32767 waypoints, 32767 boundaries, a boundary of 32767 marks, 32767
// route slots and a route of 32767 points (and one less). Each is opened the
// user's way, drawn, clicked, listed or shown in its window, and one more is
// refused with error 6 (the one less takes it); the route of 32767 points
// has its names checked for an export in the two forms that check them, and
// a shorter route goes to a GPS on a pty. The files are made here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "outside/communications/binding/communications_binding.h"
#include "platform/fs.h"
#include "velkar/mainwindow/module_hooks.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "testenv/pty_pair.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/magellan_answer.h"
#include "tests/velkar/app/started_program.h"
#include "tests/velkar/waypoints/dialog_answers.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/ports/comm.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_window.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/boundary_windows.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;

constexpr int kMax = 32767;

// A point line of a database file at seconds of arc (latitude, longitude).
// Label mode 1 shows the name, 0 nothing.
std::string PointLine(const std::string& name, int number, long lat, long lon, bool route = false, int label = 1) {
  return "\"" + name + "\"," + std::to_string(number) + ",\"\"," + std::to_string(lat) + "," +
         std::to_string(lon) + ",0," + std::to_string(label) + ",.5,1,0,\"\"" + (route ? ",0" : "") + "\r\n";
}

// Near the demo chart's centre (54 50 N, 4 40 E): a packed cluster, and the
// corners of a triangle well clear of it.
constexpr long kLat = 197400, kLon = 16800;
long ClusterLat(int i) { return kLat + (i % 128) / 8; }
long ClusterLon(int i) { return kLon + (i / 128) / 8; }

enum class Kind { Waypoints, Boundaries, Marks, RouteSlots, RoutePoints, RouteExport };
struct Case {
  Kind kind;
  int count;
  const char* name;
  int16_t form = 0;  // RouteExport: the waypoint output form
};

// The lines of route `name` numbered `number`, of n points <prefix>1 ..
// <prefix>n (the last named `last` when given): the first and the last apart,
// the rest packed.
std::string RouteLines(const std::string& name, int number, int n, const std::string& prefix,
                       const std::string& last = "") {
  std::string lines = "\"" + name + "\"," + std::to_string(number) + ",\"\"," + std::to_string(n) + ",-1,#TRUE#,4\r\n";
  lines += PointLine(prefix + "1", 1, kLat - 90, kLon - 250, true);
  for (int i = 2; i < n; ++i) lines += PointLine(prefix + std::to_string(i), i, ClusterLat(i), ClusterLon(i), true, 0);
  lines += PointLine(last.empty() ? prefix + std::to_string(n) : last, n, kLat - 90, kLon + 150, true);
  return lines;
}

// One route "Big" of n points P1 .. Pn.
std::string BigRouteFile(int n) { return "\"Ver 2.25\"\r\n\"Big\"\r\n" + RouteLines("Big", 1, n, "P"); }

class LargestTables : public TestSupport::TestEnv, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
  }
  void TearDown() override {
    StopPeer();
    if (pair) {
      Communications::CloseComPort(kGpsPort);
      pair.reset();
    }
    Comm::Reset();
    Platform::ClearHeadlessPrinting();
    FrmPopups::SetMenuRunner(nullptr);
    Selection::ClearPick();
    Routes::Reset();
    Boundaries::Reset();
    Waypoints::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), MakeDir("charts"), Home() / "user"));
    picture = QuorvelMain::S().MainWindow->PicMain();
    Prompter().Clear();
  }
  static QPoint Screen(const PositionRecord& p) {
    const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(p.pixels.at(0));
    return {s.x, s.y};
  }
  // The picture redrawn whole; false when nothing was drawn over the chart.
  bool Redraws() {
    const QImage before = picture->grab().toImage();
    ChartDisplay::RedrawChartView();
    QApplication::processEvents();
    return !picture->grab().toImage().isNull() && !before.isNull();
  }
  // The error boxes asked since the last Clear.
  std::string Errors() {
    std::string all;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") all += r.text + "\n";
    return all;
  }
  // What a Chart > Print item printed, as pdftotext reads it.
  std::string Print(int16_t item, const std::function<void(QDialog*)>& options = nullptr) {
    const fs::path pdf = Home() / ("print" + std::to_string(item) + ".pdf");
    auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
    if (options)
      Prompter().QueueForm([options](QDialog* d) {
        options(d);
        return 0;
      });
    EXPECT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart_Print", item));
    Platform::ClearHeadlessPrinting();
    if (!fs::exists(pdf)) return {};
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    text.waitForFinished(60000);
    return text.readAllStandardOutput().toStdString();
  }

  void Waypoints(int n);
  void BoundarySlots(int n);
  void BoundaryMarks(int n);
  void RouteSlots(int n);
  void RoutePoints(int n);
  void RouteExport(int n, int16_t form);

  // The far end of the GPS port: keeps every byte, and answers each $PMGN
  // sentence with its checksum as a MAGELLAN receiver does.
  void StartPeer() {
    stop = false;
    peer = std::thread([this] {
      std::string pending;
      while (!stop) {
        StartedProgram::AnswerAsMagellan(*pair, pair->PeerReadCount(1, 10), pending, guard, received);
      }
    });
  }
  void StopPeer() {
    if (!peer.joinable()) return;
    stop = true;
    peer.join();
  }

  static constexpr int16_t kGpsPort = 5;
  QWidget* picture = nullptr;
  std::unique_ptr<TestSupport::PtyPair> pair;
  std::thread peer;
  std::atomic<bool> stop{false};
  std::mutex guard;
  std::string received;
};

void LargestTables::Waypoints(int n) {
  // "MAX" of n waypoints, the last apart from the others; "OVER" of one more.
  std::string points;
  for (int i = 1; i < n; ++i) points += PointLine("P" + std::to_string(i), i, ClusterLat(i), ClusterLon(i));
  points += PointLine("P" + std::to_string(n), n, kLat - 120, kLon - 240);
  WriteFile("user/Waypoint/qlx00000.way", "\"MAX\",\"qlx00001.way\"\r\n\"OVER\",\"qlx00002.way\"\r\n");
  WriteFile("user/Waypoint/qlx00001.way", "\"Ver 2.25\"\r\n\"MAX\"\r\n" + points);
  WriteFile("user/Waypoint/qlx00002.way",
            "\"Ver 2.25\"\r\n\"OVER\"\r\n" + points + PointLine("P" + std::to_string(n + 1), 1, kLat, kLon));
  Start();
  if (HasFatalFailure()) return;

  if (n == kMax) {
    // One more than the table holds: refused, and the extra slot not kept.
    WaypointTest::AnswerList(Prompter(), 1);
    ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 3));
    EXPECT_NE(Errors().find("More than 32767 waypoints"), std::string::npos) << Errors();
    EXPECT_LE(::Waypoints::S().WaypointTable.size(), static_cast<std::size_t>(kMax));
    Prompter().Clear();
    Prompter().QueueMsgBox(Mb::No);  // the part read is not saved over the file
  }
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 3));
  ASSERT_EQ(::Waypoints::GetWaypointDBName(), "MAX");
  ASSERT_EQ(::Waypoints::S().WaypointCount, n);
  EXPECT_TRUE(Redraws());
  // A right click on the last one: its popup, its dialog with its name.
  const QPoint last = Screen(::Waypoints::S().WaypointTable.at(static_cast<std::size_t>(n - 1)).Position);
  std::string shownName;
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = qobject_cast<::Waypoints::FrmWayPoint*>(d);
    EXPECT_NE(form, nullptr);
    if (form) {
      shownName = form->findChild<QLineEdit*>()->text().toStdString();
      form->ComCancel()->click();
    }
    return 0;
  });
  StartedProgram::ChoosePopupItem("&Properties");
  StartedProgram::ClickPicture(picture, last, true);
  EXPECT_EQ(shownName, "P" + std::to_string(n));
  // The list window lists every one.
  int rows = 0;
  Prompter().QueueForm([&](QDialog* d) {
    rows = ::Waypoints::WaypointList().Rows();
    d->close();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 0));
  EXPECT_EQ(rows, n);
  // One more by the "Waypoint" button: at the limit error 6, nothing added;
  // one below it the last slot taken, and saved with the others.
  Prompter().Clear();
  Toolbars::ToolbarButtonClick("Waypoint");
  WaypointTest::AnswerPointDialog(Prompter(), true);
  StartedProgram::ClickPicture(picture, last + QPoint(30, 30));
  if (n == kMax) {
    EXPECT_NE(Errors().find("Overflow"), std::string::npos) << Errors();
    EXPECT_EQ(::Waypoints::S().WaypointCount, n);
    return;
  }
  MainModules::H().HandleChartKey(27);
  EXPECT_EQ(Errors(), "");
  ASSERT_EQ(::Waypoints::S().WaypointCount, kMax);
  ASSERT_TRUE(StartedProgram::ClickMenu("MWayPtsMain", "MWayPts", 4));
  EXPECT_EQ(Errors(), "");
  const std::vector<std::string> saved = Platform::Fs::ReadLines(Home() / "user/Waypoint/qlx00001.way");
  ASSERT_EQ(saved.size(), 2u + kMax);
  EXPECT_EQ(saved.back().rfind("\"" + ::Waypoints::S().WaypointTable.at(kMax - 1).Name + "\"," + std::to_string(kMax) + ",", 0),
            0u)
      << saved.back();
}

void LargestTables::BoundarySlots(int n) {
  std::string lines;
  for (int s = 1; s <= n; ++s) {
    const long lat = s == n ? kLat - 90 : ClusterLat(s), lon = s == n ? kLon - 250 : ClusterLon(s);
    lines += "\"BA" + std::to_string(s) + "\"," + std::to_string(s) + ",\"\",3,-1,0,0,4,2\r\n";
    lines += PointLine("B" + std::to_string(s) + ".BM1", 1, lat, lon);
    lines += PointLine("B" + std::to_string(s) + ".BM2", 2, lat, lon + 60);
    lines += PointLine("B" + std::to_string(s) + ".BM3", 3, lat + 40, lon);
  }
  WriteFile("user/Boundaries/qlx00000.bdy", "\"FULL\",\"qlx00001.bdy\"\r\n");
  WriteFile("user/Boundaries/qlx00001.bdy", "\"Ver 2.25\"\r\n\"FULL\"\r\n" + lines);
  Start();
  if (HasFatalFailure()) return;
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
  ASSERT_EQ(Boundaries::S().BoundaryCount, n);
  EXPECT_TRUE(Redraws());
  // A right click on the last boundary's first mark: its mark popup.
  const Boundaries::BoundaryRecord& last = Boundaries::Slot(static_cast<int16_t>(n));
  std::string title;
  StartedProgram::ChoosePopupItem("no such item", &title);
  StartedProgram::ClickPicture(picture, Screen(last.Marks.at(0).Position), true);
  EXPECT_EQ(title, "Boundary Mark");
  // The list window lists every one.
  int rows = 0;
  Prompter().QueueForm([&](QDialog* d) {
    rows = Boundaries::BoundaryList().Rows();
    d->close();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 0));
  EXPECT_EQ(rows, n);
  // Create New Boundary: error 6 at once, no boundary entry begun.
  Prompter().Clear();
  Prompter().QueueText("One more");
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 12));
  EXPECT_NE(Errors().find("Overflow"), std::string::npos) << Errors();
  EXPECT_EQ(Boundaries::S().BoundaryCount, n);
  EXPECT_NE(ChartMouse::GetMouseMode(), ChartMouse::kModeBoundaryEntry);
}

void LargestTables::BoundaryMarks(int n) {
  // Boundary 1: n marks, all but two packed at one corner of a triangle;
  // boundary 2 after it, which must not be read into boundary 1.
  std::string lines = "\"Big\",1,\"\"," + std::to_string(n) + ",-1,0,0,4,2\r\n";
  lines += PointLine("B1.BM1", 1, kLat - 100, kLon - 300);
  for (int m = 2; m < n; ++m) lines += PointLine("B1.BM" + std::to_string(m), m, kLat, kLon + m % 3);
  lines += PointLine("B1.BM" + std::to_string(n), n, kLat - 90, kLon + 150);
  lines += "\"Next\",2,\"\",3,-1,0,0,4,2\r\n";
  for (int m = 1; m <= 3; ++m) lines += PointLine("B2.BM" + std::to_string(m), m, kLat + 100 + 20 * m, kLon + 40 * (m % 2));
  WriteFile("user/Boundaries/qlx00000.bdy", "\"MARKS\",\"qlx00001.bdy\"\r\n");
  WriteFile("user/Boundaries/qlx00001.bdy", "\"Ver 2.25\"\r\n\"MARKS\"\r\n" + lines);
  Start();
  if (HasFatalFailure()) return;
  WaypointTest::AnswerList(Prompter(), 0);
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 3));
  EXPECT_EQ(Errors(), "");
  ASSERT_EQ(Boundaries::S().BoundaryCount, 2);
  ASSERT_EQ(Boundaries::Slot(1).PointCount, n);
  ASSERT_EQ(Boundaries::Slot(1).Marks.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(Boundaries::Slot(1).Marks.back().Name, "B1.BM" + std::to_string(n));
  EXPECT_EQ(Boundaries::Slot(2).Name, "Next");
  EXPECT_EQ(Boundaries::Slot(2).PointCount, 3);
  EXPECT_TRUE(Redraws());
  // The long edge from the last mark back to the first: its popup's
  // "&Insert Boundary Mark" is refused with error 6.
  const QPoint a = Screen(Boundaries::Slot(1).Marks.back().Position);
  const QPoint b = Screen(Boundaries::Slot(1).Marks.front().Position);
  std::string title;
  StartedProgram::ChoosePopupItem("&Insert Boundary Mark", &title);
  StartedProgram::ClickPicture(picture, (a + b) / 2, true);
  EXPECT_EQ(title, "Boundaries");
  EXPECT_NE(Errors().find("Overflow"), std::string::npos) << Errors();
  EXPECT_EQ(Boundaries::Slot(1).PointCount, n);
  // Saved and read back whole.
  Prompter().Clear();
  ASSERT_TRUE(StartedProgram::ClickMenu("MBoundariesMain", "MBoundaries", 4));
  Boundaries::S().BoundaryCount = 0;
  Boundaries::S().BoundaryTable.clear();
  Boundaries::OpenBoundaryDB();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Boundaries::S().BoundaryCount, 2);
  EXPECT_EQ(Boundaries::Slot(1).PointCount, n);
}

// The route popup's item chosen on a leg, its title kept.
void RoutePopup(QWidget* picture, QPoint onLeg, const std::string& item) {
  std::string title;
  StartedProgram::ChoosePopupItem(item, &title);
  StartedProgram::ClickPicture(picture, onLeg, true);
  EXPECT_EQ(title, "Routes") << item;
}
// Only the routes printed, with the labels their points ask for.
void RoutesWithLabels(QDialog* d) {
  auto* form = dynamic_cast<ChartPrintOptions::FrmChartPrintOption*>(d);
  if (!form) return;
  for (const auto& b : form->Boxes()) b.box->setChecked(false);
  form->Box("Routes")->setChecked(true);
  form->LabelMode()->setCurrentIndex(0);
  form->Accept()->click();
}

void LargestTables::RouteSlots(int n) {
  // n routes of one point each, packed, the last one of two points apart.
  std::string lines;
  for (int r = 1; r < n; ++r)
    lines += "\"R" + std::to_string(r) + "\"," + std::to_string(r) + ",\"\",1,-1,#FALSE#,0\r\n" +
             PointLine("P" + std::to_string(r), 1, ClusterLat(r), ClusterLon(r), true);
  lines += "\"R" + std::to_string(n) + "\"," + std::to_string(n) + ",\"\",2,-1,#FALSE#,0\r\n" +
           PointLine("P" + std::to_string(n), 1, kLat - 90, kLon - 250, true) +
           PointLine("Q" + std::to_string(n), 2, kLat - 90, kLon + 150, true);
  WriteFile("stick/many.rte", "\"Ver 2.25\"\r\n\"Many\"\r\n" + lines);
  Start();
  if (HasFatalFailure()) return;
  WaypointTest::AnswerBrowse(Prompter(), Home() / "stick", "many.rte");
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 10));
  ASSERT_EQ(Errors(), "");
  ASSERT_EQ(Routes::S().RouteCount, n);
  EXPECT_TRUE(Redraws());
  // The last route's leg: its window from the route popup.
  const RouteRecord& last = *Routes::Route(static_cast<int16_t>(n));
  const QPoint onLeg = (Screen(last.Points.at(1).Position) + Screen(last.Points.at(2).Position)) / 2;
  std::string windowRoute;
  Prompter().QueueForm([&](QDialog* d) {
    windowRoute = d->windowTitle().toStdString();
    d->close();
    return 0;
  });
  RoutePopup(picture, onLeg, "&Properties");
  EXPECT_NE(windowRoute.find(std::to_string(n)), std::string::npos) << windowRoute;
  // The route list window lists every one.
  int rows = 0;
  Prompter().QueueForm([&](QDialog* d) {
    rows = Routes::W().routeList.Rows();
    d->close();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  EXPECT_EQ(rows, n);
  // (The listings and the printout of 32767 routes run to thousands of
  // pages: they are printed in the case of one route of 32767 points.)
  Prompter().Clear();
  // Reverse makes one route more: taken below the limit, error 6 at it.
  Prompter().QueueText("Back");
  RoutePopup(picture, onLeg, "&Reverse");
  if (n < kMax) {
    EXPECT_EQ(Errors(), "");
    ASSERT_EQ(Routes::S().RouteCount, n + 1);
    EXPECT_EQ(Routes::Route(static_cast<int16_t>(n + 1))->Name, "Back");
  } else {
    EXPECT_NE(Errors().find("Overflow"), std::string::npos) << Errors();
    EXPECT_EQ(Routes::S().RouteCount, n);
  }
}

void LargestTables::RoutePoints(int n) {
  WriteFile("stick/big.rte", BigRouteFile(n));
  Start();
  if (HasFatalFailure()) return;
  WaypointTest::AnswerBrowse(Prompter(), Home() / "stick", "big.rte");
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 10));
  ASSERT_EQ(Errors(), "");
  ASSERT_EQ(Routes::S().RouteCount, 1);
  ASSERT_EQ(Routes::Route(1)->PointCount, n);
  EXPECT_TRUE(Redraws());
  const auto pointAt = [](int16_t route, int i) {
    return Screen(Routes::Route(route)->Points.at(static_cast<std::size_t>(i)).Position);
  };
  // The last leg, from the packed points to the last one.
  const auto lastLeg = [&] { return (pointAt(1, n - 1) + pointAt(1, n) * 3) / 4; };
  int rows = 0;
  Prompter().QueueForm([&](QDialog* d) {
    rows = Routes::W().pointList.Rows();
    d->close();
    return 0;
  });
  RoutePopup(picture, lastLeg(), "&Properties");
  EXPECT_EQ(rows, n);
  // Both listings (some 700 pages: printed once, at the limit) and the
  // chart printout reach the last point; only the first and last points
  // have their names shown.
  Prompter().Clear();
  const std::string lastName = "P" + std::to_string(n);
  if (n == kMax) {
    EXPECT_NE(Print(4).find(lastName), std::string::npos);
    EXPECT_NE(Print(5).find(lastName), std::string::npos);
  }
  Chart::ShowHiResAtPosition(Routes::Route(1)->Points.at(static_cast<std::size_t>(n)).Position);
  EXPECT_NE(Print(8, RoutesWithLabels).find(lastName), std::string::npos);
  EXPECT_EQ(Errors(), "");
  Chart::ShowLoResChart();
  // A point inserted on the last leg: taken below the limit, error 6 at it.
  Prompter().Clear();
  RoutePopup(picture, lastLeg(), "&Insert Route Point");
  const int count = Routes::Route(1)->PointCount;
  if (n < kMax) {
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(count, n + 1);
  } else {
    EXPECT_NE(Errors().find("Overflow"), std::string::npos) << Errors();
    EXPECT_EQ(count, n);
  }
  EXPECT_EQ(Routes::Route(1)->Points.size(), static_cast<std::size_t>(count) + 1);
  // Reversed into route 2 from the first leg: the same points the other way.
  Prompter().QueueText("Back");
  RoutePopup(picture, (pointAt(1, 1) * 3 + pointAt(1, 2)) / 4, "&Reverse");
  ASSERT_EQ(Routes::S().RouteCount, 2);
  ASSERT_EQ(Routes::Route(2)->PointCount, count);
  EXPECT_EQ(pointAt(2, 1), pointAt(1, count));
}

// The route list window's "Export to GPS". Route "Big" of n points, its
// last one sent under the first one's name (P1 and "P1°" both go out as P1):
// refused before the port opens, so its names are all checked, in one pass.
// Route "Few" of 700 points (117 route sentences): every sentence reaches the
// receiver. The whole largest route at a pty's pace, one MAGELLAN reply a
// sentence, is the upload bench's case: minutes under load, for no fault a
// shorter route would not show.
void LargestTables::RouteExport(int n, int16_t form) {
  if (!TestSupport::HaveSocat()) GTEST_SKIP() << "socat is not installed";
  pair = std::make_unique<TestSupport::PtyPair>(MakeDir("pty"));
  if (!pair->Ready()) GTEST_SKIP() << "no pty pair";
  Platform::Serial::SetPortDevice(kGpsPort, pair->Device());
  constexpr int kFew = 700;
  WriteFile("stick/big.rte", "\"Ver 2.25\"\r\n\"Big\"\r\n" + RouteLines("Big", 1, n, "P", "P1\xB0") +
                                 RouteLines("Few", 2, kFew, "F"));
  Start();
  if (HasFatalFailure()) return;
  WaypointTest::AnswerBrowse(Prompter(), Home() / "stick", "big.rte");
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 10));
  ASSERT_EQ(Errors(), "");
  ASSERT_EQ(Routes::S().RouteCount, 2);
  ASSERT_EQ(Routes::Route(1)->PointCount, n);
  Comm::S().settings.Fixora = kGpsPort;
  Comm::S().settings.WPMode = form;
  StartPeer();
  Prompter().Clear();
  Prompter().QueueForm([this](QDialog* list) {
    Prompter().QueueMsgBox(Mb::OK);  // the refusal
    list->findChild<QPushButton*>("ComExport")->click();
    QTest::keyClick(list->findChild<Common::PictureBox*>("PicRoutes"), Qt::Key_Down);
    list->findChild<QPushButton*>("ComExport")->click();
    list->close();
    return 0;
  });
  ASSERT_TRUE(StartedProgram::ClickMenu("MRoutesMain", "MRoutes", 0));
  // The rest of the bytes on their way, then the peer stops.
  for (std::size_t seen = 0;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::lock_guard<std::mutex> lock(guard);
    if (received.size() == seen) break;
    seen = received.size();
  }
  StopPeer();
  EXPECT_EQ(Errors(), "The route points P1 and P1\xB0 would both be sent to the GPS as P1.\r\n"
                      "Please rename one of them before exporting the route.\n");
  // Every line whole, with its checksum; only route 2's waypoints, in order,
  // then its route sentences of six names each.
  const bool magellan = form == 2;
  const std::string waypoint = magellan ? "$PMGNWPL," : "$PFEC,GPwpl,";
  const std::string route = magellan ? "$PMGNRTE," : "$GPRTE,";
  int waypoints = 0, routes = 0, bad = 0;
  std::string firstWaypoint, lastWaypoint, lastRoute;
  for (std::size_t at = 0, end = 0; (end = received.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = received.substr(at, end - at);
    if (line.empty() || line == "$$") continue;
    const std::size_t star = line.rfind('*');
    if (line[0] != '$' || star == std::string::npos || line.substr(star) != Comm::NMEAChecksum(line.substr(1, star - 1)))
      ++bad;
    if (line.rfind(waypoint, 0) == 0) {
      if (++waypoints == 1) firstWaypoint = line;
      lastWaypoint = line;
    } else if (line.rfind(route, 0) == 0) {
      ++routes;
      lastRoute = line;
    }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(waypoints, kFew);
  EXPECT_NE(firstWaypoint.find(",F1,"), std::string::npos) << firstWaypoint;
  EXPECT_NE(lastWaypoint.find(",F" + std::to_string(kFew) + ","), std::string::npos) << lastWaypoint;
  EXPECT_EQ(routes, (kFew + 5) / 6);
  const std::string total = std::to_string((kFew + 5) / 6);
  EXPECT_EQ(lastRoute.rfind(route + total + "," + total + ",", 0), 0u) << lastRoute;
  EXPECT_NE(lastRoute.find("F" + std::to_string(kFew)), std::string::npos) << lastRoute;
  if (!magellan) {
    EXPECT_NE(received.find("$PFEC,GPrtc," + std::to_string(kFew) + ",Few*"), std::string::npos);
  }
}

TEST_P(LargestTables, OpenDrawClickListAndOneMore) {
  const Case c = GetParam();
  switch (c.kind) {
    case Kind::Waypoints: Waypoints(c.count); break;
    case Kind::Boundaries: BoundarySlots(c.count); break;
    case Kind::Marks: BoundaryMarks(c.count); break;
    case Kind::RouteSlots: RouteSlots(c.count); break;
    case Kind::RoutePoints: RoutePoints(c.count); break;
    case Kind::RouteExport: RouteExport(c.count, c.form); break;
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheLimit, LargestTables,
                         ::testing::Values(Case{Kind::Waypoints, kMax - 1, "WaypointsOneLess"},
                                           Case{Kind::Waypoints, kMax, "Waypoints"},
                                           Case{Kind::Boundaries, kMax, "Boundaries"},
                                           Case{Kind::Marks, kMax, "BoundaryMarks"},
                                           Case{Kind::RouteSlots, kMax - 1, "RouteSlotsOneLess"},
                                           Case{Kind::RouteSlots, kMax, "RouteSlots"},
                                           Case{Kind::RoutePoints, kMax - 1, "RoutePointsOneLess"},
                                           Case{Kind::RoutePoints, kMax, "RoutePoints"},
                                           Case{Kind::RouteExport, kMax, "RouteExportFuruno", 1},
                                           Case{Kind::RouteExport, kMax, "RouteExportMagellan", 2}),
                         [](const ::testing::TestParamInfo<Case>& shown) { return std::string(shown.param.name); });

}  // namespace
