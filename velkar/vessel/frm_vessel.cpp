/*
 * Shows the vessel's settings as a tabbed modal dialog over the data held by Vessel::Dialog().
 * Each build method creates its widgets and registers them by name, and the same name finds the
 * matching record in the model. A user's edit goes to a Vessel function first, and Refresh then
 * copies the model back into the widgets, so the model decides what is shown. The model must be
 * loaded before the tabs are built, and the callbacks given to the model and to the deviation code
 * are withdrawn when the dialog is destroyed.
 */
#include "velkar/vessel/frm_vessel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/text.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/vessel/vessel_dialog.h"

namespace {

using Vessel::Dialog;

// The model keeps its text in code page 1252 and Qt uses Unicode, so text crosses between them
// through Q and Cp.
QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }
std::string Cp(const QString& text) { return Platform::Text::ToCp1252(text); }

// The sixteen colours of the track colour list.
constexpr QRgb kTrackColours[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0), qRgb(255, 255, 255)};

// Also the icon size of the combo boxes, so the swatches are shown unscaled.
constexpr int kSwatchW = 48, kSwatchH = 14;

// The boxes whose whole text is selected when they get the focus.
constexpr const char* kSelectAllBoxes[] = {
    "TxtName",     "TxtPredictor", "TxtUpdateLat", "TxtUpdateLong", "TxtCourse",     "TxtSpeed",
    "TxtSet",      "TxtDrift",     "TxtCourseGPS", "TxtSpeedGPS",   "TxtSetGPS",     "TxtDriftGPS",
    "TxtTrackTime", "TxtTrackCourse", "TxtTrackDistance"};

}  // namespace

// The index wraps at sixteen instead of failing: 16 gives colour 0 again and -1 gives colour 15.
QImage FrmVessel::ColourSwatch(int index) {
  QImage image(kSwatchW, kSwatchH, QImage::Format_RGB32);
  image.fill(kTrackColours[index & 15]);
  QPainter p(&image);
  p.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the given width and height, so 47 by 13 just fits
  // the 48 by 14 image.
  p.drawRect(0, 0, kSwatchW - 1, kSwatchH - 1);
  return image;
}

// Styles 0 to 3 are the line patterns at width 1, and 4 and 5 are solid lines of width 2 and 3. An
// index outside 0 to 5 is drawn as style 0.
QImage FrmVessel::StyleSwatch(int index) {
  QImage image(kSwatchW, kSwatchH, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                        Qt::DashDotLine, Qt::SolidLine, Qt::SolidLine};
  static const int widths[] = {1, 1, 1, 1, 2, 3};
  const int i = index >= 0 && index < 6 ? index : 0;
  p.setPen(QPen(Qt::black, widths[i], styles[i]));
  p.drawLine(2, kSwatchH / 2, kSwatchW - 3, kSwatchH / 2);
  return image;
}

// Registers the widget under its name, connects it according to its type and returns it for the
// layout. The handlers keep the name pointer itself, so it must outlive the dialog; the callers
// pass string literals. Types without a branch here, such as combo boxes and push buttons, are
// connected by the caller.
template <class T>
T* FrmVessel::Add(T* widget, const char* name) {
  widget->setObjectName(name);
  m_controls[name] = widget;
  const Vessel::DialogControl& c = Dialog().controls[name];
  if constexpr (std::is_base_of_v<QLineEdit, T>) {
    // textEdited comes from the user's typing and not from setText, so text written by Refresh
    // does not return here as an edit.
    connect(widget, &QLineEdit::textEdited, this, [this, name](const QString& text) {
      if (m_refreshing) return;
      Vessel::SetDialogText(name, Cp(text));
      Refresh();
    });
  } else if constexpr (std::is_base_of_v<QRadioButton, T>) {
    // The option number is the seventh character of the name: OptGPS1 gives 1 and OptGPS0 gives 0.
    // A radio button with another name pattern would need its own rule.
    const int16_t index = name[6] == '1' ? 1 : 0;
    connect(widget, &QRadioButton::clicked, this, [this, index] {
      if (m_refreshing) return;
      Vessel::ClickOptGPS(index);
      Refresh();
    });
  } else if constexpr (std::is_base_of_v<QCheckBox, T>) {
    connect(widget, &QCheckBox::clicked, this, [this, name](bool checked) {
      if (m_refreshing) return;
      Vessel::SetDialogCheck(name, checked);
      Refresh();
    });
  }
  // Check box, radio and push button captions are copied only here, while Refresh sets label texts
  // again each time.
  if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T>) widget->setText(Q(c.text));
  return widget;
}

FrmVessel::FrmVessel(QWidget* parent) : QDialog(parent ? parent : Common::MainWindow()) {
  setObjectName("FrmVessel");
  setWindowTitle("Vessel");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Must come before the tabs are built, because Add reads the captions from the model.
  if (!Dialog().loaded) Vessel::LoadVesselDialog();

  auto* layout = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  layout->addWidget(SSTab1);
  BuildGeneralTab();
  BuildDRTab();
  BuildGPSTab();
  BuildTrackTab();
  BuildDeviationTab();
  // Connected after the tabs are added: the first addTab changes the current page and would
  // otherwise overwrite the tab remembered in the model.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
    if (!m_refreshing) Dialog().tab = static_cast<int16_t>(index);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ComOK = new QPushButton("OK", this);
  ComOK->setObjectName("ComOK");
  ComOK->setDefault(true);
  ComCancel = new QPushButton("Cancel", this);
  ComCancel->setObjectName("ComCancel");
  // Without this, Cancel would become the default button on getting the focus, and Enter would
  // cancel instead of pressing OK.
  ComCancel->setAutoDefault(false);
  buttons->addWidget(ComOK);
  buttons->addWidget(ComCancel);
  layout->addLayout(buttons);
  // The click closes the dialog only if the model's tag is "OK" afterwards. Otherwise the dialog
  // stays open, and Refresh has already shown the model's state, including a box it wants focused.
  connect(ComOK, &QPushButton::clicked, this, [this] {
    Vessel::ClickVesselOK();
    Refresh();
    if (Dialog().tag == "OK") accept();
  });
  connect(ComCancel, &QPushButton::clicked, this, [this] { reject(); });

  for (const char* name : kSelectAllBoxes) Common::SelectAllOnFocus(Get<QLineEdit>(name));
  // These dead reckoning boxes are watched for losing the focus, and TxtName for its key presses;
  // eventFilter tells them apart by name. The controls must exist by now, since the result of
  // Control is used unchecked.
  for (const char* name : {"TxtCourse", "TxtSpeed", "TxtSet", "TxtDrift"}) Control(name)->installEventFilter(this);
  Control("TxtName")->installEventFilter(this);

  layout->setSizeConstraint(QLayout::SetFixedSize);
  Common::CentreForm(this);
  setWindowIcon(Common::ProgramIcon());
  WINHELP::EnableContextHelp(this);

  // Lets the model ask for a redraw when it changes other than through this dialog's own handlers.
  Dialog().changed = [this] { Refresh(); };
  // The deviation code is given the address of m_curve, and the callback copies the image to the
  // label, as a pixmap does not follow later changes to the image.
  Deviation::SetDeviationPicture(&m_curve, [this] { PicDeviation->setPixmap(QPixmap::fromImage(m_curve)); });
  Refresh();
}

// Both registrations refer to this object, so they are withdrawn before its members go; a later
// call would otherwise use a destroyed dialog.
FrmVessel::~FrmVessel() {
  Deviation::SetDeviationPicture(nullptr);
  Dialog().changed = nullptr;
}

// The group boxes on this tab only arrange the controls. They are not registered, so Refresh
// enables or disables the controls inside them one by one.
void FrmVessel::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* name = new QGroupBox("Name", page);
  auto* nl = new QVBoxLayout(name);
  nl->addWidget(Add(new QLineEdit(name), "TxtName"));
  nl->addWidget(Add(new QCheckBox(name), "ChkNameDisplay"));
  v->addWidget(name);
  auto* pos = new QGroupBox("Position", page);
  auto* pl = new QGridLayout(pos);
  pl->addWidget(Add(new QLabel(pos), "LabLat"), 0, 0);
  pl->addWidget(Add(new QLineEdit(pos), "TxtLat"), 0, 1);
  pl->addWidget(Add(new QLabel(pos), "LabLong"), 1, 0);
  pl->addWidget(Add(new QLineEdit(pos), "TxtLong"), 1, 1);
  v->addWidget(pos);
  auto* pred = new QGroupBox("Predictor Line", page);
  auto* prl = new QHBoxLayout(pred);
  prl->addWidget(Add(new QCheckBox(pred), "ChkPredictor"));
  prl->addWidget(Add(new QLineEdit(pred), "TxtPredictor"));
  prl->addWidget(Add(new QLabel(pred), "LabPredictor"));
  v->addWidget(pred);
  SSTab1->addTab(page, "General");
}

void FrmVessel::BuildDRTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  v->addWidget(Add(new QCheckBox(page), "ChkEnabledDR"));
  auto* posFrame = new QGroupBox(page);
  auto* pg = new QGridLayout(posFrame);
  pg->addWidget(Add(new QCheckBox(posFrame), "ChkUpdatePos"), 0, 0, 1, 2);
  pg->addWidget(Add(new QLabel(posFrame), "LabUpdateLat"), 1, 0);
  pg->addWidget(Add(new QLineEdit(posFrame), "TxtUpdateLat"), 1, 1);
  pg->addWidget(Add(new QLabel(posFrame), "LabUpdateLong"), 2, 0);
  pg->addWidget(Add(new QLineEdit(posFrame), "TxtUpdateLong"), 2, 1);
  v->addWidget(posFrame);
  auto* track = new QGroupBox(page);
  auto* tg = new QGridLayout(track);
  const char* rows[6][3] = {{"LabCourse", "TxtCourse", "LabUnitsCourse"}, {"LabSpeed", "TxtSpeed", "LabUnitsSpeed"},
                            {"LabSet", "TxtSet", "LabUnitsSet"},          {"LabDrift", "TxtDrift", "LabUnitsDrift"},
                            {"LabCOG", "TxtCOG", "LabUnitsCOG"},          {"LabSOG", "TxtSOG", "LabUnitsSOG"}};
  // Two rows of three groups, filled downwards, each group taking three columns. Row 3, the drift,
  // has r % 2 = 1 and (r / 2) * 3 = 3, so it lands in grid row 1, columns 3 to 5.
  for (int r = 0; r < 6; ++r) {
    tg->addWidget(Add(new QLabel(track), rows[r][0]), r % 2, (r / 2) * 3);
    tg->addWidget(Add(new QLineEdit(track), rows[r][1]), r % 2, (r / 2) * 3 + 1);
    tg->addWidget(Add(new QLabel(track), rows[r][2]), r % 2, (r / 2) * 3 + 2);
  }
  v->addWidget(track);
  SSTab1->addTab(page, "DR Mode");
}

void FrmVessel::BuildGPSTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* ground = new QGridLayout;
  const char* groundRows[2][3] = {{"LabCogGPS", "TxtCogGPS", "LabCogUnitsGPS"},
                                  {"LabSogGPS", "TxtSogGPS", "LabSogUnitsGPS"}};
  for (int r = 0; r < 2; ++r) {
    ground->addWidget(Add(new QLabel(page), groundRows[r][0]), 0, r * 3);
    ground->addWidget(Add(new QLineEdit(page), groundRows[r][1]), 0, r * 3 + 1);
    ground->addWidget(Add(new QLabel(page), groundRows[r][2]), 0, r * 3 + 2);
  }
  v->addLayout(ground);
  auto* frame = new QGroupBox(page);
  auto* fg = new QGridLayout(frame);
  // Each option spans three columns and so heads one pair of values below: course and speed under
  // the first, set and drift under the second.
  fg->addWidget(Add(new QRadioButton(frame), "OptGPS0"), 0, 0, 1, 3);
  fg->addWidget(Add(new QRadioButton(frame), "OptGPS1"), 0, 3, 1, 3);
  const char* rows[4][3] = {{"LabCourseGPS", "TxtCourseGPS", "LabCourseUnitsGPS"},
                            {"LabSpeedGPS", "TxtSpeedGPS", "LabSpeedUnitsGPS"},
                            {"LabSetGPS", "TxtSetGPS", "LabSetUnitsGPS"},
                            {"LabDriftGPS", "TxtDriftGPS", "LabDriftUnitsGPS"}};
  // Placed as on the DR tab, but one grid row lower because the options take row 0.
  for (int r = 0; r < 4; ++r) {
    fg->addWidget(Add(new QLabel(frame), rows[r][0]), 1 + r % 2, (r / 2) * 3);
    fg->addWidget(Add(new QLineEdit(frame), rows[r][1]), 1 + r % 2, (r / 2) * 3 + 1);
    fg->addWidget(Add(new QLabel(frame), rows[r][2]), 1 + r % 2, (r / 2) * 3 + 2);
  }
  v->addWidget(frame);
  SSTab1->addTab(page, "GPS Mode");
}

void FrmVessel::BuildTrackTab() {
  auto* page = new QWidget;
  auto* v = new QGridLayout(page);
  v->addWidget(Add(new QCheckBox(page), "ChkTrackOn"), 0, 0);
  v->addWidget(Add(new QCheckBox(page), "ChkTrackDisplay"), 0, 1);
  v->addWidget(Add(new QLabel(page), "LabColour"), 1, 0);
  auto* colour = Add(new QComboBox(page), "ColourCombo");
  v->addWidget(colour, 1, 1);
  v->addWidget(Add(new QLabel(page), "LabStyle"), 2, 0);
  auto* style = Add(new QComboBox(page), "StyleCombo");
  v->addWidget(style, 2, 1);
  // Combo box indexes start at 0 and the model's items at 1, so the first entry is passed on as 1;
  // Refresh subtracts the 1 again. activated is emitted for the user's choice only, not for
  // setCurrentIndex.
  connect(colour, &QComboBox::activated, this, [](int index) { Vessel::SelectTrackColour(static_cast<int16_t>(index + 1)); });
  connect(style, &QComboBox::activated, this, [](int index) { Vessel::SelectTrackStyle(static_cast<int16_t>(index + 1)); });
  // Registered, unlike the other frames, so the model can disable it, and Qt then disables
  // everything inside it as well.
  auto* frame = Add(new QGroupBox(page), "FrameTrackConditions");
  auto* fg = new QGridLayout(frame);
  const char* rows[3][4] = {{"ChkTrackTime", "LabTrackTime1", "TxtTrackTime", "LabTrackTime2"},
                            {"ChkTrackCourse", "LabTrackCourse1", "TxtTrackCourse", "LabTrackCourse2"},
                            {"ChkTrackDistance", "LabTrackDistance1", "TxtTrackDistance", "LabTrackDistance2"}};
  for (int r = 0; r < 3; ++r) {
    fg->addWidget(Add(new QCheckBox(frame), rows[r][0]), r, 0);
    fg->addWidget(Add(new QLabel(frame), rows[r][1]), r, 1);
    fg->addWidget(Add(new QLineEdit(frame), rows[r][2]), r, 2);
    fg->addWidget(Add(new QLabel(frame), rows[r][3]), r, 3);
  }
  v->addWidget(frame, 3, 0, 1, 2);
  SSTab1->addTab(page, "Track");
}

void FrmVessel::BuildDeviationTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  // The image must exist before the constructor passes its address to the deviation code. It is
  // white until a curve is drawn.
  m_curve = QImage(360, 160, QImage::Format_RGB32);
  m_curve.fill(Qt::white);
  PicDeviation = new QLabel(page);
  PicDeviation->setObjectName("PicDeviation");
  PicDeviation->setPixmap(QPixmap::fromImage(m_curve));
  // Entered by hand because Add would set a text on the label, and a QLabel shows either a text or
  // a pixmap.
  m_controls["PicDeviation"] = PicDeviation;
  v->addWidget(PicDeviation);
  auto* edit = Add(new QPushButton(page), "ComDeviation");
  edit->setAutoDefault(false);
  connect(edit, &QPushButton::clicked, this, [] { Deviation::ShowFrmDeviation(); });
  v->addWidget(edit);
  SSTab1->addTab(page, "Deviation");
}

// Gives null for a name that was not registered.
QWidget* FrmVessel::Control(const std::string& name) const {
  const auto it = m_controls.find(name);
  return it == m_controls.end() ? nullptr : it->second;
}

void FrmVessel::FillCombo(QComboBox* combo, const std::vector<std::string>& items, bool colours) {
  // The list is rebuilt only when the number of items differs, which spares redrawing the swatches
  // at each Refresh. A changed text in a list of the same length is not picked up.
  if (combo->count() == static_cast<int>(items.size())) return;
  combo->clear();
  combo->setIconSize(QSize(kSwatchW, kSwatchH));
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const QImage picture = colours ? ColourSwatch(i) : StyleSwatch(i);
    combo->addItem(QIcon(QPixmap::fromImage(picture)), Q(items[static_cast<size_t>(i)]));
  }
}

// Copies the whole model into the widgets. m_refreshing drops nested calls and keeps the handlers
// from taking these changes for the user's, so it must be reset on the way out.
void FrmVessel::Refresh() {
  if (m_refreshing) return;
  m_refreshing = true;
  const Vessel::VesselDialogModel& model = Dialog();
  for (const auto& [name, widget] : m_controls) {
    // Setting a text on this label would remove the curve.
    if (name == "PicDeviation") continue;
    const auto it = model.controls.find(name);
    if (it == model.controls.end()) continue;
    const Vessel::DialogControl& c = it->second;
    widget->setEnabled(c.enabled);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      const QString text = Q(Vessel::DialogText(name));
      // setText moves the cursor to the end and drops the selection, so a box that already shows
      // the right text is left alone while the user types in it.
      if (edit->text() != text) edit->setText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      check->setChecked(c.checked);
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
      // Qt does not let the checked button of an exclusive group be unchecked by itself. With
      // exclusivity off for the moment, each button takes the model's state whatever the order.
      option->setAutoExclusive(false);
      option->setChecked(c.checked);
      option->setAutoExclusive(true);
    } else if (qobject_cast<QLabel*>(widget)) {
      static_cast<QLabel*>(widget)->setText(Q(c.text));
    }
  }
  auto* colour = Get<QComboBox>("ColourCombo");
  auto* style = Get<QComboBox>("StyleCombo");
  FillCombo(colour, model.colourItems, true);
  FillCombo(style, model.styleItems, false);
  // Set after the lists are filled, since filling clears the selection. An item of 0 becomes -1,
  // which Qt shows as no selection.
  colour->setCurrentIndex(model.colourItem - 1);
  style->setCurrentIndex(model.styleItem - 1);
  if (SSTab1->currentIndex() != model.tab) SSTab1->setCurrentIndex(model.tab);
  // Reset before the focus moves, because leaving a watched box runs Refresh again through
  // eventFilter and that call must not be dropped.
  m_refreshing = false;
  // A focus request counts once. It is cleared even when no control has the name, so later
  // refreshes do not pull the focus back.
  if (!model.focus.empty()) {
    if (QWidget* w = Control(model.focus)) w->setFocus(Qt::OtherFocusReason);
    Dialog().focus.clear();
  }
}

bool FrmVessel::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return QDialog::eventFilter(watched, event);
  const std::string name = edit->objectName().toStdString();
  if (event->type() == QEvent::KeyPress && name == "TxtName") {
    auto* key = static_cast<QKeyEvent*>(event);
    const std::string typed = Cp(key->text());
    // Only keys that yield a single character are checked; arrows and the like have no text and
    // pass through.
    if (typed.size() == 1 && Vessel::FilterNameKey(typed[0]) != typed[0]) {
      QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Apostrophe, key->modifiers(),
                         QString(QChar(Vessel::FilterNameKey(typed[0]))));
      // The replacement passes through this filter too, so FilterNameKey must leave its own
      // results unchanged or this would repeat without end. Returning true swallows the key that
      // was typed.
      QCoreApplication::sendEvent(edit, &replaced);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && name != "TxtName") {
    // The model handles the finished entry first, and Refresh then shows its version of the text.
    // The event still goes on to the box for its normal handling.
    Vessel::DialogBoxLostFocus(name);
    Refresh();
  }
  return QDialog::eventFilter(watched, event);
}

void FrmVessel::reject() {
  // Cancel, Escape and the close box: hidden with the tag empty.
  Vessel::ClickVesselCancel();
  QDialog::reject();
}

void FrmVessel::closeEvent(QCloseEvent* event) {
  // The event's own close is declined, so the close box takes the same path as Cancel and the
  // model is told of it.
  event->ignore();
  reject();
}
