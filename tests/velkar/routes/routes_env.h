// The route tests' fixture: a temporary user data folder (setting 5) with
// its Routes folder made by the start-up's set-up, the first edition's
// settings, and recording fakes for what the routes ask of the modules
// they do not link: the course computation (which kind ran, between which
// points), the variation (a value made from the latitude, so each point's
// own can be told), the passage planner's state and trial tables.
#pragma once

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/routes/route_db.h"
#include "velkar/waypoints/db_catalogue.h"

namespace RouteTest {

namespace fs = std::filesystem;

// A shown route of points with leg types (one per point, the last
// describing no leg).
inline RouteRecord MakeRoute(const std::string& name, int16_t number, const std::vector<PointRecord>& points,
                             const std::vector<int16_t>& legTypes) {
  RouteRecord r;
  r.Name = name;
  r.Number = number;
  r.PointCount = static_cast<int16_t>(points.size());
  r.Displayed = -1;
  r.Points.resize(1);
  r.Legs.resize(1);
  for (size_t i = 0; i < points.size(); ++i) {
    r.Points.push_back(points[i]);
    PassageLegRecord leg;
    leg.LegType = i < legTypes.size() ? legTypes[i] : int16_t{0};
    r.Legs.push_back(leg);
  }
  return r;
}
// The routes as slots 1 to n of the table.
inline void SetRouteTable(std::vector<RouteRecord> routes) {
  routes.insert(routes.begin(), RouteRecord());
  Routes::S().RouteTable = std::move(routes);
  Routes::S().RouteCount = static_cast<int16_t>(Routes::S().RouteTable.size() - 1);
}

class RouteEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ProgramTitle = "Quorvel";
    ErrorReport::Install();
    user = MakeDir("user");
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
    auto& h = Routes::H();
    h.CourseDistance = [this](bool gc, const GeoPosition& from, const GeoPosition& to, double& course,
                              double& distance) {
      calls.push_back(std::string(gc ? "GC" : "RL") + "(" + Num(from.lat) + "," + Num(to.lat) + ")");
      course = gc ? 45.0 : 90.0;
      distance = (to.lat - from.lat) / 60.0;
    };
    h.GetMagVar = [](const GeoPosition& p, float& variation) {
      variation = static_cast<float>(p.lat / 36000.0);
      return true;
    };
    h.SetPassagePlanState = [this](int16_t state) { calls.push_back("PassageState(" + std::to_string(state) + ")"); };
    h.ClearPassageTrials = [this] { calls.push_back("ClearPassageTrials"); };
    Routes::InitRoutesData();
    calls.clear();
  }
  void TearDown() override {
    ResetModules();
    TestEnv::TearDown();
  }
  static void ResetModules() {
    Routes::Reset();
    DBCatalogue::Reset();
    Chart::Reset();
    Registry::Reset();
    Globals::Reset();
  }
  static std::string Num(double v) {
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  }

  fs::path Folder() const { return user / "Routes"; }
  fs::path Index() const { return Folder() / "qlx00000.rte"; }
  static fs::path Fixture(const std::string& name) { return fs::path(TEST_SOURCE_DIR) / "../../fixtures/routes" / name; }
  static std::string Read(const fs::path& file) { return Platform::Fs::ReadAll(file); }
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    Platform::Fs::AtomicWrite(file, bytes);
  }
  // Copies a fixture into the Routes folder as `file` and opens it as the
  // index line `name` would.
  void OpenFixture(const std::string& fixture, const std::string& file = "qlx00001.rte",
                   const std::string& name = "From index") {
    Write(Folder() / file, Read(Fixture(fixture)));
    Routes::S().RouteDBName = name;
    Routes::S().RouteDBFile = file;
    Routes::OpenRouteDB();
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }

  // A route point as the tests place them.
  static PointRecord Point(const std::string& name, int16_t number, double lat, double lon) {
    PointRecord p;
    p.Name = name;
    p.Number = number;
    p.Position.wgs84 = GeoPosition{lon, lat};
    p.LabelMode = 1;
    p.HasShiftData = 1;
    return p;
  }
  static RouteRecord Route(const std::string& name, int16_t number, const std::vector<PointRecord>& points,
                           const std::vector<int16_t>& legTypes) {
    return MakeRoute(name, number, points, legTypes);
  }
  static void SetTable(std::vector<RouteRecord> routes) { SetRouteTable(std::move(routes)); }

  fs::path user;
  std::vector<std::string> calls;
};

// Runs a program with arguments: its exit code and standard output, or
// nullopt when it could not run.
struct RunResult {
  int code = -1;
  std::string out;
};
inline std::optional<RunResult> RunProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return std::nullopt;
  return RunResult{p.exitCode(), p.readAllStandardOutput().toStdString()};
}

}  // namespace RouteTest
