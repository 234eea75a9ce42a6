/*
 * Shows the engine's results in list windows and edits the vessel clearance. Each dialog works
 * through pointers to data owned elsewhere, which must outlive it. The lists are set up in
 * OnInitDialog; the angles and the high and low waters are then refilled by Display whenever the
 * shown period changes or is asked for again, while moon phases are filled once per opening. At
 * program start the last part hooks three of the dialogs into the tide frame's commands.
 */
#include "tide/tide_info_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/controls/clock_edit.h"
#include "common/controls/my_button.h"
#include "common/controls/real_edit.h"
#include "common/string_printf.h"
#include "common/utilities.h"
#include "outside/controls/list_ctrl.h"
#include "outside/controls/string_table.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/tide_frame.h"
#include "tide/tide_view.h"

namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }
// The bytes run blue, green, red from the top, as in a Windows COLORREF: red 255, green 255, blue
// 153.
constexpr ColourRef kPaleYellow = 0x99FFFF;

// The list look the tide windows share: whole rows selected, grid lines.
void ReportStyle(CMyListCtrl* list) {
  list->setAllColumnsShowFocus(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setRootIsDecorated(false);
}

// Only makes the button; each dialog connects it itself, because closing means something different
// in each.
CIconButton* OkButton(QDialog* dialog) {
  auto* ok = new CIconButton(dialog);
  ok->setObjectName(QStringLiteral("1"));
  ok->SetIcons(30568, 0);
  ok->setText(QStringLiteral("OK"));
  return ok;
}

// A rising (high water) or falling (low water) arrow.
QIcon Arrow(bool up) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(up ? QColor(0, 96, 192) : QColor(192, 96, 0));
  painter.setPen(Qt::NoPen);
  const QPolygonF shape = up ? QPolygonF({{8, 2}, {14, 12}, {2, 12}}) : QPolygonF({{2, 4}, {14, 4}, {8, 14}});
  painter.drawPolygon(shape);
  // The painter must let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

// Gives the zero-based day of the year on which a month starts: 0 for January, and 31 + 29 = 60
// for March in a leap year.
int DaysBeforeMonth(int month, int year) {
  int days = 0;
  for (int m = 1; m < month; ++m) days += GetDaysInMonth(m, year);
  return days;
}

}  // namespace

// ---- high and low waters -----------------------------------------------------

CHighLowWaterDlg::CHighLowWaterDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CHighLowWaterDlg"));
  auto* layout = new QGridLayout(this);
  m_date = new CClockEdit(false, this);
  m_date->SetControlId(5033);
  m_date->setObjectName(QStringLiteral("5033"));
  auto* today = new QPushButton(QStringLiteral("Today"), this);
  today->setObjectName(QStringLiteral("19718"));
  auto* zone = new QLabel(QStringLiteral("Time Zone:"), this);
  zone->setObjectName(QStringLiteral("19715"));
  auto* daylightCheck = new QCheckBox(QStringLiteral("Daylight Saving Mode"), this);
  daylightCheck->setObjectName(QStringLiteral("5034"));
  m_list = new CMyListCtrl(this);
  layout->addWidget(m_date, 0, 0);
  layout->addWidget(today, 0, 1);
  layout->addWidget(zone, 1, 0);
  layout->addWidget(daylightCheck, 1, 1);
  layout->addWidget(m_list, 2, 0, 1, 2);
  auto* ok = OkButton(this);
  layout->addWidget(ok, 3, 1, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  connect(today, &QPushButton::clicked, this, &CHighLowWaterDlg::OnToday);
  // The window starts on the local clock's date at construction; Display reads the day and year
  // from this record.
  m_Clock = GetLocalClockRecord();
  resize(260, 300);
}

// Made once and kept hidden; the owner shows it when wanted. A null engine is allowed and gives
// the "No Tidal Data" title with an empty list.
bool CHighLowWaterDlg::Create(QWidget* owner, CNP159* engine) {
  m_owner = owner;
  m_pNP159 = engine;
  OnInitDialog();
  hide();
  return true;
}

void CHighLowWaterDlg::OnInitDialog() {
  // The edit is given the address of m_Clock, the same record Display reads, so the two work on
  // one date.
  m_date->Attach(&m_Clock);
  m_date->Display();
  m_list->clear();
  const char* headings[] = {"Time", "Height", " ", " "};
  for (int c = 0; c < 4; ++c) m_list->InsertColumn(c, headings[c], 0, -1, c);
  ReportStyle(m_list);
  // The order matters: Display picks image 1, the rising arrow, for kind 'H' and image 0 for
  // anything else.
  m_list->SetImageList(std::vector<QIcon>{Arrow(false), Arrow(true)});
  m_list->m_HighlightColour = kPaleYellow;
  m_list->m_HighlightItem = -1;
  m_list->m_Sortable = false;
  Display();
}

void CHighLowWaterDlg::Display() {
  // The port is asked for afresh on each call, so a change of port in the engine shows at the next
  // Display.
  CTidalPort* port = m_pNP159 ? m_pNP159->GetPort() : nullptr;
  setWindowTitle(port ? Q(StringPrintf("Port %s  - %s", port->m_Number.c_str(), port->m_Name.c_str()))
                      : QStringLiteral("No Tidal Data"));
  m_list->DeleteAllItems();
  if (port) {
    const double dayStart = DateToSeconds(m_Clock.dayOfYear, m_Clock.year, 0);
    const double dayEnd = dayStart + 86400;
    for (const HiLowDef& hl : port->m_HiLow) {
      // The day is half open: a water at exactly midnight belongs to the day that begins then, so
      // none is listed on two days. One 22500 seconds after dayStart is listed as a quarter past
      // six.
      if (hl.time < dayStart || hl.time >= dayEnd) continue;
      const int row = m_list->InsertItem(-1, FormatSecondsOfDay(hl.time - dayStart, 0), hl.kind == 'H' ? 1 : 0);
      // One decimal: a height of 4.26 shows as 4.3.
      m_list->SetItemText(row, 1, StringPrintf("%.1lf", hl.height));
      m_list->SetItemText(row, 2, StringPrintf("%c", hl.kind));
    }
  }
  m_list->AdjustColumnWidth();
}

void CHighLowWaterDlg::OnToday() { Display(); }

void CHighLowWaterDlg::closeEvent(QCloseEvent* event) {
  // Closing, by OK as well, only hides the window, so its list and date are still there when the
  // owner shows it again.
  event->ignore();
  hide();
}

// ---- moon phases ---------------------------------------------------------------

CMoonPhaseSequenceDlg::CMoonPhaseSequenceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CMoonPhaseSequenceDlg"));
  auto* layout = new QVBoxLayout(this);
  m_list = new CMyListCtrl(this);
  m_list->setObjectName(QStringLiteral("19445"));
  layout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  auto* print = new CPrintListCtrlBtn(this);
  auto* excel = new CExcelListCtrlBtn(this);
  auto* csv = new CCsvListCtrlBtn(this);
  print->setObjectName(QStringLiteral("32197"));
  excel->setObjectName(QStringLiteral("32377"));
  csv->setObjectName(QStringLiteral("32376"));
  // Print, Excel and CSV all work from the one list, so they put out what the window shows, under
  // the same title.
  for (CListCtrlBtn* b : std::initializer_list<CListCtrlBtn*>{print, excel, csv}) {
    b->SetListCtrl(m_list);
    b->m_Title = "Moon Phases";
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* ok = OkButton(this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  resize(640, 420);
}

// With a month name of "Mar" this gives, for example, "05 Mar 2024    07:09"; zeros pad the day,
// hour and minute so that the entries line up.
std::string CMoonPhaseSequenceDlg::PhaseText(const MoonPhaseDef::Phase& p) {
  return StringPrintf("%02d %3s %04d    %02d:%02d", p.day, MonthName(p.month, false).c_str(), p.year, p.hour,
                      p.minute);
}

void CMoonPhaseSequenceDlg::OnInitDialog() {
  setWindowTitle(Q(StringPrintf("The Moon's Phases for %d", m_year ? *m_year : 0)));
  ReportStyle(m_list);
  m_list->clear();
  // A starting width of a quarter of the view, but at least 40: 600 pixels give 150, 100 would
  // give 25 and so become 40. The stretch mode set below then shares out the real width.
  const int width = std::max(40, m_list->viewport()->width() / 4);
  const char* headings[] = {"New Moon\n(SpringTide)", "First Quarter\n(Neap Tide)", "Full Moon\n(Spring Tide)",
                            "Last Quarter\n(NeapTide)"};
  for (int c = 0; c < 4; ++c) m_list->InsertColumn(c, headings[c], 0, width, c);
  m_list->header()->setSectionResizeMode(QHeaderView::Stretch);  // a quarter each
  m_list->SetColumnColour(0, kPaleYellow);
  m_list->SetColumnColour(2, kPaleYellow);
  // Without data the window still opens, with its headings and no rows.
  if (!m_phases) return;
  for (const MoonPhaseDef& lunation : *m_phases) {
    // One row per lunation; phases[0] to phases[3] must be in the order of the headings, new moon
    // first and last quarter last.
    const int row = m_list->InsertItem(-1, PhaseText(lunation.phases[0]));
    for (int c = 1; c < 4; ++c) m_list->SetItemText(row, c, PhaseText(lunation.phases[static_cast<size_t>(c)]));
  }
}

int CMoonPhaseSequenceDlg::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CMoonPhaseSequenceDlg") == QDialog::Accepted ? 1 : 2;
}

// ---- tidal angles and factors -------------------------------------------------------

CTidalAnglesFactorsDlg::CTidalAnglesFactorsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CTidalAnglesFactorsDlg"));
  auto* layout = new QVBoxLayout(this);
  m_list = new CMyListCtrl(this);
  m_list->setObjectName(QStringLiteral("32063"));
  // The dialog sees the list's keys before the list does, which lets the arrow and page keys run
  // on from one month into the next.
  m_list->installEventFilter(this);
  layout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  auto* reverse = new CIconButton(this);
  reverse->setObjectName(QStringLiteral("19522"));
  reverse->SetIcons(30653, 0);
  auto* forward = new CIconButton(this);
  forward->setObjectName(QStringLiteral("19523"));
  forward->SetIcons(30652, 0);
  auto* ok = OkButton(this);
  // Without the arrow pictures the buttons still say which way they go.
  if (reverse->icon().isNull()) reverse->setText(QStringLiteral("<"));
  if (forward->icon().isNull()) forward->setText(QStringLiteral(">"));
  buttons->addWidget(reverse);
  buttons->addWidget(forward);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(reverse, &QPushButton::clicked, this, &CTidalAnglesFactorsDlg::OnReverse);
  connect(forward, &QPushButton::clicked, this, &CTidalAnglesFactorsDlg::OnForward);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // A click on any column heading moves on a month; nothing is sorted.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { OnColumnclick(); });
  resize(720, 560);
}

void CTidalAnglesFactorsDlg::OnInitDialog() {
  setWindowTitle(Q(StringPrintf("Tidal Angles and Factors for %d", m_year ? *m_year : 0)));
  ReportStyle(m_list);
  m_list->clear();
  m_list->header()->setSectionsClickable(true);
  const int width = std::max(30, m_list->viewport()->width() / 9);
  const char* headings[] = {"", "M2\n(A)", "M2\n(F)", "S2\n(A)", "S2\n(F)", "K1\n(A)", "K1\n(F)", "O1\n(A)", "O1\n(F)"};
  for (int c = 0; c < 9; ++c)
    m_list->InsertColumn(c, c == 0 ? MonthName(m_month, false) : headings[c], 2, width, c);
  m_list->header()->setSectionResizeMode(QHeaderView::Stretch);  // a ninth each, as the window grows
  for (const int c : {1, 2, 5, 6}) m_list->SetColumnColour(c, kPaleYellow);
  // Starts with 31 rows, which Display cuts or adds to for the month. If there are no factors it
  // returns early and the rows stay numbered but empty.
  for (int d = 1; d <= 31; ++d) m_list->InsertItem(-1, StringPrintf("%02d", d));
  Display();
}

int CTidalAnglesFactorsDlg::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CTidalAnglesFactorsDlg") == QDialog::Accepted ? 1 : 2;
}

void CTidalAnglesFactorsDlg::Display() {
  // Set before the check for data, so the month's name follows the arrows even when there is
  // nothing to list.
  m_list->headerItem()->setText(0, Q(MonthName(m_month, false)));
  // The table must hold at least 366 entries, in a common year too; a shorter one is treated as no
  // data.
  if (!m_factors || m_factors->size() <= 365 || !m_year) return;
  const int year = *m_year;
  // Rows are added and removed only at the end, so those that stay keep their numbers: going from
  // January to February of a common year drops 29 to 31, and going on to March puts them back.
  const int days = GetDaysInMonth(m_month, year);
  while (m_list->GetItemCount() < days) m_list->InsertItem(-1, StringPrintf("%02d", m_list->GetItemCount() + 1));
  while (m_list->GetItemCount() > days) delete m_list->takeTopLevelItem(m_list->GetItemCount() - 1);
  // The factors are indexed by day of the year from 0, so row 0 of March in a leap year reads
  // entry 60.
  const size_t before = static_cast<size_t>(DaysBeforeMonth(m_month, year));
  for (int d = 0; d < days; ++d) {
    const size_t index = before + static_cast<size_t>(d);
    // A day past the end of the table gets an empty record instead of reading outside it.
    const TidalFactorDef f = index < m_factors->size() ? (*m_factors)[index] : TidalFactorDef{};
    const double values[8] = {f.m2Angle, f.m2Factor, f.s2Angle, f.s2Factor, f.k1Angle, f.k1Factor, f.o1Angle, f.o1Factor};
    // Eight zeros mean a day without data and leave its cells blank; if one value differs from
    // zero, all eight are printed, zeros included.
    bool any = false;
    for (const double v : values) any = any || v != 0;
    // Even columns are angles, odd ones factors: an angle of 7.4 prints as "007" and a factor of
    // 0.987 as "0.99".
    for (int c = 0; c < 8; ++c)
      // + 0.0 turns a stored -0.0 into 0, which prints without a sign.
      m_list->SetItemText(d, c + 1,
                          !any ? std::string() : StringPrintf(c % 2 == 0 ? "%03.0lf" : "%4.2lf", values[c] + 0.0));
  }
}

// December is followed by January of the same year; the year itself belongs to the engine and is
// never changed here.
void CTidalAnglesFactorsDlg::OnForward() {
  m_month = m_month == 12 ? 1 : m_month + 1;
  Display();
}

void CTidalAnglesFactorsDlg::OnReverse() {
  m_month = m_month == 1 ? 12 : m_month - 1;
  Display();
}

void CTidalAnglesFactorsDlg::OnColumnclick() { OnForward(); }

void CTidalAnglesFactorsDlg::SelectRow(int row) {
  // Rows outside the list are ignored, so callers may pass count - 1 even for an empty list.
  if (row < 0 || row >= m_list->GetItemCount()) return;
  QTreeWidgetItem* item = m_list->topLevelItem(row);
  m_list->setCurrentItem(item);
  item->setSelected(true);
  // Keeps the focus on the list, where the event filter listens for the next key.
  m_list->setFocus();
  m_list->scrollToItem(item);
}

// True means the key is used up and the list must not act on it; false lets the list do its own
// move as well. The letters, Home and End change the month and still return false, so the list
// also handles them.
bool CTidalAnglesFactorsDlg::OnKeydownDisplay(int key) {
  QTreeWidgetItem* current = m_list->currentItem();
  // With no current row the mark is -1, which matches neither the first row nor, thanks to the
  // tests below, the last.
  const int mark = current ? m_list->indexOfTopLevelItem(current) : -1;
  const int lastRow = m_list->GetItemCount() - 1;
  auto go = [this](int month) {
    m_month = month;
    Display();
  };
  switch (key) {
    case Qt::Key_PageUp:
      // Inside the month the list pages by itself; only from the first row does the key turn back
      // a month.
      if (mark != 0) return false;
      OnReverse();
      return true;
    case Qt::Key_Up:
      if (mark != 0) return false;
      OnReverse();
      // The count is read after OnReverse has refilled the list, so it is the new month's: Up from
      // 1 March lands on 28 or 29 February.
      SelectRow(m_list->GetItemCount() - 1);
      return true;
    case Qt::Key_PageDown:
      // In an empty list the mark and lastRow are both -1 and would compare equal, hence the
      // second test.
      if (mark != lastRow || mark < 0) return false;
      OnForward();
      // Lands on the last day of the new month: from 31 January to 28 or 29 February. Down goes to
      // the first day instead.
      SelectRow(m_list->GetItemCount() - 1);
      return true;
    case Qt::Key_Down:
      if (mark != lastRow || mark < 0) return false;
      OnForward();
      SelectRow(0);
      return true;
    case Qt::Key_Home: go(1); break;
    case Qt::Key_End:
    case Qt::Key_D: go(12); break;
    // Repeated presses go round the months with this initial: from March the key gives June, then
    // July, then January, then June again.
    case Qt::Key_J: go(m_month == 6 ? 7 : m_month >= 7 ? 1 : 6); break;
    case Qt::Key_F: go(2); break;
    // From March or April it gives May, from any other month March, so repeated presses alternate
    // between the two.
    case Qt::Key_M: go(m_month == 3 || m_month == 4 ? 5 : 3); break;
    // From April to July it gives August, otherwise April; from June, for instance, August comes
    // first.
    case Qt::Key_A: go(m_month >= 4 && m_month <= 7 ? 8 : 4); break;
    case Qt::Key_S: go(9); break;
    case Qt::Key_O: go(10); break;
    case Qt::Key_N: go(11); break;
    default: break;
  }
  return false;
}

bool CTidalAnglesFactorsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress)
    return OnKeydownDisplay(static_cast<QKeyEvent*>(event)->key());
  return QDialog::eventFilter(watched, event);
}

// ---- clearance ---------------------------------------------------------------------

std::string CClearanceDlg::Text(int id) {
  std::string text = ControlsLibrary::LoadString(id);
  if (!text.empty()) return text;
  switch (id) {
    case 40551: return "Clearance Calculation";
    case 41889: return "Show Clearance";
    case 40435: return "Boat Draught";
    case 40535: return "Charted Depth";
    case 42134: return "Under Keel Clearance";
    case 41341: return "Clearance";
    default: return {};
  }
}

CClearanceDlg::CClearanceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CClearanceDlg"));
  setWindowTitle(QStringLiteral("Clearance Calculation"));
  auto* grid = new QGridLayout(this);
  m_show = new QCheckBox(this);
  m_show->setObjectName(QStringLiteral("19478"));
  grid->addWidget(m_show, 0, 0, 1, 3);
  m_draughtLabel = new QLabel(QStringLiteral("Boat Draught"), this);
  m_depthLabel = new QLabel(QStringLiteral("Charted Depth"), this);
  m_keelLabel = new QLabel(QStringLiteral("Under Keel Clearance"), this);
  m_draught = new CRealEdit(this);
  m_depth = new CRealEdit(this);
  m_keel = new CRealEdit(this);
  m_draught->setObjectName(QStringLiteral("19509"));
  m_depth->setObjectName(QStringLiteral("19423"));
  m_keel->setObjectName(QStringLiteral("19442"));
  QLabel* labels[] = {m_draughtLabel, m_depthLabel, m_keelLabel};
  CRealEdit* edits[] = {m_draught, m_depth, m_keel};
  // Labels and edits are paired by position, so the two arrays must keep the same order. Row 0
  // holds the check box, hence i + 1.
  for (int i = 0; i < 3; ++i) {
    edits[i]->PreSubclassWindow();
    grid->addWidget(labels[i], i + 1, 0);
    grid->addWidget(edits[i], i + 1, 1);
  }
  auto* metres = new QLabel(this);
  // This label has no member; OnInitDialog finds it again by this object name.
  metres->setObjectName(QStringLiteral("19408"));
  grid->addWidget(metres, 1, 2);
  auto* ok = OkButton(this);
  auto* cancel = new CIconButton(this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->SetIcons(30509, 0);
  cancel->setText(QStringLiteral("Cancel"));
  grid->addWidget(ok, 4, 1);
  grid->addWidget(cancel, 4, 2);
  connect(ok, &QPushButton::clicked, this, &CClearanceDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CClearanceDlg::OnInitDialog() {
  setWindowTitle(Q(Text(40551)));
  m_show->setText(Q(Text(41889)));
  m_draughtLabel->setText(Q(Text(40435)));
  m_depthLabel->setText(Q(Text(40535)));
  m_keelLabel->setText(Q(Text(42134)));
  if (auto* metres = findChild<QLabel*>(QStringLiteral("19408"))) metres->setText(QStringLiteral("Metres"));
  for (CRealEdit* edit : {m_draught, m_depth, m_keel}) edit->SetFormat(6, 2);
  // Without a clearance record the window still opens, with its fields left unfilled, and OnOK
  // then stores nothing.
  if (!m_clearance) return;
  m_show->setChecked(m_clearance->m_Use);
  m_draught->SetValue(m_clearance->m_Draught);
  m_depth->SetValue(m_clearance->m_Depth);
  m_keel->SetValue(m_clearance->m_Keel);
}

// The fields are read again from the record at each opening, so entries dropped by Cancel do not
// come back.
int CClearanceDlg::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CClearanceDlg") == QDialog::Accepted ? 1 : 2;
}

void CClearanceDlg::OnOK() {
  // The shared record is written only here, before the dialog accepts, so the caller finds the new
  // values as soon as DoModal returns 1. Cancel goes straight to reject and leaves it untouched.
  if (m_clearance) {
    m_clearance->m_Use = m_show->isChecked();
    m_clearance->m_Draught = m_draught->GetValue();
    m_clearance->m_Depth = m_depth->GetValue();
    m_clearance->m_Keel = m_keel->GetValue();
  }
  accept();
}

// ---- the frame's commands -------------------------------------------------------------

namespace {

// The tide frame's moon-phase, angles-and-factors and clearance commands
// open these windows modally; any other command goes to the hook that was
// there before.
const bool kFrameCommandsInstalled = [] {
  // Takes a copy of the earlier hook before replacing it; a reference would lead the default case
  // back into this same function without end. Hooks installed this way chain, the latest asked
  // first.
  auto previous = CTideFrame::DialogHook();
  CTideFrame::DialogHook() = [previous](CTideFrame& frame, int command) {
    CNP159* engine = frame.GetNP159();
    switch (command) {
      case CTideFrame::ID_MOON_PHASES: {
        CMoonPhaseSequenceDlg dlg(&frame);
        // The pointers lead into the frame's own engine, and the dialog is a local that ends
        // before this call returns, so they stay valid throughout.
        dlg.SetData(&engine->m_MoonPhases, &engine->m_Year);
        dlg.DoModal();
        return;
      }
      case CTideFrame::ID_ANGLES_AND_FACTORS: {
        CTidalAnglesFactorsDlg dlg(&frame);
        dlg.SetData(&engine->m_TidalFactors, &engine->m_Year);
        dlg.DoModal();
        return;
      }
      case CTideFrame::ID_CLEARANCE: {
        CClearanceDlg dlg(&frame);
        dlg.SetData(&frame.Clearance());
        // Only an accepted edit has changed the record, so only then are the windows that watch
        // this engine told.
        if (dlg.DoModal() == 1) TideEngineChanged(engine);
        return;
      }
      default:
        if (previous) previous(frame, command);
    }
  };
  return true;
}();

}  // namespace
