/*
 * Reads issue and notice data of charts from a CD and shows it in a modal window, for one chart or
 * for the whole CD. IsVozeCD identifies the disc first; a name starting with RC or WK then decides
 * how it is read. A line of chart.cat gives a chart's catalogue fields and its header file the
 * others. Results go to State, as `single` or as `cdList`, whose entry 0 is unused, and
 * FillCDChartList copies them to the grid. State and its grid outlive the window, so the
 * constructor ties them to its widgets and the destructor unties them.
 */
#include "velkar/chartlibrary/licence_data_cd.h"

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartlibrary/cd_marker.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"

namespace LicenceDataCD {

namespace {

namespace stdfs = std::filesystem;
namespace Mb = Platform::Mb;
using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Trim;

constexpr const char* kViewerTitle = "CD Licence Data";
constexpr const char* kInsertCd = "Insert an VOZE CD into your drive";
constexpr int kSingleOption = 0;
constexpr int kAllOption = 1;

// The default title is evaluated at each call, so it follows the current ProgramTitle.
int Ask(const std::string& text, int flags, const std::string& title = Globals::S().ProgramTitle) {
  return Platform::GetPrompter().MsgBox(text, flags, title);
}

void Status(const std::string& text) { MainWindowServices::SetStatusPanel(1, text); }

// Without a window the single chart option counts as chosen, so FillCDChartList does not need one.
int Option() {
  const FrmLicenceDataCD* form = S().form;
  return form ? form->ComboList()->currentIndex() : kSingleOption;
}

std::optional<stdfs::path> FindOnCd(const std::string& path, const std::string& relative) {
  return Platform::Fs::Find(path, relative);
}

// Lines 1, 2 and 4 of a header file into the record; false when the file
// has fewer than four lines.
bool ReadHeaderFields(const stdfs::path& header, CDChartDataRecord& r) {
  std::ifstream in(header, std::ios::binary);
  std::string bytes(4096, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  const std::vector<std::string> lines = Platform::Fs::SplitLines(bytes);
  if (lines.size() < 4) return false;
  r.FileIssueDate = DateText(Mid(lines[0], 14, 8));
  r.NtoMNo = NoticeText(Mid(lines[1], 1, 9));
  r.Version = Mid(lines[3], 10, 3);
  r.IssueNumber = Mid(lines[3], 13, 3);
  return true;
}

// The catalogue's fields of a record line (columns up to 168 are needed).
bool FromRecord(const std::string& line, bool withUpdate, CDChartDataRecord& r) {
  // 168 is the end of the CD name, which callers take from the same line: ten characters from
  // column 159. A line that passes can be cut into its fields without further length checks.
  if (line.size() < 168) return false;
  r.Number = Mid(line, 3, 8);
  r.ChartIssueDate = DateText(Mid(line, 11, 8));
  if (withUpdate) r.UpdateNtoMNo = NoticeText(Mid(line, 148, 9));
  return true;
}

// Entries left out of one reading, told once at its end.
struct Skipped {
  int count = 0;
  void Tell() const {
    if (count == 0) return;
    Ask(std::to_string(count) + (count == 1 ? " entry" : " entries") +
            " of the CD's catalogue could not be read and " + (count == 1 ? "was" : "were") + " left out.",
        Mb::OKOnly | Mb::Exclamation);
  }
};

// The catalogue lookups of this module read a CD's main catalogue.
class MainCatalogue {
 public:
  // Changes a setting shared with the rest of the program for the lifetime of this object. The
  // destructor puts the old value back on each way out of the scope, early returns and thrown
  // errors included.
  MainCatalogue() : m_saved(ChartCat::GetChartCatSubFolder()) { ChartCat::SetChartCatSubFolder(""); }
  ~MainCatalogue() { ChartCat::SetChartCatSubFolder(m_saved); }
  MainCatalogue(const MainCatalogue&) = delete;
  MainCatalogue& operator=(const MainCatalogue&) = delete;

 private:
  std::string m_saved;
};

}  // namespace

State& S() {
  static State state;
  return state;
}

// Leaves `form` alone, because the window's constructor and destructor maintain that pointer.
void Reset() {
  State& s = S();
  s.cdList.clear();
  s.single = {};
  s.grid.ClearRows();
  s.grid.ClearColumns();
}

std::string DateText(const std::string& yyyymmdd) {
  const std::optional<double> day = GenFuncs::TryParseDateText(yyyymmdd);
  if (!day || *day == 0) return {};
  // Day numbers count from 30 December 1899, so 36526 is 1 January 2000. Day 0 was turned into an
  // empty text above, and the cast drops a time of day.
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(*day));
  return Platform::Text::ToCp1252(QLocale().toString(date, QLocale::ShortFormat));
}

std::string NoticeText(const std::string& nine) {
  // A blank field gives an empty text instead of a lone underscore; "202300145" becomes
  // "2023_00145".
  if (Trim(nine).empty()) return {};
  return Mid(nine, 1, 4) + "_" + Mid(nine, 5, 5);
}

std::optional<std::string> ReadRecordLine(const stdfs::path& chartCat, double offsetNumber) {
  std::error_code ec;
  const auto size = stdfs::file_size(chartCat, ec);
  if (ec) return std::nullopt;
  // The number can come from text on the CD, so it is checked before the seek. An offset equal to
  // the file size is refused too, since no byte follows it.
  const std::optional<int64_t> offset = ChartSet::OffsetWithin(offsetNumber, size);
  if (!offset || static_cast<uintmax_t>(*offset) >= size) return std::nullopt;
  std::ifstream in(chartCat, std::ios::binary);
  in.seekg(*offset);
  // Up to 512 bytes are read and the part before the first CR or LF is kept, so a longer line
  // comes back cut at 512. Near the end of the file the buffer shrinks to what was there.
  std::string line(512, '\0');
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return line.substr(0, line.find_first_of("\r\n"));
}

// ---- FrmLicenceDataCD

FrmLicenceDataCD::FrmLicenceDataCD(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmLicenceDataCD"));
  setWindowTitle(QString::fromLatin1(kViewerTitle));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(8100, 5400);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(Twips(120, 60, 7860, 840));
  auto* optionsLabel = new QLabel(QStringLiteral("Options"), frame);
  optionsLabel->setGeometry(Twips(120, 60, 2760, 255));
  m_list = new QComboBox(frame);
  m_list->setObjectName(QStringLiteral("ComboList"));
  m_list->setGeometry(Twips(120, 360, 2760, 330));
  auto* searchLabel = new QLabel(QStringLiteral("Search for chart number"), frame);
  searchLabel->setGeometry(Twips(3000, 60, 2400, 255));
  m_search = new QLineEdit(frame);
  m_search->setObjectName(QStringLiteral("TxtSearch"));
  m_search->setGeometry(Twips(3000, 360, 2400, 330));
  m_searchButton = new QPushButton(QStringLiteral("&Search"), frame);
  m_searchButton->setObjectName(QStringLiteral("ComSearch"));
  m_searchButton->setGeometry(Twips(5640, 330, 1320, 375));
  m_searchButton->setDefault(true);
  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName(QStringLiteral("PicLicenceData"));
  m_picture->setGeometry(Twips(120, 1020, 7860, 4200));
  m_scroll = new QScrollBar(this);
  m_scroll->setObjectName(QStringLiteral("VScroll1"));
  m_search->installEventFilter(this);
  // Must come before InitCDChartList, which finds the window through State and attaches the grid
  // to its picture and scroll bar.
  S().form = this;
  InitCDChartList();

  connect(m_list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int option) {
    Platform::ErrorTail("ComboList_Click", [this, option] {
      if (option == kAllOption) {
        m_searchButton->setEnabled(false);
        // Going back to the single option sends this signal again, and that nested call enables
        // the search button. The same happens after a declined question and after a failed
        // reading.
        if (!AskReadAllData()) m_list->setCurrentIndex(kSingleOption);
      } else {
        m_searchButton->setEnabled(true);
      }
    });
  });
  connect(m_searchButton, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("ComSearch_Click", [this] {
      const std::string text = Platform::Text::ToCp1252(m_search->text());
      if (m_list->currentIndex() == kSingleOption && !text.empty()) SingleChartSearch(text);
    });
  });
  // In the list of all charts the selection follows the typing. An emptied box matches the first
  // entry, since an empty text is the beginning of any number.
  connect(m_search, &QLineEdit::textChanged, this, [this] {
    Platform::ErrorTail("TxtSearch_Change", [this] {
      if (m_list->currentIndex() == kAllOption) FindChartInCDList(Platform::Text::ToCp1252(m_search->text()));
    });
  });
  StandardLoad();
}

FrmLicenceDataCD::~FrmLicenceDataCD() {
  // The grid would otherwise keep pointers to the picture and scroll bar, which are destroyed with
  // the window. They still exist here, as child widgets are deleted after this body has run.
  FreeCDChartList();
  if (S().form == this) S().form = nullptr;
}

bool FrmLicenceDataCD::eventFilter(QObject* watched, QEvent* event) {
  // The mouse click that brings the focus also places the cursor, which would undo a selection
  // made now. The zero timer selects the text once that event has been handled.
  if (watched == m_search && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, m_search, [this] { m_search->selectAll(); });
  return DialogForm::eventFilter(watched, event);
}

// ---- the module

void InitCDChartList() {
  State& s = S();
  Common::cListBox& grid = s.grid;
  grid.ClearColumns();
  grid.ClearRows();
  struct Column {
    const char* title;
    int width;
  };
  for (const Column& c : {Column{"Number", 50}, Column{"File Issue Date", 85}, Column{"Chart Issue Date", 90},
                          Column{"NtoM No.", 75}, Column{"Update NtoM No.", 95}, Column{"Version", 50},
                          Column{"Issue Number", 70}})
    grid.AddColumn(c.title, c.width);
  grid.RowLines(true);
  grid.ColumnLines(true);
  grid.WidenToText(true);
  // Without a window just the columns are made.
  if (FrmLicenceDataCD* form = s.form) {
    Common::AttachListBox(grid, form->PicLicenceData(), form->VScroll1());
    // Grid rows count from 1, and FindChartInCDList uses the row number as the scroll value.
    form->VScroll1()->setMinimum(1);
    form->VScroll1()->setPageStep(3);
    // Clearing and filling the box changes its current index. Unblocked, that would run the
    // option's handler once it is connected.
    const QSignalBlocker quiet(form->ComboList());
    form->ComboList()->clear();
    form->ComboList()->addItems({QStringLiteral("Search for single chart"), QStringLiteral("View all charts on CD")});
    form->ComboList()->setCurrentIndex(kSingleOption);
    form->ComSearch()->setEnabled(true);
  }
}

void FreeCDChartList() {
  State& s = S();
  s.cdList.clear();
  s.grid.ClearRows();
  s.grid.Canvas(nullptr);
  s.grid.VScrollBar(nullptr);
}

void FillCDChartList() {
  State& s = S();
  Common::cListBox& grid = s.grid;
  // Read before the rows are cleared, so that refilling the list can keep the selection.
  const int selected = grid.Selected();
  grid.ClearRows();
  auto put = [&grid](int row, const CDChartDataRecord& r) {
    const std::string* fields[] = {&r.Number, &r.FileIssueDate, &r.ChartIssueDate, &r.NtoMNo,
                                   &r.UpdateNtoMNo, &r.Version, &r.IssueNumber};
    // Grid columns count from 1 and the array from 0; the array's order must match the column
    // titles in InitCDChartList.
    for (int c = 0; c < 7; ++c) grid.Item(c + 1, row, *fields[c]);
  };
  if (Option() == kAllOption) {
    for (size_t r = 1; r < s.cdList.size(); ++r) put(static_cast<int>(r), s.cdList[r]);
    // Keeps the selection within the rows: 12 becomes 5 in a list of 5 rows, nothing selected
    // becomes row 1, and an empty list gives 0.
    grid.Selected(std::min(std::max(selected, 1), grid.Rows()));
  } else if (!s.single.Number.empty()) {
    put(1, s.single);
    grid.Selected(1);
  }
  if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
}

// Returns the disc's name, or an empty text when the user gives up. `path` may be filled even
// then, so callers have to go by the returned name.
std::string IsVozeCD(std::string& path) {
  path = Common::InputFolderPath("Enter path to CD drive", Registry::ReadSetting(Registry::Setting::PathChartCD));
  if (path.empty()) return {};
  std::string id;
  Platform::ErrorTail("IsVozeCD", [&] {
    for (;;) {
      const int error = Common::CheckFolder(path);
      // Device unavailable, disk not ready and path not found can be cured by inserting a disc, so
      // the same path is tried again on Retry. Another error goes on to the question below as if
      // no marker had been found.
      if (error == 68 || error == 71 || error == 76) {
        if (Ask(Platform::ErrorDescription(error), Mb::RetryCancel) == Mb::Retry) continue;
        return;
      }
      const std::optional<CdMarker::Marker> marker = error == 0 ? CdMarker::Read(path) : std::nullopt;
      if (marker) {
        const std::string kind = marker->Kind();
        if (kind == CdMarker::kChartCdKind || kind == CdMarker::kUpdateCdKind) {
          id = marker->Name();
          return;
        }
        // After this message the loop still goes on to the question below, so the user can change
        // the disc and retry.
        if (kind == CdMarker::kSecondUpdateKind) Ask("This bit only works on the normal Cd's", Mb::OKOnly);
      }
      if (Ask(kInsertCd, Mb::RetryCancel | Mb::Exclamation, kViewerTitle) != Mb::Retry) return;
    }
  });
  return id;
}

bool ReadAllChartCDData(const std::string& path, const std::string& id) {
  State& s = S();
  bool ok = false;
  Skipped skipped;
  Platform::ErrorTail("ReadAllChartCDData", [&] {
    ChartFields::BusyPointer busy;
    // Clears the status text on each way out, also when the Raise below or a reading error leaves
    // the block.
    Platform::ScopeGuard clear([] { Status(""); });
    Status("Reading licence data from " + Trim(id) + " CD");
    const auto ptr = FindOnCd(path, "chartcat\\chart.ptr");
    const auto cat = FindOnCd(path, "chartcat\\chart.cat");
    if (!ptr || !cat) Platform::Raise(53, "File not found: " + path + "chartcat/chart." + (ptr ? "cat" : "ptr"));
    const std::string pointers = Platform::Fs::ReadAll(*ptr);
    // The rows are collected apart and moved into State at the end, so an error on the way leaves
    // the earlier list as it was.
    std::vector<CDChartDataRecord> rows(1);
    // A pointer entry is 16 characters and a two-byte line end: 36 bytes make two entries, and one
    // more place is for the unused entry 0.
    rows.reserve(pointers.size() / 18 + 1);
    if (pointers.size() % 18 != 0) ++skipped.count;
    for (const std::string& line : Platform::Fs::SplitLines(pointers)) {
      if (line.empty()) continue;
      // The last 8 characters are the byte offset of the chart's line in chart.cat. A line that is
      // too short gives an empty text and is counted as skipped below.
      const std::string offsetText = line.size() >= 16 ? line.substr(line.size() - 8) : std::string();
      const std::optional<std::string> record =
          Trim(offsetText).empty() ? std::nullopt
                                   : ReadRecordLine(*cat, ChartFields::Number(offsetText));
      CDChartDataRecord r;
      if (!record || !FromRecord(*record, false, r)) {
        ++skipped.count;
        continue;
      }
      // The catalogue also lists charts of other CDs. Those are passed over without being counted,
      // as is a chart whose header file is not found below. The ten characters are compared
      // untrimmed.
      if (Mid(*record, 159, 10) != id) continue;
      const std::string header = GenFuncs::GetChartHeaderPath(r.Number);
      if (header.empty()) {
        ++skipped.count;
        continue;
      }
      const auto file = FindOnCd(path, header);
      if (!file) continue;
      if (!ReadHeaderFields(*file, r)) {
        ++skipped.count;
        continue;
      }
      rows.push_back(std::move(r));
    }
    s.cdList = std::move(rows);
    ok = true;
  });
  // Told after the block has ended, so the busy pointer is gone, and told even when an error
  // stopped the reading.
  skipped.Tell();
  return ok;
}

bool ReadAllUpdateCDData(const std::string& path, const std::string& id) {
  State& s = S();
  Skipped skipped;
  const bool ok = Platform::ErrorTail("ReadAllUpdateCDData", [&] {
    ChartFields::BusyPointer busy;
    Platform::ScopeGuard clear([] { Status(""); });
    MainCatalogue main;
    Status("Reading licence data from " + Trim(id) + " update CD");
    // Unlike ReadAllChartCDData this fills the list in State directly, so a reading that stops
    // halfway leaves the rows made so far.
    s.cdList.assign(1, {});
    const auto cat = FindOnCd(path, "chartcat\\chart.cat");
    for (int folder = 0; folder <= 50; ++folder) {
      // Folder names have three digits: 7 gives "007" and 42 gives "042".
      const std::string three = (folder < 10 ? "00" : "0") + std::to_string(folder);
      const auto dir = FindOnCd(path, "raschts\\" + three);
      std::error_code ec;
      if (!dir || !stdfs::is_directory(*dir, ec)) continue;
      for (const std::string& entry : Platform::Fs::List(*dir, "*", Platform::Fs::ListKind::Both)) {
        const std::string name = entry.size() < 8 ? Fixed(entry, 8) : entry;
        // The row is added before the look-up, so an entry without a readable catalogue record
        // keeps a blank row. A negative position ends the whole reading, while 0 passes on to the
        // next entry.
        s.cdList.emplace_back();
        const int32_t position = ChartCat::FindChartCatRecord(path, name, false);
        if (position < 0) return;
        if (position == 0) continue;
        // FindChartCatRecord counts positions from 1 and ReadRecordLine seeks from 0, so position
        // 1 is offset 0.
        const std::optional<std::string> record = cat ? ReadRecordLine(*cat, position - 1) : std::nullopt;
        CDChartDataRecord r;
        if (!record || !FromRecord(*record, true, r)) {
          ++skipped.count;
          continue;
        }
        const std::string n = Trim(name);
        // A missing or short header file does not cost the row: ReadHeaderFields changes nothing
        // when it fails, and the catalogue fields are stored below.
        if (GenFuncs::IsValidChartNumber(n))
          if (const auto header = Platform::Fs::Find(*dir, n + "\\" + n + ".HDR"))
            if (!ReadHeaderFields(*header, r)) ++skipped.count;
        s.cdList.back() = r;
      }
    }
  });
  skipped.Tell();
  return ok;
}

bool ReadAllData() {
  bool result = false;
  Platform::ErrorTail("ReadAllData", [&] {
    std::string path;
    const std::string id = IsVozeCD(path);
    // rfind with position 0 tests just the beginning of the name. An empty name from a cancelled
    // question fits neither branch and gives false.
    if (id.rfind("RC", 0) == 0)
      result = ReadAllChartCDData(path, id);
    else if (id.rfind("WK", 0) == 0)
      result = ReadAllUpdateCDData(path, id);
  });
  return result;
}

// False tells the window to return to the single chart option; the grid is refilled after a
// successful reading only.
bool AskReadAllData() {
  if (Ask("Reading the licence data for all charts on the CD\r\nmay take a little time.Do you wish to continue.",
          Mb::YesNo | Mb::Question) == Mb::No)
    return false;
  if (!ReadAllData()) return false;
  FillCDChartList();
  return true;
}

void SingleChartSearch(const std::string& typed) {
  Platform::ErrorTail("SingleChartSearch", [&] {
    std::string path;
    const std::string id = IsVozeCD(path);
    if (id.empty()) return;
    MainCatalogue main;
    // Catalogue numbers are 8 characters wide, so a shorter typed number is padded with blanks
    // before the look-up.
    const std::string number = typed.size() < 8 ? Fixed(typed, 8) : typed;
    const int32_t position = ChartCat::FindChartCatRecord(path, number, false);
    if (position <= 0) return;
    const auto cat = FindOnCd(path, "chartcat\\chart.cat");
    const std::optional<std::string> record = cat ? ReadRecordLine(*cat, position - 1) : std::nullopt;
    const bool update = id.rfind("WK", 0) == 0;
    CDChartDataRecord r;
    if (!record || !FromRecord(*record, update, r)) {
      Skipped{1}.Tell();
      return;
    }
    const std::string n = Trim(number);
    const std::string header = GenFuncs::GetChartHeaderPath(number);
    const std::string headerPath = path + Platform::Fs::FromBackslash(header).string();
    if (id.rfind("RC", 0) == 0) {
      const std::string cd = Mid(*record, 159, 10);
      // The catalogue knows charts of other CDs as well, so the user is told which CD to insert
      // instead of getting a missing file message.
      if (cd != id) {
        Ask("Chart " + n + " is on chart CD " + cd, Mb::OKOnly | Mb::Information);
        return;
      }
      const auto file = header.empty() ? std::nullopt : FindOnCd(path, header);
      if (!file) {
        Ask("Cannot find " + headerPath, Mb::OKOnly | Mb::Exclamation);
        return;
      }
      if (!ReadHeaderFields(*file, r)) {
        Skipped{1}.Tell();
        return;
      }
    } else if (update) {
      const std::string folder = Common::GetFolderOfPath(header);
      std::error_code ec;
      // The last character of the folder text, its separator, is cut off. The test for an empty
      // header comes first, so that cut is not made on an empty path.
      const auto dir = header.empty() ? std::nullopt : FindOnCd(path, folder.substr(0, folder.size() - 1));
      if (!dir || !stdfs::is_directory(*dir, ec)) {
        Ask("Chart " + n + " is not on this Update CD.", Mb::OKOnly | Mb::Information);
        return;
      }
      // Without a header file the chart is still shown, with the fields from the catalogue alone.
      if (const auto file = Platform::Fs::Find(*dir, n + ".HDR")) ReadHeaderFields(*file, r);
    } else {
      return;
    }
    // Set after the last check, so a search that ends early leaves the chart shown before.
    S().single = r;
    FillCDChartList();
  });
}

void FindChartInCDList(const std::string& text) {
  State& s = S();
  Common::cListBox& grid = s.grid;
  if (text.size() <= 8) {
    for (size_t r = 1; r < s.cdList.size(); ++r) {
      // The text has to match the beginning of the number, and the first match in list order wins:
      // "12" finds "1234".
      if (s.cdList[r].Number.compare(0, text.size(), text) != 0 || s.cdList[r].Number.size() < text.size()) continue;
      grid.Selected(static_cast<int>(r));
      if (FrmLicenceDataCD* form = s.form) {
        // A scroll bar limits its value to its maximum, so the maximum is raised first when the
        // row lies beyond it.
        form->VScroll1()->setMaximum(std::max(form->VScroll1()->maximum(), static_cast<int>(r)));
        form->VScroll1()->setValue(static_cast<int>(r));
      }
      if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
      return;
    }
  }
  Ask("The specified chart is not on this CD", Mb::OKOnly | Mb::Exclamation);
}

// The list of a whole CD is dropped at each opening, but `single` is kept, so the window opens
// with the chart found last. The form is a local object: its destructor detaches the grid when
// this function ends.
void ShowCDChartData() {
  S().cdList.clear();
  FrmLicenceDataCD form;
  form.setWindowTitle(QStringLiteral("Licence Data"));
  FillCDChartList();
  Platform::GetPrompter().ShowModal(&form, "FrmLicenceDataCD");
}

void Install() { ChartLibraryServices::H().ShowCDChartData = [] { ShowCDChartData(); }; }

}  // namespace LicenceDataCD
