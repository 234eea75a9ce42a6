/*
 * Builds the two route dialogs and moves data between their widgets and the shared panel state. In
 * the route window an event passes through Run: Pull brings the user's edits into the panel, the
 * Routes procedure works, and Push shows the panel again. The list window has no editable fields,
 * so its Run only pushes afterwards. Both windows borrow list objects that live in W(), binding
 * them in the constructor and releasing them in the destructor. InstallRouteForms fills the hook
 * tables through which other code opens, hides, moves or refills these windows.
 */
#include "velkar/routes/ui/route_forms.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/routes/route_operations.h"
#include "velkar/routes/route_editing.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_window.h"

namespace Routes {

namespace {

// Each pointer is set at the end of its form's constructor and cleared in the destructor. Run
// compares it with this after a procedure, to learn whether the form is still there to be
// refreshed.
FrmRoute* g_routeForm = nullptr;
FrmRoutesDB* g_listForm = nullptr;

// Panel strings hold code page 1252 bytes while the widgets hold Unicode, so text crossing between
// them goes through Q or S8.
QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }
std::string S8(const QString& text) { return Platform::Text::ToCp1252(text); }

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history. Push
// runs after every event, so a box that already shows the text is left alone.
void SetText(QLineEdit* box, const std::string& text) {
  if (box->text() != Q(text)) box->setText(Q(text));
}

// The rectangle goes to setGeometry as it stands, so callers convert their twips first through Tw
// or Twips.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect twips) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(twips);
  // With auto-default on, a focused button in a dialog would take over the Enter key from the
  // button chosen with setDefault.
  b->setAutoDefault(false);
  return b;
}

QLabel* Label(QWidget* parent, const char* caption, QRect twips, const char* name = nullptr) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(twips);
  return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* text, QRect twips) {
  auto* b = new QLineEdit(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(twips);
  return b;
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QRect Tw(int left, int top, int width, int height) { return Common::DialogForm::Twips(left, top, width, height); }

// A list's canvas and scroll bar, wired to the list and then to the route
// procedures: the list's own handlers are replaced by `mouse` and `key`.
void Bind(Common::cListBox& list, Common::PictureBox* canvas, QScrollBar* bar,
          std::function<void(int16_t, int, int)> mouse, std::function<void(int16_t)> key) {
  // The list must be attached first: attaching installs the list's own canvas handlers, and the
  // two setter calls below then replace them. In the other order the route procedures would not
  // get the events.
  Common::AttachListBox(list, canvas, bar);
  bar->setPageStep(3);
  // The canvas needs keyboard focus for its key handler to be called, and this policy lets it take
  // focus by click as well as by Tab.
  canvas->setFocusPolicy(Qt::StrongFocus);
  canvas->SetMouseHandler([mouse](int kind, QPoint pos, Qt::MouseButton) {
    mouse(static_cast<int16_t>(kind), pos.x(), pos.y());
  });
  canvas->SetKeyDownHandler([key](int code, Qt::KeyboardModifiers) { key(static_cast<int16_t>(code)); });
}

// The lists outlive the form, so their widget pointers are dropped before Qt deletes the child
// widgets. Otherwise a later Draw would use a destroyed canvas.
void Unbind(Common::cListBox& list) {
  list.Canvas(nullptr);
  list.VScrollBar(nullptr);
}

// The swatch of a colour of the 16-colour table.
QIcon Swatch(int index) {
  // The index is not checked here, so it must be a valid position in kRouteColours; the one caller
  // passes 0 to 15.
  QPixmap picture(24, 12);
  const RouteColour& c = kRouteColours[static_cast<size_t>(index)];
  picture.fill(QColor(c.Red, c.Green, c.Blue));
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  // With a one-pixel pen, drawRect covers one pixel more than the given width and height, so 23 by
  // 11 outlines the whole 24 by 12 picture.
  painter.drawRect(0, 0, 23, 11);
  return QIcon(picture);
}

}  // namespace

FrmRoute* OpenRouteForm() { return g_routeForm; }
FrmRoutesDB* OpenRouteListForm() { return g_listForm; }

// ---- FrmRoutesDB

FrmRoutesDB::FrmRoutesDB(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmRoutesDB"));
  setWindowTitle(QStringLiteral("Routes"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(6510, 3840);
  m_pic = Named(new Common::PictureBox(this), "PicRoutes");
  m_pic->setGeometry(Twips(60, 60, 4758, 3648));
  m_scroll = Named(new QScrollBar(this), "VScroll1");
  m_properties = Button(this, "ComProperties", "&Properties", Twips(4950, 90, 1440, 375));
  // Enter opens the properties, as the other buttons are neither default nor auto-default.
  m_properties->setDefault(true);
  m_display = Button(this, "ComDisplay", "&Display", Twips(4950, 600, 1440, 375));
  m_activate = Button(this, "ComActivate", "&Activate", Twips(4950, 1110, 1440, 375));
  m_delete = Button(this, "ComDelete", "&Delete", Twips(4950, 1620, 1440, 375));
  m_export = Button(this, "ComExport", "&Export to GPS", Twips(4950, 2130, 1440, 375));

  Bind(
      W().routeList, m_pic, m_scroll,
      [this](int16_t kind, int x, int y) { Run("PicRoutes_Mouse", [=] { RouteListMouseEvent(kind, x, y); }); },
      [this](int16_t key) { Run("PicRoutes_KeyDown", [=] { RouteListKeyDown(key); }); });
  // Scrolling hands the focus back to the picture, so that the keys go on reaching the list. A
  // value change before the form is shown moves no focus.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
    if (isVisible()) m_pic->setFocus();
  });
  connect(m_properties, &QPushButton::clicked, this, [this] { Run("ComProperties_Click", RouteListProperties); });
  connect(m_display, &QPushButton::clicked, this, [this] { Run("ComDisplay_Click", RouteListDisplay); });
  connect(m_activate, &QPushButton::clicked, this, [this] { Run("ComActivate_Click", RouteListActivate); });
  connect(m_delete, &QPushButton::clicked, this, [this] { Run("ComDelete_Click", RouteListDelete); });
  connect(m_export, &QPushButton::clicked, this, [this] { Run("ComExport_Click", RouteListExport); });
  StandardLoad();
  // Until this line the test in Run fails, so no event can push into a half-built form. The Push
  // that follows gives the widgets their first state.
  g_listForm = this;
  Push();
}

FrmRoutesDB::~FrmRoutesDB() {
  // The pointer is cleared only if it still names this form, so that a form registered later is
  // not forgotten.
  if (g_listForm == this) g_listForm = nullptr;
  Unbind(W().routeList);
}

// The procedure may lead to this form being destroyed. The test afterwards therefore reads the
// global pointer and no member, and Push is skipped when the form is gone.
void FrmRoutesDB::Run(const char* procedure, const std::function<void()>& body) {
  Platform::ErrorTail(procedure, body);
  if (g_listForm == this) Push();
}

void FrmRoutesDB::Push() {
  const RouteListPanel& p = W().list;
  m_properties->setEnabled(p.propertiesEnabled);
  m_display->setEnabled(p.displayEnabled);
  m_activate->setEnabled(p.activateEnabled);
  m_delete->setEnabled(p.deleteEnabled);
  m_export->setEnabled(p.exportEnabled);
  m_display->setText(Q(p.displayCaption));
  m_activate->setText(Q(p.activateCaption));
  // The shared list may be unbound or bound to another canvas by now, and is drawn only while it
  // belongs to this form.
  if (W().routeList.Canvas() == m_pic) W().routeList.Draw();
}

// ---- FrmRoute

FrmRoute::FrmRoute(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmRoute"));
  setWindowTitle(QStringLiteral("Route"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(6870, 5040);
  m_tabs = Named(new QTabWidget(this), "SSTab1");
  m_tabs->setGeometry(Twips(60, 60, 6750, 4560));
  m_gauge = Named(new QProgressBar(this), "GaugeProgress");
  m_gauge->setGeometry(Twips(60, 4680, 6750, 255));
  m_gauge->hide();

  // General
  auto* general = new QWidget;
  auto* plan = Named(new QGroupBox(general), "fmePassagePlan");
  plan->setGeometry(Twips(60, 30, 6300, 3990));
  Label(plan, "Route Name", Tw(120, 150, 1440, 255));
  m_name = Box(plan, "TxtName", "", Tw(1620, 120, 2160, 315));
  // A doubled ampersand shows as a single one. Alone, it would turn the next character into a
  // keyboard shortcut.
  m_legText = Named(new QCheckBox(QStringLiteral("Display Leg Dist && Brg"), plan), "ChkDisplayLegText");
  m_legText->setGeometry(Tw(3840, 120, 2400, 315));
  m_legText->setChecked(true);
  Label(plan, "Total distance", Tw(120, 540, 1440, 255));
  m_total = Box(plan, "TxtTotalDistance", "0", Tw(1620, 510, 1200, 315));
  m_totalUnits = Label(plan, "NM", Tw(2880, 540, 600, 255), "LabTotalDistanceUnits");
  Label(plan, "Total Time", Tw(120, 930, 1440, 255));
  m_totTime = Box(plan, "TxtTotTime", "", Tw(1620, 900, 1200, 315));
  Label(plan, "dd, hh, mm", Tw(2880, 930, 1200, 255));
  m_eta = Label(plan, "ETA at last Waypoint", Tw(120, 1320, 2100, 255), "LabEta");
  m_arrDate = Box(plan, "TxtArrDate", "", Tw(2280, 1290, 1200, 315));
  m_arrTime = Box(plan, "TxtArrTime", "", Tw(3540, 1290, 900, 315));
  m_useVessel = Named(new QCheckBox(QStringLiteral("Use Vessel Position as First WP"), plan), "ChkUseCurrVesPos");
  m_useVessel->setGeometry(Tw(120, 1680, 3240, 315));
  Label(plan, "Est Speed", Tw(120, 2070, 1440, 255));
  m_speed = Box(plan, "TxtSetSpeed", "5", Tw(1620, 2040, 700, 315));
  m_speedUnits = Label(plan, "Kts", Tw(2380, 2070, 600, 255), "LabSetSpeedUnits");
  m_useTides = Named(new QCheckBox(QStringLiteral("Calc using Tides"), plan), "ChkUseTides");
  m_useTides->setGeometry(Tw(120, 2430, 2000, 315));
  m_useTides->setChecked(true);
  m_tidGainLabel = Label(plan, "Tidal Gain %", Tw(120, 2820, 1440, 255), "LabTidGain");
  m_tidalGain = Box(plan, "TxtTidalGain", "", Tw(1620, 2790, 700, 315));
  m_tidGainLabel->hide();
  m_tidalGain->hide();
  Label(plan, "Display Colour", Tw(120, 3270, 1440, 255));
  m_colour = Named(new QComboBox(plan), "ColourCombo");
  m_colour->setGeometry(Tw(1620, 3240, 1740, 330));
  // Radio buttons exclude each other among those with the same parent. This frame keeps the
  // calculation basis apart, as the Datums frame does for its own pair.
  auto* frame2 = Named(new QGroupBox(plan), "Frame2");
  frame2->setGeometry(Tw(3390, 1980, 2880, 1500));
  m_calcBasis[0] = Named(new QRadioButton(QStringLiteral("Use Current Date && Time"), frame2), "OptCalcBasis0");
  m_calcBasis[0]->setGeometry(Tw(60, 60, 2790, 255));
  m_calcBasis[0]->setChecked(true);
  m_calcBasis[1] = Named(new QRadioButton(QStringLiteral("Set Departure Date &&Time"), frame2), "OptCalcBasis1");
  m_calcBasis[1]->setGeometry(Tw(60, 330, 2790, 255));
  m_bestDep = Named(new QCheckBox(QStringLiteral("Calc Best Departure Time"), frame2), "ChkBestDepTime");
  m_bestDep->setGeometry(Tw(60, 600, 2790, 255));
  m_startTimeLabel = Label(frame2, "Start Time", Tw(90, 885, 960, 255), "LabStartTime");
  m_startTime = Box(frame2, "TxtStartTime", "", Tw(1080, 870, 1680, 270));
  m_startDateLabel = Label(frame2, "Start Date", Tw(90, 1185, 960, 255), "LabStartDate");
  m_startDate = Box(frame2, "TxtStartDate", "", Tw(1080, 1170, 1680, 270));
  // The start fields are disabled to match the first basis button, which is checked at the start.
  // Later Push sets them from startEnabled.
  for (QWidget* w : {static_cast<QWidget*>(m_startTime), static_cast<QWidget*>(m_startDate),
                     static_cast<QWidget*>(m_startTimeLabel), static_cast<QWidget*>(m_startDateLabel)})
    w->setEnabled(false);
  m_print = Button(plan, "CommPrintPassage", "Print", Tw(3660, 3560, 1260, 375));
  m_calc = Button(plan, "CommCalcRoute", "Calc", Tw(4980, 3560, 1260, 375));
  // The colours go in by table order, so the combo's index is the colour number kept in the panel.
  // They must be added before the size hint below is read, since that depends on the names.
  for (int k = 0; k < 16; ++k) m_colour->addItem(Swatch(k), QString::fromLatin1(kRouteColours[static_cast<size_t>(k)].Name));
  // The colour combo shows its widest name whole at the font in use; what it
  // then needs beyond the frame beside it widens the window, moving the frame
  // and the buttons below it right.
  if (const int need = m_colour->sizeHint().width(); need > m_colour->width()) {
    // The gap to the frame is measured before the combo grows, then restored by moving the frame.
    // In pixels, a combo at 108 that is 116 wide has its right edge at 223; with the frame at 226
    // the gap is 3. If 140 is needed, the right edge becomes 247 and the overflow is 247 + 3 - 226
    // = 24.
    const int gap = frame2->x() - m_colour->geometry().right();
    m_colour->resize(need, m_colour->height());
    const int overflow = m_colour->geometry().right() + gap - frame2->x();
    if (overflow > 0) {
      setFixedWidth(width() + overflow);
      // The containers grow by the same amount as the window, or the frame and buttons moved below
      // would be clipped at their old right edge.
      for (QWidget* w : {static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_gauge), static_cast<QWidget*>(plan)})
        w->resize(w->width() + overflow, w->height());
      for (QWidget* w : {static_cast<QWidget*>(frame2), static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_calc)})
        w->move(w->x() + overflow, w->y());
    }
  }
  m_tabs->addTab(general, QStringLiteral("General"));

  // Legs
  auto* legs = new QWidget;
  m_picLegs = Named(new Common::PictureBox(legs), "PicLegs");
  m_picLegs->setGeometry(Tw(60, 60, 6300, 3180));
  m_scrollLegs = Named(new QScrollBar(legs), "VScrollLegs");
  m_tabs->addTab(legs, QStringLiteral("Legs"));

  // Waypoints
  auto* points = new QWidget;
  m_picPoints = Named(new Common::PictureBox(points), "PicRoutePts");
  m_picPoints->setGeometry(Tw(60, 60, 4992, 3180));
  m_scrollPoints = Named(new QScrollBar(points), "VScrollWP");
  m_properties = Button(points, "ComProperties", "&Properties", Tw(5160, 60, 1440, 375));
  m_activate = Button(points, "ComActivate", "&Activate", Tw(5160, 500, 1440, 375));
  m_zoom = Button(points, "ComZoom", "&Zoom", Tw(5160, 940, 1440, 375));
  m_delete = Button(points, "ComDelete", "&Delete", Tw(5160, 1380, 1440, 375));
  m_export = Button(points, "ComExport", "&Export to GPS", Tw(5160, 1820, 1440, 375));
  auto* datums = Named(new QGroupBox(QStringLiteral("Datums"), points), "Frame1");
  datums->setGeometry(Tw(5160, 2340, 1440, 900));
  m_datum[0] = Named(new QRadioButton(QStringLiteral("WGS84"), datums), "OptDatum0");
  m_datum[0]->setGeometry(Tw(90, 270, 1050, 255));
  m_datum[0]->setChecked(true);
  m_datum[1] = Named(new QRadioButton(QStringLiteral("Chart"), datums), "OptDatum1");
  m_datum[1]->setGeometry(Tw(90, 570, 1050, 255));
  m_tabs->addTab(points, QStringLiteral("Waypoints"));

  // Description
  auto* description = new QWidget;
  m_description = Named(new QPlainTextEdit(description), "TxtDescription");
  m_description->setGeometry(Tw(60, 60, 6300, 3900));
  m_tabs->addTab(description, QStringLiteral("Description"));

  // Passage Planning
  auto* passage = new QWidget;
  m_picPassage = Named(new Common::PictureBox(passage), "PicPassage");
  m_picPassage->setGeometry(Tw(60, 60, 6300, 3180));
  m_scrollPassage = Named(new QScrollBar(passage), "VscrollPassage");
  m_tabs->addTab(passage, QStringLiteral("Passage Planning"));

  WindowState& w = W();
  Bind(
      w.pointList, m_picPoints, m_scrollPoints,
      [this](int16_t kind, int x, int y) { Run("PicRoutePts_Mouse", [=] { RoutePointListMouseEvent(kind, x, y); }); },
      [this](int16_t key) { Run("PicRoutePts_KeyDown", [=] { RoutePointListKeyDown(key); }); });
  Bind(
      w.legList, m_picLegs, m_scrollLegs,
      [this](int16_t kind, int x, int y) { Run("PicLegs_Mouse", [=] { LegListMouseEvent(kind, x, y); }); },
      [this](int16_t key) { Run("PicLegs_KeyDown", [=] { LegListKeyDown(key); }); });
  Bind(
      w.passageList, m_picPassage, m_scrollPassage,
      [this](int16_t kind, int x, int y) { Run("PicPassage_Mouse", [=] { PassageListMouseEvent(kind, x, y); }); },
      [this](int16_t key) { Run("PicPassage_KeyDown", [=] { PassageListKeyDown(key); }); });
  // The form filters the passage picture for double clicks, and the name and description boxes for
  // typed quotes; see eventFilter.
  m_picPassage->installEventFilter(this);
  m_name->installEventFilter(this);
  m_description->installEventFilter(this);
  connect(m_scrollPoints, &QScrollBar::valueChanged, this, [this] {
    if (isVisible()) m_picPoints->setFocus();
  });
  connect(m_scrollLegs, &QScrollBar::valueChanged, this, [this] {
    if (isVisible()) m_picLegs->setFocus();
  });
  connect(m_scrollPassage, &QScrollBar::valueChanged, this, [this] {
    // Push moves this bar itself, and that change must not be taken for the user's scrolling.
    if (m_pushing) return;
    // Pull does not carry the scroll position, so it is stored here before Run. Otherwise the Push
    // at the end of Run would find the old value in the panel and set the bar back.
    Panel().passageScroll = m_scrollPassage->value();
    // Without the hook there is nothing to refill, but the new position is already remembered.
    if (!H().FillPassageGrid) return;
    Run("VscrollPassage_Change", [] {
      // The grid is refilled for the current plan state, or for state 0 when no hook supplies one.
      H().FillPassageGrid(H().GetPassagePlanState ? H().GetPassagePlanState() : int16_t{0});
    });
  });

  // The clicked signal is used rather than toggled because setChecked does not emit it, so the
  // setters in Push do not start these procedures.
  connect(m_useTides, &QCheckBox::clicked, this, [this] { Run("ChkUseTides_Click", UseTidesClick); });
  for (int k = 0; k < 2; ++k) {
    connect(m_calcBasis[k], &QRadioButton::clicked, this, [this, k] { Run("OptCalcBasis_Click", [k] { CalcBasisClick(k); }); });
    // Run has already pulled the new datum into the panel when the point list is refilled.
    connect(m_datum[k], &QRadioButton::clicked, this, [this] { Run("OptDatum_Click", FillRoutePointList); });
  }
  connect(m_calc, &QPushButton::clicked, this, [this] { Run("CommCalcRoute_Click", CalcRouteClick); });
  connect(m_print, &QPushButton::clicked, this, [this] { Run("CommPrintPassage_Click", PrintPassageClick); });
  connect(m_properties, &QPushButton::clicked, this, [this] { Run("ComProperties_Click", EditRoutePointProperties); });
  connect(m_activate, &QPushButton::clicked, this, [this] { Run("ComActivate_Click", RouteWindowActivate); });
  connect(m_zoom, &QPushButton::clicked, this, [this] { Run("ComZoom_Click", [] { ZoomToRoutePoint(0); }); });
  connect(m_delete, &QPushButton::clicked, this, [this] { Run("ComDelete_Click", RouteWindowDelete); });
  connect(m_export, &QPushButton::clicked, this, [this] {
    Run("ComExport_Click", [] {
      if (H().ExportRoutePointToGPS) H().ExportRoutePointToGPS();
    });
  });
  WINHELP::EnableContextHelp(this);
  StandardLoad();
  // The starting values set above count as already shown. A Pull before the first Push therefore
  // finds no difference and does not write them over the panel.
  m_shown = Shown();
  g_routeForm = this;
}

FrmRoute::~FrmRoute() {
  if (g_routeForm == this) g_routeForm = nullptr;
  WindowState& w = W();
  Unbind(w.pointList);
  Unbind(w.legList);
  Unbind(w.passageList);
}

// Pull comes first so that the procedure finds the latest typed text in the panel, and Push comes
// last to show what the procedure changed. Calls made while Push is setting widgets are dropped,
// since they do not come from the user. As in the list window, a form that is gone after the
// procedure is not touched.
void FrmRoute::Run(const char* procedure, const std::function<void()>& body) {
  if (m_pushing) return;
  Pull();
  Platform::ErrorTail(procedure, body);
  if (g_routeForm == this) Push();
}

RouteWindowPanel FrmRoute::Shown() const {
  // Fields not set below keep their defaults and mean nothing in the result. A new field that the
  // user can edit must be added here, in Pull and in Push, or its edits are lost.
  RouteWindowPanel p;
  p.tab = m_tabs->currentIndex();
  p.name = S8(m_name->text());
  p.description = S8(m_description->toPlainText());
  p.displayLegText = m_legText->isChecked();
  p.totTime = S8(m_totTime->text());
  p.arrDate = S8(m_arrDate->text());
  p.arrTime = S8(m_arrTime->text());
  p.tidalGain = S8(m_tidalGain->text());
  p.setSpeed = S8(m_speed->text());
  p.useCurrVesPos = m_useVessel->isChecked();
  p.useTides = m_useTides->isChecked();
  p.bestDepTime = m_bestDep->isChecked();
  p.calcBasis = m_calcBasis[1]->isChecked() ? 1 : 0;
  p.startTime = S8(m_startTime->text());
  p.startDate = S8(m_startDate->text());
  p.colour = m_colour->currentIndex();
  p.datum = m_datum[1]->isChecked() ? 1 : 0;
  return p;
}

void FrmRoute::Pull() {
  RouteWindowPanel& p = Panel();
  const RouteWindowPanel now = Shown();
  // Only what the user changed since the last Push: the rest of the panel
  // may be newer than the widgets (a procedure running while events run).
  auto take = [](auto& field, const auto& shown, const auto& was) {
    if (shown != was) field = shown;
  };
  take(p.tab, now.tab, m_shown.tab);
  take(p.name, now.name, m_shown.name);
  take(p.description, now.description, m_shown.description);
  take(p.displayLegText, now.displayLegText, m_shown.displayLegText);
  take(p.totTime, now.totTime, m_shown.totTime);
  take(p.arrDate, now.arrDate, m_shown.arrDate);
  take(p.arrTime, now.arrTime, m_shown.arrTime);
  take(p.tidalGain, now.tidalGain, m_shown.tidalGain);
  take(p.setSpeed, now.setSpeed, m_shown.setSpeed);
  take(p.useCurrVesPos, now.useCurrVesPos, m_shown.useCurrVesPos);
  take(p.useTides, now.useTides, m_shown.useTides);
  take(p.bestDepTime, now.bestDepTime, m_shown.bestDepTime);
  take(p.calcBasis, now.calcBasis, m_shown.calcBasis);
  take(p.startTime, now.startTime, m_shown.startTime);
  take(p.startDate, now.startDate, m_shown.startDate);
  take(p.colour, now.colour, m_shown.colour);
  take(p.datum, now.datum, m_shown.datum);
  // The edits just taken become the new baseline. A second Pull before the next Push will not copy
  // them again over a value that a procedure has set in between.
  m_shown = now;
}

void FrmRoute::Push() {
  // The setters below can emit change signals. While this flag is set, Run and the passage scroll
  // handler return at once, so filling the widgets does not start procedures or write back to the
  // panel.
  m_pushing = true;
  const RouteWindowPanel& p = Panel();
  setWindowTitle(Q(p.caption));
  m_tabs->setCurrentIndex(p.tab);
  SetText(m_name, p.name);
  // As in SetText, unchanged text is not set again, because setPlainText resets the cursor and the
  // undo history.
  if (m_description->toPlainText() != Q(p.description)) m_description->setPlainText(Q(p.description));
  m_legText->setChecked(p.displayLegText);
  SetText(m_total, p.totalDistance);
  m_totalUnits->setText(Q(p.totalDistanceUnits));
  SetText(m_totTime, p.totTime);
  SetText(m_arrDate, p.arrDate);
  SetText(m_arrTime, p.arrTime);
  SetText(m_tidalGain, p.tidalGain);
  SetText(m_speed, p.setSpeed);
  m_speedUnits->setText(Q(p.setSpeedUnits));
  m_useVessel->setChecked(p.useCurrVesPos);
  m_useTides->setChecked(p.useTides);
  m_useTides->setEnabled(p.useTidesEnabled);
  m_tidalGain->setVisible(p.tidalGainVisible);
  m_tidGainLabel->setVisible(p.tidalGainVisible);
  m_bestDep->setChecked(p.bestDepTime);
  m_bestDep->setEnabled(p.bestDepTimeEnabled);
  // Checking one button unchecks its partner. A value other than 1 selects the first button.
  m_calcBasis[p.calcBasis == 1 ? 1 : 0]->setChecked(true);
  SetText(m_startTime, p.startTime);
  SetText(m_startDate, p.startDate);
  for (QWidget* w : {static_cast<QWidget*>(m_startTime), static_cast<QWidget*>(m_startDate),
                     static_cast<QWidget*>(m_startTimeLabel), static_cast<QWidget*>(m_startDateLabel)})
    w->setEnabled(p.startEnabled);
  m_startTimeLabel->setText(Q(p.startTimeCaption));
  m_startDateLabel->setText(Q(p.startDateCaption));
  m_eta->setText(Q(p.etaCaption));
  // A number outside 0 to 15 shows as no selection. With 20 in the panel the combo and m_shown
  // both hold -1, so Pull sees no change and the panel keeps 20.
  m_colour->setCurrentIndex(p.colour >= 0 && p.colour < 16 ? p.colour : -1);
  m_print->setEnabled(p.printEnabled);
  m_gauge->setValue(p.progress);
  m_gauge->setVisible(p.progressVisible);
  m_datum[p.datum == 1 ? 1 : 0]->setChecked(true);
  for (QPushButton* b : {m_properties, m_activate, m_zoom, m_delete}) b->setEnabled(p.pointButtonsEnabled);
  m_export->setEnabled(p.exportEnabled);
  m_activate->setText(Q(p.activateCaption));
  // A procedure asks for the focus by a widget's object name, so the names given in the
  // constructor must stay as the procedures spell them. The request is cleared even if no widget
  // matches, and so acts only once.
  if (!p.focus.empty()) {
    if (QWidget* target = findChild<QWidget*>(Q(p.focus))) target->setFocus();
    Panel().focus.clear();
  }
  WindowState& w = W();
  // A list without both its canvas and its scroll bar is not drawn.
  for (Common::cListBox* list : {&w.pointList, &w.legList, &w.passageList})
    if (list->Canvas() && list->VScrollBar()) list->Draw();
  // The planner scrolls its grid to the best departure through the panel.
  if (m_scrollPassage->value() != p.passageScroll) m_scrollPassage->setValue(p.passageScroll);
  // The baseline is read back from the widgets rather than copied from the panel, since a widget
  // may show something other than it was given, as with an out-of-range colour. It must be the
  // last reading, after all setters.
  m_shown = Shown();
  m_pushing = false;
}

void FrmRoute::closeEvent(QCloseEvent* event) {
  // The close box hides the window; the caller stores what it shows.
  event->ignore();
  // The form is a local variable of the ShowRouteWindow hook, which calls Pull once ShowModal
  // returns. Hiding leaves the widgets and their contents in place for that.
  hide();
}

bool FrmRoute::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == m_name || watched == m_description)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The test is on the character produced, not on the key code, so it does not depend on the
    // keyboard layout.
    if (key->text() == QStringLiteral("\"")) {
      const QString apostrophe(QChar::fromLatin1(FilterTypedChar('"')));
      // Both insert calls replace selected text, just as typing would. Returning true afterwards
      // keeps the box from adding the quote itself.
      if (watched == m_name)
        m_name->insert(apostrophe);
      else
        m_description->insertPlainText(apostrophe);
      return true;
    }
  }
  // A mouse click gives the focus first and then places the cursor, which would undo a selection
  // made at once. The zero timer selects the text after that event is done, and having the box as
  // context cancels the call if the box is destroyed.
  if (watched == m_name && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, m_name, [name = m_name] { name->selectAll(); });
  // The double click is passed on without its position, as kind 4 at 0, 0. Returning true keeps it
  // from the canvas's own handling.
  if (watched == m_picPassage && event->type() == QEvent::MouseButtonDblClick) {
    Run("PicPassage_DblClick", [] { PassageListMouseEvent(4, 0, 0); });
    return true;
  }
  return DialogForm::eventFilter(watched, event);
}

// ---- the hooks

void InstallRouteForms() {
  Hooks& h = H();
  h.FillRouteList = FillRouteList;
  h.RouteListRowAbove = RouteListRowAbove;
  h.ClearRouteList = ClearRouteList;
  h.FillRoutePointList = FillRoutePointList;
  h.FillLegList = FillLegList;
  h.RoutePointListSelection = RoutePointListSelection;
  h.ShowRouteListWindow = [] {
    // The constructor binds the list to its canvas, so the form must exist before the list is
    // filled. The fill runs outside Run, which is why Push is called by hand before the window is
    // shown.
    FrmRoutesDB form(Common::MainWindow());
    FillRouteList();
    form.Push();
    Platform::GetPrompter().ShowModal(&form, "FrmRoutesDB");
  };
  h.ShowRouteWindow = [] {
    FrmRoute form(Common::MainWindow());
    form.Push();
    Platform::GetPrompter().ShowModal(&form, "FrmRoute");
    // Text typed after the last event has not passed through Run. This Pull saves it while the
    // form still exists.
    form.Pull();
  };
  h.HideRouteWindow = [] {
    if (FrmRoute* form = OpenRouteForm()) form->hide();
  };
  h.MoveRouteWindow = [] {
    FrmRoute* form = OpenRouteForm();
    QWidget* main = Common::MainWindow();
    // The window goes 10 pixels right of and 80 below the main window's corner: with the main
    // window at 100, 50 it lands at 110, 130.
    if (form && main) form->move(main->x() + 10, main->y() + 80);
  };
  ChartObjects::H().EditRouteProperties = [] { Platform::ErrorTail("EditRouteProperties", EditRouteProperties); };
  RouteWindowServices::H().GetPlanningSpeedText = [] {
    // An open form may hold a speed that was typed but not yet pulled. With no form open, the
    // panel's last value is the answer.
    if (FrmRoute* form = OpenRouteForm()) form->Pull();
    return Panel().setSpeed;
  };
  RouteWindowServices::H().SetPlanningSpeedText = [](const std::string& text) {
    // The panel is written first because Push copies from it. With no form open the text waits
    // there until the window is next shown.
    Panel().setSpeed = text;
    if (FrmRoute* form = OpenRouteForm()) form->Push();
  };
}

}  // namespace Routes
