/*
 * Builds the property pages for tidal ports and puts them together in modal sheets. Most pages are
 * read-only views: they are given a pointer to a port or table, and OnSetActive copies its values
 * into the fields whenever the page is shown. Two pages write back: the Standard Port page changes
 * the engine's current port, and the co-tidal page stores the user's entries in a record. Controls
 * carry their number as object name, which is how they are looked up. The pages work on the
 * caller's data directly, so it must stay alive until the sheet closes.
 */
#include "tide/port_pages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <memory>
#include <vector>

#include "common/angle.h"
#include "common/controls/angle_edit.h"
#include "common/controls/clock_edit.h"
#include "common/controls/integer_edit.h"
#include "common/controls/registered_messages.h"
#include "common/string_printf.h"
#include "outside/controls/property_sheet.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "tide/engine/np159.h"
#include "tide/port_boxes.h"
#include "tide/tide_tables_print.h"

namespace {

// The ids of the two edit notifications, obtained once by name; the co-tidal page listens for
// both.
const unsigned UM_EDIT_CLOCK = Platform::Messages::Register(kUmEditClock);
const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
constexpr int kPaleYellow = 0x99FFFF;  // 0x00BBGGRR

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// Unpacks the colour from the low byte up: 0x99FFFF gives red 255, green 255 and blue 153. It
// changes a copy of the widget's own palette, so the other colour roles stay as they were.
void PaleYellow(QWidget* w) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, QColor(kPaleYellow & 0xFF, (kPaleYellow >> 8) & 0xFF, (kPaleYellow >> 16) & 0xFF));
  w->setPalette(palette);
}

QLineEdit* TextField(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

// `kind` is ANGLE_LATITUDE or ANGLE_LONGITUDE; the preference flag is combined with it for both.
CAngleEdit* AngleField(QWidget* parent, int kind) {
  auto* edit = new CAngleEdit(parent);
  edit->Angle().SetFlags(kind | ANGLE_PREFERENCE);
  edit->SetReadOnly(true);
  return edit;
}

// The format and sign are set here, before AddField calls PreSubclassWindow on the edit.
CRealEdit* RealField(QWidget* parent, int width, int decimals, bool isSigned) {
  auto* edit = new CRealEdit(parent);
  edit->SetFormat(width, decimals);
  edit->SetSigned(isSigned);
  edit->SetReadOnly(true);
  return edit;
}

// The hidden "Use these parameters" box that carries a block's flag.
QCheckBox* HiddenUseBox(QWidget* parent) {
  // The seasonal pages and the shallow water page each have a box of this name, so it must be
  // looked up from the page and not from the whole sheet. It is disabled and hidden: it mirrors
  // the flag of the data and takes no input.
  auto* box = new QCheckBox(QStringLiteral("Use these parameters"), parent);
  box->setObjectName(QStringLiteral("32471"));
  box->setEnabled(false);
  box->hide();
  return box;
}

}  // namespace

// ---- the two special fields ----------------------------------------------------------

CZoneEdit::CZoneEdit(QWidget* parent) : CTimeEdit(0, parent) { SetReadOnly(true); }

// The time edit holds a magnitude and the sign appears in the text alone. For -18000 the value
// becomes 18000 (five hours), while the text is formatted from -18000. An offset of a day or more
// is stored as 0. The text must come after SetValue, and the length limit is raised by one first
// to make room for an extra character.
void CZoneEdit::SetZone(double zoneOffset) {
  SetValue(std::fabs(zoneOffset) < 86400 ? std::fabs(zoneOffset) : 0);
  if (!Attached()) return;
  setMaxLength(TextLength() + 1);
  ShowText(FormatZoneOffset(zoneOffset));
}

// Shows a letter in place of a number. The flag must be set with it, since focusOutEvent uses it
// to keep the text from being read as a number.
void CMarkedRealEdit::SetMark(const std::string& mark) {
  m_marked = true;
  ShowText(mark);
}

// Makes the field numeric again, so that leaving it goes through CRealEdit once more.
void CMarkedRealEdit::SetNumber(double value) {
  m_marked = false;
  SetValue(value);
}

void CMarkedRealEdit::focusOutEvent(QFocusEvent* e) {
  // A mark is not a number to read back.
  if (m_marked)
    CMyEdit::focusOutEvent(e);
  else
    CRealEdit::focusOutEvent(e);
}

// ---- the pages' common part -----------------------------------------------------------

CTidePage::CTidePage(int dialogId, const std::string& caption, QWidget* parent)
    : CPropertyPage(parent), m_dialogId(dialogId) {
  SetTitle(caption);
  setWindowTitle(Q(caption));
  setObjectName(QString::number(dialogId));
  // The layout installs itself on the page. AddRow casts the page's layout to QGridLayout without
  // a check, so a derived page must not replace it with another kind.
  new QGridLayout(this);
}

// Refreshes the page each time it appears, so changes made to the data while another page was in
// front are picked up.
void CTidePage::showEvent(QShowEvent* e) {
  CPropertyPage::showEvent(e);
  OnSetActive();
}

// Searches the page's children by the number in their object name; null when there is no such line
// edit.
QLineEdit* CTidePage::Field(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

// Names, colours and prepares a field, then returns it with its own type so that the caller can
// store it directly. The control number and PreSubclassWindow belong to CMyEdit, so a plain
// QLineEdit skips that part at compile time. The grid placement is left to AddRow.
template <class Edit>
Edit* CTidePage::AddField(int id, Edit* edit) {
  edit->setObjectName(QString::number(id));
  PaleYellow(edit);
  if constexpr (std::is_base_of_v<CMyEdit, Edit>) {
    edit->SetControlId(id);
    edit->PreSubclassWindow();
  }
  return edit;
}

namespace {

// A label and its field on the next row of the page's grid.
void AddRow(QWidget* page, const char* label, QWidget* field, int column = 0) {
  // Column 0 opens a new row, while another column joins the row opened last, so the left half of
  // a row must be added before the right half. An empty grid already counts one row, so the first
  // label lands in row 1.
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const int row = column == 0 ? grid->rowCount() : grid->rowCount() - 1;
  grid->addWidget(new QLabel(QString::fromLatin1(label), page), row, column);
  grid->addWidget(field, row, column + 1);
}

}  // namespace

// ---- Details ------------------------------------------------------------------------------

CTidePortPP::CTidePortPP(QWidget* parent) : CTidePage(19017, "Details", parent) {
  m_name = AddField(32155, TextField(this));
  m_country = AddField(32051, TextField(this));
  m_number = AddField(19714, TextField(this));
  m_latitude = AddField(32324, AngleField(this, ANGLE_LATITUDE));
  m_longitude = AddField(32325, AngleField(this, ANGLE_LONGITUDE));
  m_zone = AddField(19715, new CZoneEdit(this));
  AddRow(this, "Name", m_name);
  AddRow(this, "Country", m_country);
  AddRow(this, "Port Number", m_number);
  AddRow(this, "Latitude", m_latitude);
  AddRow(this, "Longitude", m_longitude);
  AddRow(this, "Time Zone", m_zone);
}

// Without a port the fields keep what they showed before. The names are Windows-1252 text and go
// through Q.
void CTidePortPP::OnSetActive() {
  if (!m_pPort) return;
  m_name->setText(Q(m_pPort->m_Name));
  m_number->setText(Q(m_pPort->m_Number));
  m_country->setText(Q(m_pPort->m_Country));
  m_latitude->SetAngle(m_pPort->m_Latitude);
  m_longitude->SetAngle(m_pPort->m_Longitude);
  m_zone->SetZone(m_pPort->m_ZoneOffset);
}

// ---- Constants ------------------------------------------------------------------------------

namespace {

// The constants page's fields: id, label, width and decimals.
struct ConstantField {
  int id;
  const char* label;
  int width, decimals;
};
// The order decides the layout: Z0 stands alone, then the entries come in pairs, the first of a
// pair on the left and the second on the right. A new constant needs its partner, or the entries
// after it change sides.
constexpr ConstantField kConstantFields[] = {
    {19443, "Z0", 6, 2},       {19440, "M2 g", 6, 1},     {19441, "M2 H", 6, 2},     {19461, "S2 g", 6, 1},
    {19462, "S2 H", 6, 2},     {19435, "K1 g", 6, 1},     {19436, "K1 H", 6, 2},     {19449, "O1 g", 6, 1},
    {19450, "O1 H", 6, 2},     {19428, "f4 (1/4)", 6, 1}, {19430, "F4 (1/4)", 6, 3}, {19429, "f4 (1/6)", 6, 1},
    {19431, "F4 (1/6)", 6, 3},
};

}  // namespace

CPortConstantsPP::CPortConstantsPP(QWidget* parent) : CTidePage(19006, "Constants", parent) {
  for (size_t i = 0; i < std::size(kConstantFields); ++i) {
    const ConstantField& f = kConstantFields[i];
    auto* edit = new CMarkedRealEdit(this);
    edit->SetFormat(f.width, f.decimals);
    edit->SetReadOnly(true);
    // Index 0 and the odd indexes go to column 0, the even ones from 2 on to column 2. So M2 g (1)
    // opens a row and M2 H (2) joins it.
    AddRow(this, f.label, AddField(f.id, edit), i == 0 || i % 2 == 1 ? 0 : 2);
  }
}

// Null for a number that is not in kConstantFields. OnSetActive uses the result unchecked, so the
// numbers there and in the table must agree.
CMarkedRealEdit* CPortConstantsPP::Edit(int id) const { return findChild<CMarkedRealEdit*>(QString::number(id)); }

void CPortConstantsPP::OnSetActive() {
  if (!m_pPort) return;
  const CTidalPort& p = *m_pPort;
  // A value, or the mark of the block that replaces it.
  auto show = [this](int id, bool marked, const char* mark, double value) {
    // SetMark and SetNumber both set the field's state, so a page shown again for other data
    // switches cleanly between letter and number.
    if (marked)
      Edit(id)->SetMark(mark);
    else
      Edit(id)->SetNumber(value);
  };
  // M2 g keeps its decimal; the other phases are cut to whole degrees.
  show(19443, p.m_HasTableVI, "w", p.m_Z0);
  // For M2 and S2 the mark "v" appears when the port has a month-by-month table for that constant;
  // such a table gets a page of its own in ViewTidalPort. Z0 above shows "w" when the shallow
  // water table is present.
  show(19440, p.m_M2gByMonth.found, "v", p.m_M2g);
  show(19441, p.m_M2HByMonth.found, "v", p.m_M2H);
  // std::trunc cuts toward zero and does not round: 123.9 becomes 123.
  show(19461, p.m_S2gByMonth.found, "v", std::trunc(p.m_S2g));
  show(19462, p.m_S2HByMonth.found, "v", p.m_S2H);
  show(19435, false, "", std::trunc(p.m_K1g));
  show(19436, false, "", p.m_K1H);
  show(19449, false, "", std::trunc(p.m_O1g));
  show(19450, false, "", p.m_O1H);
  show(19428, false, "", std::trunc(p.m_f4));
  show(19430, false, "", p.m_F4);
  show(19429, false, "", std::trunc(p.m_f6));
  show(19431, false, "", p.m_F6);
}

// ---- seasonal changes -------------------------------------------------------------------------

CSeasonalChangesPP::CSeasonalChangesPP(QWidget* parent) : CTidePage(19007, "", parent) {
  // Thirteen columns of data: January stands at both ends, so the values after December lead into
  // the next January.
  static const char* const kMonths[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                          "Aug", "Sep", "Oct", "Nov", "Dec", "Jan"};
  for (int m = 0; m < 13; ++m) {
    // The control numbers run from 19463 for the first January to 19475 for the second.
    m_values[m] = AddField(19463 + m, RealField(this, 12, 3, true));
    AddRow(this, kMonths[m], m_values[m]);
  }
  m_use = HiddenUseBox(this);
}

// Keeps the pointer and not a copy, so the table must outlive the page. The title is set here
// because the same class serves several tables and its constructor passes an empty caption.
void CSeasonalChangesPP::SetData(const MonthlyTable* block, const std::string& title) {
  m_pBlock = block;
  SetTitle(title);
  setWindowTitle(Q(title));
}

// Reads thirteen values, so the table must hold at least that many. The hidden box takes over the
// table's `found` flag.
void CSeasonalChangesPP::OnSetActive() {
  if (!m_pBlock) return;
  for (int m = 0; m < 13; ++m) m_values[m]->SetValue(m_pBlock->values[static_cast<size_t>(m)]);
  m_use->setChecked(m_pBlock->found);
}

// ---- shallow water -------------------------------------------------------------------------------

CShallowWaterCorrectionsPP::CShallowWaterCorrectionsPP(QWidget* parent)
    : CTidePage(19009, "Shallow Water Correction", parent) {
  m_springsLag = new CIntegerEdit(this);
  m_springsLag->SetWidth(3);
  m_springsLag->SetReadOnly(true);
  AddRow(this, "Springs occur days after new and full moon", AddField(19448, m_springsLag));
  m_average = AddField(19403, RealField(this, 5, 2, false));
  m_atSprings = AddField(19402, RealField(this, 5, 2, false));
  AddRow(this, "Average mean level", m_average);
  AddRow(this, "Mean level at springs", m_atSprings);
  // Fields 19416 to 19422 stand for one to seven days from springs. The temporary label text lives
  // until AddRow returns, and AddRow has copied it into the QLabel by then.
  for (int d = 0; d < 7; ++d) {
    m_days[d] = AddField(19416 + d, RealField(this, 5, 2, false));
    AddRow(this, StringPrintf("%d day%s before or after springs", d + 1, d ? "s" : "").c_str(), m_days[d]);
  }
  m_use = HiddenUseBox(this);
}

void CShallowWaterCorrectionsPP::OnSetActive() {
  if (!m_pPort) return;
  m_springsLag->SetValue(m_pPort->m_SpringsLag);
  m_average->SetValue(m_pPort->m_AverageMeanLevel);
  m_atSprings->SetValue(m_pPort->m_CorrectedMeanLevel[0]);
  // Entry 0 of the table is the level at springs, shown above, so day field d reads entry d + 1:
  // the field for one day reads entry 1, the last one entry 7.
  for (int d = 0; d < 7; ++d) m_days[d]->SetValue(m_pPort->m_CorrectedMeanLevel[static_cast<size_t>(d) + 1]);
  m_use->setChecked(m_pPort->m_HasTableVI);
}

// ---- Standard Port -------------------------------------------------------------------------------

CSelectPortPP::CSelectPortPP(QWidget* parent) : CTidePage(19010, "Standard Port", parent) {
  m_numbers = new CPortNumberComboBoxEx(this);
  m_numbers->setObjectName(QStringLiteral("19720"));
  m_names = new CPortNameComboBoxEx(this);
  m_names->setObjectName(QStringLiteral("19719"));
  m_latitude = AddField(32324, AngleField(this, ANGLE_LATITUDE));
  m_longitude = AddField(32325, AngleField(this, ANGLE_LONGITUDE));
  m_zone = AddField(19715, new CZoneEdit(this));
  AddRow(this, "Port Number", m_numbers);
  AddRow(this, "Port Name", m_names);
  AddRow(this, "Latitude", m_latitude);
  AddRow(this, "Longitude", m_longitude);
  AddRow(this, "Time Zone", m_zone);
  // Both boxes lead to the same handler, which also sets the other box. That would call the
  // handler again, so m_updating has to block the nested call.
  connect(m_numbers, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelchangePort(index); });
  connect(m_names, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelchangePort(index); });
}

// Filling the boxes and setting their rows emit currentIndexChanged. With m_updating set,
// OnSelchangePort ignores these signals; without it, the first row added would make port 0 the
// engine's current port.
void CSelectPortPP::OnSetActive() {
  m_updating = true;
  CTidalPort* port = m_pNP159 ? m_pNP159->GetPort() : nullptr;
  // Without port data for the year the boxes stay empty and disabled.
  m_numbers->SetPorts(port ? &m_pNP159->m_Ports : nullptr);
  m_names->SetPorts(port ? &m_pNP159->m_Ports : nullptr);
  if (port) {
    m_latitude->SetAngle(port->m_Latitude);
    m_longitude->SetAngle(port->m_Longitude);
    m_zone->SetZone(port->m_ZoneOffset);
    // The row can be set from the port index because the boxes hold the ports in the engine's
    // order. This must follow SetPorts, as an empty box has no row to select.
    m_numbers->setCurrentIndex(m_pNP159->m_PortIndex);
    m_names->setCurrentIndex(m_pNP159->m_PortIndex);
  }
  m_updating = false;
}

// An index of -1 means that no row is selected, as after the box is cleared. The engine is told
// first, then both boxes are set to the same row; the one the user changed already has it, so
// setting it has no effect.
void CSelectPortPP::OnSelchangePort(int index) {
  if (m_updating || !m_pNP159 || index < 0) return;
  m_pNP159->SelectPort(index);
  m_updating = true;
  m_numbers->setCurrentIndex(index);
  m_names->setCurrentIndex(index);
  m_updating = false;
}

// ---- L.A.T. correction -----------------------------------------------------------------------------

CLatCorrectionPP::CLatCorrectionPP(QWidget* parent) : CTidePage(19003, "LAT Correction", parent) {
  m_value = AddField(19437, RealField(this, 12, 3, true));
  AddRow(this, "Correction to L.A.T.", m_value);
}

void CLatCorrectionPP::OnSetActive() {
  // Reads through the pointer at each showing, so the field follows the caller's number; a null
  // pointer leaves it unchanged.
  if (m_pCorrection) m_value->SetValue(*m_pCorrection);
}

// ---- co-tidal ---------------------------------------------------------------------------------------

CCoTidalPP::CCoTidalPP(QWidget* parent) : CTidePage(19001, "Co-Tidal and Co-Range", parent) {
  m_mhwi = new CClockEdit(true, this);
  m_mhwi->SetControlId(19452);
  m_mhwi->setObjectName(QStringLiteral("19452"));
  m_mlwi = new CClockEdit(true, this);
  m_mlwi->SetControlId(19453);
  m_mlwi->setObjectName(QStringLiteral("19453"));
  m_msr = new CRealEdit(this);
  m_mnr = new CRealEdit(this);
  m_msr->setObjectName(QStringLiteral("19455"));
  m_mnr->setObjectName(QStringLiteral("19454"));
  m_msr->SetControlId(19455);
  m_mnr->SetControlId(19454);
  // These two edits are writable, unlike the fields on the other pages. The event filter lets the
  // page notice when one of them loses the focus.
  for (CRealEdit* edit : {m_msr, m_mnr}) {
    edit->SetFormat(6, 2);
    edit->PreSubclassWindow();
    edit->installEventFilter(this);
  }
  m_use1 = new QCheckBox(QStringLiteral("Use"), this);
  m_use1->setObjectName(QStringLiteral("19505"));
  m_use2 = new QCheckBox(QStringLiteral("Use"), this);
  m_use2->setObjectName(QStringLiteral("19506"));
  auto* grid = static_cast<QGridLayout*>(layout());
  AddRow(this, "MHWI", m_mhwi);
  AddRow(this, "MSR", m_msr, 2);
  // The box joins the row that AddRow opened last: label and time in columns 0 and 1, label and
  // range in 2 and 3, the box in 4.
  grid->addWidget(m_use1, grid->rowCount() - 1, 4);
  AddRow(this, "MLWI", m_mlwi);
  AddRow(this, "MNR", m_mnr, 2);
  grid->addWidget(m_use2, grid->rowCount() - 1, 4);
  // `clicked` reports the user's action only, so the setChecked calls in OnInitDialog do not write
  // back into the record.
  connect(m_use1, &QCheckBox::clicked, this, &CCoTidalPP::OnUseHighWater);
  connect(m_use2, &QCheckBox::clicked, this, &CCoTidalPP::OnUseLowWater);
  // The low 16 bits of WParam hold the number of the control that sent the message. A time is
  // stored at once, whereas a range edit is just noted here and stored later by StoreRanges.
  Platform::Messages::Handle(this, UM_EDIT_CLOCK, [this](const Platform::Messages::MessageEvent& e) {
    StoreTime(static_cast<int>(e.WParam() & 0xFFFF));
  });
  Platform::Messages::Handle(this, UM_EDIT_UPDATE, [this](const Platform::Messages::MessageEvent& e) {
    const int id = static_cast<int>(e.WParam() & 0xFFFF);
    if (id == 19455) m_msrEdited = true;
    if (id == 19454) m_mnrEdited = true;
  });
}

void CCoTidalPP::OnInitDialog() {
  // Times of day on today's date (the pickers show a date and time).
  m_highWater = m_lowWater = GetLocalClockRecord();
  // The pickers work directly on the two member records, which is why StoreTime can read those and
  // need not ask the pickers. The records are filled before Display so that it shows the stored
  // times.
  m_mhwi->Attach(&m_highWater);
  m_mlwi->Attach(&m_lowWater);
  if (m_pRecord) {
    m_highWater.SetSecondsOfDay(m_pRecord->mhwi);
    m_lowWater.SetSecondsOfDay(m_pRecord->mlwi);
    m_msr->SetValue(m_pRecord->msr);
    m_mnr->SetValue(m_pRecord->mnr);
    m_use1->setChecked(m_pRecord->useHighWater != 0);
    m_use2->setChecked(m_pRecord->useLowWater != 0);
  }
  for (CClockEdit* picker : {m_mhwi, m_mlwi}) {
    picker->Display();
    picker->SetTimeFormat(0);
  }
  // Cleared after the values are loaded, so that updates received up to here do not count as edits
  // by the user.
  m_msrEdited = m_mnrEdited = false;
  EnableControls();
}

// The low water line depends on both flags. With useHighWater 0 and useLowWater 1 the second line
// is disabled but its flag is kept, so ticking the first box again brings the line back. Without a
// record the first box alone is left enabled.
void CCoTidalPP::EnableControls() {
  const bool first = m_pRecord && m_pRecord->useHighWater;
  const bool second = first && m_pRecord->useLowWater;
  m_mhwi->setEnabled(first);
  m_msr->SetEnabled(first);
  m_use2->setEnabled(first);
  m_mlwi->setEnabled(second);
  m_mnr->SetEnabled(second);
}

void CCoTidalPP::OnUseHighWater() {
  if (m_pRecord) m_pRecord->useHighWater = m_use1->isChecked() ? 1 : 0;
  EnableControls();
}

void CCoTidalPP::OnUseLowWater() {
  if (m_pRecord) m_pRecord->useLowWater = m_use2->isChecked() ? 1 : 0;
  EnableControls();
}

// Takes the seconds of the day and drops the date, which is there just for the picker. Numbers
// other than the two time controls are ignored.
void CCoTidalPP::StoreTime(int id) {
  if (!m_pRecord) return;
  if (id == 19452) m_pRecord->mhwi = m_highWater.secondsOfDay;
  if (id == 19453) m_pRecord->mlwi = m_lowWater.secondsOfDay;
}

// Writes back a range only if it was edited, so an untouched one keeps the record's exact number
// rather than what the field makes of it. Clearing the flags makes a repeated call harmless.
void CCoTidalPP::StoreRanges() {
  if (!m_pRecord) return;
  if (m_msrEdited) m_pRecord->msr = m_msr->GetValue();
  if (m_mnrEdited) m_pRecord->mnr = m_mnr->GetValue();
  m_msrEdited = m_mnrEdited = false;
}

// The filter sees the focus-out before the edit does, so storing right here would read the old
// value. The queued call runs after the edit has handled the event, and Qt drops it if the page is
// destroyed first. The event is passed on, as the edit still needs it.
bool CCoTidalPP::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == m_msr || watched == m_mnr)) {
    // The edit's own value first (its focus-out reads the window).
    QMetaObject::invokeMethod(this, [this] { StoreRanges(); }, Qt::QueuedConnection);
  }
  return CTidePage::eventFilter(watched, event);
}

// Brings the record up to date when the page is left. OnApply and hideEvent both come here, so it
// can run several times in a row; the times are then stored again with the same values.
void CCoTidalPP::OnKillActive() {
  StoreTime(19452);
  StoreTime(19453);
  StoreRanges();
}

bool CCoTidalPP::OnApply() {
  OnKillActive();
  return true;
}

// Hiding the page counts as leaving it, so entries are stored even when a switch of pages or a
// closing sheet did not call OnKillActive.
void CCoTidalPP::hideEvent(QHideEvent* e) {
  OnKillActive();
  CTidePage::hideEvent(e);
}

// ---- the sheets --------------------------------------------------------------------------------------

void ViewTidalPort(CTidalPort* port, QWidget* parent) {
  if (!port) return;
  // The sheet is declared before the pages, so the pages are destroyed first. That order matters
  // for objects on the stack: a Qt parent deletes the children it still has.
  CMyPropertySheet sheet(StringPrintf("%s %s", port->m_Number.c_str(), port->m_Name.c_str()), 1, parent, 0);
  CTidePortPP details;
  details.SetPort(port);
  CPortConstantsPP constants;
  constants.SetPort(port);
  std::vector<CTidePage*> pages{&details, &constants};
  const struct {
    const MonthlyTable* block;
    const char* title;
  } seasonal[] = {{&port->m_SeasonalMeanLevel, "Mean Level"}, {&port->m_M2gByMonth, "M2 g"},
                  {&port->m_M2HByMonth, "M2 Hm"},              {&port->m_S2gByMonth, "S2 g"},
                  {&port->m_S2HByMonth, "S2 Hm"}};
  // The pages are held by pointer because `pages` keeps their addresses: a growing vector moves
  // the pointers but not the pages themselves.
  std::vector<std::unique_ptr<CSeasonalChangesPP>> seasonalPages;
  for (const auto& s : seasonal) {
    // A table the port does not have gets no page, so the sheet can have as few as two pages,
    // Details and Constants.
    if (!s.block->found) continue;
    seasonalPages.push_back(std::make_unique<CSeasonalChangesPP>());
    seasonalPages.back()->SetData(s.block, s.title);
    pages.push_back(seasonalPages.back().get());
  }
  CShallowWaterCorrectionsPP shallow;
  shallow.SetPort(port);
  if (port->m_HasTableVI) pages.push_back(&shallow);
  for (CTidePage* page : pages) {
    // Each page is initialised before it joins the sheet, in the order in which the tabs are to
    // appear.
    page->OnInitDialog();
    sheet.AddPage(page);
  }
  sheet.DoModal();
}

// There is no result to return: OnSelchangePort changes the engine's current port as soon as a row
// is chosen, while the sheet is still open.
void SelectTidalPort(CNP159* engine, QWidget* parent) {
  CMyPropertySheet sheet("Selet Port", 1, parent, 0);
  CSelectPortPP page;
  page.SetData(engine);
  page.OnInitDialog();
  sheet.AddPage(&page);
  sheet.DoModal();
}

namespace {

// The port list's double click shows the port's pages.
const bool kViewTidalPortInstalled = [] {
  // Runs during static initialisation, before main, so the list dialog has its handler without a
  // call from elsewhere. The bool exists just to give the lambda a reason to run.
  CListPortsDlg::ViewTidalPort() = [](CTidalPort* port) { ViewTidalPort(port); };
  return true;
}();

}  // namespace
