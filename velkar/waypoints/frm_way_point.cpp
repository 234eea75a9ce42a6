/*
 * Shows and edits one point in a window shared by waypoints and boundary marks, and shows picture
 * attachments. EditPointProperties fills the window from a record, shows it modally and copies the
 * fields back only if the window's tag reads "OK". The tag is cleared before showing and set by
 * the OK button once the position parses. Icons pass through two values: a click in the picker
 * sets the chosen icon, and the button makes it the current one, which is what the record
 * receives. A flag notes edits of the position, so that an untouched position is not rebuilt from
 * its text.
 */
#include "velkar/waypoints/frm_way_point.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/icons/waypoint_icon_art.h"
#include "platform/fs.h"
#include "platform/picture_file.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/mag_var.h"

namespace Waypoints {

// The place in this array is the icon number, and the picker draws picture and name by the same
// number. The order must therefore match the icon art: 0 is "Circle" and 7 is "North Cardinal".
std::array<std::string, kWaypointIconCount> WaypointIconNames;

void InitWaypointIconNames() {
  WaypointIconNames = {"Circle",          "Square",           "Estimated Position", "Anchorage",
                       "Marina",          "Danger",           "Dangerous Wreck",    "North Cardinal",
                       "East Cardinal",   "South Cardinal",   "West Cardinal",      "Light NE",
                       "Light SW",        "Light Float",      "Port Pillar",        "Starboard Pillar",
                       "Safe Water",      "Yellow Buoy",      "Fishing Ground",     "Scuba Diving",
                       "Diver Down",      "Port",             "Starboard",          "Point",
                       "Red Circle",      "Red Square",       "Red Cross",          "North",
                       "North East",      "East",             "South East",         "South",
                       "South West",      "West",             "North West",         "Alter Course",
                       "Man Overboard"};
}

const QImage& WaypointIconStrip() { return IconArt::WaypointIconStrip(); }

// The sign of a range carries the display choice, negative meaning that the circle is shown, so
// only the size is put in the text. A range of -0.5 reads 0.500 where no unit conversion applies.
std::string AlarmRangeText(float alarmRange) {
  return Units::FormatInUnits(Units::KindDistance, std::fabs(alarmRange), "0.000");
}

// Leaves the range untouched, sign included, when the text is not a number, is zero or negative,
// or is not finite. A decimal comma is accepted: "0,5" is read as 0.5 and, with the circle shown
// and no unit conversion needed, stored as -0.5.
void ReadAlarmRange(std::string text, bool showCircle, float& alarmRange) {
  std::replace(text.begin(), text.end(), ',', '.');
  if (!Vb::IsNumeric(text)) return;
  const double value = Vb::Val(text);
  // Written as a negated test so that a NaN, for which every comparison is false, is turned away
  // too.
  if (!(value > 0) || !std::isfinite(value)) return;
  float range = static_cast<float>(value);
  Units::ToNauticalUnits(Units::KindDistance, range);
  alarmRange = showCircle ? -range : range;
}

namespace {

// The record texts are Windows-1252 and the widgets hold Unicode; this helper and the next convert
// at that border.
QString Q(const std::string& s) { return Platform::Text::FromCp1252(s); }
std::string S(const QString& s) { return Platform::Text::ToCp1252(s); }

// Removes blanks at the end only; leading blanks are part of the text and stay.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

FrmWayPoint::FrmWayPoint(QWidget* parent) : Common::DialogForm(parent) {
  setObjectName(QStringLiteral("FrmWayPoint"));
  setWindowTitle(QStringLiteral("Way Point"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(360, 330);

  m_tab = new QTabWidget(this);
  m_tab->setObjectName(QStringLiteral("SSTab1"));
  m_tab->setGeometry(8, 8, 344, 270);

  auto* general = new QWidget;
  m_labDB = new QLabel(general);
  m_labDB->setGeometry(8, 8, 70, 18);
  m_labDB2 = new QLabel(general);
  m_labDB2->setGeometry(80, 8, 250, 18);
  auto* labName = new QLabel(QStringLiteral("Name:"), general);
  labName->setGeometry(8, 34, 70, 20);
  m_txtName = new QLineEdit(general);
  m_comboLabel = new QComboBox(general);
  m_comboLabel->setEditable(true);
  m_comboLabel->setInsertPolicy(QComboBox::NoInsert);
  const char* const labels[] = {"No Label", "Name Only", "Position Only", "Name & Position"};
  // The item's position is the label mode stored in the record, so these four entries must keep
  // their order, 0 for "No Label" up to 3 for "Name & Position".
  for (int i = 0; i < 4; ++i) m_comboLabel->addItem(QString::fromLatin1(labels[i]), i);
  // The label combo shows its longest entry whole, closed and open; the
  // name box takes what is left of the row.
  m_comboLabel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int comboWidth = std::max(104, m_comboLabel->sizeHint().width());
  // The row ends at x 332. With the smallest combo width of 104 the combo starts at 228, and the
  // name box gets 332 - 104 - 8 - 80 = 140 pixels, ending at 220 with a gap of 8.
  m_comboLabel->setGeometry(332 - comboWidth, 32, comboWidth, 22);
  m_txtName->setGeometry(80, 32, 332 - comboWidth - 8 - 80, 22);
  auto* frame = new QLabel(QStringLiteral("Position"), general);
  frame->setGeometry(8, 64, 100, 18);
  auto* labLat = new QLabel(QStringLiteral("Latitude:"), general);
  labLat->setGeometry(16, 88, 70, 20);
  m_txtLat = new QLineEdit(general);
  m_txtLat->setGeometry(90, 86, 140, 22);
  auto* labLong = new QLabel(QStringLiteral("Longitude:"), general);
  labLong->setGeometry(16, 116, 70, 20);
  m_txtLong = new QLineEdit(general);
  m_txtLong->setGeometry(90, 114, 140, 22);
  auto* note = new QLabel(QStringLiteral("Edit positions relative to WGS84 datum."), general);
  note->setGeometry(16, 142, 300, 18);
  m_labAlarmRange = new QLabel(QStringLiteral("Trigger arrival alarm at "), general);
  m_labAlarmRange->setGeometry(8, 176, 150, 20);
  m_txtAlarmRange = new QLineEdit(QStringLiteral("0.5"), general);
  m_txtAlarmRange->setGeometry(160, 174, 70, 22);
  m_labAlarmRangeUnits = new QLabel(general);
  m_labAlarmRangeUnits->setGeometry(236, 176, 40, 20);
  m_chkAlarmDisplay = new QCheckBox(QStringLiteral("Show Alarm Range"), general);
  m_chkAlarmDisplay->setGeometry(8, 204, 200, 20);
  m_tab->addTab(general, QStringLiteral("General"));

  auto* description = new QWidget;
  m_txtDesc = new QPlainTextEdit(description);
  m_txtDesc->setGeometry(8, 8, 324, 220);
  m_txtDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_txtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_txtDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_tab->addTab(description, QStringLiteral("Description"));

  // Held in a member because the page is taken out of the tabs for a boundary mark and must be
  // found again for the next waypoint.
  m_iconPage = new QWidget;
  m_picIcons = new QLabel(m_iconPage);
  m_picIcons->setGeometry(8, 8, 180, 160);
  m_picIcons->setAutoFillBackground(true);
  // A label has no click signal, so presses on the picker reach PickWaypointIcon through
  // eventFilter.
  m_picIcons->installEventFilter(this);
  m_vscroll = new QScrollBar(Qt::Vertical, m_iconPage);
  m_vscroll->setGeometry(188, 8, 16, 160);
  m_vscroll->setSingleStep(1);
  auto* labIcon = new QLabel(QStringLiteral("Current Icon"), m_iconPage);
  labIcon->setGeometry(216, 8, 100, 18);
  m_picCurrIcon = new QLabel(m_iconPage);
  m_picCurrIcon->setGeometry(216, 30, 20, 20);
  m_comIcon = new QPushButton(QStringLiteral("Change Icon"), m_iconPage);
  m_comIcon->setGeometry(216, 60, 100, 26);
  m_tab->addTab(m_iconPage, QStringLiteral("Icon"));

  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(176, 290, 80, 28);
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(268, 290, 80, 28);

  // Form load: the picker's scroll range from its height in rows.
  const double rows = m_picIcons->height() / static_cast<double>(kPickerRowHeight);
  m_vscroll->setMinimum(0);
  // Kept at 1 or more, so the bar has a range even if all the rows would fit.
  m_vscroll->setMaximum(static_cast<int>(std::max(1.0, Vb::RoundEven(36 - rows))));
  // One row less than the box holds, so a page scroll keeps one row in view as a guide.
  m_vscroll->setPageStep(static_cast<int>(std::max(1.0, Vb::RoundEven(rows - 1))));
  StandardLoad();

  connect(m_ok, &QPushButton::clicked, this, [this] { Ok(); });
  // An empty tag is how EditPointProperties learns that nothing is to be stored.
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    SetTag("");
    hide();
  });
  // Only this button makes the picked icon current. A row picked without it is dropped when the
  // window closes.
  connect(m_comIcon, &QPushButton::clicked, this, [this] { ShowCurrentWaypointIcon(); });
  connect(m_vscroll, &QScrollBar::valueChanged, this, [this] { DrawWaypointIconList(); });
  // textChanged also fires when the program sets the text, hence the flag that Ok raises while it
  // rewrites both fields.
  auto edited = [this] {
    if (!SuppressPositionEdited) PositionEdited = true;
  };
  connect(m_txtLat, &QLineEdit::textChanged, this, edited);
  connect(m_txtLong, &QLineEdit::textChanged, this, edited);
  for (QWidget* w : {static_cast<QWidget*>(m_txtName), static_cast<QWidget*>(m_txtDesc),
                     static_cast<QWidget*>(m_txtLat), static_cast<QWidget*>(m_txtLong),
                     static_cast<QWidget*>(m_txtAlarmRange)})
    w->installEventFilter(this);
}

bool FrmWayPoint::IconPageShown() const { return m_tab->indexOf(m_iconPage) >= 0; }

// Rounds to the nearest whole row, so a last row that is more than half visible is counted, drawn
// and open to clicks.
int FrmWayPoint::PickerRowCount() const {
  return static_cast<int>(Vb::RoundEven(m_picIcons->height() / static_cast<double>(kPickerRowHeight)));
}

void FrmWayPoint::DrawWaypointIconList() {
  const int first = m_vscroll->value();
  // The list stops at whichever comes first, the last pickable icon or the last row of the box.
  // Once scrolled near the end, the rows below the last icon stay white.
  const int lastRow = std::min(kLastPickableIcon - first, PickerRowCount() - 1);
  QImage picture(m_picIcons->size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  // Rebuilt with each drawing, so it holds the icon numbers of the rows on view from top to
  // bottom.
  m_pickerRows.clear();
  {
    // The painter lives in its own block because it must be finished before the image is converted
    // for the label.
    QPainter p(&picture);
    const QPalette palette = QApplication::palette();
    for (int j = 0; j <= lastRow; ++j) {
      const int i = first + j;
      const int y = kPickerRowHeight * j;
      p.setPen(Qt::black);
      p.drawLine(0, y + 18, picture.width(), y + 18);
      // Filled before the icon and the name are drawn, so that both lie on top of the highlight.
      if (i == ChosenIcon)
        p.fillRect(QRect(QPoint(20, y - 1), QPoint(picture.width(), y + 17)), palette.color(QPalette::Highlight));
      p.drawImage(2, y, IconArt::WaypointIconOnWhite(i));
      p.setPen(i == ChosenIcon ? palette.color(QPalette::HighlightedText) : QColor(Qt::black));
      // drawText places the baseline, so the ascent is added to put the top of the letters 2
      // pixels below the top of the row.
      p.drawText(35, y + 2 + p.fontMetrics().ascent(), Q(WaypointIconNames[static_cast<size_t>(i)]));
      m_pickerRows.push_back(i);
    }
  }
  m_picIcons->setPixmap(QPixmap::fromImage(picture));
}

// Turns a height in the picker into a row and adds the scroll position: with the bar at 5, a click
// in the third row (j = 2) chooses icon 7. This changes the highlight only; the current icon stays
// until the button is pressed.
void FrmWayPoint::PickWaypointIcon(int y) {
  for (int j = 0; j < PickerRowCount(); ++j) {
    if (y >= kPickerRowHeight * j && y < kPickerRowHeight * j + kPickerRowHeight) {
      const int icon = j + m_vscroll->value();
      // A row below the last icon chooses nothing.
      if (icon <= kLastPickableIcon) ChosenIcon = static_cast<int16_t>(icon);
      break;
    }
  }
  DrawWaypointIconList();
}

// Also called by EditPointProperties when it opens a waypoint, so that the current icon starts out
// as the record's own and OK without a change stores the same icon.
void FrmWayPoint::ShowCurrentWaypointIcon() {
  CurrentIcon = ChosenIcon;
  QImage box(20, 20, QImage::Format_RGB32);
  box.fill(Qt::white);
  {
    QPainter p(&box);
    p.drawImage(0, 0, IconArt::WaypointIconOnWhite(CurrentIcon));
  }
  m_picCurrIcon->setPixmap(QPixmap::fromImage(box));
}

void FrmWayPoint::Ok() {
  // Raised because putting the parsed texts back would otherwise count as an edit by the user.
  SuppressPositionEdited = true;
  std::string lat = S(m_txtLat->text());
  std::string lon = S(m_txtLong->text());
  // The parser may rewrite both texts, and the rewritten forms go back into the fields, where
  // EditPointProperties later reads them as numbers. If parsing fails, the window stays open and
  // the tag is not set.
  if (GenFuncs::ParseLatLong(lat, lon)) {
    m_txtLat->setText(Q(lat));
    m_txtLong->setText(Q(lon));
    SetTag("OK");
    hide();
  }
  // Reached on both outcomes; left raised, it would make later typing in the position fields go
  // unnoticed.
  SuppressPositionEdited = false;
}

void FrmWayPoint::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    WINHELP::ShowContextHelp(this);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Goes through the button so that Escape clears the tag and hides the window exactly as Cancel
    // does.
    m_cancel->click();
    return;
  }
  Common::DialogForm::keyPressEvent(event);
}

bool FrmWayPoint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_picIcons && event->type() == QEvent::MouseButtonPress) {
    PickWaypointIcon(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    // Returning true ends the handling here; the label itself does not see the press.
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == m_txtName || watched == m_txtDesc)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tests the text the key produces, not its code, so it works on any keyboard layout. The key
    // is swallowed after an apostrophe is put in its place.
    if (key->text() == QStringLiteral("\"")) {
      // The database files cannot hold a double quote inside a text.
      if (watched == m_txtName)
        m_txtName->insert(QStringLiteral("'"));
      else
        m_txtDesc->insertPlainText(QStringLiteral("'"));
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn) {
    // Delayed until the event loop runs again, because a mouse press that brings the focus would
    // otherwise place the cursor and undo the selection. The field is passed as the context, so
    // nothing is called if it is destroyed first. The description box is not a line edit and keeps
    // its cursor.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  }
  return Common::DialogForm::eventFilter(watched, event);
}

namespace {
// The main window owns the form once there is one; a form made before it
// (tests, tools) belongs to this module until it is unloaded.
QPointer<FrmWayPoint>& FormSlot() {
  // A QPointer turns null when the form is destroyed, by its owner or by UnloadWayPointForm, and
  // the next WayPointForm call then builds a new one.
  static QPointer<FrmWayPoint> form;
  return form;
}
}  // namespace

FrmWayPoint& WayPointForm() {
  if (!FormSlot()) {
    // The picker draws from the names, so they are filled in here if start-up code has not done
    // it; the first entry stands for the whole array.
    if (WaypointIconNames[0].empty()) InitWaypointIconNames();
    FormSlot() = new FrmWayPoint();
  }
  return *FormSlot();
}
void LoadWayPointForm() { WayPointForm().hide(); }
// Does nothing when no form exists, since deleting a null pointer has no effect.
void UnloadWayPointForm() { delete FormSlot().data(); }

// Returns false with the record unchanged unless the window was closed by a successful OK. For a
// boundary mark the alarm fields and the icon page are put away, and the record's icon and alarm
// range are not written.
bool EditPointProperties(const std::string& caption, const std::string& labelCaption,
                         const std::string& nameCaption, PointRecord& record, bool isBoundaryMark) {
  FrmWayPoint& f = WayPointForm();
  f.setWindowTitle(Q(caption));
  f.LabDB()->setText(Q(labelCaption));
  f.LabDB2()->setText(Q(nameCaption));
  // Blanks at the end are cut for editing and are not added again when the text is stored.
  f.TxtName()->setText(Q(TrimRight(record.Name)));
  f.TxtDesc()->setPlainText(Q(TrimRight(record.Description)));
  // Must precede ShowCurrentWaypointIcon below, which copies this value into the current icon.
  f.ChosenIcon = record.Icon;
  // A mode outside 0 to 3 selects no item and leaves the combo's text empty. Unless the user picks
  // one, no item matches afterwards and the record keeps its mode.
  f.ComboWpLabel()->setCurrentIndex(record.LabelMode >= 0 && record.LabelMode <= 3 ? record.LabelMode : -1);
  std::string lat, lon;
  GenFuncs::FormatLatLong(lat, lon, record.Position, 1, record.HasShiftData);
  f.TxtLat()->setText(Q(lat));
  f.TxtLong()->setText(Q(lon));
  const bool alarm = !isBoundaryMark;
  for (QWidget* w : {static_cast<QWidget*>(f.LabAlarmRange()), static_cast<QWidget*>(f.TxtAlarmRange()),
                     static_cast<QWidget*>(f.LabAlarmRangeUnits()), static_cast<QWidget*>(f.ChkAlarmDisplay())})
    w->setVisible(alarm);
  // Found through the picker's parent rather than through the tabs, as the page may have been
  // taken out by an earlier call.
  QWidget* iconPage = f.PicIcons()->parentWidget();
  const int iconIndex = f.SSTab1()->indexOf(iconPage);
  if (isBoundaryMark) {
    // removeTab does not delete the page, so it can be added again for the next waypoint.
    if (iconIndex >= 0) f.SSTab1()->removeTab(iconIndex);
  } else {
    f.LabAlarmRangeUnits()->setText(Q(Units::UnitsLabel(Units::KindDistance)));
    f.TxtAlarmRange()->setText(Q(AlarmRangeText(record.AlarmRange)));
    f.ChkAlarmDisplay()->setChecked(record.AlarmRange < 0);
    if (iconIndex < 0) f.SSTab1()->addTab(iconPage, QStringLiteral("Icon"));
    f.ShowCurrentWaypointIcon();
    f.DrawWaypointIconList();
  }
  f.SSTab1()->setCurrentIndex(0);
  // Comes after the fields are filled, because setting the two position texts has just raised the
  // flag.
  f.PositionEdited = false;
  // The form is reused, so an "OK" left from an earlier showing would otherwise make a closed
  // window count as accepted.
  f.SetTag("");
  Platform::GetPrompter().ShowModal(&f, "FrmWayPoint");
  f.hide();
  if (f.Tag() != "OK") return false;

  record.Name = S(f.TxtName()->text());
  record.Description = S(f.TxtDesc()->toPlainText());
  // A typed text that names no item keeps the point's label mode.
  const int item = f.ComboWpLabel()->findText(f.ComboWpLabel()->currentText());
  if (item >= 0) record.LabelMode = static_cast<int16_t>(item);
  if (!isBoundaryMark) {
    record.Icon = f.CurrentIcon;
    ReadAlarmRange(S(f.TxtAlarmRange()->text()), f.ChkAlarmDisplay()->isChecked(), record.AlarmRange);
  }
  // Reset once the icon is stored, so the choice does not carry over on the shared form.
  f.ChosenIcon = 0;
  // The fields show a formatted text, so reading them back without an edit could shift the point
  // by the rounding.
  if (f.PositionEdited) {
    record.Position.wgs84.lat = Vb::Val(S(f.TxtLat()->text()));
    record.Position.wgs84.lon = Vb::Val(S(f.TxtLong()->text()));
    // Needs the new WGS84 values in place, as it works on the whole position; the variation is
    // then looked up from the same values.
    ChartDisplay::PlaceWGS84Position(record.Position);
    // The variation follows the point to its new place.
    MagVar::GetMagVar(record.Position.wgs84, record.MagVar);
  }
  return true;
}

// Gives the present path back when the dialog yields nothing, so a caller can store the result
// without testing for a cancel.
std::string SelectAttachmentFile(const std::string& currentPath) {
  Common::GetPathRequest request;
  request.Caption = "Select attachment file";
  request.Prompt = "Select attachment file";
  request.Path = currentPath;
  request.Filters = {{"BMP", "*.bmp"}};
  const std::string chosen = Common::ShowFrmGetPath(request);
  return chosen.empty() ? currentPath : chosen;
}

FrmAttachment::FrmAttachment(QWidget* parent) : Common::DialogForm(parent) {
  setObjectName(QStringLiteral("FrmAttachment"));
  setWindowTitle(QStringLiteral("Attachment"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  m_picture = new QLabel(this);
  m_picture->setObjectName(QStringLiteral("Picture1"));
  m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  resize(400, 300);
  StandardLoad();
}

void FrmAttachment::resizeEvent(QResizeEvent* event) {
  Common::DialogForm::resizeEvent(event);
  // The label follows the window's full size; a minimised window is skipped, so the picture keeps
  // its last geometry.
  if (!isMinimized()) m_picture->setGeometry(0, 0, width(), height());
}

namespace {

// The picture at a size the viewer can show: whole within the screen's free
// area, never enlarged; a null image when it cannot be read.
QImage ReadAttachmentPicture(const std::filesystem::path& file) {
  // The larger value is taken in each direction separately: a free area of 1920 by 1040 gives 1920
  // by 1200. Without a primary screen the starting size stands.
  QSize room(1600, 1200);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    room = room.expandedTo(screen->availableGeometry().size());
  return Platform::ReadPictureFile(file, room);
}

}  // namespace

// An empty path, a path that cannot be resolved and a file that cannot be read all end as a null
// image, so one message serves for each.
void ShowAttachment(const std::string& path) {
  QImage picture;
  if (!path.empty()) {
    try {
      picture = ReadAttachmentPicture(Platform::Fs::Resolve(Platform::Fs::PathFromCp1252(path)));
    } catch (const std::exception&) {
      picture = QImage();
    }
  }
  if (picture.isNull()) {
    Platform::GetPrompter().MsgBox("An error occurred trying to load the attachment", Platform::Mb::OKOnly,
                                   Globals::S().ProgramTitle);
    return;
  }
  // Made on the stack for this one showing, unlike the point window, which is kept; it is gone
  // when the function returns.
  FrmAttachment form;
  form.Picture1()->setPixmap(QPixmap::fromImage(picture));
  Platform::GetPrompter().ShowModal(&form, "FrmAttachment");
}

}  // namespace Waypoints
