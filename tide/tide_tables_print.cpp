/*
 * Prints a port's high and low waters for a year, four months to a page, from a dialog that offers
 * printing only once its notice is agreed to. For each page OnPrint sets the page font and
 * m_pInfo, then Draw cuts the page into header, content and footer; the Draw methods below it cut
 * their rectangles further until Text writes a string or DrawMoon paints a symbol. Port and year
 * are taken once, in the constructor, so the engine's port must outlive the dialog. A static
 * initializer at the end hooks the dialog to the tide frame's print command.
 */
#include "tide/tide_tables_print.h"

#include "tide/tide_job.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cctype>
#include <cmath>

#include "common/angle.h"
#include "common/clock_functions.h"
#include "common/controls/my_button.h"
#include "common/string_printf.h"
#include "common/utilities.h"
#include "platform/prompter.h"
#include "tide/engine/np159.h"
#include "tide/tide_frame.h"
#include "tide/tide_view.h"

namespace {

// Changes ASCII letters only, whatever the locale; bytes above 127, such as the dash in the page
// title, pass through as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Parts of a rectangle: the band from `from` to `to` (fractions of its height
// or width, truncated as integers).
Platform::Rect Rows(Platform::Rect r, int from, int to, int of) {
  // Multiplying before dividing lets neighbouring bands share an edge, with no gap or overlap: a
  // height of 100 in thirds gives 0 to 33, 33 to 66 and 66 to 100.
  const int h = r.Height();
  return {r.left, r.top + h * from / of, r.right, r.top + h * to / of};
}
Platform::Rect Columns(Platform::Rect r, int from, int to, int of) {
  // A width of 205 in quarters is cut at 51, 102 and 153, so the last column takes the odd unit.
  const int w = r.Width();
  return {r.left + w * from / of, r.top, r.left + w * to / of, r.bottom};
}

constexpr const char* kNotice =
    "The tidal predictions printed from this program are for the use of the navigator on board only. "
    "They may not be copied, sold or published, in print or otherwise, without the permission of the "
    "hydrographic office and its licensors, who give no warranty as to their accuracy.";

}  // namespace

// The size is formatted alone and the minus put in front, so -3600 reads as 3600 does with "-"
// before it. A positive offset gets no plus sign.
std::string FormatZoneOffset(double zoneOffset) {
  const std::string text = FormatSecondsOfDay(std::fabs(zoneOffset), 0);
  return zoneOffset < 0 ? "-" + text : text;
}

const char* const CTideTablesPrintPreviewDlg::DefaultFont = "Liberation Sans Narrow";

// A null engine is accepted: the port is then null and the year 0, and OnPreparePrinting refuses
// to print.
CTideTablesPrintPreviewDlg::CTideTablesPrintPreviewDlg(CNP159* engine, QWidget* parent)
    : CPrintPreviewDialog(kDialogId, parent), m_pNP159(engine), m_pPort(engine ? engine->GetPort() : nullptr),
      m_Year(engine ? engine->m_Year : 0) {
  setObjectName(QStringLiteral("CTideTablesPrintPreviewDlg"));
  setWindowTitle(QStringLiteral("Tide Tables Print Preview"));
  SetDocumentName("Tide Tables");
  auto* grid = new QGridLayout(this);
  auto* notice = new QLabel(QString::fromLatin1(kNotice), this);
  notice->setWordWrap(true);
  grid->addWidget(notice, 0, 0, 1, 3);
  m_agree = new QCheckBox(QStringLiteral("I Agree"), this);
  m_agree->setObjectName(QString::number(kAgreeId));
  grid->addWidget(m_agree, 1, 0, 1, 3);
  auto* print = new CIconButton(this);
  print->SetIcons(30581, 0);
  print->setText(QStringLiteral("Print"));
  m_print = print;
  m_print->setObjectName(QString::number(ID_FILE_PRINT));
  auto* preview = new CIconButton(this);
  preview->SetIcons(30714, 0);
  preview->setText(QStringLiteral("Pre&view"));
  m_preview = preview;
  m_preview->setObjectName(QString::number(ID_FILE_PRINT_PREVIEW));
  auto* ok = new CIconButton(this);
  ok->setObjectName(QStringLiteral("2"));
  ok->SetIcons(30509, 0);
  ok->setText(QStringLiteral("OK"));
  grid->addWidget(m_print, 2, 0);
  grid->addWidget(m_preview, 2, 1);
  grid->addWidget(ok, 2, 2);
  connect(m_agree, &QCheckBox::toggled, this, [this] { OnAgreeCheck(); });
  connect(m_print, &QPushButton::clicked, this, [this] { OnCommand(ID_FILE_PRINT); });
  connect(m_preview, &QPushButton::clicked, this, [this] { OnCommand(ID_FILE_PRINT_PREVIEW); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because it hides the two buttons made above.
  OnInitDialog();
}

CTideTablesPrintPreviewDlg::~CTideTablesPrintPreviewDlg() = default;

void CTideTablesPrintPreviewDlg::DoDataExchange(bool saveAndValidate) {
  CPrintPreviewDialog::DoDataExchange(saveAndValidate);
}

void CTideTablesPrintPreviewDlg::OnInitDialog() {
  DoDataExchange(false);
  m_print->setVisible(false);
  m_preview->setVisible(false);
}

int CTideTablesPrintPreviewDlg::DoModal() {
  // Accepted becomes 1; every other way of closing becomes 2.
  return Platform::GetPrompter().ShowModal(this, "CTideTablesPrintPreviewDlg") == QDialog::Accepted ? 1 : 2;
}

void CTideTablesPrintPreviewDlg::OnAgreeCheck() {
  const bool agreed = m_agree->isChecked();
  m_print->setVisible(agreed);
  m_preview->setVisible(agreed);
}

bool CTideTablesPrintPreviewDlg::OnCommand(int id) {
  // Returning true marks the command as handled, so the base class never sees it. Hiding the
  // buttons does not cover a command that arrives by another way.
  if ((id == ID_FILE_PRINT || id == ID_FILE_PRINT_PREVIEW) && !m_agree->isChecked()) return true;
  return CPrintPreviewDialog::OnCommand(id);
}

bool CTideTablesPrintPreviewDlg::OnPreparePrinting(CPrintInfo* info) {
  // Returning false here ends the preparation before the base class is asked.
  if (!m_pPort) {
    Platform::GetPrompter().MsgBox("There is no tidal data for a port, so there are no tide tables to print.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Tide Tables");
    return false;
  }
  // Set before the base class runs, so that it finds the page count in place.
  info->SetMaxPage(kPages);
  return CPrintPreviewDialog::OnPreparePrinting(info);
}

void CTideTablesPrintPreviewDlg::OnPrint(Platform::Dc* dc, CPrintInfo* info) {
  if (!dc || !info) return;
  // Valid during this call only; the content and footer read the page number through it, and take
  // page 1 when it is null.
  m_pInfo = info;
  const Platform::FontChoice previous = dc->Font();
  m_pageFont = previous;
  m_pageFont.face = DefaultFont;
  // A point is 1/72 inch, so the size scales with the device: 6 points at 600 dpi would give -50.
  m_pageFont.height = -(DefaultPointSize * dc->DpiY() / 72);
  m_pageFont.weight = 400;
  m_pageFont.italic = m_pageFont.underline = m_pageFont.strikeOut = false;
  m_pageFont.escapement = 0;
  dc->SetFont(m_pageFont);
  const QRect& r = info->m_rectDraw;
  // QRect::right() is left + width - 1, so the far edges are worked out from width and height:
  // left 0 and width 100 give 100, not 99.
  Draw(dc, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  dc->SetFont(previous);
  m_pInfo = nullptr;
}

// Relies on m_pageFont as OnPrint set it. A weight of 0 keeps the page font's own weight, and the
// page font is selected again afterwards, so one text's bold or large type does not carry over to
// the next. NoClip lets text larger than its band run past the edges instead of being cut.
void CTideTablesPrintPreviewDlg::Text(Platform::Dc* dc, Rect rect, const std::string& text, int align, int weight,
                                      double scale) {
  Platform::FontChoice font = m_pageFont;
  if (weight) font.weight = weight;
  font.height = static_cast<int>(font.height * scale);
  dc->SetFont(font);
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->DrawText(text, rect, align | Platform::Dt::SingleLine | Platform::Dt::VCenter | Platform::Dt::NoClip);
  dc->SetFont(m_pageFont);
}

void CTideTablesPrintPreviewDlg::Draw(Platform::Dc* dc, Rect rect) {
  // The width is kept before the edges move, so both side margins are equal; the top and bottom
  // margins are taken from it too. A page 2050 wide gets 80 at each side and 40 above and below.
  const int w = rect.Width();
  rect.left += w * 8 / 205;
  rect.right -= w * 8 / 205;
  rect.top += w * 4 / 139;
  rect.bottom -= w * 4 / 139;
  // Measured after the margins are off: of a height of 1390 the header takes 80, the footer 90 and
  // the content the 1220 between.
  const int h = rect.Height();
  const int headerBottom = rect.top + h * 8 / 139;
  const int footerTop = rect.bottom - h * 9 / 139;
  DrawPageHeader(dc, {rect.left, rect.top, rect.right, headerBottom});
  DrawPageContent(dc, {rect.left, headerBottom, rect.right, footerTop});
  DrawPageFooter(dc, {rect.left, footerTop, rect.right, rect.bottom});
}

void CTideTablesPrintPreviewDlg::DrawPageHeader(Platform::Dc* dc, Rect rect) {
  DrawTitle(dc, Rows(rect, 0, 2, 3));
  DrawPortLocation(dc, Rows(rect, 2, 3, 3));
}

void CTideTablesPrintPreviewDlg::DrawTitle(Platform::Dc* dc, Rect rect) {
  if (!m_pPort) return;
  // "\x97" is the em dash in Windows-1252, which Upper leaves alone.
  Text(dc, rect, Upper(m_pPort->m_Number + " \x97 " + m_pPort->m_Name), Platform::Dt::Center, 600, 2.0);
}

void CTideTablesPrintPreviewDlg::DrawPortLocation(Platform::Dc* dc, Rect rect) {
  if (!m_pPort) return;
  const std::string text = StringPrintf("LAT %s  LONG %s", FormatAngleDecimals(m_pPort->m_Latitude, 520, 0).c_str(),
                                        FormatAngleDecimals(m_pPort->m_Longitude, 528, 0).c_str());
  Text(dc, rect, text, Platform::Dt::Center, 600, 1.2);
}

void CTideTablesPrintPreviewDlg::DrawPageContent(Platform::Dc* dc, Rect rect) {
  const int h = rect.Height();
  const int rowBottom = rect.top + h * 4 / 147;
  DrawHiLoHeader(dc, {rect.left, rect.top, rect.right, rowBottom});
  const Rect columns{rect.left, rowBottom, rect.right, rect.bottom};
  // The first month is 4 * page - 3: page 2 draws months 5 to 8, and page 3 ends the year with 9
  // to 12.
  const int page = m_pInfo ? m_pInfo->m_nCurPage : 1;
  for (int i = 0; i < 4; ++i) DrawHiLoMonth(dc, Columns(columns, i, i + 1, 4), 4 * page - 3 + i);
}

void CTideTablesPrintPreviewDlg::DrawHiLoHeader(Platform::Dc* dc, Rect rect) {
  DrawTimeZoneIndicator(dc, Columns(rect, 0, 1, 4));
  DrawHiLoDesc(dc, Columns(rect, 1, 3, 4));
  DrawYearIndicator(dc, Columns(rect, 3, 4, 4));
}

void CTideTablesPrintPreviewDlg::DrawTimeZoneIndicator(Platform::Dc* dc, Rect rect) {
  DrawTimeZoneLabel(dc, Columns(rect, 0, 1, 2));
  DrawTimeZone(dc, Columns(rect, 1, 2, 2));
}

void CTideTablesPrintPreviewDlg::DrawTimeZoneLabel(Platform::Dc* dc, Rect rect) {
  Text(dc, rect, "TIME ZONE", Platform::Dt::Left);
}

void CTideTablesPrintPreviewDlg::DrawTimeZone(Platform::Dc* dc, Rect rect) {
  const double offset = m_pPort ? m_pPort->m_ZoneOffset : 0;
  // Exactly 0 is printed by name, and a missing port counts as 0.
  Text(dc, rect, offset == 0 ? "UT(GMT)" : FormatZoneOffset(offset), Platform::Dt::Left);
}

void CTideTablesPrintPreviewDlg::DrawHiLoDesc(Platform::Dc* dc, Rect rect) {
  Text(dc, rect, "TIMES AND HEIGHTS OF HIGH AND LOW WATERS", Platform::Dt::Center);
}

void CTideTablesPrintPreviewDlg::DrawYearIndicator(Platform::Dc* dc, Rect rect) {
  DrawYearLabel(dc, Columns(rect, 0, 3, 4));
  DrawYear(dc, Columns(rect, 3, 4, 4));
}

void CTideTablesPrintPreviewDlg::DrawYearLabel(Platform::Dc* dc, Rect rect) {
  Text(dc, rect, "YEAR", Platform::Dt::Right);
}

void CTideTablesPrintPreviewDlg::DrawYear(Platform::Dc* dc, Rect rect) {
  Text(dc, rect, StringPrintf(" %d", m_Year), Platform::Dt::Center);
}

void CTideTablesPrintPreviewDlg::DrawHiLoMonth(Platform::Dc* dc, Rect rect, int month) {
  // The month's own heading takes 4/147 of what is left below the page's heading row, not of the
  // whole content.
  const int headerBottom = rect.top + rect.Height() * 4 / 147;
  DrawHiLoMonHeader(dc, {rect.left, rect.top, rect.right, headerBottom}, month);
  DrawHiLoMonData(dc, {rect.left, headerBottom, rect.right, rect.bottom}, month);
}

void CTideTablesPrintPreviewDlg::DrawHiLoMonHeader(Platform::Dc* dc, Rect rect, int month) {
  DrawMonName(dc, Rows(rect, 0, 2, 3), month);
  DrawMonColNames(dc, Rows(rect, 2, 3, 3), month);
}

void CTideTablesPrintPreviewDlg::DrawMonName(Platform::Dc* dc, Rect rect, int month) {
  Text(dc, rect, Upper(MonthName(month, true)), Platform::Dt::Center);
}

void CTideTablesPrintPreviewDlg::DrawMonColNames(Platform::Dc* dc, Rect rect, int /*month*/) {
  // One heading for each half of the month, right-aligned like the times and heights; the blanks
  // inside the string spread its two words over those two columns.
  for (int half = 0; half < 2; ++half)
    Text(dc, Columns(rect, half, half + 1, 2), "Time       m", Platform::Dt::Right);
}

void CTideTablesPrintPreviewDlg::DrawHiLoMonData(Platform::Dc* dc, Rect rect, int month) {
  DrawHiLoMon1stHalf(dc, Columns(rect, 0, 1, 2), month);
  DrawHiLoMon2ndHalf(dc, Columns(rect, 1, 2, 2), month);
}

// Days 1 to 15, a sixteenth of the height each from the top; the last row stays empty.
void CTideTablesPrintPreviewDlg::DrawHiLoMon1stHalf(Platform::Dc* dc, Rect rect, int month) {
  for (int day = 1; day <= 15; ++day) DrawHiLoDay(dc, Rows(rect, day - 1, day, 16), month, day);
}

// Days 16 to the month's last (29 February in a leap year).
void CTideTablesPrintPreviewDlg::DrawHiLoMon2ndHalf(Platform::Dc* dc, Rect rect, int month) {
  // Day 16 goes in row 0 and day 31 in row 15, so a 31-day month fills all sixteen rows while a
  // 28-day February stops at row 12. Both halves use sixteenths, which keeps day 1 level with day
  // 16.
  const int days = GetDaysInMonth(month, m_Year);
  for (int day = 16; day <= days; ++day) DrawHiLoDay(dc, Rows(rect, day - 16, day - 15, 16), month, day);
}

void CTideTablesPrintPreviewDlg::DrawHiLoDay(Platform::Dc* dc, Rect rect, int month, int day) {
  // The label takes the left third, the waters the other two.
  DrawDay(dc, Columns(rect, 0, 1, 3), month, day);
  DrawHiLoDayData(dc, Columns(rect, 1, 3, 3), month, day);
}

std::string CTideTablesPrintPreviewDlg::WeekdayText(int day, int month, int year) {
  static const char* const kNames[] = {"M", "TU", "W", "TH", "F", "SA", "SU"};
  const QDate date(year, month, day);
  // Qt numbers the days from Monday = 1 to Sunday = 7, hence the - 1. A date that does not exist,
  // such as 31 April, gives an empty text.
  return date.isValid() ? kNames[date.dayOfWeek() - 1] : std::string();
}

void CTideTablesPrintPreviewDlg::DrawDay(Platform::Dc* dc, Rect rect, int month, int day) {
  // These are the same fifths that DrawHiLoDayData uses, so the moon stands level with the day's
  // fourth water. The last fifth of the label stays empty.
  DrawDayNum(dc, Rows(rect, 0, 2, 5), month, day);
  DrawDayName(dc, Rows(rect, 2, 3, 5), month, day);
  DrawMoon(dc, Rows(rect, 3, 4, 5), month, day);
}

void CTideTablesPrintPreviewDlg::DrawDayNum(Platform::Dc* dc, Rect rect, int /*month*/, int day) {
  Text(dc, rect, StringPrintf("%d", day), Platform::Dt::Right, 600, 2.0);
}

void CTideTablesPrintPreviewDlg::DrawDayName(Platform::Dc* dc, Rect rect, int month, int day) {
  Text(dc, rect, WeekdayText(day, month, m_Year), Platform::Dt::Right);
}

// The phase drawn as the printed tables' symbol: a black disc for new moon,
// a ring for full moon, and a ring with its lit half filled for the quarters
// (the right half at first quarter, the left at last quarter). Right-aligned
// in the fifth of the day label, the height of the page font.
void CTideTablesPrintPreviewDlg::DrawMoon(Platform::Dc* dc, Rect rect, int month, int day) {
  const int phase = m_pNP159 ? m_pNP159->GetMoonPhase(day, month, m_Year) : NoMoon;
  QPainter* painter = dc->Painter();
  if (phase == NoMoon || !painter) return;
  // Held to the height of its band so that it does not reach into the weekday above, and never
  // under 2.
  const int size = std::max(2, std::min(rect.Height(), std::abs(m_pageFont.height)));
  const QRectF disc(rect.right - size, rect.top + (rect.Height() - size) / 2.0, size, size);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The outline grows with the symbol: a size of 48 gets a pen of 4, and small ones no less than
  // 1.
  painter->setPen(QPen(Qt::black, std::max(1.0, size / 12.0)));
  painter->setBrush(phase == NewMoon ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
  painter->drawEllipse(disc);
  // The span of 180 degrees runs anticlockwise: from -90 it goes from six o'clock through three to
  // twelve, filling the right half; from 90 it goes through nine and fills the left.
  if (phase == FirstQuarter || phase == LastQuarter) {
    painter->setBrush(Qt::black);
    // Angles in sixteenths of a degree, anticlockwise from three o'clock.
    painter->drawChord(disc, phase == FirstQuarter ? -90 * 16 : 90 * 16, 180 * 16);
  }
  painter->restore();
}

// Fills `out` in the order of the port's list and returns the count. The pointers lead into
// port.m_HiLow, so they hold only while that list is unchanged.
int CTideTablesPrintPreviewDlg::WatersOfDay(const CTidalPort& port, int day, int month, int year,
                                            const HiLowDef* out[kMaxWatersPerDay]) {
  const double dayStart = DateToSeconds(DayOfYear(day, month, year), year, 0);
  const double dayEnd = dayStart + 86400;
  int count = 0;
  for (const HiLowDef& hl : port.m_HiLow) {
    // The day includes its start but not its end, so a water at exactly midnight is listed once,
    // under the day that begins. Entries without a height are passed over and use up no place.
    if (hl.time < dayStart || hl.time >= dayEnd || !HasHeight(hl.height)) continue;
    out[count++] = &hl;
    // `out` has room for no more than this; later waters of the day are left out.
    if (count == kMaxWatersPerDay) break;
  }
  return count;
}

void CTideTablesPrintPreviewDlg::DrawHiLoDayData(Platform::Dc* dc, Rect rect, int month, int day) {
  if (!m_pPort) return;
  const HiLowDef* waters[kMaxWatersPerDay] = {};
  const int count = WatersOfDay(*m_pPort, day, month, m_Year, waters);
  // The same start of day as in WatersOfDay, so the time printed falls from 0 to under 86400: a
  // water 22500 seconds in is 06:15.
  const double dayStart = DateToSeconds(DayOfYear(day, month, m_Year), m_Year, 0);
  // Rows are filled from the top, so a day with fewer waters leaves the lower ones blank.
  for (int k = 0; k < count; ++k) DrawTimeHeight(dc, Rows(rect, k, k + 1, 5), *waters[k], dayStart);
}

void CTideTablesPrintPreviewDlg::DrawTimeHeight(Platform::Dc* dc, Rect rect, const HiLowDef& water, double dayStart) {
  DrawTime(dc, Columns(rect, 0, 1, 2), water.time - dayStart);
  DrawHeight(dc, Columns(rect, 1, 2, 2), water.height);
}

void CTideTablesPrintPreviewDlg::DrawTime(Platform::Dc* dc, Rect rect, double secondsOfDay) {
  Text(dc, rect, FormatSecondsOfDay(secondsOfDay, 4), Platform::Dt::Right);
}

void CTideTablesPrintPreviewDlg::DrawHeight(Platform::Dc* dc, Rect rect, double height) {
  // For example -0.04 comes out as "-0.0" and is printed as "0.0", while -0.06 stays "-0.1".
  std::string text = StringPrintf("%.1f", height);
  if (text == "-0.0") text = "0.0";  // a height just below 0 rounds to nought, without a sign
  Text(dc, rect, text, Platform::Dt::Right);
}

void CTideTablesPrintPreviewDlg::DrawPageFooter(Platform::Dc* dc, Rect rect) {
  DrawFooterNotes(dc, Rows(rect, 0, 1, 3));
  DrawPageNumber(dc, Rows(rect, 1, 3, 3));
}

// The notes' third of the footer is left empty.
void CTideTablesPrintPreviewDlg::DrawFooterNotes(Platform::Dc*, Rect) {}

void CTideTablesPrintPreviewDlg::DrawPageNumber(Platform::Dc* dc, Rect rect) {
  // Falls back to page 1 just as DrawPageContent does, so number and months agree.
  Text(dc, rect, StringPrintf("%d", m_pInfo ? m_pInfo->m_nCurPage : 1), Platform::Dt::Center);
}

// ---- the frame's command ------------------------------------------------------------

namespace {

// The tide frame's print command opens the tables over its engine; any
// other command goes to the hook that was there before.
const bool kPrintCommandInstalled = [] {
  // A copy, taken before the hook is replaced; the new hook keeps it by value and so passes other
  // commands on instead of calling itself. The lambda runs during static initialization, and the
  // bool exists only to make that happen.
  auto previous = CTideFrame::DialogHook();
  CTideFrame::DialogHook() = [previous](CTideFrame& frame, int command) {
    if (command != CTideFrame::ID_PRINT_TIDE_TABLES) {
      if (previous) previous(frame, command);
      return;
    }
    // Declared before the job, so it is destroyed after it: the job's stop call, which rejects the
    // dialog and so ends DoModal, cannot reach a dialog that is gone. The job passes false for
    // `asks`, as closing a preview loses no work.
    CTideTablesPrintPreviewDlg dlg(frame.GetNP159(), &frame);
    // The preview holds the frame's port while it is open.
    CTideJob job("The tide tables' print", [&dlg] { dlg.reject(); }, false);
    dlg.DoModal();
  };
  return true;
}();

}  // namespace
