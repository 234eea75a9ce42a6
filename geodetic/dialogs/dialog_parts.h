// What the geodetic dialogs build their windows from: controls placed in
// dialog units, group frames, the OK and Cancel icon buttons, and the modal
// run through the prompter.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <functional>
#include <string>
#include <utility>

#include "common/controls/my_button.h"
#include "common/controls/angle_edit.h"
#include "common/controls/display_statics.h"
#include "common/controls/my_edit.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_edit.h"
#include "geodetic/coords.h"
#include "geodetic/projection.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/dialog_units.h"

namespace GeodeticDialogs {

inline constexpr int kOkIcon = 30568;
inline constexpr int kOkToolTip = 41516;
inline constexpr int kCancelIcon = 30509;
inline constexpr int kCancelToolTip = 40469;

// A control of the dialog, named by its id (the object name) and placed.
template <class T>
T* Place(QWidget* dialog, const DialogUnits& du, int id, int x, int y, int w, int h) {
  auto* control = new T(dialog);
  control->setObjectName(QString::number(id));
  du.Place(control, x, y, w, h);
  return control;
}

QGroupBox* Group(QWidget* dialog, const DialogUnits& du, const char* caption, int x, int y, int w, int h);
QLabel* Label(QWidget* dialog, const DialogUnits& du, const char* text, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The OK (id 1) or Cancel (id 2) icon button; a click accepts or rejects.
CIconButton* OkCancelButton(QDialog* dialog, const DialogUnits& du, bool ok, int x, int y);
// A value static in a narrower face of the dialog font: the layouts' value
// fields are sized for a face whose digits are narrower than its average
// letter, which the desktop faces here are not.
void NarrowFont(QWidget* control);
// Calls `changed` when the edit loses the focus after the user changed its
// value (its update-pending flag); an edit left unchanged calls nothing.
void OnKillFocus(CMyEdit* edit, std::function<void()> changed);
// Widens a distance edit of a point (easting, northing, X, Y, Z) so that it
// holds the whole grid range in every unit: a sign and nine digits before
// the preference's decimals (10,000 km is 32,808,399 ft).
void HoldGridRange(CDistanceEdit* edit);
// A static's background colour (the calculators' grey, yellow and pink).
void SetBackground(QLabel* label, const QColor& colour);
inline const QColor kComputedColour(255, 255, 153);
inline const QColor kNotComputedColour(255, 153, 204);
inline const QColor kStaticGrey(235, 235, 235);

// The fields of one point: its edits and its convergence and scale statics.
struct PointFields {
  CAngleEdit* latitude = nullptr;
  CAngleEdit* longitude = nullptr;
  CDistanceEdit* easting = nullptr;
  CDistanceEdit* northing = nullptr;
  CDistanceEdit* height = nullptr;
  CDistanceEdit* x = nullptr;
  CDistanceEdit* y = nullptr;
  CDistanceEdit* z = nullptr;
  CAngleStatic* convergence = nullptr;
  CScaleFactorStatic* scale = nullptr;
};
// Shows the point in its fields; a point not computed shows no value as a
// result: "n/a" in the distance edits, empty angle edits, "N/A" statics. A
// computed point its projection refuses shows every form but the grid, its
// convergence and point scale factor.
void ShowPoint(const PointFields& fields, const CCoords* point, bool computed);
// The dialog's size and caption in dialog units.
void Frame(QDialog* dialog, const DialogUnits& du, const char* caption, int w, int h);

}  // namespace GeodeticDialogs

namespace GeodeticDialogs {
// Makes the edit its control id's and takes it over, as a dialog does with
// the edits of its template.
void Attach(CMyEdit* edit, int id);
// A rotation convention's name and its authority ("Position Vector",
// "(European Bursa-Wolf)"), as a datum names them together.
std::pair<std::string, std::string> RotationConvention(int method);
// Lets a name edit take every printable character ("E.D. 50", "N.Z. Map Grid").
void AllowNames(CTextEdit* edit);
// A number in a printf format ("%.3lf") without its trailing zeros: 1.5, 2.
std::string Stripped(const char* format, double value);
}  // namespace GeodeticDialogs

namespace GeodeticDialogs {

// A read-only page that fills its controls each time it becomes active.
class CDisplayPage : public CPropertyPage {
 public:
  using CPropertyPage::CPropertyPage;
  virtual bool OnSetActive() = 0;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The frame of a page: the group box `groupId` (`height` dialog units tall,
// its template caption given) and the display name static centred on its
// top line.
QGroupBox* PageFrame(QWidget* page, const DialogUnits& du, int groupId, QLabel** name, int height = 108,
                     const char* caption = "");

// The "False" group of a projection page: easting and northing without a
// unit, the unit's abbreviation after each.
struct FalseOriginStatics {
  CDistanceStatic* easting;
  CDistanceStatic* northing;
  QLabel* units[2];
  FalseOriginStatics(QWidget* page, const DialogUnits& du, int x, int y, int w, int h);
  void Show(const CProjection& p);
};

}  // namespace GeodeticDialogs
