// The fixture of the ARPA target tests: the demo chart open in the recording
// chart view, an active own vessel in its middle with a six-minute predictor,
// the instrument ports taking TTM sentences that python3-nmea2 builds, the
// console's labels and the event pauses recorded, and the engine's print
// calls recorded.
#pragma once

#include <QColor>
#include <QProcess>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "navlines_env.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/targets/ais_targets.h"
#include "velkar/targets/arpa_targets.h"
#include "velkar/targets/targets.h"
#include "velkar/vessel/vessel.h"

// The data fields of one TTM sentence.
struct Ttm {
  std::string number, range, bearing, speed, course, cpa, tcpa, units = "N", name, status = "T";
};

class ArpaEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    ResetArpaModules();
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    vessel = At(0, 1150, 1000);
    Vessel::S().vessel.Predictor.Enabled = Vessel::kTrue;
    Vessel::S().vessel.Predictor.Minutes = 6.0F;
    Comm::S().settings.ARPALabels = 1;
    Comm::S().settings.ARPADelay = 20;
    SetClockSeconds(36000);
    PortsHooks::H().GetVesselMode = [] { return int16_t{2}; };
    PortsHooks::H().ShowNotice = [this](const std::string& text, int, const std::string&) {
      notices.push_back(text);
    };
    ChartViewServices::H().GetFeatureSwitches = [] {
      ChartViewServices::FeatureSwitches on;
      on.arpa = true;
      return on;
    };
    Targets::InstallArpa();
    Targets::ArpaH().SetLabARPA = [this](int index, const std::string& text) {
      labels[index] = text;
      ++labelWrites;
    };
    Targets::ArpaH().ProcessEvents = [this] {
      ++pauses;
      if (duringPause) duringPause();
    };
    NavLines::Print().PrintChartTarget = [this](int32_t x, int32_t y, float heading,
                                                int32_t colour, int32_t ux, int32_t uy) {
      prints.push_back({"Target", {x, y, static_cast<int32_t>(heading), colour, ux, uy}, {}});
      return 1;
    };
  }
  void TearDown() override {
    ResetArpaModules();
    NavLinesEnv::TearDown();
  }
  static void ResetArpaModules() {
    Targets::ResetArpa();
    Targets::ResetAis();  // the install fills the AIS side too
    ArpaInput::Reset();
    Comm::Reset();
    NmeaInput::Reset();
    PortsHooks::Reset();
    Vessel::Reset();
    ChartObjects::Reset();
    MainModules::Reset();
  }

  void SetClockSeconds(double seconds) {
    Clock().Set(QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc())
                    .addMSecs(static_cast<qint64>(seconds * 1000)));
  }

  static bool HavePynmea2() {
    return QProcess::execute("/usr/bin/python3", {"-c", "import pynmea2"}) == 0;
  }
  // Runs the builder script with `input` lines; its output lines.
  static std::vector<std::string> RunBuilder(const QStringList& args,
                                             const std::vector<std::string>& input) {
    QProcess p;
    p.start("/usr/bin/python3", QStringList{QString(TEST_SOURCE_DIR) + "/ttm_build.py"} + args);
    if (!p.waitForStarted(5000)) return {};
    for (const auto& line : input) p.write((line + "\n").c_str());
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    std::vector<std::string> out;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.trimmed().isEmpty()) out.push_back(l.trimmed().toStdString());
    return out;
  }
  // The sentences of the targets, built by python3-nmea2.
  static std::vector<std::string> Build(const std::vector<Ttm>& targets) {
    std::vector<std::string> input;
    for (const Ttm& t : targets) {
      const std::vector<std::string> f = {t.number, t.range, t.bearing, "T", t.speed, t.course,
                                          "T", t.cpa, t.tcpa, t.units, t.name, t.status,
                                          "", "", ""};
      std::string json = "[";
      for (std::size_t i = 0; i < f.size(); ++i) json += (i ? ",\"" : "\"") + f[i] + "\"";
      input.push_back(json + "]");
    }
    return RunBuilder({}, input);
  }
  // Sends the targets' sentences through the ARPA port's line handler.
  void Send(const std::vector<Ttm>& targets) {
    const auto sentences = Build(targets);
    ASSERT_EQ(sentences.size(), targets.size());
    for (const auto& s : sentences) NmeaInput::HandleARPALine(s + "\r\n");
  }

  static ArpaInput::ArpaTargetRecord& T(int index) {
    return ArpaInput::S().targets[static_cast<std::size_t>(index)];
  }

  void Redraw() {
    m_image.fill(Qt::white);
    ChartDisplay::RedrawChartView();
  }
  // The chart picture with the own vessel alone.
  QImage Plain() {
    const auto saved = ArpaInput::S();
    ArpaInput::Reset();
    Redraw();
    const QImage plain = m_image.copy();
    ArpaInput::S() = saved;
    return plain;
  }
  // The target's point on the chart picture (its first plan).
  static ChartPixelPoint Screen(int index) {
    const PositionRecord& p = T(index).Position;
    for (std::size_t k = 0; k < p.inside.size(); ++k)
      if (p.inside[k]) return GenFuncs::ChartPixelToScreen(p.pixels[k]);
    return {-1000, -1000};
  }
  // Pixels of `colour` within `radius` of the point that the plain picture
  // does not have there.
  int ColourNear(const ChartPixelPoint& at, QRgb colour, const QImage& plain, int radius = 8) const {
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int x = at.x + dx, y = at.y + dy;
        if (!m_image.rect().contains(x, y)) continue;
        if (m_image.pixel(x, y) == colour && plain.pixel(x, y) != colour) ++n;
      }
    return n;
  }

  std::map<int, std::string> labels;
  int labelWrites = 0;
  int pauses = 0;
  std::function<void()> duringPause;
  std::vector<std::string> notices;
};
