/*
 * Builds the controls shared by the geodetic dialogs and property pages, and writes values into
 * them. Callers make a DialogUnits for their window and pass it to the placing helpers, which turn
 * template co-ordinates into widget positions. Edits made this way still have to be given their id
 * and taken over, which Attach does in one step. OnKillFocus then links an edit to its owner's
 * calculation, and ShowPoint carries the result back into the fields.
 */
#include "geodetic/dialogs/dialog_parts.h"

#include <QEvent>

#include <algorithm>
#include <cstdio>

#include "common/number_format.h"
#include "common/units.h"
#include "geodetic/datum.h"
#include "outside/controls/string_table.h"
#include "platform/text.h"

namespace GeodeticDialogs {

QGroupBox* Group(QWidget* dialog, const DialogUnits& du, const char* caption, int x, int y, int w, int h) {
  auto* group = new QGroupBox(Platform::Text::FromCp1252(caption), dialog);
  du.Place(group, x, y, w, h);
  // Siblings made before the group would otherwise lie beneath it, so it is sent to the bottom of
  // the stack.
  group->lower();
  return group;
}

QLabel* Label(QWidget* dialog, const DialogUnits& du, const char* text, int x, int y, int w, int h,
              Qt::Alignment align) {
  auto* label = new QLabel(Platform::Text::FromCp1252(text), dialog);
  label->setAlignment(align);
  du.Place(label, x, y, w, h);
  return label;
}

// The object name and control id are the same number, 1 for OK and 2 for Cancel. Icon and tool tip
// ids are set before PreSubclassWindow and SetIcon. OK is also the default button, so Enter
// normally presses it.
CIconButton* OkCancelButton(QDialog* dialog, const DialogUnits& du, bool ok, int x, int y) {
  ControlsLibrary::InstallStringTable();
  auto* button = new CIconButton(dialog);
  button->setObjectName(ok ? QStringLiteral("1") : QStringLiteral("2"));
  button->SetControlId(ok ? 1 : 2);
  button->SetIconIds(ok ? kOkIcon : kCancelIcon, 0);
  button->SetToolTipId(ok ? kOkToolTip : kCancelToolTip);
  button->PreSubclassWindow();
  button->SetIcon();
  du.Place(button, x, y, 30, 26);
  if (ok) {
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
  } else {
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
  }
  return button;
}

namespace {

// Watches one edit for the loss of focus. The edit is its parent and so deletes it; the cast in
// eventFilter relies on the filter being installed on a CMyEdit and nothing else.
class KillFocusFilter : public QObject {
 public:
  KillFocusFilter(CMyEdit* edit, std::function<void()> changed) : QObject(edit), m_changed(std::move(changed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Before the edit's own handling, while its flag still says whether it changed.
    if (event->type() == QEvent::FocusOut && static_cast<CMyEdit*>(watched)->DisplayPending()) m_changed();
    // False lets the event go on to the edit, which still has to do its own focus handling.
    return false;
  }

 private:
  std::function<void()> m_changed;
};

}  // namespace

void OnKillFocus(CMyEdit* edit, std::function<void()> changed) {
  edit->installEventFilter(new KillFocusFilter(edit, std::move(changed)));
}

void HoldGridRange(CDistanceEdit* edit) {
  // The width 11 is a sign, nine digits and the decimal point: with 3 decimals the format is 14
  // wide, with 0 it is 11. The clamp keeps it between 11 and 17.
  const int decimals = std::clamp(GetUnitsDecimals(), 0, 6);
  edit->SetFormat(11 + decimals, decimals);
}

void SetBackground(QLabel* label, const QColor& colour) {
  // A label does not paint its palette's Window colour unless it fills its own background.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
}

void ShowPoint(const PointFields& c, const CCoords* point, bool computed) {
  // A null point counts as not computed. Because grid is tested after this, HasGrid is never
  // called on null.
  const bool geographicals = computed && point;
  const bool grid = geographicals && point->HasGrid();
  if (grid) {
    c.easting->SetDistance(point->GetEasting());
    c.northing->SetDistance(point->GetNorthing());
    c.convergence->SetAngle(point->GetConvergence());
    c.scale->SetScaleFactor(point->GetPointScaleFactor());
  } else {
    c.easting->SetValue(kNoValue);
    c.northing->SetValue(kNoValue);
    c.convergence->setText(QStringLiteral("N/A"));
    c.scale->setText(QStringLiteral("N/A"));
  }
  if (!geographicals) {
    for (CDistanceEdit* e : {c.height, c.x, c.y, c.z}) e->SetValue(kNoValue);
    c.latitude->SetAngle(kNoValue);
    c.longitude->SetAngle(kNoValue);
    return;
  }
  c.latitude->SetAngle(point->GetLatitude());
  c.longitude->SetAngle(point->GetLongitude());
  c.height->SetDistance(point->GetHeight());
  c.x->SetDistance(point->GetX());
  c.y->SetDistance(point->GetY());
  c.z->SetDistance(point->GetZ());
}

void NarrowFont(QWidget* control) {
  QFont font = control->font();
  // The factor applies to the present font, so call this once per control: 10 pt becomes 8 pt, and
  // a second call would give 6.4 pt.
  font.setPointSizeF(font.pointSizeF() * 0.8);
  control->setFont(font);
}

void Frame(QDialog* dialog, const DialogUnits& du, const char* caption, int w, int h) {
  dialog->setWindowTitle(Platform::Text::FromCp1252(caption));
  dialog->setFixedSize(du.Size(w, h));
}

}  // namespace GeodeticDialogs

namespace GeodeticDialogs {
void Attach(CMyEdit* edit, int id) {
  edit->SetControlId(id);
  edit->PreSubclassWindow();
}

std::pair<std::string, std::string> RotationConvention(int method) {
  const std::string convention = method == ROTATION_COORDINATE_FRAME ? "Co-ordinate Frame" : "Position Vector";
  // The full name is cut by length, so it must begin with the convention's exact words and one
  // separator. "Position Vector (European Bursa-Wolf)" loses 15 characters and the space, leaving
  // "(European Bursa-Wolf)"; a name with nothing after the convention gives an empty second part.
  const std::string whole = CDatum::RotationMethodName(method);
  return {convention, whole.size() > convention.size() ? whole.substr(convention.size() + 1) : std::string()};
}

void AllowNames(CTextEdit* edit) {
  edit->SetCharacterClasses(EditEntry::TEXT_LETTERS | EditEntry::TEXT_DIGITS | EditEntry::TEXT_SPACE |
                            EditEntry::TEXT_PRINTABLE);
}

std::string Stripped(const char* format, double value) {
  char text[64];
  // The format must take exactly one double, and the text is limited to 63 characters. With
  // "%.3lf", 1.5 is written as "1.500" and then trimmed to "1.5".
  std::snprintf(text, sizeof text, format, value);
  return TrimTrailingZeros(text);
}
}  // namespace GeodeticDialogs

namespace GeodeticDialogs {

void CDisplayPage::showEvent(QShowEvent* event) {
  CPropertyPage::showEvent(event);
  // Filling the page on every show picks up changes made while it was hidden; the returned bool is
  // not used.
  OnSetActive();
}

QGroupBox* PageFrame(QWidget* page, const DialogUnits& du, int groupId, QLabel** name, int height,
                     const char* caption) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), page);
  box->setObjectName(QString::number(groupId));
  du.Place(box, 7, 2, 211, height);
  *name = Place<QLabel>(page, du, 32155, 14, 12, 196, 10);
  (*name)->setAlignment(Qt::AlignCenter);
  return box;
}

FalseOriginStatics::FalseOriginStatics(QWidget* page, const DialogUnits& du, int x, int y, int w, int h) {
  Group(page, du, "False", x, y, w, h);
  Label(page, du, "Easting", x + 4, y + 10, 30, 10);
  // The value takes what the caption and unit leave: for w = 100 it is 52 units wide, from x + 30
  // to x + 82, and the unit starts at x + 84.
  easting = Place<CDistanceStatic>(page, du, 28044, x + 30, y + 10, w - 48, 10);
  units[0] = Place<QLabel>(page, du, 28045, x + w - 16, y + 10, 12, 10);
  Label(page, du, "Northing", x + 4, y + 22, 30, 10);
  northing = Place<CDistanceStatic>(page, du, 28046, x + 30, y + 22, w - 48, 10);
  units[1] = Place<QLabel>(page, du, 28048, x + w - 16, y + 22, 12, 10);
}

void FalseOriginStatics::Show(const CProjection& p) {
  easting->SetDistance(p.GetFalseEasting(), 0);
  northing->SetDistance(p.GetFalseNorthing(), 0);
  for (QLabel* u : units) u->setText(Platform::Text::FromCp1252(GetUnitsAbbreviation()));
}

}  // namespace GeodeticDialogs
