// Zentrovo's window with a scripted prompter, the manual clock and an
// in-memory keyring: settings and their store, the tracking folder,
// Start/Stop around a check, the status log, closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/fs.h"
#include "platform/registry.h"
#include "testenv/test_env.h"
#include "zentrovo/folder_browse_dlg.h"
#include "zentrovo/secret_store.h"
#include "zentrovo/zentrovo_dlg.h"

namespace {

namespace fs = std::filesystem;

// Fixture for tests that drive the window through its named child widgets and read the result from
// Settings(), the log, the prompter's records and the stored settings. A restart is played by
// making a second CZentrovoDlg, which has to find its values in the same settings store and
// keyring.
class ZentrovoDlgTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // Installed before a test makes its window, so passwords go to memory and not to a desktop
    // keyring.
    keyring = std::make_shared<MemorySecretStore>();
    SetSecretStore(keyring);
  }
  void TearDown() override {
    // The secret store is set for the whole process, so it is taken back before the next test.
    SetSecretStore(nullptr);
    TestEnv::TearDown();
  }
  static QLineEdit* Edit(CZentrovoDlg& d, const char* name) { return d.findChild<QLineEdit*>(name); }
  // Types into a box and leaves it, as the user does.
  static void Type(CZentrovoDlg& d, const char* name, const QString& text) {
    QLineEdit* edit = Edit(d, name);
    // A fatal assertion leaves this helper only, not the calling test, but it keeps the null
    // pointer from being used below.
    ASSERT_TRUE(edit) << name;
    edit->setText(text);
    // The window takes a value when its box loses the focus. Sending the event directly does this
    // without a shown or active window.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
  }
  // Stores the data folder as an edition of the main program would, with a slash at its end;
  // StartUp derives the tracking folder from it.
  static void MainDataPath(const char* edition, const fs::path& folder) {
    Platform::Registry::WritePath(std::string("VB and VBA Program Settings\\Kestavo\\") + edition, "MainDataPath",
                                  folder.string() + "/");
  }
  // Kept by the test as well, to look at the stored secrets or to make the keyring unavailable.
  std::shared_ptr<MemorySecretStore> keyring;
};

TEST_F(ZentrovoDlgTest, SettingsAreWrittenAsTheyAreLeftAndSurviveARestart) {
  {
    // Lives in a block of its own: it is gone before the second window starts, so whatever that
    // one shows was stored.
    CZentrovoDlg d;
    d.StartUp();
    const ZentrovoSettings& s = d.Settings();
    EXPECT_EQ(s.trackingFolder, "");
    EXPECT_EQ(s.checkRate, 5);
    EXPECT_EQ(s.timeout, 60);
    EXPECT_EQ(s.removeAfterDays, 7);
    EXPECT_EQ(s.port, 110);
    // One expectation for all four switches: it fails if any of them is on by default.
    EXPECT_FALSE(s.autoStart || s.vesselAutoRemove || s.generateRoutes || s.allowPlainLogin);
    EXPECT_FALSE(d.findChild<QLineEdit*>("Days")->isEnabled()) << "days box off while auto-remove is off";

    Type(d, "Server", "mail.example.org");
    Type(d, "UserName", "alice");
    Type(d, "Password", "pw-Secret-9");
    Type(d, "CheckRate", "15");
    Type(d, "Timeout", "30");
    Type(d, "Port", "995");
    Type(d, "ServiceSender", "reports@ambrevue.example");
    d.findChild<QCheckBox*>("AutoRemove")->click();
    EXPECT_TRUE(d.findChild<QLineEdit*>("Days")->isEnabled());
    Type(d, "Days", "10");
    // A value outside its range is refused and not stored.
    Type(d, "CheckRate", "0");
    EXPECT_EQ(Prompter().Last().text, "Please enter an integer between 1 and 1440.");
    // The box returns to the last accepted value, and the second window below finds 15 as well.
    EXPECT_EQ(Edit(d, "CheckRate")->text(), "15");
  }
  CZentrovoDlg again;
  again.StartUp();
  const ZentrovoSettings& s = again.Settings();
  EXPECT_EQ(s.server, "mail.example.org");
  EXPECT_EQ(s.user, "alice");
  EXPECT_EQ(s.password, "pw-Secret-9");
  EXPECT_EQ(s.checkRate, 15);
  EXPECT_EQ(s.timeout, 30);
  EXPECT_EQ(s.port, 995);
  EXPECT_EQ(s.serviceSender, "reports@ambrevue.example");
  EXPECT_TRUE(s.vesselAutoRemove);
  EXPECT_EQ(s.removeAfterDays, 10);

  // Python's configparser reads them under their value names; the password
  // is only in the keyring, in no file under the home.
  const std::string ini = Platform::Registry::Locate(kZentrovoKey).file;
  const std::string python = TestSupport::PythonWith("configparser");
  if (!python.empty()) {
    QProcess p;
    // optionxform = str keeps the case of the value names, which configparser would otherwise turn
    // to lower case, and interpolation=None leaves percent signs alone. The last line printed
    // tells whether a password entry exists.
    p.start(QString::fromStdString(python),
            {"-c",
             "import configparser, sys\n"
             "c = configparser.ConfigParser(interpolation=None); c.optionxform = str\n"
             "c.read(sys.argv[1])\n"
             "g = c['General']\n"
             "print('|'.join(g[k] for k in ['POP3 Email Server', 'POP3 User Name', 'POP3 Check Rate', 'POP3 Timeout',"
             " 'Vessel Auto Remove', 'Remove After (Days)', 'POP3 Port']))\n"
             "print('POP3 Password' in g)\n",
             QString::fromStdString(ini)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "mail.example.org|alice|15|30|1|10|995\nFalse\n")
        << p.readAllStandardError().toStdString();
  }
  EXPECT_EQ(keyring->secrets.at("POP3 Password"), "pw-Secret-9");
  // Searches every regular file below the home, not just the settings file, so a copy in a log or
  // a temporary file would be found too.
  for (const auto& entry : fs::recursive_directory_iterator(Home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(Platform::Fs::ReadAll(entry.path()).find("pw-Secret-9"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(ZentrovoDlgTest, WithoutAKeyringThePasswordIsKeptForThisRunOnly) {
  // Set before StartUp, so the window meets an unavailable keyring from the beginning.
  keyring->available = false;
  CZentrovoDlg d;
  d.StartUp();
  Type(d, "Password", "pw-Secret-9");
  EXPECT_EQ(d.Settings().password, "pw-Secret-9");
  EXPECT_TRUE(d.findChild<QLabel*>("PasswordNote")->text().startsWith("Not saved"));
  // Starts while the first window still holds the password in memory: the empty value shows that
  // nothing was passed on through a store.
  CZentrovoDlg again;
  again.StartUp();
  EXPECT_EQ(again.Settings().password, "");
}

// A keyring that answers late (it asked the user first) still stores the
// password; the window keeps handling its events meanwhile.
TEST_F(ZentrovoDlgTest, AKeyringAnsweringAfterSecondsStoresThePassword) {
  // Delays the answer and notes whether timers ran during the wait, then stores the secret as the
  // in-memory store does.
  struct LateKeyring : MemorySecretStore {
    bool Write(const std::string& key, const std::string& secret) override {
      bool ticked = false;
      // Fires during the wait only if events are handled meanwhile; a wait that blocked the thread
      // would leave ticked false.
      QTimer::singleShot(100, [&ticked] { ticked = true; });
      // The precise timer keeps the 5.5 seconds from drifting, as Qt's default timers may be off
      // by 5 percent.
      AwaitAnswer([](const std::function<void()>& answered) { QTimer::singleShot(5500, Qt::PreciseTimer, answered); });
      tickedMeanwhile = ticked;
      return MemorySecretStore::Write(key, secret);
    }
    bool tickedMeanwhile = false;
  };
  auto late = std::make_shared<LateKeyring>();
  SetSecretStore(late);
  CZentrovoDlg d;
  d.StartUp();
  QElapsedTimer took;
  took.start();
  Type(d, "Password", "pw-Secret-9");
  // Type returns only after the keyring has answered, so the time measured around it includes the
  // whole wait.
  EXPECT_GE(took.elapsed(), 5000) << "past the earlier limit of five seconds";
  EXPECT_TRUE(late->tickedMeanwhile);
  EXPECT_EQ(late->secrets.at("POP3 Password"), "pw-Secret-9");
  // The window is never shown here, so isVisible() would be false in any case; isVisibleTo asks
  // whether the note would appear along with the window.
  EXPECT_FALSE(d.findChild<QLabel*>("PasswordNote")->isVisibleTo(&d));
}

// A value with a line break or NUL is refused when typed, as a number out
// of range is: the stored value stays.
TEST_F(ZentrovoDlgTest, ValuesWithLineBreaksAreNotTaken) {
  CZentrovoDlg d;
  d.StartUp();
  Type(d, "Server", "mail.example.org");
  Type(d, "UserName", "alice");
  Type(d, "Password", "pw");
  // The widget's name in the window, and the setting's name that the message uses.
  const std::pair<const char*, const char*> boxes[] = {
      {"Server", "POP3 Email Server"}, {"UserName", "POP3 User Name"}, {"Password", "POP3 Password"}};
  // POP3 commands end at a line break, so the part after it would reach the server as a command of
  // its own. The NUL is added as a QChar because a literal would stop there.
  for (const auto& [box, setting] : boxes)
    for (const QString& bad : {QString("bob\r\nDELE 1"), QString("bob\ndele 1"), QString("bob") + QChar(0) + "x"}) {
      SCOPED_TRACE(box);
      Type(d, box, bad);
      EXPECT_EQ(Prompter().Last().text, std::string("The ") + setting +
                                            " must be one line without NUL characters: it was not taken.");
    }
  EXPECT_EQ(d.Settings().server, "mail.example.org");
  EXPECT_EQ(d.Settings().user, "alice");
  EXPECT_EQ(d.Settings().password, "pw");
  EXPECT_EQ(keyring->secrets.at("POP3 Password"), "pw");
  // The box shows the stored value again, not the refused text.
  EXPECT_EQ(Edit(d, "UserName")->text(), "alice");
}

// Enter in a text box clicks no button: there is no default button.
TEST_F(ZentrovoDlgTest, EnterInATextBoxOpensNothing) {
  CZentrovoDlg d;
  d.StartUp();
  // Shown first, because a QDialog may choose its default button only as it appears.
  d.show();
  for (QPushButton* button : d.findChildren<QPushButton*>()) EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
  for (const char* box : {"Server", "UserName", "Timeout"}) {
    Edit(d, box)->setFocus();
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are
    // pressed.
    QTest::keyClick(Edit(d, box), Qt::Key_Return);
    QTest::keyClick(Edit(d, box), Qt::Key_Enter);
  }
  // No message or dialog came up. The text after << is evaluated only on failure, when there is a
  // record to show.
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  EXPECT_FALSE(d.Running());
  EXPECT_TRUE(d.isVisible());
}

TEST_F(ZentrovoDlgTest, TheTrackingFolderComesFromTheMainProgramsEdition) {
  const fs::path pelvoran = MakeDir("Pelvoran");
  const fs::path dasmira = MakeDir("Dasmira");
  struct Case {
    const char* what;
    // The editions that have a MainDataPath, with their folders.
    std::vector<std::pair<const char*, fs::path>> stored;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"both editions: Pelvoran's", {{"Pelvoran", pelvoran}, {"Dasmira", dasmira}}, pelvoran.string() + "/FileData/"},
      {"only Dasmira", {{"Dasmira", dasmira}}, dasmira.string() + "/FileData/"},
      {"neither", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the editions stored by the case before; otherwise Pelvoran's folder would still win
    // in the Dasmira case.
    fs::remove(ConfigHome() / "Kestavo.ini");
    for (const auto& [edition, folder] : c.stored) MainDataPath(edition, folder);
    CZentrovoDlg d;
    d.StartUp();
    EXPECT_EQ(d.Settings().trackingFolder, c.expected);
    if (!c.expected.empty()) {
      EXPECT_TRUE(fs::is_directory(c.expected)) << "FileData made at start-up";
    } else {
      // Nowhere to write: Start is refused with a message.
      d.StartStop();
      EXPECT_FALSE(d.Running());
      EXPECT_EQ(Prompter().Last().text,
                "Choose the tracking file folder first (the Folder button): Tracking.dat and the route files go "
                "there.");
    }
  }
}

// Picks `target` in the folder browser the way a user opens the tree.
Platform::ScriptedPrompter::FormAction Pick(const fs::path& target) {
  // Captures the path by value, since the action runs later, when the prompter is asked for the
  // dialog.
  return [target](QDialog* dialog) {
    // Any other kind of dialog is rejected, so the folder stays unset and the test fails.
    auto* browser = dynamic_cast<CFolderBrowseDlg*>(dialog);
    if (!browser) return int(QDialog::Rejected);
    // The start path has to be set before Init, which opens the tree down to it. If the current
    // item is then not the target, the choice is rejected instead of accepting some other folder.
    browser->SetStartPath(target.string() + "/");
    browser->Init();
    if (browser->GetItemPath(browser->Tree()->currentItem()) != target.string() + "/") return int(QDialog::Rejected);
    browser->done(QDialog::Accepted);
    return int(QDialog::Accepted);
  };
}

TEST_F(ZentrovoDlgTest, ChoosingAFolderEndsItWithFileData) {
  const fs::path data = MakeDir("Data");
  // The second choice relies on the first: FileData must exist to be picked in the tree, and the
  // first round has made it. Choosing it directly must not add another FileData below it.
  for (const fs::path& chosen : {data, data / "FileData"}) {
    SCOPED_TRACE(chosen);
    CZentrovoDlg d;
    d.StartUp();
    Prompter().QueueForm(Pick(chosen));
    d.ChooseFolder();
    EXPECT_EQ(d.Settings().trackingFolder, data.string() + "/FileData/");
    EXPECT_TRUE(fs::is_directory(data / "FileData"));
    EXPECT_FALSE(fs::exists(data / "FileData" / "FileData"));
    // Made while the first window is still there, so the folder has to be stored at the choice
    // itself and not when the window goes.
    CZentrovoDlg again;
    again.StartUp();
    EXPECT_EQ(again.Settings().trackingFolder, data.string() + "/FileData/");
  }
}

// A dialog with a tracking folder whose checks are recorded, not run.
class StartStopTest : public ZentrovoDlgTest {
 protected:
  void SetUp() override {
    // Start needs both a tracking folder and a sender address, so both are stored before a test
    // makes its window.
    ZentrovoDlgTest::SetUp();
    MainDataPath("Pelvoran", MakeDir("Data"));
    WriteProgramSetting("Zentrovo", "Tracking Service Sender", "reports@ambrevue.example");
  }
  // Replaces the start of a check. Returning true reports it as started, and it then counts as
  // running until the test calls the stored callback.
  void Record(CZentrovoDlg& d) {
    d.startCheck = [this](MailCheckSettings, StatusSink, std::function<void(bool)> done) {
      checks.push_back(std::move(done));
      return true;
    };
  }
  // The callbacks of the checks begun so far, in order; calling one ends its check.
  std::vector<std::function<void(bool)>> checks;
};

TEST_F(StartStopTest, TheFirstCheckComesOnePeriodAfterStart) {
  struct Case {
    int rate;
    int periodMs;
    bool autoStart;
  };
  // The rate is in minutes: 1 gives 60000 ms, and 1440, the highest rate allowed, gives 86400000
  // ms, one day.
  for (const Case& c : {Case{1, 60000, false}, Case{1440, 86400000, false}, Case{5, 300000, true}}) {
    SCOPED_TRACE(c.rate);
    WriteProgramSetting("Zentrovo", "POP3 Check Rate", std::to_string(c.rate));
    WriteProgramSetting("Zentrovo", "Auto Start", c.autoStart ? "1" : "0");
    CZentrovoDlg d;
    Record(d);
    checks.clear();
    d.StartUp();
    // StartStop toggles, so with Auto Start, where StartUp has already started the program,
    // calling it would stop it again.
    if (!c.autoStart) d.StartStop();
    ASSERT_TRUE(d.Running());
    EXPECT_TRUE(d.Timer().isActive());
    EXPECT_EQ(d.Timer().interval(), c.periodMs);
    // Gives a check that was merely queued at Start the chance to run and be recorded.
    QCoreApplication::processEvents();
    EXPECT_TRUE(checks.empty()) << "no check at Start";
    EXPECT_TRUE(d.LogText().endsWith("===== Zentrovo Started =====\r\n"));
    d.StartStop();
  }
}

TEST_F(StartStopTest, StartIsRefusedWithoutASenderAddress) {
  // Clears the address from SetUp, before StartUp reads the settings.
  WriteProgramSetting("Zentrovo", "Tracking Service Sender", "");
  CZentrovoDlg d;
  Record(d);
  d.StartUp();
  d.StartStop();
  EXPECT_FALSE(d.Running());
  EXPECT_FALSE(d.Timer().isActive());
  EXPECT_EQ(Prompter().Last().text,
            "Enter the tracking service's sender address first (Service sender): without it no report is accepted.");
  EXPECT_EQ(Prompter().Last().title, "Zentrovo - Start");
  // Typing the address is enough: the same window starts without a restart.
  Type(d, "ServiceSender", "reports@ambrevue.example");
  d.StartStop();
  EXPECT_TRUE(d.Running());
  d.StartStop();
}

TEST_F(StartStopTest, StopDuringACheckWaitsForItsEnd) {
  CZentrovoDlg d;
  Record(d);
  d.StartUp();
  d.StartStop();
  // Stands in for the timer's tick, which would come only after a full period.
  d.CheckTrailMail();
  ASSERT_EQ(checks.size(), 1u);
  d.CheckTrailMail();  // a tick during a check does nothing
  EXPECT_EQ(checks.size(), 1u);

  auto* button = d.findChild<QPushButton*>("StartStop");
  // Stop is only noted while the check runs: the program still counts as running, and the button
  // is off until the check has ended.
  d.StartStop();
  EXPECT_TRUE(d.Running());
  EXPECT_TRUE(d.StopPending());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(d.LogText().contains("Stopped"));

  // Reports the end of the check, at which the pending stop is carried out without another click.
  checks[0](true);
  EXPECT_FALSE(d.Running());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), "Start");
  EXPECT_TRUE(d.LogText().endsWith("===== Zentrovo Stopped =====\r\n"));
}

TEST_F(StartStopTest, ClosingWhileRunningIsRefused) {
  CZentrovoDlg d;
  Record(d);
  d.StartUp();
  d.show();
  d.StartStop();
  EXPECT_FALSE(d.close());
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Prompter().Last().text, "You must select 'Stop' before exiting the program.");
  EXPECT_EQ(Prompter().Last().title, "Zentrovo - Exit Program");
  EXPECT_FALSE(d.findChild<QPushButton*>("Exit")->isEnabled());
  // No check is running, so this stops at once and the window may then close.
  d.StartStop();
  EXPECT_TRUE(d.close());
}

TEST_F(StartStopTest, EraseAllVesselsAsksFirst) {
  CZentrovoDlg d;
  // StartUp also makes the FileData folder into which the test writes below.
  d.StartUp();
  const fs::path tracking = fs::path(d.Settings().trackingFolder) / "Tracking.dat";
  for (const int answer : {Platform::Mb::No, Platform::Mb::Yes}) {
    SCOPED_TRACE(answer);
    Platform::Fs::AtomicWrite(tracking, "VESSEL ID: Sea Star\r\n");
    // Queued before the click, because click() runs the handler, question included, before it
    // returns.
    Prompter().QueueMsgBox(answer);
    d.findChild<QPushButton*>("EraseAll")->click();
    EXPECT_EQ(Prompter().Last().text, "Do you really want to delete all the current tracking information?");
    EXPECT_EQ(Prompter().Last().title, "Zentrovo - Erase All Vessels");
    EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Question);
    // After No the file keeps its 21 bytes: 11 for "VESSEL ID: ", 8 for the name and 2 for the
    // line end. After Yes it is still there, but empty.
    EXPECT_EQ(fs::file_size(tracking), answer == Platform::Mb::Yes ? 0u : 21u);
  }
  QString about;
  // Joins the text of all labels in the dialog, so the comparison below also fails on any
  // additional text.
  Prompter().QueueForm([&](QDialog* dialog) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) about += label->text();
    return int(QDialog::Accepted);
  });
  d.ShowAbout();
  EXPECT_EQ(about, "Zentrovo Version 1.7");
}

TEST_F(ZentrovoDlgTest, TheStatusLogKeepsItsNewest8192CharactersWithEnglishTimes) {
  // Holds the current default locale, which applies to the whole process and is put back at the
  // end for the tests that follow.
  const QLocale saved;
  // A time stamp that followed the default locale could come out with a German month name.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Clock().Set(QDateTime(QDate(2004, 11, 18), QTime(14, 53, 7), QTimeZone::utc()));
  CZentrovoDlg d;
  d.LogStatus("Checking for new trail mail.\r\n");
  EXPECT_EQ(d.LogText(), "18-Nov-04 14:53:07 > Checking for new trail mail.\r\n");
  d.LogStatus("\r\n");
  EXPECT_TRUE(d.LogText().endsWith("mail.\r\n\r\n")) << "a bare line end has no time";

  std::string last;
  // The 300 lines come to 14590 characters with their 21-character time stamps, well past the
  // limit.
  for (int i = 0; i < 300; ++i) d.LogStatus(last = "line " + std::to_string(i) + " of the status log\r\n");
  // Exactly the limit, so the cut is by characters and not by lines: the lines kept are 49 long,
  // 167 of them make 8183, and the last 9 characters of an older line stand at the top.
  EXPECT_EQ(d.LogText().size(), CZentrovoDlg::kLogLimit);
  EXPECT_TRUE(d.LogText().endsWith(QString::fromStdString(last)));
  QLocale::setDefault(saved);
}

}  // namespace
