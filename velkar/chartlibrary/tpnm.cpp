/*
 * Builds two index files from folders of notice texts, loads them, and lists and shows notices
 * from the loaded copy. CreateTPNMDat writes the indexes and reads them back, while InitTPNM only
 * reads. ListTPNM matches a chart's codes against the chart index and notes in the shared rowMap
 * which entry each row stands for. ShowTPNM takes a row back through that map, or counts titled
 * general entries, and rebuilds the file name from year and number. A chart row therefore has a
 * meaning only after a ListTPNM made on the index now loaded.
 */
#include "velkar/chartlibrary/tpnm.h"

#include <QDebug>
#include <QListWidget>

#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/db_text.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/module_hooks.h"

namespace TPNM {

namespace {

namespace stdfs = std::filesystem;
using ChartFields::Mid;

constexpr const char* kChartIndexFile = "tpnmc.dat";
constexpr const char* kGeneralIndexFile = "tpnmg.dat";
constexpr const char* kNoticePattern = "??_?????.txt";

// The notice folders always follow the chart data folder in use now.
stdfs::path NoticeFolder() { return Platform::Fs::Resolve(Globals::S().ChartDataFolder, "Temp_nm"); }
stdfs::path GeneralFolder() { return Platform::Fs::Resolve(NoticeFolder(), "general"); }
stdfs::path DatFile(const char* name) { return Platform::Fs::Resolve(Globals::S().ChartDatFolder, name); }

// A text of decimal digits only, as a number; nothing for anything else.
std::optional<long> Digits(const std::string& text, size_t maxDigits) {
  // The length limit keeps std::stol within range, and the empty text is refused because std::stol
  // would throw on it. "05" gives 5, "5a" nothing.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stol(text);
}

std::vector<NoticeIndexRecord> ReadIndex(const char* name) {
  std::vector<NoticeIndexRecord> index(1);
  const auto file = Platform::Fs::Find(Globals::S().ChartDatFolder, name);
  if (!file) return index;
  const std::vector<std::string> lines = Platform::Fs::ReadLines(*file);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find_first_not_of(' ') == std::string::npos) continue;
    std::string year, number, title;
    // An error raised while the fields are taken is swallowed and only makes read false, so a
    // damaged line costs its own entry, not the index.
    const bool read = Platform::CatchVbError(
        [&] {
          DbText::Reader r(lines[k]);
          year = r.Text();
          number = r.Text();
          title = r.Text();
        },
        [](const Platform::VbError&) {});
    // Four digits reach 9999 and nine reach 999999999, so the casts to int16_t and int32_t below
    // cannot overflow.
    const auto y = Digits(year, 4);
    const auto n = Digits(number, 9);
    if (!read || !y || !n) {
      qWarning().noquote() << "ReadTPNMDat:" << name << "line" << (k + 1)
                           << "has no numeric year and number and is skipped";
      continue;
    }
    index.push_back({static_cast<int16_t>(*y), static_cast<int32_t>(*n), title});
  }
  return index;
}

// One index file from the notice files of a folder, in listing order.
void WriteIndex(const stdfs::path& folder, const char* name) {
  DbText::Writer w;
  for (const std::string& file : Platform::Fs::List(folder, kNoticePattern)) {
    const std::string bytes = Platform::Fs::ReadAll(folder / file);
    if (bytes.empty()) continue;
    // Without a line end the whole file is the title. A file that starts with a line end gets an
    // empty title: its line is written, but ListTPNM and GeneralRow pass over the entry.
    const std::string title = bytes.substr(0, bytes.find_first_of("\r\n"));
    // 05_00123.txt gives the fields 05 and 00123. The pattern asks for no digits, so a line may be
    // written that ReadIndex then skips.
    w.Text(file.substr(0, 2));
    w.Text(file.substr(3, 5));
    w.Text(title);  // the writer turns double quotes into apostrophes
    w.EndLine();
  }
  Platform::Fs::AtomicWrite(DatFile(name), w.Bytes());
}

std::string TwoDigits(long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

// Puts back the leading zeros lost when the index was read as numbers: year 5, number 123 gives
// 05_00123.txt.
std::string NoticeFileName(const NoticeIndexRecord& e) {
  return TwoDigits(e.Year, 2) + "_" + TwoDigits(e.Number, 5) + ".txt";
}

// The row-th (from 1) general notice with a title.
const NoticeIndexRecord* GeneralRow(int row) {
  // Counts just as ListTPNM fills the general rows: with only entry 2 untitled, row 2 is entry 3.
  // The pointer goes into the index and is good until that is read again.
  int seen = 0;
  for (size_t k = 1; k < S().generalIndex.size(); ++k)
    if (!S().generalIndex[k].Title.empty() && ++seen == row) return &S().generalIndex[k];
  return nullptr;
}

// A double click on a notice list: nothing without a selected row or on "None".
void OnDoubleClick(QListWidget* list, const char* kind) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty() || list->currentRow() < 0) return;
  if (list->currentItem()->text() == QStringLiteral("None")) return;
  ShowTPNM(kind, static_cast<int16_t>(list->currentRow() + 1));
}

// Lists the notices even without a form, so that rowMap follows the open chart. Rows are appended
// and signals connected with no clearing first, so it counts on a form whose lists are still new.
void FillChartInfoLists() {
  ChartInfo::FrmChartInfo* form = ChartInfo::S().form;
  const NoticeRows rows = ListTPNM(Chart::S().header.notices);
  if (!form) return;
  for (const std::string& r : rows.chart) form->ListChartNM()->addItem(Platform::Text::FromCp1252(r));
  for (const std::string& r : rows.general) form->ListGeneralNM()->addItem(Platform::Text::FromCp1252(r));
  QObject::connect(form->ListChartNM(), &QListWidget::itemDoubleClicked, form,
                   [list = form->ListChartNM()] { OnDoubleClick(list, "Chart"); });
  QObject::connect(form->ListGeneralNM(), &QListWidget::itemDoubleClicked, form,
                   [list = form->ListGeneralNM()] { OnDoubleClick(list, "General"); });
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

FrmTPNM::FrmTPNM(QWidget* parent) : Common::DialogForm(parent) {
  setObjectName(QStringLiteral("FrmTPNM"));
  setWindowTitle(QStringLiteral("Temporary & Preliminary Notices to Mariners"));
  setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QStringLiteral("TxtTPNM"));
  m_text->setFrameShape(QFrame::NoFrame);
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text->setReadOnly(true);
  resize(Px(7200), Px(5400));
  StandardLoad();
}

void FrmTPNM::resizeEvent(QResizeEvent* event) {
  Common::DialogForm::resizeEvent(event);
  m_text->setGeometry(0, 0, width(), height());
}

void InitTPNM() {
  Reset();
  ReadTPNMDat();
}

void ReadTPNMDat() {
  S().chartIndex = ReadIndex(kChartIndexFile);
  S().generalIndex = ReadIndex(kGeneralIndexFile);
}

NoticeRows ListTPNM(const std::vector<std::string>& codes) {
  NoticeRows rows;
  S().rowMap.clear();
  if (codes.empty()) {
    rows.chart.push_back("None");
  } else {
    const std::vector<NoticeIndexRecord>& index = S().chartIndex;
    for (const std::string& code : codes) {
      // xx0500123 gives year 5 and number 123, compared as numbers with the index. A code that
      // does not parse or finds no entry adds no row, so the list can be empty without showing
      // "None".
      const auto year = Digits(Mid(code, 3, 2), 2);
      const auto number = Digits(Mid(code, 5, 5), 5);
      if (!year || !number) continue;
      for (size_t k = 1; k < index.size(); ++k) {
        const NoticeIndexRecord& e = index[k];
        if (e.Title.empty() || e.Year != *year || e.Number != *number) continue;
        rows.chart.push_back(e.Title);
        // Pushed together with the title, so that rowMap[r - 1] belongs to chart row r. The first
        // match wins over later duplicates.
        S().rowMap.push_back(static_cast<int16_t>(k));
        break;
      }
    }
  }
  for (size_t k = 1; k < S().generalIndex.size(); ++k)
    if (!S().generalIndex[k].Title.empty()) rows.general.push_back(S().generalIndex[k].Title);
  return rows;
}

void ShowTPNM(const std::string& kind, int16_t row) {
  if (row <= 0) return;
  stdfs::path file;
  if (kind == "Chart") {
    if (static_cast<size_t>(row) > S().rowMap.size()) return;
    const size_t entry = static_cast<size_t>(S().rowMap[static_cast<size_t>(row) - 1]);
    // The index may have been read again, and be shorter, since the map was made.
    if (entry >= S().chartIndex.size()) return;
    file = NoticeFolder() / NoticeFileName(S().chartIndex[entry]);
  } else if (kind == "General") {
    const NoticeIndexRecord* e = GeneralRow(row);
    if (!e) return;
    file = GeneralFolder() / NoticeFileName(*e);
  } else {
    return;
  }
  std::string text;
  const bool read = Platform::ErrorTail("ShowTPNM", [&] {
    const stdfs::path found = Platform::Fs::Resolve(file);
    const std::string bytes = Platform::Fs::ReadAll(found);
    // The notice is shown less its last character (its closing line end).
    if (bytes.empty()) Platform::Raise(5, "The notice file " + found.string() + " is empty.");
    text = bytes.substr(0, bytes.size() - 1);
  });
  if (!read) return;
  FrmTPNM form;
  form.TxtTPNM()->setPlainText(Platform::Text::FromCp1252(text));
  Platform::GetPrompter().ShowModal(&form, "FrmTPNM");
}

void CreateTPNMDat() {
  WriteIndex(NoticeFolder(), kChartIndexFile);
  WriteIndex(GeneralFolder(), kGeneralIndexFile);
  // Memory follows the new files, but rowMap keeps the old positions until the next ListTPNM.
  ReadTPNMDat();
}

void Install() {
  MainModules::H().InitTPNM = [] { InitTPNM(); };
  ChartLibraryServices::H().ListTPNM = [] { FillChartInfoLists(); };
}

}  // namespace TPNM
