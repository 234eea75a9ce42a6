// The program as a user starts it: its picture under Xvfb through
// scripts/run; the real desktop keyring (gnome-keyring over the Secret
// Service, in a D-Bus session of the test's own) keeps the password across a
// restart, and the program, started offscreen, logs in with it to dovecot and
// writes Tracking.dat; locked, it is waited for until the user unlocks it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "platform/fs.h"
#include "platform/registry.h"
#include "pop3_peers.h"
#include "testenv/test_env.h"
#include "zentrovo/secret_store.h"
#include "zentrovo/zentrovo_settings.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Dovecot;

constexpr const char* kPhase = "ZENTROVO_KEYRING_PHASE";

class ProgramTest : public TestSupport::TestEnv {};

TEST_F(ProgramTest, ThePasswordSurvivesARestartAndTheProgramChecksWithIt) {
  // Inside the session: one process stores, a second reads back.
  const QByteArray phase = qgetenv(kPhase);
  if (phase == "write") {
    ASSERT_TRUE(KeychainSecretStore().Write("POP3 Password", Dovecot::kPassword));
    return;
  }
  if (phase == "locked") {
    // The keyring is locked: it asks the user to unlock it, who takes some
    // seconds to type the password into its prompt.
    QElapsedTimer took;
    took.start();
    bool answered = false;
    EXPECT_EQ(KeychainSecretStore().Read("POP3 Password", answered).value_or("(none)"), Dovecot::kPassword);
    EXPECT_TRUE(answered);
    EXPECT_GE(took.elapsed(), 5000) << "the user answered the prompt within the earlier limit";
    return;
  }
  if (phase == "read") {
    bool answered = false;
    EXPECT_EQ(KeychainSecretStore().Read("POP3 Password", answered).value_or("(none)"), Dovecot::kPassword);
    EXPECT_TRUE(answered);
    return;
  }
#if !defined(ZENTROVO_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  const QString daemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
  if (session.isEmpty() || daemon.isEmpty()) GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon";
  Dovecot dovecot(false);
  dovecot.AddMail("1704067201.M1P1.fixture",
                  Platform::Fs::ReadAll(fs::path(TEST_SOURCE_DIR) / "../fixtures/zentrovo/plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;

  const fs::path data = MakeDir("Data");
  Platform::Registry::WritePath("VB and VBA Program Settings\\Kestavo\\Pelvoran", "MainDataPath", data.string() + "/");
  WriteProgramSetting("Zentrovo", "POP3 Email Server", "127.0.0.1");
  WriteProgramSetting("Zentrovo", "POP3 Port", std::to_string(dovecot.Port()));
  WriteProgramSetting("Zentrovo", "POP3 User Name", Dovecot::kUser);
  WriteProgramSetting("Zentrovo", "Allow Login Without Encryption", "1");
  WriteProgramSetting("Zentrovo", "Tracking Service Sender", "reports@ambrevue.example");

  const QString self = QCoreApplication::applicationFilePath();
  const QString filter = "--gtest_filter=ProgramTest.ThePasswordSurvivesARestartAndTheProgramChecksWithIt";
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(session, {"--", "sh", "-c",
                    "printf 'unlock' | \"$0\" --unlock --components=secrets >/dev/null || exit 3\n"
                    "ZENTROVO_KEYRING_PHASE=write \"$1\" \"$2\" >/dev/null || exit 4\n"
                    "ZENTROVO_KEYRING_PHASE=read \"$1\" \"$2\" >/dev/null || exit 5\n"
                    "QT_QPA_PLATFORM=offscreen ZENTROVO_CHECK_ONCE=1 \"$3\"",
                    daemon, self, filter, ZENTROVO_PATH});
  ASSERT_TRUE(p.waitForFinished(60000));
  const std::string out = p.readAll().toStdString();
  if (p.exitCode() == 3) GTEST_SKIP() << "gnome-keyring-daemon did not start: " << out;
  ASSERT_EQ(p.exitCode(), 0) << out;
  EXPECT_NE(out.find("Checking for new trail mail."), std::string::npos) << out;
  EXPECT_NE(Platform::Fs::ReadAll(data / "FileData" / "Tracking.dat").find("VESSEL ID: Sea Star\r\n"), std::string::npos);
  for (const auto& entry : fs::recursive_directory_iterator(Home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(Platform::Fs::ReadAll(entry.path()).find(Dovecot::kPassword), std::string::npos) << entry.path();
    }
  }
#endif
}

// The real keyring, locked: a read asks the user through the desktop's
// prompt (gcr-prompter on an Xvfb display of the test's own), who types the
// keyring's password after six seconds; the read waits for it and gets the
// secret.
TEST_F(ProgramTest, ALockedKeyringIsWaitedForUntilTheUserUnlocksIt) {
  if (!qgetenv(kPhase).isEmpty()) GTEST_SKIP() << "the other test's phase";
  for (const char* tool : {"dbus-run-session", "gnome-keyring-daemon", "dbus-send", "Xvfb", "xdotool"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "no " << tool;
  // The prompt the keyring shows, started by the session's bus.
  if (!fs::exists("/usr/share/dbus-1/services/org.gnome.keyring.SystemPrompter.service"))
    GTEST_SKIP() << "no keyring prompter (gcr)";
  QProcess xvfb;
  xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
  std::string display;
  for (int i = 0; i < 100 && display.find('\n') == std::string::npos; ++i)
    if (xvfb.waitForReadyRead(100)) display += xvfb.readAllStandardOutput().toStdString();
  if (display.find('\n') == std::string::npos) GTEST_SKIP() << "Xvfb did not start";
  display = ":" + display.substr(0, display.find('\n'));
  const std::shared_ptr<void> endXvfb(nullptr, [&xvfb](void*) {
    xvfb.terminate();
    xvfb.waitForFinished(5000);
  });

  const QString self = QCoreApplication::applicationFilePath();
  const QString filter = "--gtest_filter=ProgramTest.ThePasswordSurvivesARestartAndTheProgramChecksWithIt";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The session's bus starts the prompter on this display.
  env.insert("DISPLAY", QString::fromStdString(display));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStandardPaths::findExecutable("dbus-run-session"),
          {"--", "sh", "-c",
           "printf 'unlock' | \"$0\" --unlock --components=secrets >/dev/null || exit 3\n"
           "ZENTROVO_KEYRING_PHASE=write \"$1\" \"$2\" >/dev/null || exit 4\n"
           "dbus-send --session --dest=org.freedesktop.secrets --type=method_call --print-reply "
           "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
           "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null || exit 3\n"
           // The user: the prompt shown, the password typed six seconds on.
           "( for i in $(seq 100); do xdotool search --name 'Unlock' >/dev/null 2>&1 && break; sleep 0.1; done\n"
           "  sleep 6; xdotool type --delay 20 unlock; xdotool key Return ) >/dev/null 2>&1 &\n"
           "ZENTROVO_KEYRING_PHASE=locked \"$1\" \"$2\" || exit 5\n",
           QStandardPaths::findExecutable("gnome-keyring-daemon"), self, filter});
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    FAIL() << "the read never ended: " << p.readAll().toStdString();
  }
  const std::string out = p.readAll().toStdString();
  if (p.exitCode() == 3) GTEST_SKIP() << "gnome-keyring-daemon did not start or lock: " << out;
  EXPECT_EQ(p.exitCode(), 0) << out;
}

// Started to run one check with no tracking-service sender set, the
// program refuses to start and says why.
TEST_F(ProgramTest, WithoutASenderAddressTheCheckIsRefused) {
#if defined(ZENTROVO_PATH)
  const fs::path data = MakeDir("Data");
  Platform::Registry::WritePath("VB and VBA Program Settings\\Kestavo\\Pelvoran", "MainDataPath", data.string() + "/");
  WriteProgramSetting("Zentrovo", "POP3 Email Server", "127.0.0.1");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZENTROVO_CHECK_ONCE", "1");
  // No keyring to ask.
  env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QString::fromStdString((Home() / "no-bus").string()));
  p.setProcessEnvironment(env);
  p.start(ZENTROVO_PATH, {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 1);
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_NE(err.find("Zentrovo - Start: Enter the tracking service's sender address first"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(data / "FileData" / "Tracking.dat"));
#endif
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndFails) {
#if defined(ZENTROVO_PATH)
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  p.setProcessEnvironment(env);
  p.start(ZENTROVO_PATH, {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardError().startsWith("zentrovo: no display"));
#endif
}

TEST_F(ProgramTest, ScriptsRunSavesAPictureOfTheDialog) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const fs::path shot = Home() / "zentrovo.png";
  const TestSupport::ScriptResult run = TestSupport::RunProjectScript(
      std::string(TEST_SOURCE_DIR) + "/../../scripts/run", TEST_BINARY_DIR, {"zentrovo", "--screenshot", shot.string()},
      60000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  // The dialog stands in the middle of the black screen.
  EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
}

}  // namespace
