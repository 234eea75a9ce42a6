// The mail check over a mailbox of 10,000 position reports in a real
// dovecot on loopback: the first check (every mail fetched and applied) and
// the second (nothing new: STAT, LIST and UIDL only), beside Python's poplib
// fetching the same mailbox whole over the same server.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "pop3_peers.h"
#include "qt_bench_main.h"
#include "zentrovo/mail_check.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Dovecot;

constexpr int kMails = 10000;

// An empty `why` means the server runs and the settings are filled. After a failed start `home` is
// null and the settings keep their defaults, so test `why` before using either.
struct Mailbox {
  std::unique_ptr<Dovecot> dovecot;
  std::unique_ptr<QTemporaryDir> home;
  MailCheckSettings settings;
  std::string why;
};

Mailbox& Shared() {
  // Built once, on the first call, and then shared; the setup of server and mails therefore falls
  // outside the timed loops, which start after the benchmarks have called this.
  static Mailbox box = [] {
    Mailbox b;
    b.dovecot = std::make_unique<Dovecot>(false);
    for (int i = 0; i < kMails; ++i) {
      // 100 vessels with 100 mails each: mail 0, 100, 200 and so on belong to Vessel 0.
      const std::string vessel = "Vessel " + std::to_string(i % 100);
      // The growing number at the front gives each mail a file name of its own. Sender and
      // serviceSender below must be the same address. Only the vessel differs between the mails;
      // position and time are equal.
      b.dovecot->AddMail(std::to_string(1704067200 + i) + ".M1P1.bench",
                         "From: reports@ambrevue.example\r\nSubject: Trail from " + vessel +
                             "\r\nContent-Type: text/plain; charset=\"iso-8859-1\"\r\n\r\nAsset name: " + vessel +
                             "\r\nPosition: 50=B045'30.0\"N 001=B030'00.0\"W\r\nDate & time: 2004-11-18 14:53:07\r\n"
                             "Speed: 12.5 knots\r\nHeading: 245.0 degrees\r\n");
    }
    if (!b.dovecot->Start(b.why)) return b;
    b.home = std::make_unique<QTemporaryDir>();
    // The tracking folder, the processed file and the logs all lie below the temporary folder,
    // which QTemporaryDir removes when the mailbox is destroyed.
    const fs::path home = b.home->path().toStdString();
    fs::create_directories(home / "FileData");
    b.settings.server = "127.0.0.1";
    b.settings.port = b.dovecot->Port();
    b.settings.user = Dovecot::kUser;
    b.settings.password = Dovecot::kPassword;
    b.settings.allowPlainLogin = true;
    b.settings.serviceSender = "reports@ambrevue.example";
    b.settings.trackingFolder = home / "FileData";
    b.settings.generateRoutes = true;
    b.settings.processedFile = home / "Zentrovo.processed";
    b.settings.mailLogFolder = home / "logs";
    return b;
  }();
  return box;
}

// Clears what a check leaves on disk, so that the next one takes all mails as new. The mails on
// the server stay. Paths that do not exist yet are no error for remove and remove_all, so this
// also works before the first check.
void Forget(const Mailbox& box) {
  fs::remove_all(box.settings.trackingFolder);
  fs::create_directories(box.settings.trackingFolder);
  fs::remove(box.settings.processedFile);
  fs::remove_all(box.settings.mailLogFolder);
}

void BM_FirstCheck(benchmark::State& state) {
  Mailbox& box = Shared();
  if (!box.dovecot || !box.why.empty()) return state.SkipWithError(box.why.c_str());
  // A copy, so that the route choice of this run does not leak into the shared settings the second
  // check uses.
  MailCheckSettings settings = box.settings;
  settings.generateRoutes = state.range(0) != 0;
  for (auto _ : state) {
    // Deleting the files of the previous iteration is not part of a check and stays out of the
    // time. Without it, later iterations would measure a check with nothing new.
    state.PauseTiming();
    Forget(box);
    state.ResumeTiming();
    size_t lines = 0;
    if (!CheckTrailMail(settings, [&](const std::string&) { ++lines; })) state.SkipWithError("check failed");
    benchmark::DoNotOptimize(lines);
  }
  // The library divides the total by the elapsed time: three iterations count as 30,000 mails.
  state.counters["mails/s"] = benchmark::Counter(static_cast<double>(kMails) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
// Arg: route files generated (1) or not (0).
BENCHMARK(BM_FirstCheck)->ArgName("routes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SecondCheck(benchmark::State& state) {
  Mailbox& box = Shared();
  if (!box.dovecot || !box.why.empty()) return state.SkipWithError(box.why.c_str());
  // One full check outside the loop marks every mail as processed. Clearing first gives the same
  // start whether or not the first-check benchmark ran before.
  Forget(box);
  CheckTrailMail(box.settings, [](const std::string&) {});
  for (auto _ : state) {
    size_t lines = 0;
    if (!CheckTrailMail(box.settings, [&](const std::string&) { ++lines; })) state.SkipWithError("check failed");
    // A check with nothing new reports exactly one line; any other count means the iterations did
    // not measure the idle case.
    if (lines != 1) state.SkipWithError("the second check applied something");
  }
}
BENCHMARK(BM_SecondCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Python's poplib: log in, RETR every message, QUIT; timed from outside
// (interpreter start included, about 20 ms).
void BM_PoplibRetrAll(benchmark::State& state) {
  Mailbox& box = Shared();
  if (!box.dovecot || !box.why.empty()) return state.SkipWithError(box.why.c_str());
  // Each arg() fills the lowest-numbered marker left, so port, user and password must follow in
  // this order. The script deletes no message, which leaves the mailbox whole for the next
  // iteration.
  const QString script = QString(
                             "import poplib\n"
                             "p = poplib.POP3('127.0.0.1', %1, timeout=30)\n"
                             "p.user('%2'); p.pass_('%3')\n"
                             "n = p.stat()[0]\n"
                             "for i in range(1, n + 1): p.retr(i)\n"
                             "p.quit()\n")
                             .arg(box.dovecot->Port())
                             .arg(Dovecot::kUser)
                             .arg(Dovecot::kPassword);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    QProcess python;
    python.start("python3", {"-c", script});
    // After two minutes, or on a nonzero exit code, the run fails with Python's own error text as
    // the message.
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
      state.SkipWithError(python.readAllStandardError().toStdString().c_str());
    // UseManualTime takes the time from here, in seconds. The timer started before the process
    // did, so start and exit of the interpreter are inside.
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
  }
  state.counters["mails/s"] = benchmark::Counter(static_cast<double>(kMails) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoplibRetrAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Drops the server through the callback and leaves the pointer null, the case the benchmarks
  // test before they use it.
  return RunQtBenchmarks(argc, argv, [] { Shared().dovecot.reset(); });
}
