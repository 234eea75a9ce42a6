// The two route windows as forms: FrmRoutesDB, the route list, and
// FrmRoute, one route's properties, points, legs and passage. Each form
// builds its widgets, copies the panel of route_window.h into them before it
// is shown and after every event, copies what the user changed back before
// an event runs, and hands the event to the Routes procedures.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <functional>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/routes/route_window.h"

namespace Routes {

class FrmRoutesDB : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmRoutesDB(QWidget* parent = nullptr);
  ~FrmRoutesDB() override;

  Common::PictureBox* PicRoutes() const { return m_pic; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QPushButton* ComProperties() const { return m_properties; }
  QPushButton* ComDisplay() const { return m_display; }
  QPushButton* ComActivate() const { return m_activate; }
  QPushButton* ComDelete() const { return m_delete; }
  QPushButton* ComExport() const { return m_export; }
  // The panel into the widgets.
  void Push();

 private:
  void Run(const char* procedure, const std::function<void()>& body);
  Common::PictureBox* m_pic;
  QScrollBar* m_scroll;
  QPushButton *m_properties, *m_display, *m_activate, *m_delete, *m_export;
};

class FrmRoute : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmRoute(QWidget* parent = nullptr);
  ~FrmRoute() override;

  QTabWidget* SSTab1() const { return m_tabs; }
  QLineEdit* TxtName() const { return m_name; }
  QCheckBox* ChkDisplayLegText() const { return m_legText; }
  QLineEdit* TxtTotalDistance() const { return m_total; }
  QLabel* LabTotalDistanceUnits() const { return m_totalUnits; }
  QLineEdit* TxtTotTime() const { return m_totTime; }
  QLineEdit* TxtArrDate() const { return m_arrDate; }
  QLineEdit* TxtArrTime() const { return m_arrTime; }
  QCheckBox* ChkUseCurrVesPos() const { return m_useVessel; }
  QLineEdit* TxtSetSpeed() const { return m_speed; }
  QLabel* LabSetSpeedUnits() const { return m_speedUnits; }
  QCheckBox* ChkUseTides() const { return m_useTides; }
  QLabel* LabTidGain() const { return m_tidGainLabel; }
  QLineEdit* TxtTidalGain() const { return m_tidalGain; }
  QRadioButton* OptCalcBasis(int index) const { return m_calcBasis[index]; }
  QCheckBox* ChkBestDepTime() const { return m_bestDep; }
  QLineEdit* TxtStartTime() const { return m_startTime; }
  QLineEdit* TxtStartDate() const { return m_startDate; }
  QLabel* LabStartTime() const { return m_startTimeLabel; }
  QLabel* LabStartDate() const { return m_startDateLabel; }
  QLabel* LabEta() const { return m_eta; }
  QComboBox* ColourCombo() const { return m_colour; }
  QPushButton* CommPrintPassage() const { return m_print; }
  QPushButton* CommCalcRoute() const { return m_calc; }
  Common::PictureBox* PicLegs() const { return m_picLegs; }
  QScrollBar* VScrollLegs() const { return m_scrollLegs; }
  Common::PictureBox* PicRoutePts() const { return m_picPoints; }
  QScrollBar* VScrollWP() const { return m_scrollPoints; }
  QPushButton* ComProperties() const { return m_properties; }
  QPushButton* ComActivate() const { return m_activate; }
  QPushButton* ComZoom() const { return m_zoom; }
  QPushButton* ComDelete() const { return m_delete; }
  QPushButton* ComExport() const { return m_export; }
  QRadioButton* OptDatum(int index) const { return m_datum[index]; }
  QPlainTextEdit* TxtDescription() const { return m_description; }
  Common::PictureBox* PicPassage() const { return m_picPassage; }
  QScrollBar* VscrollPassage() const { return m_scrollPassage; }
  QProgressBar* GaugeProgress() const { return m_gauge; }

  // The panel into the widgets, and what the user changed back: a widget
  // the user left as the last Push showed it keeps the panel's value, which
  // a procedure may have changed since (one that lets events run starts
  // others before it pushes).
  void Push();
  void Pull();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(const char* procedure, const std::function<void()>& body);
  // The panel's fields the user can change, as the widgets show them.
  RouteWindowPanel Shown() const;
  QTabWidget* m_tabs;
  QLineEdit *m_name, *m_total, *m_totTime, *m_arrDate, *m_arrTime, *m_speed, *m_tidalGain, *m_startTime, *m_startDate;
  QCheckBox *m_legText, *m_useVessel, *m_useTides, *m_bestDep;
  QLabel *m_totalUnits, *m_speedUnits, *m_tidGainLabel, *m_startTimeLabel, *m_startDateLabel, *m_eta;
  QRadioButton* m_calcBasis[2];
  QRadioButton* m_datum[2];
  QComboBox* m_colour;
  QPushButton *m_print, *m_calc, *m_properties, *m_activate, *m_zoom, *m_delete, *m_export;
  Common::PictureBox *m_picLegs, *m_picPoints, *m_picPassage;
  QScrollBar *m_scrollLegs, *m_scrollPoints, *m_scrollPassage;
  QPlainTextEdit* m_description;
  QProgressBar* m_gauge;
  bool m_pushing = false;
  RouteWindowPanel m_shown;  // Shown() at the end of the last Push
};

// The open forms (nullptr while none is).
FrmRoute* OpenRouteForm();
FrmRoutesDB* OpenRouteListForm();

// Fills the windows' hooks: showing them, refilling their lists, hiding and
// moving the route window, the planning speed box.
void InstallRouteForms();

}  // namespace Routes
