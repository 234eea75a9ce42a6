// The DDE target feed: POSITION commands through the topic's socket in
// batches of 101 (one per target), next to a bare echo server on the same
// kind of socket (the floor: the socket and the event loop alone); and one
// redraw of the demo chart with 101 targets online, labels and predictors on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <memory>
#include <string>

#include "demo_chart_view.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/ipc.h"
#include "qt_bench_main.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/targets/dde_display.h"
#include "velkar/targets/dde_feed.h"

namespace {

// Both the commands per batch and the answers SendBatch waits for, so each command must bring back
// exactly one line.
constexpr int kBatch = 101;

// A batch of POSITION commands, one per target number.
std::string Batch() {
  std::string text;
  for (int n = 1; n <= kBatch; ++n) {
    char line[128];
    // The newline ends a command. For n = 101 the line carries 50.101000, -1.101000 and, as (101 *
    // 7) % 360, the value 347; the remainder keeps that field within 0 to 359.
    std::snprintf(line, sizeof line, "EXECUTE POSITION,%d,%.6f,%.6f,%.1f,%d,TARGET %03d,0\n", n, 50.0 + n / 1000.0,
                  -1.0 - n / 1000.0, 8.5, (n * 7) % 360, n);
    text += line;
  }
  return text;
}

// Sends the batch and waits on the event loop for its `kBatch` answers.
bool SendBatch(QLocalSocket& client, const std::string& batch) {
  client.write(batch.data(), static_cast<qint64>(batch.size()));
  client.flush();
  int answers = 0;
  // The answering end may live in this same thread, as the echo server does, so the loop must keep
  // turning here; a blocking wait on the client would starve it. The spin limit turns a lost
  // answer into false instead of an endless loop.
  for (int spins = 0; answers < kBatch && spins < 1000000; ++spins) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // One pass of the loop can deliver several answers, so all complete lines are drained. They
    // are counted, not compared with an expected text.
    while (client.canReadLine()) {
      client.readLine();
      ++answers;
    }
  }
  return answers == kBatch;
}

bool Connect(QLocalSocket& client, const QString& name) {
  client.connectToServer(name);
  for (int spins = 0; client.state() != QLocalSocket::ConnectedState && spins < 100000; ++spins)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  return client.state() == QLocalSocket::ConnectedState;
}

void BM_PositionBatchesThroughTheFeed(benchmark::State& state) {
  QTemporaryDir runtime;
  // Set before the feed starts, so that a socket path taken from this variable falls in the
  // temporary folder.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  Targets::ResetDde();
  Targets::StartDdeFeed();
  Targets::Dde().Online = true;
  QLocalSocket client;
  if (!Connect(client, QString::fromStdString(Targets::DdeServer()->SocketPath().string())))
    return state.SkipWithError("no connection to the feed");
  const std::string batch = Batch();
  for (auto _ : state)
    if (!SendBatch(client, batch)) return state.SkipWithError("answers missing");
  // Targets are stored from index 0, so 101 commands leave 100 as the highest index. This catches
  // commands that were answered but not stored.
  if (Targets::Dde().HighestDde != kBatch - 1) state.SkipWithError("not every target was stored");
  state.counters["commands_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
  Targets::ResetDde();
}
BENCHMARK(BM_PositionBatchesThroughTheFeed)->Unit(benchmark::kMicrosecond);

void BM_BareEchoOfTheSameLines(benchmark::State& state) {
  QTemporaryDir runtime;
  QLocalServer server;
  const QString name = runtime.path() + "/echo";
  if (!server.listen(name)) return state.SkipWithError("no echo server");
  // Declared after the server so that it is destroyed first: the socket is the server's child, and
  // the opposite order would delete it twice.
  std::unique_ptr<QLocalSocket> peer;
  QObject::connect(&server, &QLocalServer::newConnection, [&] {
    peer.reset(server.nextPendingConnection());
    QObject::connect(peer.get(), &QLocalSocket::readyRead, [&] {
      // One readyRead can cover many lines, hence the loop; an incomplete last line stays buffered
      // until the next signal.
      while (peer->canReadLine()) {
        peer->readLine();
        peer->write("PROCESSED\n");
      }
      peer->flush();
    });
  });
  QLocalSocket client;
  if (!Connect(client, name)) return state.SkipWithError("no connection to the echo server");
  const std::string batch = Batch();
  for (auto _ : state)
    if (!SendBatch(client, batch)) return state.SkipWithError("answers missing");
  state.counters["commands_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareEchoOfTheSameLines)->Unit(benchmark::kMicrosecond);

void BM_RedrawWith101TargetsOnline(benchmark::State& state) {
  DemoChartView view(1024, 768);
  if (!view.Open()) return state.SkipWithError(view.error.c_str());
  ChartViewServices::H().GetFeatureSwitches = [] {
    ChartViewServices::FeatureSwitches on;
    on.dde = true;
    return on;
  };
  Targets::ResetDde();
  Targets::InstallDde();
  Targets::DdeH().ProcessEvents = [] { QCoreApplication::processEvents(); };
  Targets::DdeH().SetLabDDE = nullptr;
  auto& s = Targets::Dde();
  s.Online = true;
  s.Labels = s.Predictors = true;
  s.PredictorMinutes = 6;
  for (int n = 1; n <= kBatch; ++n) {
    OravelGeoPosition g{};
    // Spreads the targets over rows of 11 on the chart: n = 1 lands at pixel (300, 300), n = 12 at
    // (300, 420), n = 101 at (450, 1380).
    Oravel::GetLatLong(1, 0, g, OravelChartPixelPoint{300 + ((n - 1) % 11) * 150, 300 + ((n - 1) / 11) * 120});
    char command[128];
    // Dividing by 3600 turns seconds of arc into the degrees the command takes: 180000 becomes 50.
    std::snprintf(command, sizeof command, "POSITION,%d,%.8f,%.8f,10,%d,T%03d,0", n, g.latitude / 3600,
                  g.longitude / 3600, (n * 37) % 360, n);
    // Runs the command directly, without a socket and so without the EXECUTE prefix; only the
    // redraw below is timed.
    Targets::ExecuteDdeCommand(command);
  }
  s.ActiveDde = 7;
  for (auto _ : state) ChartDisplay::RedrawChartView();
  state.counters["targets"] = kBatch;
  Targets::ResetDde();
}
BENCHMARK(BM_RedrawWith101TargetsOnline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
