/*
 * Shows a flat table of texts with an icon per row, and turns such a table into CSV, spreadsheet
 * XML or printed lines. Columns go in first, since SetItemText refuses a column that does not
 * exist; images may come before or after the rows, because a row remembers its image number. On a
 * click the base button calls the virtual Export. That takes a snapshot from Rows, with the
 * headings as row 0, and hands it to a static formatter that needs no widget.
 */
#include "outside/controls/list_ctrl.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <exception>

#include "common/controls/control_support.h"
#include "outside/controls/print.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace {

// The image number has a role of its own, so it outlives an icon that can not be shown yet.
constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTreeWidget(parent) {
  // The list's highlight colour: a pale yellow (255, 255, 153).
  m_HighlightColour = 255u | (255u << 8) | (153u << 16);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A QTreeWidget starts with one column, which would otherwise remain beside the inserted ones.
  setColumnCount(0);
}

int CMyListCtrl::InsertColumn(int column, const std::string& heading, int format, int width, int /*subItem*/) {
  const int count = columnCount();
  column = std::clamp(column, 0, count);
  // The headings are collected before the count changes, because setHeaderLabels below sets them
  // all anew from this list.
  QStringList headings;
  for (int i = 0; i < count; ++i) headings << headerItem()->text(i);
  headings.insert(column, Platform::Text::FromCp1252(heading));
  // Rows move their texts one column on.
  for (int r = 0; r < topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = topLevelItem(r);
    // Going from right to left reads each text before it is overwritten. With three columns and an
    // insert at 1, text 2 moves to 3 and text 1 to 2, then column 1 is blanked.
    for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
    item->setText(column, QString());
  }
  setColumnCount(count + 1);
  setHeaderLabels(headings);
  // Any format other than 1 or 2 counts as left.
  const Qt::Alignment align = format == 1 ? Qt::AlignRight : format == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  headerItem()->setTextAlignment(column, align | Qt::AlignVCenter);
  if (width > 0) setColumnWidth(column, width);
  return column;
}

void CMyListCtrl::AdjustColumnWidth() {
  for (int c = 0; c < columnCount(); ++c) {
    resizeColumnToContents(c);
    // The heading is measured with 16 pixels added: contents 40 wide under a heading 50 wide give
    // a column of 66.
    const int heading = header()->fontMetrics().horizontalAdvance(headerItem()->text(c)) + 16;
    setColumnWidth(c, std::max(columnWidth(c), heading));
  }
}

std::string CMyListCtrl::GetColumnHeading(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  return Platform::Text::ToCp1252(headerItem()->text(column));
}

int CMyListCtrl::InsertItem(int row, const std::string& text, int image) {
  auto* item = new QTreeWidgetItem;
  // A row below zero or past the end means append: in a list of three rows, -1 and 7 both become
  // 3, and that number is returned. The item must be in the list before SetItemImage, which finds
  // it by row.
  const int at = row < 0 || row > topLevelItemCount() ? topLevelItemCount() : row;
  insertTopLevelItem(at, item);
  item->setText(0, Platform::Text::FromCp1252(text));
  SetItemImage(at, image);
  return at;
}

bool CMyListCtrl::SetItemText(int row, int column, const std::string& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || column < 0 || column >= columnCount()) return false;
  item->setText(column, Platform::Text::FromCp1252(text));
  return true;
}

bool CMyListCtrl::SetItemImage(int row, int image) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  // The number is stored even when no such image exists; the row then shows no icon until
  // SetImageList brings one.
  item->setData(0, kImageRole, image);
  const bool known = image >= 0 && static_cast<size_t>(image) < m_images.size();
  item->setIcon(0, known ? m_images[static_cast<size_t>(image)] : QIcon());
  return true;
}

std::string CMyListCtrl::GetItemText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (!item || column < 0 || column >= columnCount()) return {};
  return Platform::Text::ToCp1252(item->text(column));
}

// A row that does not exist gives -1, the same answer as a row without an image.
int CMyListCtrl::GetItemImage(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->data(0, kImageRole).toInt() : -1;
}

void CMyListCtrl::SetImageList(const std::vector<QIcon>& images) {
  m_images = images;
  // Setting each row's own number again makes it pick its icon from the new list, and clears the
  // icon where the number is now out of range.
  for (int r = 0; r < topLevelItemCount(); ++r) SetItemImage(r, GetItemImage(r));
}

void CMyListCtrl::SetImageList(const Platform::ImageList& images, int kind) {
  if (kind != LVSIL_NORMAL && kind != LVSIL_SMALL) return;
  std::vector<QIcon> icons;
  for (int i = 0; i < images.GetImageCount(); ++i) icons.emplace_back(QPixmap::fromImage(images.GetImage(i)));
  // An empty image list leaves the icon size alone but still replaces the images, so the rows lose
  // their icons.
  if (!icons.empty()) setIconSize(images.GetImageSize());
  SetImageList(icons);
}

void CMyListCtrl::SetColumnColour(int column, ColourRef colour) {
  // The column is not checked here, as drawRow skips colours of columns that do not exist; a
  // colour may be set before its column.
  m_columnColours[column] = colour;
  viewport()->update();
}

// Painting goes from back to front: column colours, then the highlight over the whole row, then
// the base class with texts and icons. Calling the base class first would leave the fills on top
// of the text.
void CMyListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  for (const auto& [column, colour] : m_columnColours) {
    if (column < 0 || column >= columnCount()) continue;
    const QRect cell(columnViewportPosition(column), option.rect.top(), columnWidth(column), option.rect.height());
    painter->fillRect(cell, Controls::ToQColor(colour));
  }
  // A row number counts within its parent, so the parent test keeps a child item with the same
  // number from being highlighted.
  if (m_HighlightItem >= 0 && index.row() == m_HighlightItem && !index.parent().isValid())
    painter->fillRect(option.rect, Controls::ToQColor(m_HighlightColour));
  QTreeWidget::drawRow(painter, option, index);
}

// ---- the buttons ----

CListCtrlBtn::CListCtrlBtn(QWidget* parent) : QPushButton(parent) {
  // Export is pure virtual here; the lambda calls it at the click, when the derived button is
  // fully built.
  connect(this, &QPushButton::clicked, this, [this] { Export(); });
}

std::vector<std::vector<std::string>> CListCtrlBtn::Rows() const {
  std::vector<std::vector<std::string>> rows;
  // The QPointer is null when no list was bound or the list has been destroyed. The result then
  // lacks even the heading row.
  if (!m_list) return rows;
  const int columns = m_list->GetColumnCount();
  std::vector<std::string> headings;
  for (int c = 0; c < columns; ++c) headings.push_back(m_list->GetColumnHeading(c));
  rows.push_back(headings);
  for (int r = 0; r < m_list->GetItemCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(m_list->GetItemText(r, c));
    rows.push_back(row);
  }
  return rows;
}

std::string CListCtrlBtn::AskFile(const char* extension, const char* filter) const {
  std::string start = m_Folder;
  if (!start.empty() && start.back() != '/') start += '/';
  // Folder "/data", title "Datum" and extension "csv" propose "/data/Datum.csv"; an empty folder
  // proposes the bare name.
  start += m_Title + "." + extension;
  return Platform::GetPrompter().SaveFile("Export " + m_Title, start, filter);
}

namespace {

// Turns an exception from the write into a message and false, so an Export never throws out of the
// click for a failed write.
bool WriteWhole(const std::string& file, const std::string& bytes, const std::string& title) {
  try {
    Platform::Fs::AtomicWrite(file, bytes);
    return true;
  } catch (const std::exception&) {
    Platform::GetPrompter().MsgBox("The file " + file + " could not be written.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, title);
    return false;
  }
}

}  // namespace

CCsvListCtrlBtn::CCsvListCtrlBtn(QWidget* parent) : CListCtrlBtn(parent) {
  setObjectName(QStringLiteral("ExportCsv"));
  setText(QStringLiteral("CSV"));
}

std::string CCsvListCtrlBtn::CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // A quote is written twice inside the outer quotes: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CCsvListCtrlBtn::CsvText(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      out += CsvField(row[c]);
    }
    out += "\r\n";
  }
  return out;
}

bool CCsvListCtrlBtn::Export() {
  const std::string file = AskFile("csv", "CSV Files (*.csv)");
  // An empty name means the user cancelled, so it ends without a message.
  if (file.empty()) return false;
  return WriteWhole(file, CsvText(Rows()), "Export " + m_Title);
}

CExcelListCtrlBtn::CExcelListCtrlBtn(QWidget* parent) : CListCtrlBtn(parent) {
  setObjectName(QStringLiteral("ExportSpreadsheet"));
  setText(QStringLiteral("Spreadsheet"));
}

namespace {

// UTF-8 with the five XML escapes; characters XML 1.0 can't hold (controls
// other than tab, LF and CR) are left out. Line ends inside a cell are
// written as character references so that readers keep them.
std::string XmlText(const std::string& cp1252) {
  // Converting comes first, as the loop then works on UTF-8 bytes. Those of a multi-byte character
  // are all 0x80 or above and pass the default case unchanged, which relies on the unsigned value.
  const std::string utf8 = Platform::Text::Cp1252ToUtf8(cp1252);
  std::string out;
  for (const char ch : utf8) {
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default:
        if (u >= 0x20 && u != 0x7F) out += ch;
    }
  }
  return out;
}

// A worksheet name: at most 31 characters, none of []:*?/\.
std::string SheetName(const std::string& title) {
  std::string name;
  for (const char c : title) {
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) continue;
    if (static_cast<unsigned char>(c) < 0x20) continue;
    name += c;
  }
  // One byte is one character in Windows-1252, so the cut can not split a character. It has to
  // come before XmlText, which lengthens the text: "A&B" counts as 3 here but is written as 7
  // bytes.
  if (name.size() > 31) name.resize(31);
  return name.empty() ? "Sheet1" : name;
}

}  // namespace

std::string CExcelListCtrlBtn::SpreadsheetText(const std::string& title,
                                               const std::vector<std::vector<std::string>>& rows) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
      " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
      " <Styles><Style ss:ID=\"h\"><Font ss:Bold=\"1\"/></Style></Styles>\r\n";
  out += " <Worksheet ss:Name=\"" + XmlText(SheetName(title)) + "\">\r\n  <Table>\r\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    out += "   <Row>";
    for (const std::string& cell : rows[r]) {
      // Row 0 holds the headings from Rows and takes the bold style "h" declared above.
      out += r == 0 ? "<Cell ss:StyleID=\"h\">" : "<Cell>";
      out += "<Data ss:Type=\"String\">" + XmlText(cell) + "</Data></Cell>";
    }
    out += "</Row>\r\n";
  }
  out += "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
  return out;
}

bool CExcelListCtrlBtn::Export() {
  const std::string file = AskFile("xml", "XML Spreadsheet (*.xml)");
  if (file.empty()) return false;
  return WriteWhole(file, SpreadsheetText(m_Title, Rows()), "Export " + m_Title);
}

CPrintListCtrlBtn::CPrintListCtrlBtn(QWidget* parent) : CListCtrlBtn(parent) {
  setObjectName(QStringLiteral("PrintList"));
  setText(QStringLiteral("Print"));
}

std::vector<std::string> CPrintListCtrlBtn::PrintLines(const std::vector<std::vector<std::string>>& rows) {
  // Line breaks inside a cell would break the columns: they print as blanks.
  auto flat = [](std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
  };
  // The widths need a pass over all rows before any line is built, since the last row may hold the
  // widest cell. They are measured on the raw text, which is right because flat swaps one
  // character for one.
  std::vector<size_t> widths;
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) {
      if (widths.size() <= c) widths.resize(c + 1, 0);
      widths[c] = std::max(widths[c], row[c].size());
    }
  std::vector<std::string> lines;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (size_t c = 0; c < rows[r].size(); ++c) {
      std::string cell = flat(rows[r][c]);
      // Every cell but the row's last is padded to its column's width plus two blanks, so "AB" in
      // a column of width 4 takes 6 characters. The width is never below the cell's size, so
      // resize can not cut text.
      if (c + 1 < rows[r].size()) cell.resize(widths[c] + 2, ' ');
      line += cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    // The rule is as long as the trimmed heading line: "Name" and "X" in columns of widths 4 and 1
    // give 7 dashes.
    if (r == 0) lines.push_back(std::string(line.size(), '-'));
  }
  return lines;
}

bool CPrintListCtrlBtn::Export() {
  CPrint print;
  // Mode and name are set before Open, and a failed Open ends the export with nothing sent.
  print.SetPrintMode(CPrint::ModePrint);
  print.SetFileName(m_Title);
  if (!print.Open()) return false;
  print.AlignCentre();
  print.OutLF(m_Title);
  print.LineFeed();
  // The title is centred, but the rows must start at the left edge or their padded columns would
  // not line up.
  print.AlignLeft();
  for (const std::string& line : PrintLines(Rows())) print.OutLF(line);
  return print.Close();
}
