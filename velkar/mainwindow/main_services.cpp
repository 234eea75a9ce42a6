// The shutdown, the main window's placement, and the main module's services.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tide_program.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_paths.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"

namespace QuorvelMain {
namespace {

namespace stdfs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;
using MainModules::Call;

constexpr int kTwipsPerPixel = 15;
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 25;
constexpr int kVersionRevision = 7;

SettingWriter& Writer() {
  static SettingWriter writer;
  return writer;
}

void Write(int16_t index, double value) {
  const std::string text = Vb::Str(value);
  if (Writer())
    Writer()(index, text);
  else
    Registry::WriteSetting(index, text);
}

// The tide program's process is there (a process that has ended but was not
// yet reaped counts as gone).
bool ProcessRunning(int64_t pid) {
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

ActivateProcess& Activator() {
  static ActivateProcess activate;
  return activate;
}

// Until the tide program offers a way to be brought forward, activating it
// only makes sure that it is still there.
bool Activate(int64_t pid) { return Activator() ? Activator()(pid) : ProcessRunning(pid); }

std::string FolderText(const stdfs::path& folder) {
  std::string text = Platform::Text::Utf8ToCp1252(folder.string());
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

// Writes a copy of `from` beside `to` under a temporary name; Commit renames
// it over `to`. A copy that is never committed is removed.
class StagedCopy {
 public:
  StagedCopy(const stdfs::path& from, const stdfs::path& to) : m_to(to) {
    const std::string bytes = Platform::Fs::ReadAll(from);
    m_temp = to.parent_path() / ("." + to.filename().string() + ".part");
    std::ofstream out(m_temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      Discard();
      Platform::Raise(75, Platform::ErrorDescription(75) + ": " + to.string());
    }
  }
  ~StagedCopy() { Discard(); }
  void Commit() {
    std::error_code ec;
    stdfs::rename(m_temp, m_to, ec);
    if (ec) Platform::Raise(75, Platform::ErrorDescription(75) + ": " + m_to.string());
    m_temp.clear();
  }
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

 private:
  void Discard() {
    if (m_temp.empty()) return;
    std::error_code ec;
    stdfs::remove(m_temp, ec);
    m_temp.clear();
  }
  stdfs::path m_to, m_temp;
};

// Where a file of the region goes: the installed file of that name whatever
// its letter case, else the name as given.
stdfs::path Destination(const stdfs::path& folder, const std::string& name) {
  if (auto found = Platform::Fs::Find(folder, name)) return *found;
  return folder / name;
}

bool IsFileFailure(int number) { return number == 53 || number == 75 || number == 76; }

std::string DescriptionOf(const Platform::VbError& failure) {
  return failure.description.empty() ? Platform::ErrorDescription(failure.number) : failure.description;
}

// What an exit asked for from outside tells instead of asking: each question
// goes to standard error and gets the answer that changes nothing (Cancel,
// No, an empty text, a form rejected).
class QuietPrompter : public Platform::Prompter {
 public:
  int MsgBox(const std::string& text, int flags, const std::string&) override {
    Tell("message", text);
    switch (Mb::ButtonsOf(flags)) {
      case Mb::OKOnly: return Mb::OK;
      case Mb::YesNo: return Mb::No;
      case Mb::AbortRetryIgnore: return Mb::Abort;
      default: return Mb::Cancel;
    }
  }
  std::string InputBox(const std::string& prompt, const std::string&, const std::string&) override {
    Tell("question", prompt);
    return {};
  }
  int ListPick(const std::string& prompt, const std::string&, const std::vector<std::string>&) override {
    Tell("question", prompt);
    return -1;
  }
  std::string OpenFile(const std::string& title, const std::string&, const std::string&) override {
    Tell("question", title);
    return {};
  }
  std::string SaveFile(const std::string& title, const std::string&, const std::string&) override {
    Tell("question", title);
    return {};
  }
  std::string ChooseFolder(const std::string& title, const std::string&) override {
    Tell("question", title);
    return {};
  }
  int ShowModal(QDialog*, const std::string& name) override {
    Tell("form", name);
    return 0;
  }
  bool IsModalUp() override { return false; }
  static void Tell(const char* kind, const std::string& text) {
    std::string line = Platform::Text::FromCp1252(text).toStdString();
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "velkar: at the exit, %s not shown: %s\n", kind, line.c_str());
    std::fflush(stderr);
  }
};

// A database save at exit. When it fails the user may retry (after freeing
// the folder, say) or cancel the exit; false when the exit is cancelled.
// Without questions a failure is told on standard error and the exit goes on.
bool SaveAtExit(const char* procedure, const std::function<void()>& save, bool ask) {
  for (;;) {
    Platform::VbError failure;
    if (Platform::CatchVbError([&] { Call(save); }, [&](const Platform::VbError& e) { failure = e; }))
      return true;
    const std::string description = DescriptionOf(failure);
    if (!ask) {
      QuietPrompter::Tell("error", "Error in '" + std::string(procedure) + "' " + description);
      return true;
    }
    const int answer = Platform::GetPrompter().MsgBox(
        "Error in '" + std::string(procedure) + "'\r\n" + description +
            "\r\n\r\nThe changes are not saved. Retry the save, or Cancel to keep the program running.",
        Mb::RetryCancel | Mb::Exclamation, Globals::S().ProgramTitle);
    // Ended from outside while the question was open: nothing more to do.
    if (S().Ended) return false;
    if (answer != Mb::Retry) return false;
  }
}

// One step after the saves: its failure reported, or told on standard error.
template <class F>
void ExitStep(const char* procedure, bool ask, F&& body) {
  if (ask) {
    Platform::ErrorTail(procedure, std::forward<F>(body));
    return;
  }
  Platform::CatchVbError(std::forward<F>(body), [procedure](const Platform::VbError& e) {
    QuietPrompter::Tell("error", "Error in '" + std::string(procedure) + "' " + DescriptionOf(e));
  });
}

// The exit: the databases are saved before anything is stopped, so that an
// exit cancelled at a failing save leaves the program as it was (GPS mode,
// the active waypoint, the alarms, the open windows). Only then GPS mode
// stops, the windows close, the log is written and the chart closed.
bool Exit(bool ask) {
  State& s = S();
  if (s.Ended) return true;
  if (s.ShuttingDown && (ask || s.EndingQuietly)) return true;
  s.ShuttingDown = true;
  std::shared_ptr<Platform::Prompter> asking;
  if (!ask) {
    s.EndingQuietly = true;
    asking = Platform::CurrentPrompter();
    Platform::SetPrompter(std::make_shared<QuietPrompter>());
  }
  const Platform::ScopeGuard putBack([&] {
    if (!ask) Platform::SetPrompter(asking);
  });
  MainModules::Hooks& m = MainModules::H();
  ExitStep("HandleChartKey", ask, [&] { Call(m.HandleChartKey, 27); });
  for (const auto& [procedure, save] : {std::pair{"SaveWaypointDB", &m.SaveWaypointDB},
                                        std::pair{"SaveRouteDB", &m.SaveRouteDB},
                                        std::pair{"SaveBoundaryDB", &m.SaveBoundaryDB}}) {
    if (SaveAtExit(procedure, *save, ask)) continue;
    // Ended from outside meanwhile, or the exit cancelled: all stays as it was.
    if (s.Ended) return true;
    s.ShuttingDown = false;
    return false;
  }
  if (s.Ended) return true;
  // GPS mode stops before the log is written, so that the point the vessel
  // adds as it goes off line is in the saved track.
  ExitStep("StopGPSMode", ask, [&] { Call(m.StopGPSMode, true); });
  // The other windows close in the order they were opened.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == s.MainWindow || !w->isVisible() || w->windowType() == Qt::Desktop) continue;
      ExitStep("Form_Unload", ask, [&] { w->close(); });
    }
  }
  ExitStep("SaveLog", ask, [&] { Call(m.SaveLog); });
  ExitStep("CloseChart", ask, [&] { Call(m.CloseChart); });
  ExitStep("RestoreSystemPalette", ask, [&] { Call(m.RestoreSystemPalette); });
  MainLoop::EnableTimer(false);
  if (s.MainWindow && s.MainWindow->isVisible()) s.MainWindow->close();
  s.Ended = true;
  if (s.Ui.EndProcess)
    s.Ui.EndProcess();
  else
    QCoreApplication::exit(0);
  return true;
}

}  // namespace

// ---- shutdown

bool ShutDownProgram() { return Exit(true); }

void EndOnRequest(const std::string& what) {
  std::fprintf(stderr, "velkar: %s: saving and ending\n", what.c_str());
  std::fflush(stderr);
  Exit(false);
}

// ---- window placement

void SetSettingWriter(SettingWriter writer) { Writer() = std::move(writer); }

void WritePlacement(const Placement& p) {
  if (p.state == 1) return;
  Write(Setting::WindowState, p.state);
  if (p.state != 0) return;
  Write(Setting::WindowTop, p.top);
  Write(Setting::WindowLeft, p.left);
  Write(Setting::WindowWidth, p.width);
  Write(Setting::WindowHeight, p.height);
}

Placement PlacementOf(const QWidget& window) {
  Placement p;
  p.state = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
  const QRect frame = window.frameGeometry();
  p.left = frame.x() * kTwipsPerPixel;
  p.top = frame.y() * kTwipsPerPixel;
  p.width = window.width() * kTwipsPerPixel;
  p.height = window.height() * kTwipsPerPixel;
  return p;
}

void ApplyPlacement(QWidget& window) {
  auto number = [](int16_t index) {
    return static_cast<float>(Vb::Val(Registry::ReadSetting(index)));
  };
  float left = number(Setting::WindowLeft);
  if (left < -1) left = -1;
  const float top = number(Setting::WindowTop);
  const float width = number(Setting::WindowWidth);
  const float height = number(Setting::WindowHeight);
  const int16_t state = Vb::CInt(Vb::Val(Registry::ReadSetting(Setting::WindowState)));
  // The window's designed size; the stored width and height are the client
  // area's logical units and do not size the window.
  if (!window.testAttribute(Qt::WA_Resized)) window.resize(1024, 720);
  if (left != -1 && top != -1 && width != -1 && height != -1)
    window.move(static_cast<int>(std::lround(left / kTwipsPerPixel)),
                static_cast<int>(std::lround(top / kTwipsPerPixel)));
  window.setWindowState(state == 2 ? Qt::WindowMaximized
                        : state == 1 ? Qt::WindowMinimized
                                     : Qt::WindowNoState);
}

// ---- services

void ReprojectAllObjects() {
  MainModules::Hooks& m = MainModules::H();
  Call(m.ProjectWaypoints);
  Call(m.ProjectRoutePoints);
  Call(m.ProjectBoundaryMarks);
  Call(m.ProjectVectors);
  Call(m.ProjectDividers);
  Call(m.ReprojectVessel);
  Call(m.ReprojectAlarms);
  Call(m.ReprojectTracks);
}

std::string GetVersionString() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
}

std::string GetFullVersionString() {
  return GetVersionString() + "." + std::to_string(kVersionRevision);
}

void SetActivateProcess(ActivateProcess activate) { Activator() = std::move(activate); }

void RunOtherProg(int16_t index) {
  if (index != 0) return;
  Platform::ErrorTail("RunOtherProg", [] {
    State& s = S();
    if (s.TideProgramPid != 0) {
      if (Activate(s.TideProgramPid)) return;
      // The copy we started has gone: start a new one.
      s.TideProgramPid = 0;
    }
    const std::optional<stdfs::path> program = Globals::FindTideProgram();
    if (!program) {
      Platform::GetPrompter().MsgBox(
          "Cannot find " + FolderText(Globals::S().TideProgramFolder) + "Marivex.exe or " +
              FolderText(Globals::S().ProgramFolder) + "marivex",
          Mb::OKOnly | Mb::Exclamation, Globals::S().ProgramTitle);
      return;
    }
    // An argument list: a path with blanks stays one argument.
    qint64 pid = 0;
    const QString path = QString::fromStdString(program->string());
    if (!QProcess::startDetached(path, {"/NOSPLASH"}, QString::fromStdString(program->parent_path().string()),
                                 &pid) ||
        pid <= 0)
      Platform::Raise(75, "Cannot start " + Platform::Text::Utf8ToCp1252(program->string()));
    s.TideProgramPid = pid;
  });
}

void SelectChartDataPath() {
  Common::FrmPaths form(Common::MainWindow());
  const QString current = Platform::Text::FromCp1252(
      Globals::PathToSetting(Globals::S().ChartDataFolder, false));
  form.PSDir()->SetPath(current.isEmpty() ? QDir::homePath() : current);
  form.PSDrive()->RestoreDrive(form.PSDir()->Path());
  Platform::GetPrompter().ShowModal(&form, "FrmPaths");
  if (form.Tag() == "Cancel") return;
  const std::string chosen = Platform::Text::ToCp1252(form.PSDir()->Path());
  Globals::SetChartDataFolder(Globals::PathFromSetting(chosen));
}

void InstallTideRegion() {
  Platform::Prompter& prompter = Platform::GetPrompter();
  const std::string title = Globals::S().ProgramTitle;
  prompter.MsgBox(
      "If your Varnholt Tidal Data is on a floppy disc\nYou should place it in the 'A' drive now",
      Mb::OKOnly | Mb::Exclamation, title);
  Common::BrowseRequest request;
  request.Caption = "Browse";
  request.Prompt = "Select the Disc Drive and Folder for the Varnholt Tidal Region(s).";
  request.Path = QDir("/media").exists() ? "/media" : Platform::Text::ToCp1252(QDir::homePath());
  request.Pattern = "*.hdr";
  request.FoldersOnly = true;
  const std::string chosen = Common::ShowFrmBrowse(request);
  if (chosen.empty()) return;

  MainWindowServices::SetStatusPanel(1, "Copying Varnholt files");
  auto pointer = std::make_unique<ChartFields::BusyPointer>();
  bool installed = false, failed = false, declined = false;
  auto notFound = [&] {
    pointer.reset();
    prompter.MsgBox("No Varnholt Tidal Data was found", Mb::OKOnly | Mb::Critical, title);
    failed = true;
  };
  try {
    const stdfs::path source = Globals::PathFromSetting(chosen);
    const stdfs::path target = Globals::S().ChartDatFolder;
    for (const std::string& header : Platform::Fs::List(source, "*.Hdr")) {
      if (failed) continue;
      try {
        // The companion shares the header's name up to its extension.
        const std::string stem = header.substr(0, header.rfind('.'));
        const std::optional<stdfs::path> companion = Platform::Fs::Find(source, stem + ".Hrm");
        if (!companion) Platform::Raise(53, Platform::ErrorDescription(53) + ": " + stem + ".Hrm");
        const stdfs::path headerTo = Destination(target, header);
        const stdfs::path companionTo = Destination(target, companion->filename().string());
        std::error_code ec;
        if (stdfs::exists(headerTo, ec) || stdfs::exists(companionTo, ec)) {
          pointer.reset();
          const int answer = prompter.MsgBox("The tidal region " + stem +
                                                 " is already installed.\nDo you want to replace it?",
                                             Mb::YesNo | Mb::Question, title);
          pointer = std::make_unique<ChartFields::BusyPointer>();
          if (answer != Mb::Yes) {
            declined = true;
            continue;
          }
        }
        // Both files are staged before either replaces anything.
        StagedCopy first(source / header, headerTo);
        StagedCopy second(*companion, companionTo);
        first.Commit();
        second.Commit();
        installed = true;
      } catch (const Platform::VbError& e) {
        if (!IsFileFailure(e.number)) throw;
        notFound();
      }
    }
  } catch (const Platform::VbError& e) {
    pointer.reset();
    MainWindowServices::SetStatusPanel(1, "");
    ErrorReport::ReportError("Install TideRegion", e);
    return;
  }
  MainWindowServices::SetStatusPanel(1, "");
  pointer.reset();
  if (installed) {
    Platform::ErrorTail("InitTideStream", [] { Call(MainModules::H().InitTideStream); });
    prompter.MsgBox("Varnholt Region(s) Installed", Mb::OKOnly, "");
  } else if (!failed && !declined) {
    prompter.MsgBox("No Varnholt Tidal Data was found", Mb::OKOnly | Mb::Critical, title);
  }
}

void ShowAbout() {
  FrmAbout about(Common::MainWindow());
  Platform::GetPrompter().ShowModal(&about, "FrmAbout");
}

}  // namespace QuorvelMain
