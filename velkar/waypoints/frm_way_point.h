// The point properties dialog for waypoints, route points and boundary
// marks, with the icon picker; the table of icon names; the attachment
// chooser and the attachment window.
//
// FrmWayPoint is loaded once (at start-up) and stays loaded and hidden
// between uses, so its controls keep their values and the drawing always
// finds the icon strip.
#pragma once

#include <QImage>
#include <QLabel>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/waypoints/point_record.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace Waypoints {

constexpr int kWaypointIconCount = 37;
// The picker offers icons 0..35; 36 is the man-overboard mark's.
constexpr int kLastPickableIcon = 35;
constexpr int kPickerRowHeight = 20;

extern std::array<std::string, kWaypointIconCount> WaypointIconNames;
void InitWaypointIconNames();

// The icon strip (PicWaypointBmp): 592 x 64, rows Day, Twilight, Night, Mask.
const QImage& WaypointIconStrip();

// The alarm range as the dialog shows it: the magnitude in the distance unit
// with three decimals.
std::string AlarmRangeText(float alarmRange);
// The range typed into the dialog ("," read as "."): a number above 0 in the
// distance unit replaces `alarmRange` (in nautical miles, negative when the
// circle is shown); any other text leaves it as it was.
void ReadAlarmRange(std::string text, bool showCircle, float& alarmRange);

class FrmWayPoint : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmWayPoint(QWidget* parent = nullptr);

  QTabWidget* SSTab1() const { return m_tab; }
  QLabel* LabDB() const { return m_labDB; }
  QLabel* LabDB2() const { return m_labDB2; }
  QLineEdit* TxtName() const { return m_txtName; }
  QComboBox* ComboWpLabel() const { return m_comboLabel; }
  QLineEdit* TxtLat() const { return m_txtLat; }
  QLineEdit* TxtLong() const { return m_txtLong; }
  QLabel* LabAlarmRange() const { return m_labAlarmRange; }
  QLineEdit* TxtAlarmRange() const { return m_txtAlarmRange; }
  QLabel* LabAlarmRangeUnits() const { return m_labAlarmRangeUnits; }
  QCheckBox* ChkAlarmDisplay() const { return m_chkAlarmDisplay; }
  QPlainTextEdit* TxtDesc() const { return m_txtDesc; }
  QLabel* PicIcons() const { return m_picIcons; }
  QScrollBar* VScroll1() const { return m_vscroll; }
  QLabel* PicCurrIcon() const { return m_picCurrIcon; }
  QPushButton* ComIcon() const { return m_comIcon; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }
  // The "Icon" page is shown (not for a boundary mark).
  bool IconPageShown() const;

  // The picker: the icon of each row drawn last, the click at a picker
  // pixel row, the current-icon box.
  void DrawWaypointIconList();
  void PickWaypointIcon(int y);
  void ShowCurrentWaypointIcon();
  const std::vector<int>& PickerRows() const { return m_pickerRows; }

  int16_t ChosenIcon = 0;
  int16_t CurrentIcon = 0;
  bool PositionEdited = false;
  bool SuppressPositionEdited = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ok();
  int PickerRowCount() const;

  QTabWidget* m_tab;
  QWidget* m_iconPage;
  QLabel* m_labDB;
  QLabel* m_labDB2;
  QLineEdit* m_txtName;
  QComboBox* m_comboLabel;
  QLineEdit* m_txtLat;
  QLineEdit* m_txtLong;
  QLabel* m_labAlarmRange;
  QLineEdit* m_txtAlarmRange;
  QLabel* m_labAlarmRangeUnits;
  QCheckBox* m_chkAlarmDisplay;
  QPlainTextEdit* m_txtDesc;
  QLabel* m_picIcons;
  QScrollBar* m_vscroll;
  QLabel* m_picCurrIcon;
  QPushButton* m_comIcon;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  std::vector<int> m_pickerRows;
};

// The one loaded form (made on first use, kept hidden).
FrmWayPoint& WayPointForm();
void LoadWayPointForm();
void UnloadWayPointForm();

// Edits the record's user-visible fields; true on OK (the record then holds
// the edits), false on Cancel (the record unchanged). A boundary mark has no
// icon page and no alarm controls and keeps its icon and range.
bool EditPointProperties(const std::string& caption, const std::string& labelCaption,
                         const std::string& nameCaption, PointRecord& record, bool isBoundaryMark);

// The attachment: the chosen bitmap's path (the given one when cancelled),
// and the picture shown in FrmAttachment (a message when it cannot be read).
std::string SelectAttachmentFile(const std::string& currentPath);
void ShowAttachment(const std::string& path);

class FrmAttachment : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmAttachment(QWidget* parent = nullptr);
  QLabel* Picture1() const { return m_picture; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_picture;
};

}  // namespace Waypoints
