// CZentrovoDlg: Zentrovo's one window. The POP3 and tracking settings, each
// saved when its box loses focus; Start/Stop, which runs a mail check every
// Check Rate minutes on a worker thread; the status log.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "zentrovo/mail_check.h"
#include "zentrovo/zentrovo_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CZentrovoDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLogLimit = 8192;

  explicit CZentrovoDlg(QWidget* parent = nullptr);
  ~CZentrovoDlg() override;

  // Start-up steps: settings, tracking folder, controls, Auto Start.
  void StartUp();
  void StartStop();
  // The timer's tick: one mail check unless one is in progress.
  void CheckTrailMail();
  void LogStatus(const std::string& text);
  void ChooseFolder();
  void EraseAllVessels();
  void ShowAbout();

  const ZentrovoSettings& Settings() const { return m_settings; }
  const QString& LogText() const { return m_log; }
  bool Running() const { return m_running; }
  bool CheckInProgress() const { return m_checkInProgress; }
  bool StopPending() const { return m_stopPending; }
  const QTimer& Timer() const { return m_timer; }

  // How a check is started: on the worker thread by default; tests put a
  // recording stand-in here. Returns false when it did not start.
  std::function<bool(MailCheckSettings, StatusSink, std::function<void(bool)>)> startCheck;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddEdit(const char* name, const SettingField& field);
  void TakeAndWrite(QObject* control);
  void ShowValues();
  void EnableControls(bool enable);
  void OnCheckDone(bool ok);
  bool RefuseWhileRunning();
  // Before the server, user name or port changes to these: when mails are
  // remembered for the present mailbox, asks whether the new values reach
  // the same one, and carries the list over when they do.
  void AskSameMailbox(const std::string& user, const std::string& server, int port);

  ZentrovoSettings m_settings;
  bool m_running = false;
  bool m_checkInProgress = false;
  bool m_stopPending = false;
  QTimer m_timer;
  QString m_log;
  std::unique_ptr<MailCheckRunner> m_runner;

  QLineEdit* m_server;
  QLineEdit* m_user;
  QLineEdit* m_password;
  QLabel* m_passwordNote;
  QLineEdit* m_checkRate;
  QLineEdit* m_timeoutEdit;
  QLineEdit* m_port;
  QCheckBox* m_allowPlain;
  QLineEdit* m_caFile;
  QLineEdit* m_sender;
  QCheckBox* m_autoStart;
  QPushButton* m_folderButton;
  QLineEdit* m_folderBox;
  QPushButton* m_erase;
  QCheckBox* m_autoRemove;
  QLineEdit* m_days;
  QLabel* m_daysLabel;
  QCheckBox* m_generateRoutes;
  QPlainTextEdit* m_statusBox;
  QPushButton* m_startStop;
  QPushButton* m_exit;
  QPushButton* m_about;
};
