// plenara-demo: a small host of libplenara.so, the way an outside program
// uses the library: the navigation window on demo data (a vessel with its
// trail, AIS targets, waypoints with range rings and a route), the GPS and
// AIS data windows beside it and the remote display and control dialog.
//   plenara-demo [--screenshot FILE]
#include <QApplication>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/application.h"
#include "platform/display.h"
#include "plenara/button_box.h"
#include "plenara/datawindows/alpha_ais.h"
#include "plenara/datawindows/alpha_wnd.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"
#include "plenara/nav_wnd.h"
#include "plenara/remote_control.h"
#include "plenara/trail.h"
#include "plenara/vessel.h"
#include "portutils/common/screen_shot.h"

namespace {

constexpr double kE = 500000, kN = 5600000;  // the harbour mouth, UTM metres

void Usage(std::FILE* to) {
  std::fputs(
      "usage: plenara-demo [--screenshot FILE]\n"
      "Shows the grid display library's navigation window on demo data: a vessel\n"
      "with its trail, AIS targets, waypoints with range rings and a route, with the\n"
      "GPS and AIS data windows and the remote display and control dialog.\n"
      "  --screenshot FILE   saves a PNG of the screen two seconds in, and ends\n",
      to);
}

// No button box on a demo desk: the dialog's poller reads nothing.
class NoButtonBox : public ButtonCodeSource {
 public:
  bool Read(int&) override { return false; }
};

// Everything the host owns and hands to the library.
struct Demo {
  std::mutex mutex;
  CVessel vessel;
  CVesselLog log;
  CAis ais;
  CWaypointList waypoints;
  CRouteList routes;
  // GPS window values.
  double latitude = 0.88357, longitude = -0.02618, speed = 6.4, course = 0.5236, time = 45296;
  int32_t satellites = 9;
  uint8_t fix = 1;
};

void FillDemo(Demo& d) {
  // The vessel heading north-east up the channel, its trail behind it.
  d.vessel.m_Easting = kE;
  d.vessel.m_Northing = kN;
  d.vessel.m_Heading = 30;
  d.vessel.m_Symbols[0].shape = 1;
  d.vessel.SetDimensions(40, 20, 8, 8);
  d.vessel.m_Trail.m_Enable = 1;
  d.vessel.m_Trail.m_Colour = 0x00FFFF;  // yellow
  for (int i = 1; i <= 30; ++i) d.vessel.m_Trail.m_Points.Add({kE - i * 10.0, kN - i * 17.0});

  // AIS ships round the vessel, the second one selected for its window.
  const struct {
    double dx, dy, heading;
    const char* mmsi;
    const char* name;
  } ships[] = {{-350, 300, 120, "235000001", "NORTHERN STAR"},
               {300, 250, 200, "235000002", "ISLAND FERRY"},
               {380, -120, 330, "235000003", "PILOT BOAT"}};
  for (const auto& s : ships) {
    CAisTarget t;
    t.m_Easting = kE + s.dx;
    t.m_Northing = kN + s.dy;
    t.m_Latitude = 0.884;
    t.m_Longitude = -0.026;
    t.m_Speed = 5;
    t.m_Heading = s.heading;
    t.m_Course = s.heading;
    t.m_Mmsi = s.mmsi;
    t.m_Name = s.name;
    t.m_CallSign = "MXYZ" + std::string(s.mmsi).substr(8);
    t.m_ShipType = "Passenger";
    d.ais.m_Targets.Add(t);
  }
  d.ais.m_Selected = 1;

  // Two waypoints, each with range rings.
  const struct {
    double dx, dy;
    const char* name;
  } marks[] = {{-250, -100, "Outer"}, {150, 380, "Berth"}};
  for (const auto& m : marks) {
    CWaypoint w(MarkCode::Make(0, 2, 1, 8, 0));
    w.m_Name = m.name;
    w.m_Easting = kE + m.dx;
    w.m_Northing = kN + m.dy;
    w.m_RangeRings.m_On = 1;
    w.m_RangeRings.m_Interval = 50;
    w.m_RangeRings.m_MaxRange = 150;
    w.m_RangeRings.m_Colour = 0x80FF80;
    d.waypoints.Add(w);
  }

  // A route through the channel.
  CRoute route;
  route.m_Name = "Channel";
  route.m_Colour = 0xFF00FF;  // magenta
  const tagXY legs[] = {{kE - 450, kN - 180}, {kE - 150, kN - 100}, {kE + 100, kN + 150}, {kE + 350, kN + 420}};
  for (int i = 0; i < 4; ++i) {
    const tagXY& a = legs[i];
    const tagXY& b = legs[i < 3 ? i + 1 : 3];
    const tagXY& p = legs[i < 3 ? i : 2];
    const double bearing = std::atan2(b.x - p.x, b.y - p.y);
    CRoutePoint point(MarkCode::Make(0, 7, 1, 1, 0));
    point.m_Easting = a.x;
    point.m_Northing = a.y;
    point.m_Sine = std::sin(bearing);
    point.m_Cosine = std::cos(bearing);
    point.m_Name = "RP" + std::to_string(i + 1);
    route.m_Points.Add(point);
  }
  d.routes.Add(route);
}

std::vector<AlphaGroup> GpsGroups(Demo& d) {
  AlphaGroup g;
  g.lines = 7;
  g.charsPerLine = 24;
  g.rows = {
      {{AlphaCell::Title("GPS")}},
      {{AlphaCell::Label("Lat"), AlphaCell::Double(&d.latitude, UF_LATITUDE, 0, 0)}},
      {{AlphaCell::Label("Lon"), AlphaCell::Double(&d.longitude, UF_LONGITUDE, 0, 0)}},
      {{AlphaCell::Label("SOG"), AlphaCell::Double(&d.speed, UF_VALUE, 6, 1, "Kts")}},
      {{AlphaCell::Label("COG"), AlphaCell::Double(&d.course, UF_BEARING, 0, 0)}},
      {{AlphaCell::Label("Time"), AlphaCell::Double(&d.time, UF_TIME, 0, 0)}},
      {{AlphaCell::Label("Sats"), AlphaCell::Number(AK_INT, &d.satellites, 3), AlphaCell::Label("Fix"),
        AlphaCell::Lamp(AK_LAMP, &d.fix)}},
  };
  return {g};
}

std::vector<AlphaGroup> AisGroups(const CAlphaAis& wnd) {
  const CAisTarget& t = wnd.Target();
  const auto line = [](const char* label, const std::string* text) {
    return AlphaRow{{AlphaCell::Label(label), AlphaCell::Number(AK_TEXT_REF, text, 0, 0, {}, 0)}};
  };
  AlphaGroup g;
  g.lines = 5;
  g.charsPerLine = 28;
  g.rows = {{{AlphaCell::Title("AIS Target")}}, line("Name", &t.m_Name), line("MMSI", &t.m_Mmsi),
            line("Call Sign", &t.m_CallSign), line("Type", &t.m_ShipType)};
  return {g};
}

}  // namespace

int main(int argc, char** argv) {
  QString screenshot;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      Usage(stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = QString::fromLocal8Bit(argv[++i]);
    } else {
      Usage(stderr);
      return 2;
    }
  }
  // A screenshot needs no display: the windows are drawn off screen then.
  if (!screenshot.isEmpty() && !Platform::HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!Platform::HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("plenara-demo: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
               "Run it on a desktop, or without one: scripts/run --screenshot shot.png plenara\n",
               stderr);
    return 2;
  }
  Platform::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plenara Demo"));

  Demo demo;
  FillDemo(demo);

  CNavWnd nav;
  if (nav.Create(nullptr, "Plenara Demo", &demo.mutex) != 1) {
    std::fputs("plenara-demo: the navigation window could not be made\n", stderr);
    return 1;
  }
  nav.SetVessel(&demo.vessel, &demo.log);
  nav.SetAis(&demo.ais);
  nav.SetWaypoints(&demo.waypoints);
  nav.SetRoutes(&demo.routes);
  nav.setGeometry(0, 0, 1024, 768);
  nav.SetScaleIndex(9);
  // The demo's middle left of the dialog and above the data windows.
  nav.SetCentreScreen(kE + 200, kN - 50);
  nav.show();

  CAlphaGps gps;
  gps.SetGroups(GpsGroups(demo));
  CAlphaAis aisWindow(&demo.ais);
  aisWindow.Refresh();
  aisWindow.SetGroups(AisGroups(aisWindow));
  for (CAlphaWnd* w : {static_cast<CAlphaWnd*>(&gps), static_cast<CAlphaWnd*>(&aisWindow)}) {
    if (!w->Create(&nav)) {
      std::fputs("plenara-demo: a data window could not be made\n", stderr);
      return 1;
    }
  }
  // The data windows float over the navigation window, along its foot.
  gps.setWindowFlag(Qt::Tool);
  aisWindow.setWindowFlag(Qt::Tool);
  gps.setGeometry(10, 520, 300, 220);
  aisWindow.setGeometry(320, 520, 330, 220);
  gps.show();
  aisWindow.show();

  CRemoteControl remote;
  remote.SetButtonSource(std::make_unique<NoButtonBox>());
  remote.Create(&nav, &nav, nullptr);
  remote.move(720, 60);

  int status = 0;
  if (!screenshot.isEmpty()) {
    // Two seconds in, or once work under way then (a load) has ended and
    // been drawn.
    PortUtils::WhenSettled(&app, 2000, [&] {
      if (!PortUtils::SaveScreen(screenshot)) {
        std::fprintf(stderr, "plenara-demo: could not write %s\n", screenshot.toLocal8Bit().constData());
        status = 1;
      }
      QCoreApplication::exit(status);
    });
  }
  const int code = QApplication::exec();
  return status ? status : code;
}
