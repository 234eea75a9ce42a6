/*
 * Shows the settings and the status log in one window and runs the mail check on a timer. Each
 * setting control carries the name of its field as a property; leaving a box or clicking a check
 * box brings it to TakeAndWrite, which tests the value, puts it into m_settings and stores it.
 * StartUp has to follow the constructor, as it reads the settings and fills the controls. Between
 * start and stop m_running keeps the settings fixed, while each timer tick starts a check unless
 * one is still in progress. A stop asked for during a check waits until OnCheckDone.
 */
#include "zentrovo/zentrovo_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "common/text_scan.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "zentrovo/folder_browse_dlg.h"
#include "zentrovo/pop3_client.h"
#include "zentrovo/processed_mail.h"
#include "zentrovo/tracking_file.h"

namespace {

constexpr const char* kProgram = "Zentrovo";
constexpr const char* kFieldProperty = "settingName";

// The result points at the field constant itself, so TakeAndWrite can tell fields apart by
// address. A field left out of this list gives nullptr for its control, and what the user enters
// there is ignored.
const SettingField* FieldOf(QObject* control) {
  using namespace ZentrovoSetting;
  static const SettingField* const kAll[] = {&kTrackingFolder, &kServer,     &kUser,      &kPassword,      &kCheckRate,
                                            &kTimeout,        &kAutoStart,  &kAutoRemove, &kRemoveAfter,  &kGenerateRoutes,
                                            &kPort,           &kAllowPlain, &kCaFile,    &kServiceSender};
  const QByteArray name = control->property(kFieldProperty).toByteArray();
  for (const SettingField* field : kAll)
    if (name == field->name) return field;
  return nullptr;
}

}  // namespace

CZentrovoDlg::CZentrovoDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kProgram);
  setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
  m_runner = std::make_unique<MailCheckRunner>(this);
  // Checks are started through this function object and not by calling the runner directly, so it
  // can be replaced. It tells whether the check started, and `done` is to be called when the check
  // ends.
  startCheck = [this](MailCheckSettings settings, StatusSink status, std::function<void(bool)> done) {
    return m_runner->Start(std::move(settings), std::move(status), std::move(done));
  };
  using namespace ZentrovoSetting;

  auto* pop3 = new QGroupBox(tr("POP3 Email Setup"));
  auto* pop3Form = new QFormLayout(pop3);
  m_server = AddEdit("Server", kServer);
  m_port = AddEdit("Port", kPort);
  m_user = AddEdit("UserName", kUser);
  m_password = AddEdit("Password", kPassword);
  m_password->setEchoMode(QLineEdit::Password);
  m_passwordNote = new QLabel;
  m_passwordNote->setObjectName("PasswordNote");
  m_passwordNote->setWordWrap(true);
  m_passwordNote->hide();
  m_checkRate = AddEdit("CheckRate", kCheckRate);
  m_timeoutEdit = AddEdit("Timeout", kTimeout);
  m_sender = AddEdit("ServiceSender", kServiceSender);
  m_caFile = AddEdit("CaFile", kCaFile);
  m_allowPlain = new QCheckBox(tr("Allow login without encryption"));
  m_autoStart = new QCheckBox(tr("Auto Start"));
  auto withUnit = [](QLineEdit* edit, const QString& unit) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(unit));
    return row;
  };
  pop3Form->addRow(tr("Server"), m_server);
  pop3Form->addRow(tr("Port"), m_port);
  pop3Form->addRow(tr("User Name"), m_user);
  pop3Form->addRow(tr("Password"), m_password);
  pop3Form->addRow(QString(), m_passwordNote);
  pop3Form->addRow(tr("Check Rate"), withUnit(m_checkRate, tr("mins")));
  pop3Form->addRow(tr("Timeout"), withUnit(m_timeoutEdit, tr("secs")));
  pop3Form->addRow(tr("Service sender"), m_sender);
  pop3Form->addRow(tr("CA file"), m_caFile);
  pop3Form->addRow(QString(), m_allowPlain);
  pop3Form->addRow(QString(), m_autoStart);

  auto* tracking = new QGroupBox(tr("Tracking File Setup"));
  auto* trackingGrid = new QGridLayout(tracking);
  m_folderButton = new QPushButton(tr("Folder..."));
  m_folderBox = new QLineEdit;
  m_folderBox->setObjectName("FolderBox");
  m_folderBox->setReadOnly(true);
  m_erase = new QPushButton(tr("Erase All Vessels"));
  m_autoRemove = new QCheckBox(tr("Automatically remove vessels after"));
  m_days = AddEdit("Days", kRemoveAfter);
  m_daysLabel = new QLabel(tr("days without updates"));
  m_generateRoutes = new QCheckBox(tr("Generate route files (RTE) containing the last 100 positions"));
  trackingGrid->addWidget(m_folderButton, 0, 0);
  trackingGrid->addWidget(m_folderBox, 0, 1, 1, 3);
  trackingGrid->addWidget(m_erase, 1, 0);
  trackingGrid->addWidget(m_autoRemove, 2, 0, 1, 2);
  trackingGrid->addWidget(m_days, 2, 2);
  trackingGrid->addWidget(m_daysLabel, 2, 3);
  trackingGrid->addWidget(m_generateRoutes, 3, 0, 1, 4);

  m_statusBox = new QPlainTextEdit;
  m_statusBox->setObjectName("StatusLog");
  m_statusBox->setReadOnly(true);
  m_statusBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_startStop = new QPushButton(tr("Start"));
  m_exit = new QPushButton(tr("Exit"));
  m_about = new QPushButton(tr("&About Zentrovo..."));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_about);
  buttons->addStretch();
  buttons->addWidget(m_startStop);
  buttons->addWidget(m_exit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pop3);
  layout->addWidget(tracking);
  layout->addWidget(new QLabel(tr("Status")));
  layout->addWidget(m_statusBox, 1);
  layout->addLayout(buttons);
  resize(560, 720);

  for (auto [box, field] : {std::pair{m_allowPlain, &kAllowPlain}, std::pair{m_autoStart, &kAutoStart},
                           std::pair{m_autoRemove, &kAutoRemove}, std::pair{m_generateRoutes, &kGenerateRoutes}}) {
    box->setProperty(kFieldProperty, field->name);
    // clicked comes only from the user, unlike toggled, which setChecked also sends: ShowValues
    // can set the boxes without writing settings.
    connect(box, &QCheckBox::clicked, this, [this, b = box] { TakeAndWrite(b); });
  }
  // This box has no event filter and is read-only, so leaving it stores nothing; ChooseFolder
  // stores the folder.
  m_folderBox->setProperty(kFieldProperty, kTrackingFolder.name);
  m_startStop->setObjectName("StartStop");
  m_exit->setObjectName("Exit");
  m_erase->setObjectName("EraseAll");
  m_folderButton->setObjectName("Folder");
  m_autoRemove->setObjectName("AutoRemove");
  connect(m_startStop, &QPushButton::clicked, this, &CZentrovoDlg::StartStop);
  connect(m_exit, &QPushButton::clicked, this, [this] {
    if (!m_running) accept();
  });
  connect(m_folderButton, &QPushButton::clicked, this, &CZentrovoDlg::ChooseFolder);
  connect(m_erase, &QPushButton::clicked, this, &CZentrovoDlg::EraseAllVessels);
  connect(m_about, &QPushButton::clicked, this, &CZentrovoDlg::ShowAbout);
  connect(&m_timer, &QTimer::timeout, this, &CZentrovoDlg::CheckTrailMail);
  // No default button: Enter in a text box opens or starts nothing.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // Push buttons in a QDialog are auto-default from the start, so clearing the default alone
    // would not be enough. findChildren sees only buttons already placed in the window, so this
    // loop has to stay after the layouts are built.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
}

CZentrovoDlg::~CZentrovoDlg() {
  // A check still running ends (it fails) before the window goes.
  m_runner.reset();
}

QLineEdit* CZentrovoDlg::AddEdit(const char* name, const SettingField& field) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setProperty(kFieldProperty, field.name);
  // `high` has two meanings: the largest value of a number field, but the greatest length of a
  // text field. Numbers get room for 6 characters, and their range is tested in TakeAndWrite.
  if (field.number)
    edit->setMaxLength(6);
  else
    edit->setMaxLength(field.high);
  edit->installEventFilter(this);
  return edit;
}

bool CZentrovoDlg::eventFilter(QObject* watched, QEvent* event) {
  // Values are taken when a box loses the focus, not at each key, so a half-typed number is not
  // refused. The event is then passed on, as the box needs it too.
  if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) TakeAndWrite(watched);
  return QDialog::eventFilter(watched, event);
}

// Reads the settings, shows them and, with Auto Start on, starts as if the button had been
// pressed, including the tests for a missing folder or sender.
void CZentrovoDlg::StartUp() {
  bool keyringAnswered = true;
  m_settings = ReadZentrovoSettings(keyringAnswered);
  if (!keyringAnswered) {
    m_passwordNote->setText(tr("The keyring did not give the password: a password typed here is kept for this run only."));
    m_passwordNote->show();
  }
  const std::string& folder = m_settings.trackingFolder;
  const std::string tail = "FileData/";
  // Only a folder ending in "FileData/" is created here, and only that last level. parent_path
  // drops the closing slash: "/data/FileData/" becomes "/data/FileData". An error is not reported
  // at this point.
  if (folder.size() >= tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0) {
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(folder).parent_path(), ec);
  }
  ShowValues();
  EnableControls(true);
  if (m_settings.autoStart) StartStop();
}

// Fills every control from m_settings, which also brings back the stored value after a refused
// entry. Setting the controls from here does not lead back into TakeAndWrite.
void CZentrovoDlg::ShowValues() {
  const ZentrovoSettings& s = m_settings;
  m_server->setText(QString::fromStdString(s.server));
  m_port->setText(QString::number(s.port));
  m_user->setText(QString::fromStdString(s.user));
  m_password->setText(QString::fromStdString(s.password));
  m_checkRate->setText(QString::number(s.checkRate));
  m_timeoutEdit->setText(QString::number(s.timeout));
  m_sender->setText(QString::fromStdString(s.serviceSender));
  m_caFile->setText(Platform::Fs::PathToQString(s.caFile));
  m_allowPlain->setChecked(s.allowPlainLogin);
  m_autoStart->setChecked(s.autoStart);
  m_folderBox->setText(Platform::Fs::PathToQString(s.trackingFolder));
  m_autoRemove->setChecked(s.vesselAutoRemove);
  m_days->setText(QString::number(s.removeAfterDays));
  m_generateRoutes->setChecked(s.generateRoutes);
}

void CZentrovoDlg::TakeAndWrite(QObject* control) {
  const SettingField* field = FieldOf(control);
  // While running, entries are ignored, so m_settings stays the same from one check to the next.
  if (!field || m_running) return;
  using namespace ZentrovoSetting;
  ZentrovoSettings& s = m_settings;
  std::string text;
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    const bool on = box->isChecked();
    text = on ? "1" : "0";
    if (field == &kAllowPlain) s.allowPlainLogin = on;
    if (field == &kAutoStart) s.autoStart = on;
    if (field == &kAutoRemove) s.vesselAutoRemove = on;
    if (field == &kGenerateRoutes) s.generateRoutes = on;
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    const std::string typed = Platform::Fs::PathFromQString(edit->text()).string();
    if (field->number) {
      TextScan scan(typed);
      int n = 0;
      // What follows the number may only be white space: "10 " is taken, "10x" is refused.
      const bool whole = scan.Int(n) && TrimCSpace(std::string_view(typed).substr(scan.Position())).empty();
      if (!whole || n < field->low || n > field->high) {
        // The value is not taken: the box shows the stored one again.
        Platform::GetPrompter().MsgBox("Please enter an integer between " + std::to_string(field->low) + " and " +
                                           std::to_string(field->high) + ".",
                                       Platform::Mb::OKOnly | Platform::Mb::Exclamation, kProgram);
        ShowValues();
        return;
      }
      text = std::to_string(n);
      if (field == &kCheckRate) s.checkRate = n;
      if (field == &kTimeout) s.timeout = n;
      if (field == &kRemoveAfter) s.removeAfterDays = n;
      // The question has to come before the new port is stored, because AskSameMailbox takes the
      // old mailbox from m_settings.
      if (field == &kPort && n != s.port) AskSameMailbox(s.user, s.server, n);
      if (field == &kPort) s.port = n;
    } else {
      if (!CPop3Client::FitsCommandLine(typed)) {
        // A pasted line break would reach the server as a command of its own.
        Platform::GetPrompter().MsgBox(std::string("The ") + field->name +
                                           " must be one line without NUL characters: it was not taken.",
                                       Platform::Mb::OKOnly | Platform::Mb::Exclamation, kProgram);
        ShowValues();
        return;
      }
      // Cut before the comparison below, so that the text compared is the one stored. The box
      // limits characters, while this limits bytes, and a character can take more than one.
      text = typed.substr(0, static_cast<size_t>(field->high));
      // Only a real change of server or user name asks, and again before storing, with the
      // unchanged half taken from the settings.
      if ((field == &kServer && text != s.server) || (field == &kUser && text != s.user))
        AskSameMailbox(field == &kServer ? s.user : text, field == &kServer ? text : s.server, s.port);
      if (field == &kServer) s.server = text;
      if (field == &kUser) s.user = text;
      if (field == &kServiceSender) s.serviceSender = text;
      if (field == &kCaFile) s.caFile = text;
      // The password leaves the method here, before the calls that write program settings. When it
      // could not be saved it still stays in m_settings, so checks in this run can use it.
      if (field == &kPassword) {
        s.password = text;
        const bool saved = WritePassword(text);
        m_passwordNote->setText(saved ? QString()
                                      : tr("Not saved: the keyring did not store it. The password is kept for this run "
                                           "only."));
        m_passwordNote->setVisible(!saved);
        ShowValues();
        return;
      }
    }
  } else {
    return;
  }
  if (field == &kCaFile)
    WriteProgramPath(field->name, text);
  else
    WriteProgramSetting(kProgram, field->name, text);
  // The days box follows its check box at once, without waiting for EnableControls.
  if (field == &kAutoRemove) {
    m_days->setEnabled(s.vesselAutoRemove);
    m_daysLabel->setEnabled(s.vesselAutoRemove);
  }
  ShowValues();
}

// Called with the mailbox as it is about to become, while m_settings still holds the old one.
// Changing server and user name asks twice: first from "a@old:995" to "a@new:995", then from there
// to "b@new:995".
void CZentrovoDlg::AskSameMailbox(const std::string& user, const std::string& server, int port) {
  const std::filesystem::path file = ProcessedMail::DefaultFile();
  const std::string before = ProcessedMail::Account(m_settings.user, m_settings.server, m_settings.port);
  const std::string after = ProcessedMail::Account(user, server, port);
  // Without a complete mailbox on both sides, or with no mails remembered for the old one, there
  // is nothing to carry over and the user is not asked. On No the file is left as it is.
  if (m_settings.user.empty() || m_settings.server.empty() || user.empty() || server.empty() ||
      !ProcessedMail::Remembers(file, before))
    return;
  if (Platform::GetPrompter().MsgBox("Is " + after + " the same mailbox as " + before +
                                         "?\n\nYes: the emails already read there are not read again.\n"
                                         "No: every email in the mailbox is read as new.",
                                     Platform::Mb::YesNo | Platform::Mb::Question,
                                     "Zentrovo - Mailbox") != Platform::Mb::Yes)
    return;
  if (!ProcessedMail::CarryOver(file, before, after))
    LogStatus("ERROR:- Could not write the list of processed mails: the emails already read are read again.\r\n");
}

void CZentrovoDlg::EnableControls(bool enable) {
  // The start button is not in this list, since it has to work as the Stop button while everything
  // here is disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{m_server, m_port, m_user, m_password, m_checkRate, m_timeoutEdit,
                                                    m_sender, m_caFile, m_allowPlain, m_autoStart, m_folderButton,
                                                    m_folderBox, m_erase, m_autoRemove, m_generateRoutes, m_exit})
    w->setEnabled(enable);
  // The days need both: controls enabled and automatic removal switched on.
  m_days->setEnabled(enable && m_settings.vesselAutoRemove);
  m_daysLabel->setEnabled(enable && m_settings.vesselAutoRemove);
}

// One button with three cases: during a check the stop is only noted, otherwise it starts or stops
// at once. After a noted stop OnCheckDone calls this again, and the last branch then does the
// stopping.
void CZentrovoDlg::StartStop() {
  if (m_checkInProgress) {
    m_stopPending = true;
    m_startStop->setEnabled(false);
    return;
  }
  if (!m_running) {
    if (m_settings.trackingFolder.empty()) {
      Platform::GetPrompter().MsgBox(
          "Choose the tracking file folder first (the Folder button): Tracking.dat and the route files go there.",
          Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Zentrovo - Start");
      return;
    }
    if (m_settings.serviceSender.empty()) {
      Platform::GetPrompter().MsgBox(
          "Enter the tracking service's sender address first (Service sender): without it no report is accepted.",
          Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Zentrovo - Start");
      return;
    }
    m_startStop->setText(tr("Stop"));
    EnableControls(false);
    m_running = true;
    m_checkInProgress = false;
    // Minutes to milliseconds: 5 minutes give 300000. The product has to fit an int, which is so
    // up to 35791 minutes. The first check comes after one full interval, not at the start.
    m_timer.start(m_settings.checkRate * 60000);
    LogStatus("\r\n");
    LogStatus("===== Zentrovo Started =====\r\n");
    m_stopPending = false;
  } else {
    // A stop that had to wait left the button disabled; it is given back here.
    m_startStop->setEnabled(true);
    m_startStop->setText(tr("Start"));
    m_running = false;
    EnableControls(true);
    m_timer.stop();
    LogStatus("===== Zentrovo Stopped =====\r\n");
    m_stopPending = false;
  }
}

void CZentrovoDlg::CheckTrailMail() {
  // A tick that falls into a running check is dropped, not queued; the next one tries again.
  if (m_checkInProgress) return;
  // Set before the start, not after it: if `done` were called from within startCheck, setting it
  // afterwards would leave the flag on and no further check would run.
  m_checkInProgress = true;
  const bool started = startCheck(
      CheckSettings(m_settings), [this](const std::string& line) { LogStatus(line); },
      [this](bool ok) { OnCheckDone(ok); });
  if (!started) m_checkInProgress = false;
}

void CZentrovoDlg::OnCheckDone(bool /*ok*/) {
  // Has to be cleared before StartStop, which would otherwise take the check as still running and
  // only note the stop again. The result of the check plays no part: the timer goes on after a
  // failure too.
  m_checkInProgress = false;
  if (m_stopPending) StartStop();
}

void CZentrovoDlg::LogStatus(const std::string& text) {
  QString add;
  // A bare line end is written without a time, as a blank line. The C locale keeps the month names
  // English whatever the user's language.
  if (text != "\r\n")
    add = QLocale::c().toString(Platform::GetClock().LocalNow(), "dd-MMM-yy HH:mm:ss > ");
  add += QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // Drops the oldest characters so that the log never exceeds the limit. With a limit of 100, a
  // log of 95 and 20 new characters, 15 go from the log. With 130 new ones all 95 go, and the
  // first 30 of the new text as well.
  const qsizetype excess = m_log.size() + add.size() - kLogLimit;
  if (excess > 0) {
    const qsizetype fromLog = std::min(excess, m_log.size());
    m_log.remove(0, fromLog);
    if (excess > fromLog) add.remove(0, excess - fromLog);
  }
  m_log += add;
  // m_log keeps CR LF and only the shown copy gets plain line feeds. Replacing the whole text puts
  // the view back at the top, so the cursor is moved to the end to show the newest line.
  m_statusBox->setPlainText(QString(m_log).replace("\r\n", "\n"));
  m_statusBox->moveCursor(QTextCursor::End);
  m_statusBox->ensureCursorVisible();
}

void CZentrovoDlg::ChooseFolder() {
  CFolderBrowseDlg browser(this);
  browser.setObjectName("CFolderBrowseDlg");
  browser.SetTitle("Select Tracking File Folder");
  browser.SetStartPath(m_settings.trackingFolder);
  if (Platform::GetPrompter().ShowModal(&browser, "CFolderBrowseDlg") != QDialog::Accepted) return;
  std::string folder = browser.Path();
  if (folder.empty()) return;
  // The closing slash comes first, so that the test below also recognises "/data/FileData" and
  // does not add a second "FileData/" to it.
  if (folder.back() != '/') folder += '/';
  const std::string tail = "FileData/";
  // "/home/me/track/" becomes "/home/me/track/FileData/". The length is tested first because the
  // subtraction is unsigned and would wrap round for a shorter path.
  if (folder.size() < tail.size() || folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0) {
    folder += tail;
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(folder).parent_path(), ec);
  }
  m_settings.trackingFolder = folder;
  WriteProgramPath(ZentrovoSetting::kTrackingFolder.name, folder);
  ShowValues();
}

void CZentrovoDlg::EraseAllVessels() {
  if (Platform::GetPrompter().MsgBox("Do you really want to delete all the current tracking information?",
                                     Platform::Mb::YesNo | Platform::Mb::Question,
                                     "Zentrovo - Erase All Vessels") != Platform::Mb::Yes)
    return;
  if (m_settings.trackingFolder.empty()) return;
  // No load is needed, as the erase writes an empty Tracking.dat whatever was in it; route files
  // stay. The button is disabled from start to stop, so this does not cross a check of this window
  // that is writing the file.
  TrackingFile(m_settings.trackingFolder).EraseAllVessels();
}

void CZentrovoDlg::ShowAbout() {
  // Lives on the stack and owns its layout and widgets, so all of them go when the modal call has
  // returned.
  QDialog about(this);
  about.setWindowTitle(tr("About Zentrovo"));
  auto* layout = new QHBoxLayout(&about);
  auto* icon = new QLabel;
  icon->setPixmap(windowIcon().pixmap(32, 32));
  layout->addWidget(icon);
  layout->addWidget(new QLabel("Zentrovo Version 1.7"));
  auto* ok = new QPushButton(tr("OK"));
  connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
  layout->addWidget(ok);
  Platform::GetPrompter().ShowModal(&about, "About");
}

// Tells the user why and returns true while running, which includes the time a stop is waiting for
// its check to end.
bool CZentrovoDlg::RefuseWhileRunning() {
  if (!m_running) return false;
  Platform::GetPrompter().MsgBox("You must select 'Stop' before exiting the program.",
                                 Platform::Mb::OKOnly | Platform::Mb::Information, "Zentrovo - Exit Program");
  return true;
}

void CZentrovoDlg::closeEvent(QCloseEvent* event) {
  if (RefuseWhileRunning())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

// Esc arrives here without a close event, so closeEvent alone would not keep the window open.
void CZentrovoDlg::reject() {
  if (!RefuseWhileRunning()) QDialog::reject();
}
