// The mail check against a real dovecot (the fixture mailbox over STLS, the
// plain server that never gets the password, the certificate check) and
// against a scripted server for what dovecot will not do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mail_texts.h"
#include "platform/fs.h"
#include "pop3_peers.h"
#include "testenv/test_env.h"
#include "zentrovo/mail_check.h"
#include "zentrovo/mail_log.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/secret_store.h"
#include "zentrovo/zentrovo_dlg.h"
#include "zentrovo/zentrovo_settings.h"

namespace {

using TestSupport::Dovecot;
using TestSupport::ScriptedPop3;
using TestSupport::Count;
using TestSupport::Fixture;
using TestSupport::Replace;
namespace fs = std::filesystem;

// Runs the mail check against local POP3 servers and judges it by what it leaves behind: status
// lines, Tracking.dat, route files, the day's mail log and the list of processed mails.
// MailCheckTest holds the settings that tests alter before a check, and ScriptedCheckTest adds a
// mailbox whose server can be told to answer single commands differently. The port is known only
// once a server runs, so it is filled in after the start. Many tests check twice, because what the
// first check remembers decides what the second one reads.
constexpr const char* kService = "reports@ambrevue.example";

class MailCheckTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    settings.user = Dovecot::kUser;
    settings.password = Dovecot::kPassword;
    settings.server = "127.0.0.1";
    settings.timeoutSeconds = 5;
    settings.serviceSender = kService;
    // Only the tracking folder is created here. The log folder is just a path, so a test can tell
    // whether a check had a reason to make it.
    settings.trackingFolder = MakeDir("Data/FileData");
    settings.processedFile = ConfigHome() / "Kestavo Lumbrine Ltd" / "Zentrovo.processed";
    settings.mailLogFolder = DataHome() / "logs";
  }
  // Clears the status first, so each call is judged by its own lines. The result tells whether the
  // session with the server went through, not whether each mail was taken: a refused mail or a
  // failed fetch still gives true.
  bool Check() {
    status.clear();
    return CheckTrailMail(settings, [this](const std::string& line) { status.push_back(line); });
  }
  // A missing file reads as empty text, so a comparison with "" holds when Tracking.dat was never
  // created.
  std::string Tracking() const {
    const fs::path file = settings.trackingFolder / "Tracking.dat";
    return fs::exists(file) ? Platform::Fs::ReadAll(file) : std::string();
  }
  std::string Read(const fs::path& file) const { return fs::exists(file) ? Platform::Fs::ReadAll(file) : ""; }
  fs::path MailLogFile() const { return settings.mailLogFolder / "TrailMail20260101.log"; }
  // Builds the text expected for one vessel in Tracking.dat. The Update Code is the test clock's
  // time in whole seconds at the moment of this call, so build the block before moving the clock
  // on from the check that wrote it.
  std::string Block(const std::string& name, const char* lat, const char* lon, const char* speed, const char* heading,
                    const char* when) {
    return "VESSEL ID: " + name + "\r\nLatitude: " + lat + "\r\nLongitude: " + lon + "\r\nSpeed: " + speed +
           "\r\nHeading: " + heading + "\r\nDate/Time: " + when + "\r\nUpdate Code: " +
           std::to_string(Clock().EpochMs() / 1000) + "\r\n";
  }

  MailCheckSettings settings;
  std::vector<std::string> status;
};

// The fixture mailbox, in mailbox order: what each mail is and the status
// line it gives.
struct FixtureMail {
  std::string bytes;
  std::string status;
};

// Each rejected mail is plain_lines.eml with one change, so its warning can come from that change
// alone: a small t in the subject (3), a display name before the address (4), no subject (5), an
// HTML type (7). Mail 6 carries a Content-Type line among its report lines, which must not be
// taken for the header: it still counts as plain. The number in brackets is the mail's place in
// the mailbox.
std::vector<FixtureMail> FixtureMailbox() {
  const std::string plain = Fixture("plain_report.eml");
  const std::string lines = Fixture("plain_lines.eml");
  return {
      {plain, "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n"},
      {lines, "Msg 2, Type \"plain\", Sub \"Trail from Kittiwake\"\r\n"},
      {Replace(lines, "Subject: Trail from", "Subject: trail from"), "WARNING:- Invalid email received (3).\r\n"},
      {Replace(lines, "From: reports@", "From: Ambrevue <reports@"),
       "WARNING:- Email from an unverified source (4).\r\n"},
      {Replace(lines, "Subject: Trail from Kittiwake\r\n", ""), "WARNING:- Blank email subject (5).\r\n"},
      {Replace(Replace(plain, "Sea Star", "Puffin"), "Heading: 245.0 degrees\r\n",
               "Heading: 245.0 degrees\r\nContent-Type: text/xml; charset=3Dx\r\n"),
       "Msg 6, Type \"plain\", Sub \"Standard position report\"\r\n"},
      {Replace(lines, "Content-Type: text/plain;", "Content-Type: text/html;"),
       "WARNING:- Invalid email format (7).\r\n"},
      {Fixture("xml_report.eml"), "Msg 8, Type \"xml\", Sub \"Trail from Sea Star\"\r\n"},
  };
}

TEST_F(MailCheckTest, FixtureMailboxOverStlsIsAppliedOnceAndLeftInPlace) {
  Dovecot dovecot(true);
  const std::vector<FixtureMail> mails = FixtureMailbox();
  // The names begin with rising seconds, 1704067201 for the first mail to 1704067208 for the
  // eighth, so that the server lists them in the order of the vector, on which the numbers in the
  // status lines depend.
  for (size_t i = 0; i < mails.size(); ++i)
    dovecot.AddMail(std::to_string(1704067201 + i) + ".M1P1.fixture", mails[i].bytes);
  // Taken before the server runs and compared after both checks, to show that no mail was removed.
  const std::vector<std::string> names = dovecot.Mails();
  std::string why;
  // A machine where dovecot cannot be started skips the test with the reason instead of failing
  // it.
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  settings.port = dovecot.Port();
  settings.caFile = dovecot.CaFile().string();
  settings.generateRoutes = true;

  ASSERT_TRUE(Check());
  std::vector<std::string> expected = {"Checking for new trail mail.\r\n"};
  for (const FixtureMail& m : mails) expected.push_back(m.status);
  EXPECT_EQ(status, expected);
  EXPECT_NE(dovecot.Log().find("Login: user=<alice>, method=PLAIN"), std::string::npos);
  EXPECT_NE(dovecot.Log().find("TLS"), std::string::npos) << "the login went over STLS";

  // Kittiwake first, then Puffin; Sea Star's XML report moved its block last.
  const std::string tracking = Tracking();
  // Four accepted mails give three blocks: mails 1 and 8 are both Sea Star, 2 is Kittiwake and 6
  // is Puffin.
  EXPECT_EQ(tracking,
            Block("Kittiwake", "-33.86958333", "151.20833333", "-1.00", "-1.00", "02/01/2005 03:04:05") +
                Block("Puffin", "50.75833333", "-1.50000000", "12.50", "245.00", "18/11/2004 14:53:07") +
                Block("Sea Star", "50.75833333", "-1.50000000", "12.50", "245.00", "18/11/2004 14:53:07"));
  // Sea Star's plain and XML reports give the same time and place: one point.
  const std::string seaStarRoute = Read(settings.trackingFolder / "Sea Star.rte");
  EXPECT_NE(seaStarRoute.find("\"Sea Star\",1,\"Ambrevue Tracking Data\",1,-1,#TRUE#,0\r\n"), std::string::npos)
      << seaStarRoute;
  EXPECT_TRUE(fs::exists(settings.trackingFolder / "Kittiwake.rte"));
  EXPECT_TRUE(fs::exists(settings.trackingFolder / "Puffin.rte"));

  // Every mail with a subject is in the day's mail log, rejected ones with
  // their sender and text fetched for it.
  const std::string mailLog = Read(MailLogFile());
  // Seven of the eight mails have a subject; mail 5 does not and gets no entry.
  EXPECT_EQ(Count(mailLog, "SUBJECT <<<"), 7u);
  // This run of 94 signs closes an entry, so a count equal to that of the subjects shows that no
  // entry was cut short.
  EXPECT_EQ(Count(mailLog, std::string(94, '>') + "\r\n\r\n"), 7u);
  EXPECT_NE(mailLog.find("SUBJECT <<<trail from Kittiwake>>>\r\nSENDER <<<reports@ambrevue.example>>>\r\nBODY <<<+OK"),
            std::string::npos);
  EXPECT_EQ(mailLog.find("Blank"), std::string::npos);

  // The second check finds nothing new: no status line, no new Update Code,
  // no route point, nothing more in the mail log; every mail still there.
  Clock().AdvanceSeconds(600);
  const std::string route = seaStarRoute;
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
  // The clock is 600 seconds further on, so a block written anew would carry another Update Code.
  // Equal text therefore proves that the block was left alone, not merely replaced by a similar
  // one.
  EXPECT_EQ(Tracking(), tracking);
  EXPECT_EQ(Read(settings.trackingFolder / "Sea Star.rte"), route);
  EXPECT_EQ(Read(MailLogFile()), mailLog);
  EXPECT_EQ(dovecot.Mails(), names);

  // The password is nowhere under the home.
  for (const auto& entry : fs::recursive_directory_iterator(Home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(Read(entry.path()).find(Dovecot::kPassword), std::string::npos) << entry.path();
    }
  }
}

TEST_F(MailCheckTest, APlainServerNeverGetsThePasswordUnlessAllowed) {
  Dovecot dovecot(false);
  dovecot.AddMail("1704067201.M1P1.fixture", Fixture("plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  settings.port = dovecot.Port();

  EXPECT_FALSE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"ERROR:- The email server offers no encryption and \"Allow login "
                                             "without encryption\" is off: the password was not sent.\r\n"});
  // The server's own log is the witness here: it would show a login that the status lines kept
  // quiet about.
  EXPECT_EQ(dovecot.Log().find("Login:"), std::string::npos) << dovecot.Log();
  EXPECT_EQ(Tracking(), "");

  // Just this setting changes. The refused check ended before it judged a mail, so the report is
  // still new and is applied now.
  settings.allowPlainLogin = true;
  EXPECT_TRUE(Check());
  EXPECT_NE(dovecot.Log().find("Login: user=<alice>"), std::string::npos);
  EXPECT_NE(Tracking().find("VESSEL ID: Sea Star\r\n"), std::string::npos);
}

TEST_F(MailCheckTest, TheServersCertificateMustComeFromATrustedAuthority) {
  Dovecot dovecot(true);
  dovecot.AddMail("1704067201.M1P1.fixture", Fixture("plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  settings.port = dovecot.Port();
  // This authority did not sign the server's certificate, so the secure connection has to fail.
  settings.caFile = dovecot.OtherCaFile().string();
  settings.allowPlainLogin = true;  // even so, a failed STLS ends the check

  EXPECT_FALSE(Check());
  ASSERT_EQ(status.size(), 1u);
  // A search from position 0 that yields 0 means "starts with". The reason in the brackets is left
  // open, as its wording comes from elsewhere.
  EXPECT_EQ(status[0].rfind("ERROR:- Could not open a secure connection to the email server (", 0), 0u) << status[0];
  EXPECT_EQ(dovecot.Log().find("Login:"), std::string::npos);
  EXPECT_EQ(Tracking(), "");
}

// A scripted mailbox of the two plain fixture reports (plain login allowed).
class ScriptedCheckTest : public MailCheckTest {
 protected:
  void SetUp() override {
    MailCheckTest::SetUp();
    settings.allowPlainLogin = true;
    mails = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{Fixture("plain_report.eml"), Fixture("plain_lines.eml")});
  }
  // Shared with the server's handler, so a test can add a mail to the fixture's mailbox before it
  // starts the server.
  std::shared_ptr<std::vector<std::string>> mails;
};

TEST_F(ScriptedCheckTest, AnErrToStatCountsAsAnEmptyMailbox) {
  // The function sees each command line first. Lines it returns are sent in place of the usual
  // answer; an empty vector leaves the command to the mailbox.
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails, [](const std::string& line) {
                        return line == "stat" ? std::vector<std::string>{"-ERR busy\r\n"} : std::vector<std::string>{};
                      }));
  settings.port = server.Port();
  EXPECT_TRUE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
  // With no mail to enter, not even the log folder is made.
  EXPECT_FALSE(fs::exists(settings.mailLogFolder));
  const std::vector<std::string> received = server.Received();
  // A mailbox taken as empty needs no listing, so the command must not have been sent at all.
  EXPECT_EQ(std::count(received.begin(), received.end(), "list"), 0);
}

TEST_F(ScriptedCheckTest, AReportWhoseFetchFailedIsAppliedAtTheNextCheck) {
  int retrOfTwo = 0;
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails, [&](const std::string& line) {
                        // The counter rises only for "retr 2", as the second condition is not
                        // evaluated for other lines. The first fetch of mail 2 fails and later
                        // ones go through.
                        if (line == "retr 2" && ++retrOfTwo == 1) return std::vector<std::string>{"-ERR try later\r\n"};
                        return std::vector<std::string>{};
                      }));
  settings.port = server.Port();
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, (std::vector<std::string>{"Checking for new trail mail.\r\n",
                                              "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n",
                                              "ERROR:- Could not get the message body (2).\r\n"}));
  const std::string first = Tracking();
  EXPECT_EQ(first, Block("Sea Star", "50.75833333", "-1.50000000", "12.50", "245.00", "18/11/2004 14:53:07"));

  // The text kept in first holds the Update Code of the first check. After this step Kittiwake's
  // expected block gets a code 300 higher, while Sea Star's must still show the old one.
  Clock().AdvanceSeconds(300);
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, (std::vector<std::string>{"Checking for new trail mail.\r\n",
                                              "Msg 2, Type \"plain\", Sub \"Trail from Kittiwake\"\r\n"}));
  // Sea Star keeps its block and Update Code; Kittiwake joins after it.
  EXPECT_EQ(Tracking(),
            first + Block("Kittiwake", "-33.86958333", "151.20833333", "-1.00", "-1.00", "02/01/2005 03:04:05"));
}

TEST_F(ScriptedCheckTest, AReportIsNotRememberedUntilTrackingDatIsWritten) {
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  settings.port = server.Port();
  // A Tracking.dat that cannot be read is never written over.
  fs::create_directory(settings.trackingFolder / "Tracking.dat");
  // The check itself succeeds: mails were fetched and judged, and only the writing failed, which
  // the last status line reports.
  ASSERT_TRUE(Check());
  EXPECT_EQ(status.back(), "ERROR:- Could not write the tracking file: its reports are read again at the next check.\r\n");
  // With the folder out of the way the next check can write. Both reports turn up again, which
  // shows that neither was put on the processed list the first time.
  fs::remove(settings.trackingFolder / "Tracking.dat");
  ASSERT_TRUE(Check());
  EXPECT_NE(Tracking().find("VESSEL ID: Sea Star\r\n"), std::string::npos);
  EXPECT_NE(Tracking().find("VESSEL ID: Kittiwake\r\n"), std::string::npos);
}

TEST_F(ScriptedCheckTest, TheProcessedListKeepsOtherAccountsAndLeavesOutDamage) {
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  settings.port = server.Port();
  // This user and server's line in the form without the port: it counts
  // on every port and stays as it is.
  const std::string portless = settings.user + "@127.0.0.1";
  const std::string account = settings.user + "@127.0.0.1:" + std::to_string(settings.port);
  fs::create_directories(settings.processedFile.parent_path());
  // A line holds an account, a tab and a mail id. The line for bob also names id-1, but it belongs
  // to another account and must not hide this mailbox's first mail. The middle line has no tab and
  // is the damaged one.
  Platform::Fs::AtomicWrite(settings.processedFile, "bob@elsewhere:110\tid-1\nno tab here\n" + portless + "\tid-2\n");
  ASSERT_TRUE(Check());
  // id-2 was this account's: only the first mail is new.
  EXPECT_EQ(status, (std::vector<std::string>{
                        "Checking for new trail mail.\r\n",
                        "WARNING:- 1 damaged line(s) of the list of processed mails were left out.\r\n",
                        "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n"}));
  // The damaged line is gone, the two good ones keep their order and text, and the new mail is
  // added last under the account with its port.
  EXPECT_EQ(Platform::Fs::ReadAll(settings.processedFile),
            "bob@elsewhere:110\tid-1\n" + portless + "\tid-2\n" + account + "\tid-1\n");

  // A list that cannot be read is never written over; every mail is read.
  fs::remove(settings.processedFile);
  fs::create_directory(settings.processedFile);
  ASSERT_TRUE(Check());
  // The four lines are the opening one, the warning and both mails. Mail 2 is among them because
  // without a readable list nothing counts as known.
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[1], "WARNING:- The list of processed mails cannot be read.\r\n");
  EXPECT_EQ(status[3], "Msg 2, Type \"plain\", Sub \"Trail from Kittiwake\"\r\n");
  EXPECT_TRUE(fs::is_directory(settings.processedFile));
}

TEST_F(MailCheckTest, TheMailLogIsOneFileADayKeptTwoWeeks) {
  fs::create_directories(settings.mailLogFolder);
  // Seen from 1 January 2026, 18 December is 14 days back and is kept, while 17 December is 15
  // days back and must go.
  for (const char* day : {"20251217", "20251218"})
    Platform::Fs::AtomicWrite(settings.mailLogFolder / ("TrailMail" + std::string(day) + ".log"), "old");
  // The log is opened afresh in each round, as two checks on one day would do, so the second
  // opening has to keep the first entry.
  for (int i = 0; i < 2; ++i) {
    MailLog log(settings.mailLogFolder, QDate(2026, 1, 1));
    ASSERT_TRUE(log.Open());
    log.Write("Trail from " + std::to_string(i), "reports@ambrevue.example", "+OK\r\n.\r\n");
  }
  EXPECT_EQ(Platform::Fs::List(settings.mailLogFolder),
            (std::vector<std::string>{"TrailMail20251218.log", "TrailMail20260101.log"}));
  const fs::path today = settings.mailLogFolder / "TrailMail20260101.log";
  EXPECT_EQ(Count(Platform::Fs::ReadAll(today), "SUBJECT <<<Trail from "), 2u) << "appended, not replaced";
  // The log holds senders and mail texts, so nobody but the owner may read or write it.
  EXPECT_EQ(fs::status(today).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ScriptedCheckTest, AnEmptyServiceAddressAcceptsNoMail) {
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  settings.port = server.Port();
  settings.serviceSender.clear();
  ASSERT_TRUE(Check());
  // An empty address must not match just any sender. The warning about the setting comes once,
  // ahead of the opening line, and then each mail is refused on its own.
  EXPECT_EQ(status, (std::vector<std::string>{
                        "WARNING:- No tracking service sender address is set: no email is accepted.\r\n",
                        "Checking for new trail mail.\r\n", "WARNING:- Email from an unverified source (1).\r\n",
                        "WARNING:- Email from an unverified source (2).\r\n"}));
  EXPECT_EQ(Tracking(), "");
}

TEST_F(ScriptedCheckTest, TheRunnerReportsOnTheReceiversThreadAndAStopFailsTheCheck) {
  // A server that never answers LIST keeps the check waiting.
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails, [](const std::string& line) {
                        // A POP3 listing ends with a line holding a single dot. This answer leaves
                        // it out, so the client goes on waiting for more.
                        return line == "list" ? std::vector<std::string>{"+OK\r\n1 10\r\n"} : std::vector<std::string>{};
                      }));
  settings.port = server.Port();
  // Longer than the 10 seconds the test is ready to wait, so the check cannot time out by itself
  // and be mistaken for a stopped one.
  settings.timeoutSeconds = 60;
  QObject receiver;
  std::vector<std::string> lines;
  std::optional<bool> result;
  // The runner's callbacks arrive through this thread's event loop, so waiting has to process
  // events; a plain sleep would never see them. After 10 seconds it gives up and returns the
  // condition as it stands, so a failure does not hang the test.
  auto pumpUntil = [](const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  };
  MailCheckRunner runner(&receiver);
  ASSERT_TRUE(runner.Start(settings, [&](const std::string& line) { lines.push_back(line); },
                           [&](bool ok) { result = ok; }));
  EXPECT_TRUE(runner.Busy());
  // The empty callbacks do no harm, because a start that is refused has nothing to report.
  EXPECT_FALSE(runner.Start(settings, {}, {})) << "one check at a time";
  ASSERT_TRUE(pumpUntil([&] { return !lines.empty(); }));
  EXPECT_EQ(lines.front(), "Checking for new trail mail.\r\n");
  EXPECT_FALSE(result.has_value());

  runner.StopAndWait();  // as the program ends
  EXPECT_FALSE(runner.Busy());
  // The worker has ended by now, but its last line and result may still wait in the event queue,
  // so they are pumped out before being checked.
  ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_EQ(lines.back(), "WARNING:- The mail check was stopped.\r\n");
  EXPECT_EQ(Tracking(), "");
}

// A mail over 16 MiB before a report: it is not fetched, says so, goes to
// the mail log without its body and is remembered; the report after it is
// applied on the same connection.
TEST_F(MailCheckTest, AMailTooLargeToReadIsPassedOver) {
  Dovecot dovecot(false);
  std::string photos;
  photos.reserve(18u << 20);
  photos = "From: f@example.org\r\nSubject: Holiday photos\r\n\r\n";
  std::string line(76, 'A');
  // Stops once the mail has passed 17 MiB, 17,825,792 bytes, which is above the limit of 16 MiB,
  // 16,777,216 bytes. Each round adds 78 bytes: 76 letters and the line end.
  for (size_t i = 0; photos.size() < (17u << 20); ++i) {
    line[i % 76] = static_cast<char>('A' + i % 26);
    photos += line + "\r\n";
  }
  dovecot.AddMail("1704067201.M1P1.big", photos);
  dovecot.AddMail("1704067202.M2P1.report", Fixture("plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  settings.port = dovecot.Port();
  settings.allowPlainLogin = true;

  ASSERT_TRUE(Check());
  // Mail 1 gives two warnings: its subject is not that of a report, and the text wanted for the
  // mail log is then too large to fetch.
  EXPECT_EQ(status, (std::vector<std::string>{"Checking for new trail mail.\r\n",
                                              "WARNING:- Invalid email received (1).\r\n",
                                              "WARNING:- Email too large to read, over 16 MB (1).\r\n",
                                              "Msg 2, Type \"plain\", Sub \"Standard position report\"\r\n"}));
  EXPECT_NE(Tracking().find("VESSEL ID: Sea Star\r\n"), std::string::npos);
  EXPECT_NE(Read(MailLogFile()).find("SUBJECT <<<Holiday photos>>>\r\nSENDER <<<f@example.org>>>\r\nBODY <<<>>>\r\n"),
            std::string::npos);
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"}) << "both remembered";
}

// A report refused for its sender is read again once the setting changes:
// an empty setting, then a wrong one, then the right one applies it.
TEST_F(MailCheckTest, AMailRefusedForItsSenderIsReadAgainWhenTheSettingChanges) {
  Dovecot dovecot(false);
  dovecot.AddMail("1704067201.M1P1.report", Fixture("plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  settings.port = dovecot.Port();
  settings.allowPlainLogin = true;
  // The second address has its last letters swapped on purpose. Each new value makes the check
  // judge the mail again, although it was refused under the value before.
  for (const std::string sender : {"", "reports@ambrevue.exampel"}) {
    SCOPED_TRACE(sender);
    settings.serviceSender = sender;
    ASSERT_TRUE(Check());
    EXPECT_EQ(status.back(), "WARNING:- Email from an unverified source (1).\r\n");
    EXPECT_EQ(Tracking(), "");
  }
  // The same setting again: judged already.
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
  settings.serviceSender = kService;
  ASSERT_TRUE(Check());
  EXPECT_EQ(status.back(), "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n");
  EXPECT_NE(Tracking().find("VESSEL ID: Sea Star\r\n"), std::string::npos);
  // Once applied, the report counts as done and a further check passes over it.
  ASSERT_TRUE(Check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
}

// Values that could end a command line early never reach the server,
// whether given to the check or read from the settings store.
TEST_F(ScriptedCheckTest, LineBreaksAndNulInLoginValuesSendNothing) {
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  settings.port = server.Port();
  struct Case {
    std::string user, password, setting;
  };
  // The cases cover a full line end, a line feed alone, a carriage return alone and NUL. Strings
  // with NUL are given their length, 5 for "bob", NUL and "x", because a plain literal would be
  // cut at the NUL.
  const Case cases[] = {
      {"bob\r\nDELE 1", Dovecot::kPassword, "POP3 User Name"},
      {"bob\ndele 1", Dovecot::kPassword, "POP3 User Name"},
      {std::string("bob\0x", 5), Dovecot::kPassword, "POP3 User Name"},
      {"bob", "pw\rdele 1", "POP3 Password"},
      {"bob", std::string("pw\0", 3), "POP3 Password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    settings.user = c.user;
    settings.password = c.password;
    EXPECT_FALSE(Check());
    EXPECT_EQ(status, std::vector<std::string>{"ERROR:- The setting \"" + c.setting +
                                               "\" holds a line break or NUL character: nothing was sent to the "
                                               "email server.\r\n"});
  }
  // As the settings store gives it to the program.
  SetSecretStore(std::make_shared<MemorySecretStore>());
  // The secret store is shared by the whole program. The destructor puts it back even when a
  // failed ASSERT leaves the test early, so later tests do not meet this one.
  struct Restore {
    ~Restore() { SetSecretStore(nullptr); }
  } restore;
  WriteProgramSetting("Zentrovo", "POP3 User Name", "bob\r\nDELE 1");
  bool answered = false;
  const ZentrovoSettings stored = ReadZentrovoSettings(answered);
  // The store hands the line break back unchanged, so it is up to the check to stop it.
  ASSERT_EQ(stored.user, "bob\r\nDELE 1");
  MailCheckSettings fromStore = settings;
  fromStore.user = CheckSettings(stored).user;
  status.clear();
  EXPECT_FALSE(CheckTrailMail(fromStore, [this](const std::string& line) { status.push_back(line); }));
  EXPECT_EQ(status.size(), 1u);
  // Looked at once after all the checks: a single command line from any of them would show here.
  EXPECT_TRUE(server.Received().empty());
}

// Names that differ only in case are two vessels with two route files.
TEST_F(ScriptedCheckTest, NamesDifferingInCaseGetRouteFilesOfTheirOwn) {
  // "=B0" is the degree sign in quoted-printable, so the change moves the added report from 50 to
  // 51 degrees north and gives the two vessels different points.
  mails->push_back(Replace(Replace(Fixture("plain_report.eml"), "Sea Star", "SEA STAR"), "50=B045", "51=B045"));
  ScriptedPop3 server({"+OK\r\n"}, TestSupport::MailboxHandler(mails));
  settings.port = server.Port();
  settings.generateRoutes = true;
  ASSERT_TRUE(Check());
  const std::string lower = Read(settings.trackingFolder / "Sea Star.rte");
  const std::string upper = Read(settings.trackingFolder / "SEA STAR.rte");
  EXPECT_NE(lower.find("\"Sea Star\",1,"), std::string::npos) << lower;
  EXPECT_NE(upper.find("\"SEA STAR\",1,"), std::string::npos) << upper;
  // The route holds latitude in seconds of arc: 51 degrees 45 minutes 30 seconds is 183600 + 2700
  // + 30 = 186330. Sea Star's own point, one degree south, is 182730, so the number tells which
  // file a point went to.
  EXPECT_NE(upper.find(std::to_string(51 * 3600 + 45 * 60 + 30)), std::string::npos) << upper;
  EXPECT_EQ(lower.find(std::to_string(51 * 3600 + 45 * 60 + 30)), std::string::npos) << lower;
}

// The same mailbox reached on another port (POP3S on a port other than
// 995: TLS from the start once no greeting came) and under another server
// name (the user says it is the same mailbox) reads nothing again: one
// route point, the Update Code unchanged.
TEST_F(MailCheckTest, TheSameMailboxUnderAnotherPortOrServerNameIsNotReadAgainWhenSaidSo) {
  Dovecot dovecot(true);
  dovecot.AddMail("1704067201.M1P1.report", Fixture("plain_report.eml"));
  std::string why;
  if (!dovecot.Start(why)) GTEST_SKIP() << why;
  auto keyring = std::make_shared<MemorySecretStore>();
  keyring->secrets["POP3 Password"] = Dovecot::kPassword;
  SetSecretStore(keyring);
  struct Restore {
    ~Restore() { SetSecretStore(nullptr); }
  } restore;
  // The settings are stored before StartUp, so that the dialog finds them when it starts.
  WriteProgramPath("Tracking File Folder", settings.trackingFolder.string() + "/");
  WriteProgramSetting("Zentrovo", "POP3 Email Server", "127.0.0.1");
  WriteProgramSetting("Zentrovo", "POP3 Port", std::to_string(dovecot.Port()));
  WriteProgramSetting("Zentrovo", "POP3 User Name", Dovecot::kUser);
  WriteProgramSetting("Zentrovo", "POP3 Timeout", "5");
  WriteProgramSetting("Zentrovo", "Generate Routes", "1");
  WriteProgramSetting("Zentrovo", "Tracking Service Sender", kService);
  WriteProgramPath("CA File", dovecot.CaFile().string());
  CZentrovoDlg d;
  d.StartUp();
  // Takes the settings from the dialog at each call, so a value changed in its fields counts at
  // the next check. The fixture's Check would go on using its own copy.
  auto check = [&] {
    status.clear();
    return CheckTrailMail(CheckSettings(d.Settings()), [this](const std::string& line) { status.push_back(line); });
  };
  ASSERT_TRUE(check());
  ASSERT_EQ(status.back(), "Msg 1, Type \"plain\", Sub \"Standard position report\"\r\n");
  const std::string tracking = Tracking();
  const std::string route = Read(settings.trackingFolder / "Sea Star.rte");
  ASSERT_NE(route.find("\"Sea Star\",1,"), std::string::npos) << route;

  Clock().AdvanceSeconds(600);
  // The answer is queued first because the question opens while the focus event below is being
  // handled.
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  QLineEdit* port = d.findChild<QLineEdit*>("Port");
  port->setText(QString::number(dovecot.SecurePort()));
  // Setting the text by code sends no focus event, so the test sends the one a user causes by
  // leaving the field.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(port, &out);
  ASSERT_EQ(d.Settings().port, dovecot.SecurePort());
  EXPECT_EQ(Prompter().Last().title, "Zentrovo - Mailbox");
  EXPECT_TRUE(check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});

  Prompter().QueueMsgBox(Platform::Mb::Yes);
  QLineEdit* server = d.findChild<QLineEdit*>("Server");
  server->setText("localhost");
  QCoreApplication::sendEvent(server, &out);
  EXPECT_EQ(Prompter().Last().title, "Zentrovo - Mailbox");
  // The port was changed in the step before, so the question names the secure port on both sides
  // and only the server name differs.
  const std::string secure = std::to_string(dovecot.SecurePort());
  EXPECT_EQ(Prompter().Last().text.rfind("Is alice@localhost:" + secure + " the same mailbox as alice@127.0.0.1:" + secure + "?", 0), 0u)
      << Prompter().Last().text;
  EXPECT_TRUE(check());
  EXPECT_EQ(status, std::vector<std::string>{"Checking for new trail mail.\r\n"});
  EXPECT_EQ(Tracking(), tracking);
  EXPECT_EQ(Read(settings.trackingFolder / "Sea Star.rte"), route);
  // The remembered mail now stands under the new server name, which is why the check above found
  // nothing new.
  EXPECT_EQ(Read(settings.processedFile).rfind("alice@localhost:" + secure + "\t", 0), 0u) << Read(settings.processedFile);
}

}  // namespace
