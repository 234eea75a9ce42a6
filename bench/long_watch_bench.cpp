// A long watch in the started program: Velkar started as main() starts it,
// GPS mode at start-up, the demo passage played into the GPS port and the demo
// traffic into the AIS port (each a pty of this program's), the track
// recording every minute, the log writing an automatic entry every minute and
// the chart following the vessel (Auto-Scroll).
// The clock is the manual one the tests use: each main-timer tick is one
// second of sailing, so a day passes in minutes. Every simulated hour it
// prints the resident memory (VmRSS) with the sizes of what the program keeps
// (AIS targets, track points, log entries, widgets, objects), and at the end
// the growth over the last twelve hours, which must stay under 5 MB.
//
//   long_watch_bench [--hours N]     (24 by default; off screen unless a
//                                     platform is asked for)
//
// The passage lasts about forty minutes and is played again and again; each
// round of the traffic comes from other ships on other headings (their MMSIs
// moved on, their courses and headings turned), as a day brings new ships and
// takes the old ones out of range.
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QPushButton>
#include <QTimeZone>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"
#include "outside/communications/binding/communications_binding.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/serial.h"
#include "tools/chartkit/chartkit.h"
#include "tools/nmeasim/nmea_sim.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"
#include "velkar/vessel/vessel.h"

namespace {

namespace fs = std::filesystem;
namespace Setting = Registry::Setting;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::string Checksummed(const std::string& body) {
  unsigned x = 0;
  for (const char c : body.substr(1)) x ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", x);
  return body + tail;
}

// A field of `width` bits at `at` of the payload's bits, read and written.
long Field(const std::vector<int>& bits, int at, int width) {
  long v = 0;
  for (int i = at; i < at + width; ++i) v = (v << 1) | bits[static_cast<size_t>(i)];
  return v;
}
void SetField(std::vector<int>& bits, int at, int width, long v) {
  for (int i = at + width - 1; i >= at; --i, v >>= 1) bits[static_cast<size_t>(i)] = static_cast<int>(v & 1);
}

// The sentence as another ship would send it in round `round` of the
// traffic: the message's MMSI (bits 8 to 37 of the first part's payload)
// raised by 1000 a round, and a position report's course and heading turned
// by 13 degrees a round; later parts of a message are unchanged.
std::string AsShipOfRound(const std::string& sentence, int round) {
  std::vector<std::string> f;
  std::stringstream in(sentence.substr(0, sentence.find('*')));
  for (std::string field; std::getline(in, field, ',');) f.push_back(field);
  if (round == 0 || f.size() < 7 || f[2] != "1" || f[5].size() < 7) return sentence;
  std::vector<int> bits;
  for (const char c : f[5]) {
    int v = c - 48;
    if (v > 40) v -= 8;
    for (int i = 5; i >= 0; --i) bits.push_back((v >> i) & 1);
  }
  SetField(bits, 8, 30, Field(bits, 8, 30) + 1000L * round);
  const long type = Field(bits, 0, 6);
  // Course in tenths (3600 not known) and true heading in degrees (511 not known).
  const int course = type <= 3 ? 116 : 112, heading = type <= 3 ? 128 : 124;
  if ((type <= 3 || type == 18) && bits.size() >= static_cast<size_t>(heading + 9)) {
    if (const long c = Field(bits, course, 12); c < 3600) SetField(bits, course, 12, (c + 130L * round) % 3600);
    if (const long h = Field(bits, heading, 9); h < 360) SetField(bits, heading, 9, (h + 13L * round) % 360);
  }
  std::string payload;
  for (size_t at = 0; at < bits.size(); at += 6) {
    int v = 0;
    for (size_t i = at; i < at + 6; ++i) v = (v << 1) | bits[i];
    payload += static_cast<char>(v < 40 ? v + 48 : v + 56);
  }
  f[5] = payload;
  std::string body = f[0];
  for (size_t i = 1; i < f.size(); ++i) body += "," + f[i];
  return Checksummed(body);
}

// One end of a pty for the program (its device mapped to a port number),
// this program writing into the other.
struct Feed {
  int master = -1, slave = -1;
  std::string device;
  explicit Feed(int port) {
    master = NmeaSim::OpenPty(device, slave);
    if (master >= 0) Platform::Serial::SetPortDevice(port, device);
  }
  ~Feed() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // Writes the bytes and waits (at most 50 ms) until the program's end can
  // read them, so that the next tick's poll takes them.
  void Write(const std::string& bytes) {
    if (bytes.empty()) return;
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
    pollfd p{slave, POLLIN, 0};
    ::poll(&p, 1, 50);
  }
};

struct Sizes {
  int aisTargets = 0;
  size_t trackPoints = 0, trackSegments = 0, logEntries = 0, widgets = 0, objects = 0, prompts = 0;
};

size_t CountObjects(const QObject* o) {
  size_t n = 1;
  for (const QObject* c : o->children()) n += CountObjects(c);
  return n;
}

// The Vessel menu opened and its "Auto-Scroll" item chosen, as the user does
// once the vessel is active; true when it is on.
bool TurnOnAutoscroll() {
  if (Vessel::IsVesselActive() == 0) return false;
  MainMenuBar* bar = QuorvelMain::S().MainWindow->Menus();
  if (QMenu* menu = bar->TopMenu("MVesselMain")) emit menu->aboutToShow();
  QAction* item = bar->Action("MVessel", 2);
  if (!item || !item->isEnabled()) return false;
  if (!MainMenus::IsChecked("MVessel", 2)) item->trigger();
  return MainMenus::IsChecked("MVessel", 2);
}

Sizes Measure(const Platform::ScriptedPrompter& prompter) {
  Sizes s;
  s.aisTargets = Communications::GetNoAisTargets();
  for (const auto& segment : Tracks::S().TrackStore) s.trackPoints += segment.size();
  s.trackSegments = Tracks::S().TrackStore.size();
  s.logEntries = Logs::S().Log.Entries.size();
  s.widgets = static_cast<size_t>(QApplication::allWidgets().size());
  for (QWidget* w : QApplication::topLevelWidgets()) s.objects += CountObjects(w);
  s.prompts = prompter.Records().size();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int hours = 24;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--hours") hours = std::max(1, std::atoi(argv[i + 1]));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  // A home of its own, as the tests give the program.
  BenchSupport::ScratchFolder home("long-watch");
  for (const auto& [var, sub] : std::vector<std::pair<const char*, const char*>>{
           {"HOME", ""}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
           {"XDG_CACHE_HOME", ".cache"}, {"XDG_RUNTIME_DIR", "run"}, {"XDG_DOCUMENTS_DIR", "Documents"},
           {"SUITE_COMMON_DATA", "common"}}) {
    fs::create_directories(home.path / sub);
    setenv(var, (home.path / sub).c_str(), 1);
  }
  fs::permissions(home.path / "run", fs::perms::owner_all, fs::perm_options::replace);
  // The magnetic model files beside the program, as an installed program has them.
  setenv("SUITE_PROGRAM_DIR", PROGRAM_DIR, 1);

  Platform::Application app(argc, argv);
  QApplication::setApplicationName("Velkar");
  auto prompter = std::make_shared<Platform::ScriptedPrompter>();
  Platform::SetPrompter(prompter);
  auto clock = std::make_shared<Platform::ManualClock>(
      QDateTime(QDate(2026, 12, 3), QTime(10, 0), QTimeZone::systemTimeZone()));
  Platform::SetClock(clock);

  const fs::path charts = home.path / "charts", user = home.path / "user";
  fs::create_directories(charts);
  fs::create_directories(user);
  const ChartKit::DemoResult demo = ChartKit::WriteDemo(charts.string());
  const std::vector<std::string> passage = Lines(demo.nmeaLog), traffic = Lines(demo.aisLog);
  if (passage.size() < 3 || traffic.empty()) {
    std::fprintf(stderr, "long_watch_bench: the demo passage or traffic is empty\n");
    return 1;
  }

  // The settings a user leaves for a watch: GPS at start-up, AIS on port 2,
  // the track recorded every minute and shown.
  Globals::S().SettingsSection = Globals::EditionSection(1);
  const std::pair<Registry::SettingIndex, const char*> settings[] = {
      {Setting::MainDataPath, nullptr},          {Setting::UserDataPath, nullptr},
      {Setting::MainInstall, "1"},               {Setting::WindowState, "0"},
      {Setting::AutoStartupGPS, "2"},            {Setting::Fixora, " 1"},
      {Setting::AISEnable, "-1"},                {Setting::AISUseFixora, "False"},
      {Setting::AISPort, "2"},                   {Setting::AISLabels, "1"},
      {Setting::VesselTrackMode, "True"},        {Setting::VesselTrackDisplay, "True"},
      {Setting::VesselTrackTimeMode, "True"},    {Setting::VesselTrackTimeInterval, "1"},
      {Setting::VesselTrackCourseMode, "False"}, {Setting::VesselTrackDistanceMode, "False"}};
  for (const auto& [setting, value] : settings) Registry::WriteSetting(setting, value ? value : "");
  Registry::WriteSetting(Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Setting::UserDataPath, user.string());
  Feed gps(1), ais(2);
  if (gps.master < 0 || ais.master < 0) {
    std::fprintf(stderr, "long_watch_bench: no pty\n");
    return 1;
  }

  // What main() installs, then the start-up; the licence is accepted and at
  // the first fix the user opens the chart offered for the position.
  AppInstall::InstallModules();
  QuorvelMain::S().Features.Edition = 1;
  QuorvelMain::S().Ui.Wait = [](int) {};
  prompter->QueueForm([](QDialog* dialog) {
    if (auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog)) licence->ComAccept()->click();
    return dialog->result();
  });
  prompter->QueueForm([](QDialog* dialog) {
    if (auto* open = dialog->findChild<QPushButton*>("ComOpen")) open->click();
    return dialog->result();
  });
  if (!QuorvelMain::Main("NOSPLASH") || QuorvelMain::S().MainWindow == nullptr) {
    std::fprintf(stderr, "long_watch_bench: the program did not start\n");
    return 1;
  }
  MainLoop::EnableTimer(false);
  QApplication::processEvents();

  std::printf("%5s %9s %8s %7s %8s %6s %7s %8s %8s %7s\n", "hour", "VmRSS MB", "heap MB", "targets", "trk pts", "trk sg",
              "log ent", "widgets", "objects", "prompts");
  std::vector<double> rss;
  auto report = [&](int hour) {
    const Sizes s = Measure(*prompter);
    rss.push_back(ResidentMb());
    const double heap = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    std::printf("%5d %9.1f %8.1f %7d %8zu %6zu %7zu %8zu %8zu %7zu\n", hour, rss.back(), heap, s.aisTargets, s.trackPoints,
                s.trackSegments, s.logEntries, s.widgets, s.objects, s.prompts);
    std::fflush(stdout);
  };
  report(0);

  const size_t seconds = passage.size() / 3;
  double aisDue = 0;
  size_t aisAt = 0;
  int round = 0;
  bool autoscroll = false;
  for (int hour = 1; hour <= hours; ++hour) {
    for (int s = 0; s < 3600; ++s) {
      const size_t at = static_cast<size_t>((hour - 1) * 3600 + s) % seconds;
      gps.Write(passage[3 * at] + "\r\n" + passage[3 * at + 1] + "\r\n" + passage[3 * at + 2] + "\r\n");
      // Six traffic sentences for every ten seconds of the passage.
      std::string sentences;
      for (aisDue += 0.6; aisDue >= 1; aisDue -= 1) {
        if (aisAt == traffic.size()) {
          aisAt = 0;
          ++round;
        }
        sentences += AsShipOfRound(traffic[aisAt++], round) + "\r\n";
      }
      ais.Write(sentences);
      // The automatic log every minute, set again on each day's new log as
      // the user does in the log window.
      if (Logs::S().Log.LogDate != 0 && Logs::S().Log.AutoLog == 0) {
        Logs::S().Log.AutoLog = 1;
        Logs::S().Log.AutoInterval = 1;
      }
      // The chart follows the vessel.
      if (!autoscroll) autoscroll = TurnOnAutoscroll();
      QApplication::processEvents();
      clock->AdvanceSeconds(1);
      MainLoop::MainTimerTick();
    }
    report(hour);
  }

  // Twelve hours back, or the start on a shorter run.
  const double growth = rss.back() - rss[rss.size() >= 13 ? rss.size() - 13 : 0];
  std::printf("growth over the last %d hours: %.1f MB (limit 5 MB over 12): %s\n", std::min(hours, 12), growth,
              growth < 5 ? "levelled off" : "GROWING");
  std::printf("vessel mode at the end: %d\n", static_cast<int>(Vessel::GetVesselMode()));
  MainLoop::EnableTimer(false);
  QuorvelMain::Reset();
  Platform::SetPrompter(nullptr);
  Platform::SetClock(nullptr);
  return growth < 5 ? 0 : 1;
}
