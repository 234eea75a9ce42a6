// The fixture of the DDE feed tests: the demo chart open in the recording
// chart view, the feed's topic served on its socket in the test's runtime
// folder, the console's labels recorded, the engine's print calls recorded,
// and clients of the topic: the ddefeed tool and Python's socket module.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <map>
#include <string>
#include <vector>

#include "navlines_env.h"
#include "platform/ipc.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/targets/dde_display.h"
#include "velkar/targets/dde_feed.h"

class DdeEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    Targets::ResetDde();
    MainMenus::Reset();
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ChartViewServices::H().GetFeatureSwitches = [] {
      ChartViewServices::FeatureSwitches on;
      on.dde = true;
      return on;
    };
    Targets::InstallDde();
    Targets::DdeH().SetLabDDE = [this](int index, const std::string& text) { labels[index] = text; };
    Targets::DdeH().ProcessEvents = [this] { ++pauses; };
    NavLines::Print().PrintChartTarget = [this](int32_t x, int32_t y, float heading, int32_t colour,
                                                int32_t ux, int32_t uy) {
      prints.push_back({"Target", {x, y, static_cast<int32_t>(heading), colour, ux, uy}, {}});
      return 1;
    };
    Targets::StartDdeFeed();
    ASSERT_TRUE(Targets::DdeServer()->IsListening());
  }
  void TearDown() override {
    Targets::ResetDde();
    Targets::DdeH() = Targets::DdeHooks{};
    MainMenus::Reset();
    NavLinesEnv::TearDown();
  }

  static Targets::DdeTargetRecord& T(int index) { return Targets::Dde().Targets[static_cast<std::size_t>(index)]; }
  static std::string SocketPath() { return Targets::DdeServer()->SocketPath().string(); }

  // Runs a client program to its end while this process serves the topic;
  // its standard output lines.
  static std::vector<std::string> RunClient(const QString& program, const QStringList& args,
                                            const std::string& input = {}) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000)) return {"(not started)"};
    if (!input.empty()) p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      p.waitForFinished(5);
    }
    std::vector<std::string> lines;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.isEmpty()) lines.push_back(l.toStdString());
    return lines;
  }
  // The ddefeed tool sending `lines`.
  static std::vector<std::string> Feed(const std::vector<std::string>& lines, int listen = 0) {
    std::string input;
    for (const auto& l : lines) input += l + "\n";
    QStringList args{"--socket", QString::fromStdString(SocketPath())};
    if (listen > 0) args << "--listen" << QString::number(listen);
    return RunClient(QString(TEST_BINARY_DIR) + "/bin/ddefeed", args, input);
  }
  // A few lines of Python's socket module: one connection, each line sent
  // and its answer read; `prefix` runs a command first (setpriv ...).
  static std::vector<std::string> Python(const std::vector<std::string>& lines, const QStringList& prefix = {}) {
    const char* script =
        "import socket, sys\n"
        "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
        "try:\n"
        "    s.connect(sys.argv[1])\n"
        "except OSError as e:\n"
        "    print('REFUSED', e.errno); sys.exit(0)\n"
        "f = s.makefile('rb')\n"
        "for line in sys.stdin.buffer:\n"
        "    s.sendall(line)\n"
        "    print(f.readline().decode('cp1252').rstrip('\\n'), flush=True)\n"
        "    if line.startswith(b'ADVISE'):\n"
        "        print(f.readline().decode('cp1252').rstrip('\\n'), flush=True)\n";
    std::string input;
    for (const auto& l : lines) input += l + "\n";
    QStringList args = prefix;
    args << "/usr/bin/python3" << "-c" << script << QString::fromStdString(SocketPath());
    const QString program = args.takeFirst();
    return RunClient(program, args, input);
  }

  std::map<int, std::string> labels;
  int pauses = 0;
};
