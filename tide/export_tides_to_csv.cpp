/*
 * Runs a modal dialog that writes predicted tide heights, turning points or both to text files,
 * for one port or for the ticked rows of a list. DoModal fills the controls from the stored
 * settings before showing them, and handlers keep the mode members and buttons in step. OnExport
 * freezes the choices in m_run, locks the controls and calls ExportTide for one port after
 * another. The work stays on the calling thread: ExportTide lets events in through KeepResponsive,
 * so Cancel, Escape or a program exit only set flags, which the sampling loop tests before it goes
 * on.
 */
#include "tide/export_tides_to_csv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/controls/clock_edit.h"
#include "common/controls/integer_edit.h"
#include "common/controls/my_button.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "outside/controls/buttons.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/list_ctrl.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/np159.h"
#include "tide/tide_job.h"
#include "tide/tide_view.h"
#include "tide/port_boxes.h"

// The section and value names under which the choices are kept between sessions. OnInitDialog
// reads with the same strings that the handlers write, so changing a text here makes the stored
// value fall back to its default.
const char* const CExportTidesToCsv::m_SectionTxt = "Export To CSV";
const char* const CExportTidesToCsv::m_PathTxt = "Path";
const char* const CExportTidesToCsv::m_DateModeTxt = "Date Mode";
const char* const CExportTidesToCsv::m_TimeModeTxt = "Time Mode";
const char* const CExportTidesToCsv::m_StartDayTxt = "Start Day";
const char* const CExportTidesToCsv::m_StartYearTxt = "Start Year";
const char* const CExportTidesToCsv::m_StartSecondsTxt = "Start Seconds";
const char* const CExportTidesToCsv::m_StopDayTxt = "Stop Day";
const char* const CExportTidesToCsv::m_StopYearTxt = "Stop Year";
const char* const CExportTidesToCsv::m_StopSecondsTxt = "Stop Seconds";
const char* const CExportTidesToCsv::m_IntervalTxt = "Interval";
const char* const CExportTidesToCsv::m_CSVFileTxt = "CSV File";
const char* const CExportTidesToCsv::m_HiLowFileTxt = "Hi Low File";
const char* const CExportTidesToCsv::m_MultiplePortsTxt = "Multiple Ports";

namespace {

// Engine and settings texts are Windows-1252 while Qt wants Unicode, so such text passes through
// here before it reaches a widget.
QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// The list's tick images: 0 an empty box, 1 a ticked one.
std::vector<QIcon> TickImages() {
  std::vector<QIcon> images;
  for (int ticked = 0; ticked < 2; ++ticked) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(2, 2, 11, 11);
    if (ticked) {
      painter.setPen(QPen(Qt::black, 2));
      painter.drawLine(4, 8, 7, 11);
      painter.drawLine(7, 11, 12, 4);
    }
    // Painting has to be finished before the pixmap is copied into an icon.
    painter.end();
    images.emplace_back(pixmap);
  }
  return images;
}

// Folds day, year and seconds into one number, so that two records can be compared or clamped
// across a year boundary.
double Instant(const ClockRecord& record) {
  return DateToSeconds(record.dayOfYear, record.year, record.secondsOfDay);
}

void LoadRecord(ClockRecord& record, int dayOfYear, int year, double seconds) {
  record.SetYear(year);
  record.SetDayOfYear(dayOfYear);
  record.SetSecondsOfDay(seconds);
}

}  // namespace

CExportTidesToCsv::CExportTidesToCsv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CExportTidesToCsv"));
  setWindowTitle(QStringLiteral("Export to CSV File"));
  // Object names are the control ids as decimal text; Radio() finds its button by that name, so a
  // control added without it cannot be looked up.
  auto named = [](QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
  };
  auto* grid = new QGridLayout(this);

  auto* files = new QGroupBox(QStringLiteral("CSV and Hi/Low File"), this);
  auto* filesLayout = new QVBoxLayout(files);
  m_csvCheck = new QCheckBox(QStringLiteral("CSV\nFile"), files);
  m_hiLowCheck = new QCheckBox(QStringLiteral("Hi/Low\nFile"), files);
  filesLayout->addWidget(named(m_csvCheck, IDC_CSV_FILE));
  filesLayout->addWidget(named(m_hiLowCheck, IDC_HILOW_FILE));
  grid->addWidget(files, 0, 0);

  auto* port = new QGroupBox(QStringLiteral("Port"), this);
  auto* portLayout = new QGridLayout(port);
  m_single = new QRadioButton(QStringLiteral("Single Port"), port);
  m_multiple = new QRadioButton(QStringLiteral("Multiple Ports"), port);
  m_single->setAutoExclusive(false);
  m_multiple->setAutoExclusive(false);
  portLayout->addWidget(named(m_single, IDC_SINGLE_PORT), 0, 0);
  portLayout->addWidget(named(m_multiple, IDC_MULTIPLE_PORTS), 0, 1);
  m_portNumber = new CPortNumberComboBoxEx(port);
  m_portName = new CPortNameComboBoxEx(port);
  portLayout->addWidget(named(m_portNumber, IDC_PORT_NUMBER), 1, 0);
  portLayout->addWidget(named(m_portName, IDC_PORT_NAME), 1, 1);
  m_fileNameLabel = new QLabel(QStringLiteral("File Name"), port);
  m_fileName = new QLineEdit(port);
  portLayout->addWidget(named(m_fileNameLabel, IDC_FILE_NAME_LABEL), 2, 0);
  portLayout->addWidget(named(m_fileName, IDC_FILE_NAME), 2, 1);
  m_portList = new CMyListCtrl(port);
  portLayout->addWidget(named(m_portList, IDC_PORT_LIST), 3, 0, 1, 2);
  grid->addWidget(port, 0, 1, 3, 1);

  auto* location = new QGroupBox(QStringLiteral("File Location"), this);
  auto* locationLayout = new QHBoxLayout(location);
  m_pathLabel = new QLabel(location);
  m_setPath = new CSetPath(location, IDC_SET_PATH);
  locationLayout->addWidget(named(m_pathLabel, IDC_PATH), 1);
  locationLayout->addWidget(named(m_setPath, IDC_SET_PATH));
  grid->addWidget(location, 3, 0, 1, 2);

  auto* range = new QGroupBox(QStringLiteral("Range"), this);
  auto* rangeLayout = new QGridLayout(range);
  m_startDate = new CClockEdit(false, range);
  m_stopDate = new CClockEdit(false, range);
  m_startDate->SetControlId(IDC_START_DATE);
  m_stopDate->SetControlId(IDC_STOP_DATE);
  m_interval = new CIntegerEdit(range);
  m_interval->PreSubclassWindow();
  m_interval->SetWidth(5);
  rangeLayout->addWidget(new QLabel(QStringLiteral("Start Date"), range), 0, 0);
  rangeLayout->addWidget(named(m_startDate, IDC_START_DATE), 0, 1);
  rangeLayout->addWidget(new QLabel(QStringLiteral("Stop Date"), range), 1, 0);
  rangeLayout->addWidget(named(m_stopDate, IDC_STOP_DATE), 1, 1);
  rangeLayout->addWidget(new QLabel(QStringLiteral("Interval (Minutes)"), range), 2, 0);
  rangeLayout->addWidget(named(m_interval, IDC_INTERVAL), 2, 1);
  grid->addWidget(range, 1, 0);

  auto* time = new QGroupBox(QStringLiteral("Time"), this);
  auto* timeLayout = new QVBoxLayout(time);
  m_timeSeconds = new QRadioButton(QStringLiteral("Seconds"), time);
  m_timeHhmm = new QRadioButton(QStringLiteral("HH:MM"), time);
  auto* date = new QGroupBox(QStringLiteral("Date"), this);
  auto* dateLayout = new QVBoxLayout(date);
  m_dateNone = new QRadioButton(QStringLiteral("None"), date);
  m_dateJulian = new QRadioButton(QStringLiteral("Julian Day"), date);
  m_dateText = new QRadioButton(QStringLiteral("01-JAN-2001"), date);
  m_dateNumbers = new QRadioButton(QStringLiteral("DD/MM/YYYY"), date);
  // With Qt's own exclusivity off, a click on a ticked button would untick it. The click handlers
  // therefore set the whole group again, which restores the tick and clears the others.
  for (auto* r : {m_timeSeconds, m_timeHhmm, m_dateNone, m_dateJulian, m_dateText, m_dateNumbers})
    r->setAutoExclusive(false);
  timeLayout->addWidget(named(m_timeSeconds, IDC_TIME_SECONDS));
  timeLayout->addWidget(named(m_timeHhmm, IDC_TIME_HHMM));
  dateLayout->addWidget(named(m_dateNone, IDC_DATE_NONE));
  dateLayout->addWidget(named(m_dateJulian, IDC_DATE_JULIAN));
  dateLayout->addWidget(named(m_dateText, IDC_DATE_TEXT));
  dateLayout->addWidget(named(m_dateNumbers, IDC_DATE_NUMBERS));
  grid->addWidget(time, 2, 0);
  grid->addWidget(date, 4, 0);

  m_allProgress = new QProgressBar(this);
  m_portProgress = new QProgressBar(this);
  grid->addWidget(named(m_allProgress, IDC_ALL_PORTS_PROGRESS), 5, 0, 1, 2);
  grid->addWidget(named(m_portProgress, IDC_PORT_PROGRESS), 6, 0, 1, 2);
  auto* exportButton = new CIconButton(this);
  exportButton->SetIcons(30536, 0);
  exportButton->setText(QStringLiteral("Export"));
  m_export = exportButton;
  auto* ok = new CIconButton(this);
  ok->SetIcons(30568, 0);
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  m_ok = ok;
  grid->addWidget(named(m_export, IDC_EXPORT), 4, 1, Qt::AlignLeft);
  grid->addWidget(named(m_ok, 1), 4, 1, Qt::AlignRight);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("2"));
  // Shown by OnExport for the length of a run only.
  m_cancel->hide();
  grid->addWidget(m_cancel, 5, 1, Qt::AlignRight);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("ExportStatus"));
  m_status->setWordWrap(true);
  grid->addWidget(m_status, 7, 0, 1, 2);
  connect(m_cancel, &QPushButton::clicked, this, &CExportTidesToCsv::OnCancelExport);

  // clicked comes from the user or click(), not from setChecked, so SetDateMode and SetTimeMode
  // can tick buttons without calling themselves again.
  connect(m_dateText, &QRadioButton::clicked, this, &CExportTidesToCsv::OnDateAsText);
  connect(m_dateJulian, &QRadioButton::clicked, this, &CExportTidesToCsv::OnJulianDay);
  connect(m_dateNone, &QRadioButton::clicked, this, &CExportTidesToCsv::OnNoDate);
  connect(m_dateNumbers, &QRadioButton::clicked, this, &CExportTidesToCsv::OnDateAsNumbers);
  connect(m_timeHhmm, &QRadioButton::clicked, this, &CExportTidesToCsv::OnTimeInHhmm);
  connect(m_timeSeconds, &QRadioButton::clicked, this, &CExportTidesToCsv::OnTimeInSeconds);
  connect(m_interval, &QLineEdit::editingFinished, this, &CExportTidesToCsv::OnKillfocusInterval);
  connect(m_export, &QPushButton::clicked, this, &CExportTidesToCsv::OnExport);
  connect(m_single, &QRadioButton::clicked, this, &CExportTidesToCsv::OnSinglePort);
  connect(m_multiple, &QRadioButton::clicked, this, &CExportTidesToCsv::OnMultiplePorts);
  connect(m_portList, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { OnClickPortList(m_portList->indexOfTopLevelItem(item)); });
  // activated is sent for a user's choice only. The setCurrentIndex calls elsewhere, which keep
  // the two boxes alike, therefore do not come back into SelectPortIndex.
  connect(m_portName, &QComboBox::activated, this, &CExportTidesToCsv::OnSelchangePortNameComboboxex);
  connect(m_portNumber, &QComboBox::activated, this, &CExportTidesToCsv::OnSelchangePortNumberComboboxex);
  // The path button asks first (its own handler), then this one takes a changed folder.
  connect(m_setPath, &QPushButton::clicked, this, [this] {
    if (m_setPath->GetPath() != m_Path) OnSetPath();
  });
  connect(m_ok, &QPushButton::clicked, this, &CExportTidesToCsv::OnOK);
}

CExportTidesToCsv::~CExportTidesToCsv() = default;

// Returns 1 when the dialog was accepted and 2 otherwise, including when the setup fails. The
// controls are filled first, and the job object lives until ShowModal returns, so StopForExit can
// be called for as long as the dialog is open.
int CExportTidesToCsv::DoModal() {
  if (!OnInitDialog()) return 2;
  // Open, the dialog holds the engine's port list in its boxes.
  CTideJob open("The export to CSV files", [this] { StopForExit(); }, false);
  return Platform::GetPrompter().ShowModal(this, "CExportTidesToCsv") == QDialog::Accepted ? 1 : 2;
}

void CExportTidesToCsv::StopForExit() {
  // Set before reject(), because a running export reads it when it winds up and then leaves out
  // its closing message.
  m_quietClose = true;
  reject();
}

// Escape and the close box arrive here. During a run OnExport is still on the stack below the
// event that called this, so the dialog may not close yet: the flags make the loop stop, and
// OnExport closes the dialog at its end.
void CExportTidesToCsv::reject() {
  if (m_running) {
    m_cancelled = true;
    m_closeWhenStopped = true;
    return;
  }
  QDialog::reject();
}

void CExportTidesToCsv::LockControls(bool running) {
  if (running) {
    m_locked.clear();
    // Direct children are enough, since disabling a group box disables what is inside it. Cancel,
    // the status label and the bars stay live.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != m_cancel && w != m_status && w != m_allProgress && w != m_portProgress && w->isEnabled()) {
        w->setEnabled(false);
        // Only widgets that were enabled are remembered, so unlocking does not enable one that was
        // already disabled before the run.
        m_locked.push_back(w);
      }
  } else {
    for (QWidget* w : m_locked) w->setEnabled(true);
    m_locked.clear();
  }
}

// Builds the closing text from the flags and from m_written, which holds only files whose write
// succeeded. With 23 files it names 20 and adds "and 3 more"; after a cancelled run it still lists
// what was finished before the stop.
QString CExportTidesToCsv::Summary() const {
  QString said = m_cancelled ? QStringLiteral("Cancelled. ") : QString();
  if (m_dataGone) said += QStringLiteral("The tide data were read afresh during the export. ");
  if (m_written.empty()) return said + QStringLiteral("No file was written.");
  said += QStringLiteral("Written to ") + Platform::Fs::PathToQString(m_run.path) + QStringLiteral(":");
  // The first names, one a line, and how many more: the message that says
  // it stays within the screen however many ports were written.
  constexpr size_t kListed = 20;
  for (size_t i = 0; i < m_written.size() && i < kListed; ++i)
    said += QStringLiteral("\n") + QString::fromStdString(m_written[i]);
  if (m_written.size() > kListed) said += QStringLiteral("\nand %1 more").arg(m_written.size() - kListed);
  return said;
}

// Gives null when no radio button carries that id as its object name.
QRadioButton* CExportTidesToCsv::Radio(int id) const {
  return findChild<QRadioButton*>(QString::number(id));
}

bool CExportTidesToCsv::OnInitDialog() {
  std::string folder = Platform::Folders::ProgramFolder().string();
  // ExportTide joins folder and file name without a separator, so m_Path must end in a slash; the
  // stored path gets the same treatment below.
  if (folder.empty() || folder.back() != '/') folder += '/';
  m_Path = CSettings::GetString(m_SectionTxt, m_PathTxt, folder.c_str());
  if (!m_Path.empty() && m_Path.back() != '/') m_Path += '/';
  m_pathLabel->setText(Platform::Fs::PathToQString(m_Path));
  m_setPath->SetPath(m_Path);
  m_allProgress->hide();
  m_portProgress->hide();

  ShowCurrentPortName();

  // The year of the loaded data sets the defaults and the limits of the range; without an engine
  // the local year stands in.
  const int year = m_pNP159 ? m_pNP159->m_Year : GetLocalYear();
  int localYear = 0;
  const int today = GetLocalDayOfYear(&localYear);
  // With nothing stored, the start is today if the data are for the current year, otherwise 1
  // January. The stop then defaults to the start day.
  const int startDay = CSettings::GetInt(m_SectionTxt, m_StartDayTxt, localYear == year ? today : 1);
  const int startYear = CSettings::GetInt(m_SectionTxt, m_StartYearTxt, year);
  LoadRecord(m_Start, startDay, startYear, CSettings::GetDouble(m_SectionTxt, m_StartSecondsTxt, 0));
  const int stopDay = CSettings::GetInt(m_SectionTxt, m_StopDayTxt, startDay);
  const int stopYear = CSettings::GetInt(m_SectionTxt, m_StopYearTxt, startYear);
  LoadRecord(m_Stop, stopDay, stopYear, CSettings::GetDouble(m_SectionTxt, m_StopSecondsTxt, 0));
  // The pickers take the dates of the loaded data only, 1 January to the
  // next 1 January (which takes in all of 31 December); stored dates
  // outside are pulled in.
  const double yearStart = DateToSeconds(1, year, 0), yearEnd = DateToSeconds(1, year + 1, 0);
  for (ClockRecord* record : {&m_Start, &m_Stop}) {
    // For data of 2001, a stored start in 1999 becomes 1 January 2001 and a stored stop in 2003
    // becomes 1 January 2002, both at 0 seconds.
    const double t = std::clamp(Instant(*record), yearStart, yearEnd);
    int day = 0, y = 0;
    double seconds = 0;
    SecondsToDate(t, &day, &y, &seconds);
    LoadRecord(*record, day, y, seconds);
  }
  for (CClockEdit* picker : {m_startDate, m_stopDate}) picker->setDateRange(QDate(year, 1, 1), QDate(year + 1, 1, 1));
  // The pickers get the addresses of the two records, and OnExport later reads the records without
  // asking the pickers. Attaching follows the clamping, so the first display already lies inside
  // the allowed dates.
  m_startDate->Attach(&m_Start);
  m_stopDate->Attach(&m_Stop);
  m_startDate->Display();
  m_stopDate->Display();

  m_Interval = CSettings::GetInt(m_SectionTxt, m_IntervalTxt, 15);
  m_interval->SetValue(m_Interval);

  // The two date buttons show the start date itself as a sample of the format they select.
  m_dateNumbers->setText(Q(FormatDayOfYear(m_Start.dayOfYear, m_Start.year, 0)));
  m_dateText->setText(Q(FormatDayOfYear(m_Start.dayOfYear, m_Start.year, 1)));

  SetDateMode(CSettings::GetInt(m_SectionTxt, m_DateModeTxt, 3));
  SetTimeMode(CSettings::GetInt(m_SectionTxt, m_TimeModeTxt, 0));

  m_bMultiple = CSettings::GetInt(m_SectionTxt, m_MultiplePortsTxt, 0) == 1;
  m_multiple->setChecked(m_bMultiple);
  m_single->setChecked(!m_bMultiple);
  // Reads the state of the radio button and not m_bMultiple, so it has to follow the setChecked
  // calls.
  SetPortMode();

  m_portList->clear();
  m_portList->setAllColumnsShowFocus(true);
  m_portList->SetImageList(TickImages());
  m_portList->InsertColumn(0, "No", 2, 100, 0);
  m_portList->InsertColumn(1, "Description", 0, std::max(50, m_portList->viewport()->width() - 75), 1);
  if (m_pNP159) {
    // Rows are added in the order of m_Ports and start unticked. OnExport later uses a row number
    // as an index into the two port boxes, so sorting or filtering the rows here would break that.
    for (const auto& p : m_pNP159->m_Ports) {
      const int row = m_portList->InsertItem(-1, p->m_Number, 0);
      m_portList->SetItemText(row, 1, p->m_Name);
    }
    m_portNumber->clear();
    m_portName->clear();
    m_portNumber->SetPorts(&m_pNP159->m_Ports);
    m_portName->SetPorts(&m_pNP159->m_Ports);
    m_portNumber->setCurrentIndex(m_pNP159->m_PortIndex);
    m_portName->setCurrentIndex(m_pNP159->m_PortIndex);
  }

  m_csvCheck->setChecked(CSettings::GetInt(m_SectionTxt, m_CSVFileTxt, 1) != 0);
  m_hiLowCheck->setChecked(CSettings::GetInt(m_SectionTxt, m_HiLowFileTxt, 0) != 0);
  return true;
}

// The text becomes the stem of the file name in single port mode, where the user may edit it
// first. Without a current port the field is left empty.
void CExportTidesToCsv::ShowCurrentPortName() {
  CTidalPort* port = m_pNP159 ? m_pNP159->GetPort() : nullptr;
  m_fileName->setText(port ? Q(StringPrintf("%s - %s", port->m_Number.c_str(), port->m_Name.c_str())) : QString());
}

// Modes: 0 no date, 1 numbers, 2 text, 3 day of the year. The member and all four buttons are set
// together, since the buttons do not exclude one another; ExportTide switches on the same numbers.
void CExportTidesToCsv::SetDateMode(int mode) {
  m_DateMode = mode;
  m_dateNone->setChecked(mode == 0);
  m_dateNumbers->setChecked(mode == 1);
  m_dateText->setChecked(mode == 2);
  m_dateJulian->setChecked(mode == 3);
}

// Mode 0 writes plain seconds of the day and mode 1 a clock time.
void CExportTidesToCsv::SetTimeMode(int mode) {
  m_TimeMode = mode;
  m_timeSeconds->setChecked(mode == 0);
  m_timeHhmm->setChecked(mode == 1);
}

void CExportTidesToCsv::OnDateAsText() { SetDateMode(2); }
void CExportTidesToCsv::OnJulianDay() { SetDateMode(3); }
void CExportTidesToCsv::OnNoDate() { SetDateMode(0); }
void CExportTidesToCsv::OnDateAsNumbers() { SetDateMode(1); }
void CExportTidesToCsv::OnTimeInHhmm() { SetTimeMode(1); }
void CExportTidesToCsv::OnTimeInSeconds() { SetTimeMode(0); }

void CExportTidesToCsv::OnKillfocusInterval() {
  if (m_interval->GetValue() == 0) m_interval->SetValue(15);
}

// The list replaces the two boxes and the file name field when several ports are exported, because
// each stem is then made from the port's own number and name.
void CExportTidesToCsv::SetPortMode() {
  const bool multiple = m_multiple->isChecked();
  m_portList->setVisible(multiple);
  m_portNumber->setVisible(!multiple);
  m_portName->setVisible(!multiple);
  m_fileName->setVisible(!multiple);
  m_fileNameLabel->setVisible(!multiple);
}

void CExportTidesToCsv::OnSinglePort() {
  m_single->setChecked(true);
  m_multiple->setChecked(false);
  m_bMultiple = false;
  // The port mode is stored at once, here and in OnMultiplePorts; WriteRegistry does not include
  // it.
  CSettings::WriteInt(m_SectionTxt, m_MultiplePortsTxt, 0);
  SetPortMode();
}

void CExportTidesToCsv::OnMultiplePorts() {
  m_multiple->setChecked(true);
  m_single->setChecked(false);
  m_bMultiple = true;
  CSettings::WriteInt(m_SectionTxt, m_MultiplePortsTxt, 1);
  SetPortMode();
}

void CExportTidesToCsv::OnClickPortList(int row) {
  // indexOfTopLevelItem gives -1 for an item that is not a top level row, and this turns it away.
  if (row < 0 || row >= m_portList->GetItemCount()) return;
  // The image index is the only record of a tick: NoSelectedPorts and OnExport read it back from
  // the list.
  m_portList->SetItemImage(row, m_portList->GetItemImage(row) == 1 ? 0 : 1);
}

int CExportTidesToCsv::NoSelectedPorts() const {
  int count = 0;
  for (int row = 0; row < m_portList->GetItemCount(); ++row)
    if (m_portList->GetItemImage(row) == 1) ++count;
  return count;
}

void CExportTidesToCsv::OnSelchangePortNameComboboxex() { SelectPortIndex(m_portName->currentIndex()); }

void CExportTidesToCsv::OnSelchangePortNumberComboboxex() { SelectPortIndex(m_portNumber->currentIndex()); }

void CExportTidesToCsv::SelectPortIndex(int index) {
  if (!m_pNP159) return;
  if (m_running) {
    // The run holds the engine's ports: the boxes go back to the current one.
    m_portNumber->setCurrentIndex(m_pNP159->m_PortIndex);
    m_portName->setCurrentIndex(m_pNP159->m_PortIndex);
    return;
  }
  // The engine changes port first, then both boxes are brought to the same index, whichever of
  // them was used. ShowCurrentPortName asks the engine for its port, so it must come after
  // SelectPort.
  m_pNP159->SelectPort(index);
  m_portNumber->setCurrentIndex(index);
  m_portName->setCurrentIndex(index);
  ShowCurrentPortName();
  TideEngineChanged(m_pNP159);
}

void CExportTidesToCsv::OnSetPath() {
  m_Path = m_setPath->GetPath();
  if (!m_Path.empty() && m_Path.back() != '/') m_Path += '/';
  CSettings::WriteString(m_SectionTxt, m_PathTxt, m_Path.c_str());
  m_pathLabel->setText(Platform::Fs::PathToQString(m_Path));
}

// Called on OK and at the start of an export. The folder and the port mode are not written here,
// as their own handlers store them when they change.
void CExportTidesToCsv::WriteRegistry() {
  CSettings::WriteInt(m_SectionTxt, m_DateModeTxt, m_DateMode);
  CSettings::WriteInt(m_SectionTxt, m_TimeModeTxt, m_TimeMode);
  CSettings::WriteInt(m_SectionTxt, m_StartDayTxt, m_Start.dayOfYear);
  CSettings::WriteInt(m_SectionTxt, m_StartYearTxt, m_Start.year);
  CSettings::WriteDouble(m_SectionTxt, m_StartSecondsTxt, m_Start.secondsOfDay);
  CSettings::WriteInt(m_SectionTxt, m_StopDayTxt, m_Stop.dayOfYear);
  CSettings::WriteInt(m_SectionTxt, m_StopYearTxt, m_Stop.year);
  CSettings::WriteDouble(m_SectionTxt, m_StopSecondsTxt, m_Stop.secondsOfDay);
  CSettings::WriteInt(m_SectionTxt, m_IntervalTxt, m_Interval);
  CSettings::WriteInt(m_SectionTxt, m_CSVFileTxt, m_csvCheck->isChecked() ? 1 : 0);
  CSettings::WriteInt(m_SectionTxt, m_HiLowFileTxt, m_hiLowCheck->isChecked() ? 1 : 0);
}

void CExportTidesToCsv::OnOK() {
  // Ticks are taken as work the user may have forgotten to start, but one ticked row or none
  // closes without a question. Any answer but yes keeps the dialog open with nothing stored.
  if (NoSelectedPorts() >= 2 &&
      GetYN("Are you Sure you want to quit before processing files", this, 0) != IDYES)
    return;
  WriteRegistry();
  accept();
}

void CExportTidesToCsv::SetProgress(QProgressBar* bar, int value, int* peak) {
  // A bar repaints the window at once when its value changes; the new value
  // is painted with the window's next events instead (KeepResponsive), so a
  // run does not paint a few hundred times a port.
  if (bar->value() != value) {
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
    bar->update();
  }
  // The peak holds the highest value asked for during the run, also when the bar already stood
  // there.
  if (value > *peak) *peak = value;
}

// Checks the request, locks the dialog, exports, unlocks and then reports. Events are handled in
// the middle of the export, so m_running guards against a second start and tells reject() and
// SelectPortIndex to hold back.
void CExportTidesToCsv::OnExport() {
  if (m_running) return;
  m_allPeak = m_portPeak = 0;
  m_Interval = m_interval->GetValue();
  // A zero interval would give ExportTide a step of 0, which it divides by and adds to its loop
  // time, so anything below 1 becomes 15 minutes.
  if (m_Interval <= 0) m_Interval = 15;
  WriteRegistry();
  m_written.clear();
  m_cancelled = m_closeWhenStopped = m_quietClose = m_dataGone = false;
  m_status->clear();
  // The run works from this copy, so nothing that changes in the members or controls while events
  // are handled can alter a file halfway.
  m_run = {m_Path, m_Start, m_Stop, m_Interval, m_DateMode, m_TimeMode, m_csvCheck->isChecked(),
           m_hiLowCheck->isChecked(), m_multiple->isChecked()};
  // Equal instants are allowed and give a range of at least one sample.
  if (Instant(m_Stop) < Instant(m_Start)) {
    Platform::GetPrompter().MsgBox("The stop date is before the start date: no file was written.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, windowTitle().toStdString());
    return;
  }
  if (!m_run.multiple && (!m_pNP159 || !m_pNP159->GetPort())) {
    Platform::GetPrompter().MsgBox("There is no current port to export.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, windowTitle().toStdString());
    return;
  }
  // While it runs the window keeps painting, the bars move and Cancel stops
  // it; nothing else takes input, here or in the program's window.
  CTideJob job("The export to CSV files", [this] { StopForExit(); });
  m_running = true;
  LockControls(true);
  m_cancel->show();
  m_portProgress->setRange(0, 10000);
  m_portProgress->setValue(0);
  m_portProgress->show();
  std::vector<std::string> empty;  // the ports without data in the range
  // Only ports without data are collected, for one message at the end. A failed write has already
  // been reported by ExportTide, and the run goes on with the next port.
  const auto exportOne = [&](CTidalPort* port, const std::string& stem, int ordinal) {
    if (ExportTide(port, stem, ordinal) == ExportOutcome::NoData) empty.push_back(stem);
  };
  if (m_run.multiple) {
    // The rows ticked when the run started, with their numbers.
    std::vector<std::pair<int, std::string>> ticked;
    for (int row = 0; row < m_portList->GetItemCount(); ++row)
      if (m_portList->GetItemImage(row) == 1) ticked.emplace_back(row, m_portList->GetItemText(row, 0).substr(0, 20));
    // Each port has 100 units: with three ports the range is 0 to 300, and halfway through the
    // second the bar stands at 100 + 50 = 150. At least one port is assumed, because Qt shows a
    // bar with the range 0 to 0 as a busy indicator.
    m_allProgress->setRange(0, 100 * std::max<int>(1, static_cast<int>(ticked.size())));
    m_allProgress->setValue(0);
    m_allProgress->show();
    int exported = 0;
    int lastRow = -1;
    if (m_pNP159) {
      for (const auto& [row, number] : ticked) {
        if (m_cancelled) break;
        CTidalPort* port = m_pNP159->FindPort(number.c_str(), m_HintIndex);
        if (port) {
          // The data's names are Windows-1252; file names and what is shown are UTF-8.
          exportOne(port,
                    Platform::Text::Cp1252ToUtf8(StringPrintf("%s - %s", port->m_Number.c_str(), port->m_Name.c_str())),
                    exported);
          // Leaving before the count keeps a port that was stopped midway out of the progress and
          // out of lastRow.
          if (m_cancelled) break;
          ++exported;
          lastRow = row;
        }
        SetProgress(m_allProgress, 100 * exported, &m_allPeak);
      }
    }
    if (lastRow >= 0) {
      m_portNumber->setCurrentIndex(lastRow);
      m_portName->setCurrentIndex(lastRow);
    }
    m_allProgress->hide();
  } else {
    // A null port means the engine's current one, and the stem is whatever now stands in the file
    // name field. The ordinal has no effect with a single port.
    exportOne(nullptr, m_fileName->text().toStdString(), 0);
  }
  m_portProgress->hide();
  m_cancel->hide();
  LockControls(false);
  m_running = false;

  m_status->setText(Summary());
  if (m_closeWhenStopped) {
    // Escape or the close box stopped the run: what was written is said
    // before the dialog goes; the program's end says nothing more.
    if (!m_quietClose)
      Platform::GetPrompter().MsgBox(Platform::Text::ToCp1252(Summary()),
                                     Platform::Mb::OKOnly | Platform::Mb::Information, windowTitle().toStdString());
    // Calls the base class directly, now that the run is over and its controls are unlocked.
    QDialog::reject();
    return;
  }
  // The summary in the status label already says that the data were read afresh, so the list of
  // empty ports is left out.
  if (m_dataGone) return;
  if (!empty.empty()) {
    std::string text = "There are no tidal data from " + FormatDayOfYear(m_run.start.dayOfYear, m_run.start.year, 1) +
                       " to " + FormatDayOfYear(m_run.stop.dayOfYear, m_run.stop.year, 1) + " for:";
    // The stems were made as UTF-8 for the file names, while the message text is Windows-1252.
    for (const std::string& stem : empty) text += "\n" + Platform::Text::Utf8ToCp1252(stem);
    text += "\nNo file was written for " + std::string(empty.size() == 1 ? "it." : "them.");
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   windowTitle().toStdString());
  }
}

// Only raises the flag; ExportTide sees it at its next progress step and returns before writing
// that port's files.
void CExportTidesToCsv::OnCancelExport() { m_cancelled = true; }

void CExportTidesToCsv::KeepResponsive() {
  // The bars' new values are painted, and a press of Cancel is seen, some
  // twenty times a second: more often would spend the run on painting.
  // Up to 10 ms of events each time: one pass of the event loop takes only
  // the most urgent kind ready, and the bars' repaints, always ready, would
  // starve the rest (an end request from outside among them).
  static QElapsedTimer sinceEvents;
  // The timer is static and therefore shared by successive ports. It is invalid on the very first
  // call, which goes straight through, and it restarts after the events are handled, so their own
  // time does not count towards the 50 ms.
  if (sinceEvents.isValid() && sinceEvents.elapsed() < 50) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  sinceEvents.start();
}

// Moves the window by one: the newest height goes to index 0 and the one at index 6 drops out.
// Copying runs from the old end, as the other direction would spread one value over the array. The
// count stops at 7, a full window.
void CExportTidesToCsv::SetInArray(double height) {
  for (int i = 6; i > 0; --i) m_Window[static_cast<size_t>(i)] = m_Window[static_cast<size_t>(i - 1)];
  m_Window[0] = height;
  if (m_WindowCount < 7) ++m_WindowCount;
}

// Returns 1 for a high at the middle value p[3], -1 for a low and 0 for neither; index 0 is the
// newest. Both halves must run in different directions, and p[3] must strictly exceed or undercut
// its neighbours. For 1.0, 1.2, 1.4, 1.5, 1.4, 1.2, 1.0 the new half falls, the old half does not,
// and 1.5 tops both 1.4s, so the result is 1.
int CExportTidesToCsv::FoundHighLow(const std::array<double, 7>& p) {
  const bool fallingNew = (p[0] < p[2] && p[0] < p[1]) || p[1] < p[2];
  const bool fallingOld = (p[4] < p[6] && p[4] < p[5]) || p[5] < p[6];
  if (fallingNew == fallingOld) return 0;
  if (p[2] < p[3] && p[4] < p[3]) return 1;
  if (p[2] > p[3] && p[4] > p[3]) return -1;
  return 0;
}

std::string CExportTidesToCsv::ZoneText(double zoneOffset) {
  if (zoneOffset == 0) return "UT(GMT)";
  // The sign is put on by hand and the formatter gets the absolute value: -3600 becomes a minus
  // followed by the text for 3600.
  return (zoneOffset < 0 ? "-" : "") + FormatSecondsOfDay(std::fabs(zoneOffset), 0);
}

std::string CExportTidesToCsv::SafeStem(const std::string& stem) {
  std::string safe = stem;
  for (char& c : safe)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return safe;
}

// Collects both texts in memory and touches the disk only at the end, so a cancelled port leaves
// no file. NoData means that neither a height nor a turning point lay in the range; Failed covers
// a missing engine or port, no file type chosen and a write error.
CExportTidesToCsv::ExportOutcome CExportTidesToCsv::ExportTide(CTidalPort* port, const std::string& stem,
                                                                int ordinal) {
  if (!m_pNP159) return ExportOutcome::Failed;
  if (!port) port = m_pNP159->GetPort();
  if (!port) return ExportOutcome::Failed;
  const bool csv = m_run.csv;
  const bool hiLow = m_run.hiLow;
  // Noted at the start so that progress() can tell when the engine has loaded again, after which
  // the port pointer may no longer be used.
  const int loads = m_pNP159->m_Loads;
  if (!csv && !hiLow) return ExportOutcome::Failed;
  const std::string zone = ZoneText(port->m_ZoneOffset);
  const std::string name = SafeStem(stem);
  const std::string csvFile = StringPrintf("%s Hts %s.csv", name.c_str(), zone.c_str());
  const std::string hiLowFile = StringPrintf("%s HiLo %s.txt", name.c_str(), zone.c_str());

  const double step = m_run.interval * 60.0;
  // Times are the port's zone time, on whole minutes from the year's start.
  const double first = std::floor(Instant(m_run.start) / step) * step;
  const double last = std::ceil(Instant(m_run.stop) / step) * step;
  const double span = last - first;
  const bool multiple = m_run.multiple;
  const int timeMode = m_run.timeMode, dateMode = m_run.dateMode;
  const auto progress = [&](double t) {
    // A range inside one step has nothing to divide: the bars stand full.
    const double done = span > 0 ? (t - first) / span : 1.0;
    SetProgress(m_portProgress, static_cast<int>(done * 10000), &m_portPeak);
    if (multiple) SetProgress(m_allProgress, ordinal * 100 + static_cast<int>(done * 100), &m_allPeak);
    KeepResponsive();
    // The port held is gone when the engine read its ports afresh (a frame
    // that does not keep still for jobs): the run stops, writing nothing more.
    if (m_pNP159->m_Loads != loads) m_dataGone = m_cancelled = true;
  };

  // The heights at the interval; the bars move about a hundred times a port.
  std::string csvText, hiLowText;
  if (csv) csvText.reserve(static_cast<size_t>(std::max(0.0, span / step)) * 24 + 64);
  bool anyHeight = false;
  const double samples = span / step;
  // A month at 15 minutes is 31 * 96 = 2976 samples, so every 29th reports progress; a single day
  // has 96, and there each one does.
  const long every = std::max(1L, static_cast<long>(samples / 100));
  long sample = 0;
  // Both ends are included. The times are whole seconds held exactly in a double, so repeated
  // adding does not drift past the last sample.
  for (double t = first; t <= last; t += step, ++sample) {
    if (sample % every == 0) {
      progress(t);
      // Must come directly after progress(), which may have found the port gone; the GetHeight
      // call below would still use it.
      if (m_cancelled) return ExportOutcome::Cancelled;
    }
    int dayOfYear = 0, year = 0;
    double secondsOfDay = 0;
    SecondsToDate(t, &dayOfYear, &year, &secondsOfDay);
    const double height = m_pNP159->GetHeight(dayOfYear, year, secondsOfDay, port);
    // A time without a height gets no line, so gaps in the data show as missing rows. The loop
    // also runs when only the hi/low file is wanted, because it decides whether there are any
    // data.
    if (!HasHeight(height)) continue;
    anyHeight = true;
    if (!csv) continue;
    if (timeMode == 0 && dateMode == 3) {
      // The usual line in one go: "day, year,seconds,height".
      char line[96];
      const int n = std::snprintf(line, sizeof line, "%d, %d,%.0lf,%.2lf\n", dayOfYear, year, secondsOfDay, height);
      // snprintf returns the length the full line needs. If that does not fit, the general code
      // below builds the same line without a limit.
      if (n > 0 && n < static_cast<int>(sizeof line)) {
        csvText.append(line, static_cast<size_t>(n));
        continue;
      }
    }
    const std::string timeField =
        timeMode == 1 ? FormatSecondsOfDay(secondsOfDay, 0) : StringPrintf("%.0lf", secondsOfDay);
    std::string dateField;
    switch (dateMode) {
      case 1: dateField = FormatDayOfYear(dayOfYear, year, 0); break;
      case 2: dateField = FormatDayOfYear(dayOfYear, year, 1); break;
      case 3: dateField = StringPrintf("%d, %d", dayOfYear, year); break;
      default: break;
    }
    // Without a date the field and its comma are both left out, so such lines have two columns.
    if (dateMode == 0)
      csvText += StringPrintf("%s,%.2lf\n", timeField.c_str(), height);
    else
      csvText += StringPrintf("%s,%s,%.2lf\n", dateField.c_str(), timeField.c_str(), height);
  }
  if (hiLow) {
    // The engine's minute-by-minute scan of the year found the turning
    // points already, with the same seven-minute window: a scan of the range
    // alone sees a turning point three minutes after the range's seventh
    // minute at the earliest, and three minutes before its end at the latest.
    m_pNP159->ComputeCurve(port);
    for (const HiLowDef& water : port->m_HiLow) {
      // For a range from 0 to 86400 s, a turning point at 120 s is left out and one at 180 s is
      // kept.
      if (water.time < first + 180 || water.time > last - 180) continue;
      anyHeight = true;
      int d = 0, y = 0;
      double s = 0;
      SecondsToDate(water.time, &d, &y, &s);
      hiLowText += StringPrintf("%s,%s,%.2lf,%c\n", FormatDayOfYear(d, y, 1).c_str(), FormatSecondsOfDay(s, 0).c_str(),
                                water.height, water.kind);
    }
  }
  // Fills the bar and gives a last chance to stop; from here on the files are written without
  // asking again.
  progress(last);
  if (m_cancelled) return ExportOutcome::Cancelled;
  // Heights without a turning point still count as data, so the hi/low file is then written with
  // no lines in it.
  if (!anyHeight) return ExportOutcome::NoData;

  // Each file is written whole under a temporary name, so a failed export
  // never leaves a truncated file behind.
  const std::pair<bool, const std::string*> outputs[] = {{csv, &csvFile}, {hiLow, &hiLowFile}};
  for (const auto& [wanted, file] : outputs) {
    if (!wanted) continue;
    try {
      // Comparing the addresses tells which of the two texts belongs to this file name.
      Platform::Fs::AtomicWrite(m_run.path + *file, file == &csvFile ? csvText : hiLowText);
      // Added only after the write succeeded. If the second file fails, the first stays on disk
      // and in the summary.
      m_written.push_back(*file);
    } catch (const std::exception&) {
      Platform::GetPrompter().MsgBox("Cannot write the file " + m_run.path + Platform::Text::Utf8ToCp1252(*file),
                                     Platform::Mb::OKOnly | Platform::Mb::Exclamation, windowTitle().toStdString());
      return ExportOutcome::Failed;
    }
  }
  return ExportOutcome::Written;
}
