// The small windows of the start-up and the About box: the splash window,
// the colour warning, the licence and the About box.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace QuorvelMain {

// Borderless, 535 x 340, centred across and a third of the way down.
class FrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSplash(int16_t edition, QWidget* parent = nullptr);
  // The splash picture resource of an edition; 0 for none.
  static int PictureOf(int16_t edition);
};

class FrmWarning : public QDialog {
  Q_OBJECT
 public:
  explicit FrmWarning(QWidget* parent = nullptr);
  static std::string Text();
  QPushButton* ComOK() const { return m_ok; }

 private:
  QPushButton* m_ok;
};

class FrmDisclaimer : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDisclaimer(QWidget* parent = nullptr);
  QPlainTextEdit* TxtDisclaimer() const { return m_text; }
  QPushButton* ComAccept() const { return m_accept; }
  QPushButton* ComCancel() const { return m_cancel; }
  // Places the dialog over the middle of the main window.
  void CentreOverMainWindow();

 private:
  QPlainTextEdit* m_text;
  QPushButton* m_accept;
  QPushButton* m_cancel;
};

class FrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit FrmAbout(QWidget* parent = nullptr);
  QLabel* ProgramVersionText() const { return m_version; }
  QPushButton* ComOK() const { return m_ok; }

 private:
  QLabel* m_version;
  QPushButton* m_ok;
};

}  // namespace QuorvelMain
