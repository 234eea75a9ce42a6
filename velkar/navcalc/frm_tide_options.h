// The tide options dialog: whether set and drift come from the tidal-stream
// model at the vessel's position.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QPushButton;

class FrmTideOptions : public QDialog {
  Q_OBJECT

 public:
  explicit FrmTideOptions(QWidget* parent = nullptr);
  const std::string& Tag() const { return m_tag; }

  QCheckBox* ChkUseVarnholt = nullptr;
  QPushButton* ComOK = nullptr;
  QPushButton* ComCancel = nullptr;

 public slots:
  // Cancel, Escape and the close box.
  void reject() override;

 private:
  std::string m_tag;
};
