// Mail checks run by the program as a script starts it (ZENTROVO_CHECK_ONCE=1,
// offscreen, no keyring) against scripted POP3 servers: servers slow at one
// stage, the program killed at each point of its writes, and the list of
// processed mails when the server, user or port changes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mail_texts.h"
#include "platform/fs.h"
#include "pop3_peers.h"
#include "testenv/test_env.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/secret_store.h"
#include "zentrovo/zentrovo_dlg.h"
#include "zentrovo/zentrovo_settings.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ScriptedPop3;
using TestSupport::Count;
using TestSupport::Fixture;
using TestSupport::Replace;

constexpr const char* kService = "reports@ambrevue.example";

std::string Read(const fs::path& file) { return fs::exists(file) ? Platform::Fs::ReadAll(file) : ""; }

// What a started check left: its exit status and its status lines without
// their time stamps (the start and stop lines left out).
struct Ran {
  int exitCode = -1;
  std::vector<std::string> status;
  std::string output;
};

class StartedCheckTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    mails = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{Fixture("plain_report.eml"), Fixture("plain_lines.eml")});
  }

  // The settings a user of this mailbox has made.
  void Configure(int port, const std::string& user, const fs::path& folder, int timeout = 5) {
    WriteProgramPath("Tracking File Folder", folder.string() + "/");
    WriteProgramSetting("Zentrovo", "POP3 Email Server", "127.0.0.1");
    WriteProgramSetting("Zentrovo", "POP3 Port", std::to_string(port));
    WriteProgramSetting("Zentrovo", "POP3 User Name", user);
    WriteProgramSetting("Zentrovo", "POP3 Timeout", std::to_string(timeout));
    WriteProgramSetting("Zentrovo", "Allow Login Without Encryption", "1");
    WriteProgramSetting("Zentrovo", "Generate Routes", "1");
    WriteProgramSetting("Zentrovo", "Tracking Service Sender", kService);
  }

  // One check by the program, started as a script starts it; `kill` as the
  // preloaded library takes it ("before:NAME", "after:NAME").
  Ran StartedCheck(const std::string& kill = "") {
    Ran ran;
#if !defined(ZENTROVO_PATH)
    ADD_FAILURE() << "the program is not built";
#else
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENTROVO_CHECK_ONCE", "1");
    // No keyring to ask: the scripted servers take any password.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QString::fromStdString((Home() / "no-bus").string()));
    if (!kill.empty()) {
      env.insert("LD_PRELOAD", KILL_AT_RENAME_PATH);
      env.insert("KILL_AT_RENAME", QString::fromStdString(kill));
#if defined(__SANITIZE_ADDRESS__)
      // The preloaded library comes before the sanitizer's runtime, which
      // it leaves alone (it wraps rename only).
      const QString asan = env.value("ASAN_OPTIONS");
      env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
#endif
    }
    p.setProcessEnvironment(env);
    p.start(ZENTROVO_PATH, {});
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(5000);
      ADD_FAILURE() << "the check never ended";
    }
    ran.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    ran.output = p.readAllStandardError().toStdString();
    size_t from = 0;
    while (from < ran.output.size()) {
      size_t end = ran.output.find('\n', from);
      if (end == std::string::npos) end = ran.output.size();
      const std::string line = ran.output.substr(from, end - from);
      from = end + 1;
      const size_t stamp = line.find(" > ");
      if (stamp == std::string::npos || line.find("=====") != std::string::npos) continue;
      ran.status.push_back(line.substr(stamp + 3) + "\r\n");
    }
#endif
    return ran;
  }

  std::shared_ptr<std::vector<std::string>> mails;
};

// Servers slow at one stage each, but within the Timeout: the check logs in
// and reads the mailbox whatever stage was slow. A listener that never
// greets is tried over TLS after the Timeout and named for that.
TEST_F(StartedCheckTest, AServerSlowAtAnyStageWithinTheTimeoutIsRead) {
  struct Case {
    const char* stage;  // "greeting", the command whose reply is slow, or "silent"
    int delayMs;
    int timeout;
  } cases[] = {{"greeting", 5000, 10}, {"pass", 3500, 6}, {"silent", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    const std::string stage = c.stage;
    const bool silent = stage == "silent";
    ScriptedPop3 server(silent ? std::vector<std::string>{} : std::vector<std::string>{"+OK\r\n"},
                        silent ? [](const std::string&) { return std::vector<std::string>{}; }
                               : TestSupport::MailboxHandler(mails, [&](const std::string& line) {
                                   if (line.rfind(stage, 0) == 0)
                                     std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
                                   return std::vector<std::string>{};
                                 }));
    if (stage == "greeting") server.greetingDelayMs = c.delayMs;
    const fs::path folder = MakeDir(stage + "/FileData");
    Configure(server.Port(), stage, folder, c.timeout);
    QElapsedTimer took;
    took.start();
    const Ran ran = StartedCheck();
    if (silent) {
      EXPECT_EQ(ran.exitCode, 1) << ran.output;
      EXPECT_EQ(ran.status, std::vector<std::string>{
                                "ERROR:- The email server sent no greeting, neither as plain text nor over TLS.\r\n"});
      EXPECT_GE(took.elapsed(), c.timeout * 1000) << "the plain greeting was waited for the whole Timeout";
      continue;
    }
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_EQ(ran.status, (std::vector<std::string>{"Checking for new trail mail.\r\n",
                                                    "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n",
                                                    "Msg 2, Type \"plain\", Sub \"Trail from Kittiwake\"\r\n"}))
        << ran.output;
    EXPECT_NE(Read(folder / "Tracking.dat").find("VESSEL ID: Kittiwake\r\n"), std::string::npos);
  }
}

// The program killed at each point of a check's writes: before Tracking.dat
// is put in place, after it, after each route file, after the list of
// processed mails. The next check leaves every file as one clean check does:
// the route files byte for byte, Tracking.dat with no Update Code renewed by
// a report applied again, every mail remembered.
TEST_F(StartedCheckTest, AKilledCheckIsCompletedOnceByTheNext) {
  const std::string plain = Fixture("plain_report.eml");
  mails->push_back(Replace(plain, "Sea Star", "Tern"));
  // Sea Star again, an hour on and a minute further north.
  mails->push_back(Replace(Replace(plain, "14:53:07", "15:53:07"), "45'30.0", "46'30.0"));
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  const char* routes[] = {"Sea Star.rte", "Kittiwake.rte", "Tern.rte"};

  // Each row is its own user (its own list of processed mails) and folder.
  const fs::path clean = MakeDir("clean/FileData");
  Configure(server.Port(), "clean", clean);
  ASSERT_EQ(StartedCheck().exitCode, 0);
  const std::string cleanKey = "clean@127.0.0.1:" + std::to_string(server.Port()) + "\t";
  const std::string cleanList = Read(ProcessedMail::DefaultFile());
  ASSERT_EQ(Count(cleanList, cleanKey), 4u) << cleanList;

  const std::string kills[] = {"before:Tracking.dat", "after:Tracking.dat", "after:Sea Star.rte",
                               "after:Kittiwake.rte", "after:Tern.rte",     "after:Zentrovo.processed"};
  std::vector<std::string> killedTracking;
  for (size_t row = 0; row < std::size(kills); ++row) {
    SCOPED_TRACE(kills[row]);
    const fs::path folder = MakeDir("row" + std::to_string(row) + "/FileData");
    Configure(server.Port(), "row" + std::to_string(row), folder);
    const Ran ran = StartedCheck(kills[row]);
    EXPECT_EQ(ran.exitCode, 75) << "not killed there: " << ran.output;
    killedTracking.push_back(Read(folder / "Tracking.dat"));
  }
  // A report applied again would renew its Update Code: a second on.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (size_t row = 0; row < std::size(kills); ++row) {
    SCOPED_TRACE(kills[row]);
    const std::string user = "row" + std::to_string(row);
    const fs::path folder = Home() / user / "FileData";
    Configure(server.Port(), user, folder);
    const Ran ran = StartedCheck();
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    for (const char* route : routes) EXPECT_EQ(Read(folder / route), Read(clean / route)) << route;
    const std::string tracking = Read(folder / "Tracking.dat");
    if (row == 0) {
      // Nothing was written: the reports are applied at this check's time.
      auto withoutCodes = [](std::string text) {
        for (size_t at = text.find("Update Code: "); at != std::string::npos; at = text.find("Update Code: ", at + 1))
          text.erase(at, text.find("\r\n", at) - at);
        return text;
      };
      EXPECT_EQ(withoutCodes(tracking), withoutCodes(Read(clean / "Tracking.dat")));
    } else {
      EXPECT_EQ(tracking, killedTracking[row]) << "an Update Code renewed";
    }
    const std::string key = user + "@127.0.0.1:" + std::to_string(server.Port()) + "\t";
    const std::string list = Read(ProcessedMail::DefaultFile());
    EXPECT_EQ(Count(list, key), 4u) << list;
    // Remembered: a further check reads nothing.
    EXPECT_EQ(StartedCheck().status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
  }
  // Sea Star's route holds its two reports once each.
  EXPECT_NE(Read(clean / "Sea Star.rte").find("\"Sea Star\",1,\"Ambrevue Tracking Data\",2,"), std::string::npos);
}

// Two ports of one host are two mailboxes: each check keeps and prunes its
// own list only. A change of server, user or port in the dialog carries the
// list over when the user says it is the same mailbox; without a question
// (settings changed outside the dialog) nothing is carried over or pruned.
TEST_F(StartedCheckTest, TwoPortsAreTwoMailboxesAndAChangeCarriesTheListOnlyWhenSaidSo) {
  auto other = std::make_shared<std::vector<std::string>>(std::vector<std::string>{Fixture("plain_lines.eml")});
  ScriptedPop3 first({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  ScriptedPop3 second({"+OK\r\n"}, TestSupport::MailboxHandler(other));
  const fs::path list = ProcessedMail::DefaultFile();
  const fs::path folder = MakeDir("Data/FileData");
  const std::string user = "alice";
  const std::string firstKey = user + "@127.0.0.1:" + std::to_string(first.Port());
  auto lines = [&](const std::string& key) { return Count(Read(list), key + "\t"); };
  Configure(first.Port(), user, folder);
  ASSERT_EQ(StartedCheck().status.size(), 3u);
  Configure(second.Port(), user, folder);
  ASSERT_EQ(StartedCheck().status.size(), 2u);
  Configure(first.Port(), user, folder);
  EXPECT_EQ(StartedCheck().status, std::vector<std::string>{"Checking for new trail mail.\r\n"})
      << "the other port's check pruned nothing";
  EXPECT_EQ(lines(firstKey), 2u);

  // The same mailbox reached another way: server, user or port changed, in
  // the dialog (answered Yes or No) or outside it.
  SetSecretStore(std::make_shared<MemorySecretStore>());
  struct Restore {
    ~Restore() { SetSecretStore(nullptr); }
  } restore;
  ScriptedPop3 again({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  const std::string againPort = std::to_string(again.Port());
  struct Case {
    const char* field;
    const char* setting;
    std::string value;
    std::string key;            // the list's key after the change
    std::optional<int> answer;  // none: changed without the dialog
  };
  std::vector<Case> cases;
  for (std::optional<int> answer : {std::optional<int>(Platform::Mb::Yes), std::optional<int>(Platform::Mb::No),
                                    std::optional<int>()}) {
    cases.push_back({"Server", "POP3 Email Server", "localhost", user + "@localhost:" + std::to_string(first.Port()),
                     answer});
    cases.push_back({"UserName", "POP3 User Name", "bob", "bob@127.0.0.1:" + std::to_string(first.Port()), answer});
    cases.push_back({"Port", "POP3 Port", againPort, user + "@127.0.0.1:" + againPort, answer});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + (c.answer ? *c.answer == Platform::Mb::Yes ? " Yes" : " No" : " no question"));
    fs::remove(list);
    Configure(first.Port(), user, folder);
    ASSERT_EQ(StartedCheck().status.size(), 3u);
    ASSERT_EQ(lines(firstKey), 2u);
    if (c.answer) {
      CZentrovoDlg d;
      d.StartUp();
      Prompter().QueueMsgBox(*c.answer);
      QLineEdit* edit = d.findChild<QLineEdit*>(c.field);
      edit->setText(QString::fromStdString(c.value));
      QFocusEvent out(QEvent::FocusOut);
      QCoreApplication::sendEvent(edit, &out);
      EXPECT_EQ(Prompter().Last().title, "Zentrovo - Mailbox");
    } else {
      WriteProgramSetting("Zentrovo", c.setting, c.value);
    }
    const bool same = c.answer && *c.answer == Platform::Mb::Yes;
    const Ran ran = StartedCheck();
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_EQ(ran.status.size(), same ? 1u : 3u) << "read again unless said to be the same mailbox: " << ran.output;
    EXPECT_EQ(lines(c.key), 2u);
    EXPECT_EQ(lines(firstKey), same ? 0u : 2u) << "carried over, or left alone";
  }
}

}  // namespace
