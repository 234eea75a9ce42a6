// The waypoint tests' fixture: a temporary user data folder (setting 5), the
// first edition's settings, the magnetic model on a fixed date, the
// database modules at their start, recording fakes in the hooks of the
// waypoint pieces not built yet, and helpers that answer the list, browse
// and question dialogs as a user would.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "testenv/test_env.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/waypoint_db.h"
#include "dialog_answers.h"

namespace WaypointTest {

namespace fs = std::filesystem;

class WaypointEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Globals::S().ProgramTitle = "Quorvel";
    ErrorReport::Install();
    user = MakeDir("user");
    Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
#if defined(WAYPOINTS_MODEL_DIR)
    if (fs::exists(fs::path(WAYPOINTS_MODEL_DIR) / "DGRF20.DAT")) {
      fs::create_directories(ProgramDir() / "dat");
      for (const auto& e : fs::directory_iterator(WAYPOINTS_MODEL_DIR))
        fs::copy_file(e.path(), ProgramDir() / "dat" / e.path().filename(), fs::copy_options::overwrite_existing);
      haveModel = true;
    }
#endif
    Clock().Set(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc()));
    auto& h = Waypoints::H();
    h.ProjectWaypoints = [this] { calls.push_back("ProjectWaypoints"); };
    h.DeactivateWaypoint = [this](int16_t n) { calls.push_back("DeactivateWaypoint(" + std::to_string(n) + ")"); };
    h.CreateWaypointList = [this] { calls.push_back("CreateWaypointList"); };
    MainWindowServices::H().SetStatusPanel = [this](int p, const std::string& t) {
      calls.push_back("Panel" + std::to_string(p) + "=" + t);
    };
    Waypoints::InitWayPointData();
    calls.clear();
  }
  void TearDown() override {
    ResetModules();
    TestEnv::TearDown();
  }
  static void ResetModules() {
    Waypoints::Reset();
    DBCatalogue::Reset();
    MagVar::Reset();
    MainWindowServices::Reset();
    MainModules::Reset();
    MenuServices::Reset();
    ChartObjects::Reset();
    ChartMouse::Reset();
    Registry::Reset();
    Globals::Reset();
  }

  fs::path Folder() const { return user / "Waypoint"; }
  fs::path Index() const { return Folder() / "qlx00000.way"; }
  static std::string Read(const fs::path& file) { return Platform::Fs::ReadAll(file); }
  void Write(const fs::path& file, const std::string& bytes) const {
    fs::create_directories(file.parent_path());
    Platform::Fs::AtomicWrite(file, bytes);
  }

  void AnswerList(int row, ListSeen* seen = nullptr) { WaypointTest::AnswerList(Prompter(), row, seen); }
  void AnswerBrowse(const fs::path& folder, const std::string& file = "") {
    WaypointTest::AnswerBrowse(Prompter(), folder, file);
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : const_cast<WaypointEnv*>(this)->Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }

  // A point as the tests place them.
  static PointRecord Point(const std::string& name, int16_t number, double lat, double lon) {
    PointRecord p;
    p.Name = name;
    p.Number = number;
    p.Position.wgs84 = GeoPosition{lon, lat};
    p.LabelMode = 1;
    p.HasShiftData = 1;
    return p;
  }

  fs::path user;
  bool haveModel = false;
  std::vector<std::string> calls;
};

// Runs python3 on a script with arguments; its standard output, or nullopt
// when python3 cannot run.
inline std::optional<std::string> RunPython(const std::string& script, const QStringList& args) {
  QProcess p;
  p.start("/usr/bin/python3", QStringList{"-c", QString::fromStdString(script)} + args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput().toStdString();
}

}  // namespace WaypointTest
