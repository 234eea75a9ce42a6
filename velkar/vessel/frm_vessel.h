// The vessel properties dialog: five tabs over the dialog model of the
// Vessel module. The form shows what the model holds and hands each typed
// text, click and choice to the model's handlers; its controls carry the
// names the model knows them by (TxtCourse, ChkEnabledDR, ...).
#pragma once

#include <QDialog>
#include <QImage>
#include <map>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class FrmVessel : public QDialog {
  Q_OBJECT

 public:
  explicit FrmVessel(QWidget* parent = nullptr);
  ~FrmVessel() override;

  // Shows the model: texts, enabled and checked states, items, the tab and
  // a focus a handler asked for.
  void Refresh();

  // A control by its name (nullptr when there is none).
  QWidget* Control(const std::string& name) const;
  template <class T>
  T* Get(const std::string& name) const { return qobject_cast<T*>(Control(name)); }

  QTabWidget* SSTab1 = nullptr;
  QPushButton* ComOK = nullptr;
  QPushButton* ComCancel = nullptr;
  QLabel* PicDeviation = nullptr;

  // The swatches of the colour and line-style lists, in item order.
  static QImage ColourSwatch(int index);
  static QImage StyleSwatch(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  void BuildGeneralTab();
  void BuildDRTab();
  void BuildGPSTab();
  void BuildTrackTab();
  void BuildDeviationTab();
  template <class T>
  T* Add(T* widget, const char* name);
  void FillCombo(QComboBox* combo, const std::vector<std::string>& items, bool colours);

  std::map<std::string, QWidget*> m_controls;
  QImage m_curve;
  bool m_refreshing = false;
};
