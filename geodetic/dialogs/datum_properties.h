// The datum property sheet (DatumProperties): a read-only page for the
// datum chosen by its type, then pages for its two spheroids and its two
// projections. The datum pages besides the Helmert page (CDatumPP) are the
// latitude/longitude and grid shift pages and the pages of the shift grids
// and the Norwegian area method.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "common/controls/display_statics.h"
#include "common/controls/text_box.h"
#include "geodetic/datum.h"
#include "geodetic/dialogs/dialog_parts.h"

class CGeogShiftPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29037;
  CGeogShiftPP();
  void OnInitDialog();
  bool OnSetActive() override;
  CDatum* m_pDatum = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  CRealStatic* m_values[3];  // latitude, longitude (arc seconds), height (metres)
};

class CGridShiftPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29039;
  CGridShiftPP();
  // Formats and labels follow the datum's form, so the datum is set first.
  void OnInitDialog();
  bool OnSetActive() override;
  CDatum* m_pDatum = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  CRealStatic* m_dE;
  CRealStatic* m_dN;
  QLabel* m_labels[4];           // A, B, C, D
  CRealStatic* m_values[4];      // A, B, C, D
};

class CNadconPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29000;
  CNadconPP();
  void OnInitDialog();
  bool OnSetActive() override;
  CDatum* m_pDatum = nullptr;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  CPictureStatic* m_pictures[2];
};

// The NTv2 page shows the grid's notice, nothing of the datum.
class CNTv2PP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29046;
  CNTv2PP();
  void OnInitDialog();
  bool OnSetActive() override { return true; }

 private:
  CPictureStatic* m_picture;
  CTextBox* m_box;
  QPlainTextEdit* m_notice;
};

// The OSTN02 page shows the grid's state as it is, while the page is shown:
// "NOT Loaded" on pink, the loader's progress on yellow while it runs, "File
// Loaded" on green once every node is filled.
class COSTN02PP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29036;
  COSTN02PP();
  void OnInitDialog();
  bool OnSetActive() override;
  // Shows the grid's state now: the text and its colour together.
  void ShowGridState();
  CDatum* m_pDatum = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QGroupBox* m_typeBox;
  QLabel* m_name;
  CPictureStatic* m_picture;
  QLabel* m_state;
  QTimer m_watch;
};

class CStatensKartverkPP : public GeodeticDialogs::CDisplayPage {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 29040;
  CStatensKartverkPP();
  void OnInitDialog();
  bool OnSetActive() override;
  CDatum* m_pDatum = nullptr;

 private:
  CPictureStatic* m_logo;
  CPictureStatic* m_map;
  QLabel* m_name;
};

// Shows the datum's property sheet; nothing of the datum changes. The datum
// needs its to side (CDatum::SetTo). With `flag` the sheet shows no
// from-projection page and the spheroid and to-projection pages take their
// other titles.
void DatumProperties(CDatum* datum, bool flag);
