/*
 * Carries the window shared by the user file editors, with the differences between them left to
 * virtual functions. DoModal fills the list through DisplayItems, which takes the rows from
 * ListRows, sorts them and hands each to the derived class's DisplayRow. List row k and m_rows[k]
 * stand for the same item, so a handler given a list position checks its range and then indexes
 * m_rows with it. Adding and removing rebuild both sides together, while editing replaces one
 * entry. The free functions at the end serve the saving of files: they propose and ask for a title
 * and report a failed write.
 */
#include "geodetic/dialogs/list_editor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QPixmap>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/controls/control_support.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace GeodeticDialogs {

namespace {

// A button's caption in the buttons' own face: one too wide for the button
// (the layout's 30 units hold "CSV" and "Print" but not "Spreadsheet") goes
// on two lines, the first as long as the room takes; a word broken between
// the lines ends its first part with a hyphen ("Spread-", "sheet").
void FitCaption(QPushButton* button) {
  // The width is read here, so the button must already have been placed. A button 60 wide with a
  // margin of 6 and a frame of 2 leaves 60 - 6 - 4 = 50 for text.
  const QStyle* style = button->style();
  const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  const int room = button->width() - margin - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const QFontMetrics metrics(button->font());
  const QString caption = button->text();
  if (caption.contains('\n') || metrics.horizontalAdvance(caption) <= room) return;
  // Between words first, then within one.
  for (const bool withinWord : {false, true}) {
    // Cuts are tried from the longest first part down, so the first that fits fills the upper line
    // best. "Spreadsheet" has 11 letters and starts at cut 10; cut 6 gives "Spread-" and "sheet".
    // When no cut fits, the caption stays on one line.
    for (qsizetype cut = caption.size() - 1; cut > 0; --cut) {
      const bool between = caption[cut - 1].isSpace() || caption[cut].isSpace();
      // The first pass takes only cuts that touch a blank, the second only cuts with letters on
      // both sides, so a word is broken only when no blank will do.
      if (between == withinWord) continue;
      // (the hyphen may hang into the margin, but not onto the frame)
      const QString first = caption.left(cut).trimmed(), second = caption.mid(cut).trimmed();
      const QString shown = withinWord ? first + '-' : first;
      if (metrics.horizontalAdvance(first) <= room && metrics.horizontalAdvance(shown) <= room + margin &&
          metrics.horizontalAdvance(second) <= room) {
        button->setText(shown + '\n' + second);
        return;
      }
    }
  }
}

// The editors' button pictures: a globe (spheroids) or a grid with a north
// arrow (projections), with a yellow plus or minus.
QIcon EditorIcon(bool globe, int sign) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  if (globe) {
    p.setPen(QPen(QColor(0, 0, 120), 1.5));
    p.setBrush(QColor(60, 110, 220));
    p.drawEllipse(QRectF(3, 5, 22, 22));
    p.drawEllipse(QRectF(9, 5, 10, 22));
    p.drawLine(QPointF(3, 16), QPointF(25, 16));
  } else {
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    // Four lines each way, 7 pixels apart: x = 4, 11, 18, 25 and y = 8, 15, 22, 29.
    for (int i = 0; i < 4; ++i) {
      p.drawLine(QPointF(4 + 7 * i, 8), QPointF(4 + 7 * i, 29));
      p.drawLine(QPointF(4, 8 + 7 * i), QPointF(25, 8 + 7 * i));
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(14, 2), QPointF(14, 12));
    p.drawLine(QPointF(14, 2), QPointF(11, 6));
    p.drawLine(QPointF(14, 2), QPointF(17, 6));
  }
  // Drawn last so that the sign lies over the picture. The bar alone is the minus; the upright
  // stroke makes it a plus.
  QPen pen(QColor(240, 200, 0), 4, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.drawLine(QPointF(21, 25), QPointF(30, 25));
  if (sign > 0) p.drawLine(QPointF(25.5, 20.5), QPointF(25.5, 29.5));
  p.end();
  return QIcon(picture);
}

// The initialiser of the static runs once, when the first editor is built, and later editors skip
// it. It waits until then because a QPixmap needs the GUI application to exist, and it must come
// before ToolButton looks the icons up.
void RegisterEditorIcons() {
  static const bool done = [] {
    Controls::RegisterIcon(29402, EditorIcon(true, 1));
    Controls::RegisterIcon(29420, EditorIcon(true, -1));
    Controls::RegisterIcon(29401, EditorIcon(false, 1));
    Controls::RegisterIcon(29419, EditorIcon(false, -1));
    return true;
  }();
  (void)done;
}

// The row images: 0 a built-in row, 1 a user file, 2 a user file that
// cannot be read.
QIcon RowIcon(int kind) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(Qt::black);
  p.setBrush(kind == 0 ? QColor(170, 190, 230) : QColor(255, 230, 120));
  p.drawRect(2, 2, 11, 11);
  if (kind == 2) {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
  }
  p.end();
  return QIcon(picture);
}

// The id becomes the object name as decimal text, so the button can be found by its number. The
// dialog is the parent and deletes the button.
QPushButton* ToolButton(QDialog* dialog, const DialogUnits& du, int id, int icon, int x, int y) {
  auto* button = new QPushButton(dialog);
  button->setObjectName(QString::number(id));
  button->setIcon(Controls::LoadResourceIcon(icon));
  button->setIconSize(QSize(24, 24));
  du.Place(button, x, y, 30, 26);
  return button;
}

// _stricmp order: bytes compared as lower case letters.
bool LessNoCase(const std::string& a, const std::string& b) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented bytes give where char is signed. "alpha" sorts before "Beta" although 'B' (66) is
  // below 'a' (97).
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

CListEditor::CListEditor(QWidget* parent, const char* name, const char* caption, const char* title,
                         const Buttons& buttons)
    : QDialog(parent), m_name(name) {
  RegisterEditorIcons();
  setObjectName(QString::fromLatin1(name));
  const DialogUnits du(*this);
  Frame(this, du, caption, buttons.width, 266);
  m_list = Place<CMyListCtrl>(this, du, 32135, 7, 7, buttons.width - 14, 218);
  auto* excel = Place<CExcelListCtrlBtn>(this, du, 32377, 7, 233, 30, 26);
  auto* csv = Place<CCsvListCtrlBtn>(this, du, 32376, 36, 233, 30, 26);
  auto* print = Place<CPrintListCtrlBtn>(this, du, 32380, 65, 233, 30, 26);
  for (CListCtrlBtn* b : std::initializer_list<CListCtrlBtn*>{excel, csv, print}) {
    b->SetListCtrl(m_list);
    // Must follow Place, which gives the button the width that the fitting measures.
    FitCaption(b);
  }
  excel->m_Title = title;
  csv->m_Title = title;
  m_add = ToolButton(this, du, buttons.add, buttons.addIcon, buttons.addX, 233);
  m_remove = ToolButton(this, du, buttons.remove, buttons.removeIcon, buttons.removeX, 233);
  m_edit = ToolButton(this, du, buttons.edit, buttons.editIcon, buttons.editX, 233);
  m_ok = OkCancelButton(this, du, true, buttons.width - 37, 233);
  // The order is the numbering PutRow uses for its images, so the two must change together.
  m_list->SetImageList({RowIcon(0), RowIcon(1), RowIcon(2)});
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);

  connect(m_add, &QPushButton::clicked, this, &CListEditor::OnAddItem);
  connect(m_remove, &QPushButton::clicked, this, &CListEditor::OnRemoveItem);
  connect(m_edit, &QPushButton::clicked, this, &CListEditor::OnEditItem);
  // Both signals are needed: this one follows the keyboard as well as the mouse, while a click on
  // the row that is already current changes nothing here and arrives only as itemClicked. A null
  // item, with no current row, becomes -1.
  connect(m_list, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            OnItemchangedList(item ? m_list->indexOfTopLevelItem(item) : -1);
          });
  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { OnItemchangedList(m_list->indexOfTopLevelItem(item)); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { OnDblclkList(m_list->indexOfTopLevelItem(item)); });
}

CListEditor::~CListEditor() = default;

// The rows are dropped once the window closes, so Rows() is empty after the return; the next call
// lists them afresh. Any result but Accepted counts as IDCANCEL.
int CListEditor::DoModal() {
  OnInitDialog();
  const int result = Platform::GetPrompter().ShowModal(this, m_name) == QDialog::Accepted ? IDOK : IDCANCEL;
  m_rows.clear();
  return result;
}

void CListEditor::OnInitDialog() {
  for (CListCtrlBtn* b : findChildren<CListCtrlBtn*>()) b->m_Folder = m_folder;
  // Headings is pure virtual and cannot be called from the base constructor, so the columns are
  // made here, on the first opening only.
  if (m_list->GetColumnCount() == 0) {
    const std::vector<std::string> headings = Headings();
    for (size_t i = 0; i < headings.size(); ++i) m_list->InsertColumn(static_cast<int>(i), headings[i], 0, -1, -1);
  }
  m_list->m_HighlightColour = Controls::FromQColor(QColor(255, 255, 153));
  m_list->m_HighlightItem = -1;
  // Sorting in the control would part its rows from m_rows, which the handlers index by list
  // position.
  m_list->m_Sortable = false;
  m_list->setRootIsDecorated(false);
  ShowUserButtons(false);
  DisplayItems();
  m_list->AdjustColumnWidth();
}

void CListEditor::DisplayItems() {
  m_list->DeleteAllItems();
  m_rows = ListRows();
  // The sort is stable, so names that differ only in case keep the order ListRows gave them.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const Row& a, const Row& b) { return LessNoCase(a.displayName, b.displayName); });
  for (size_t k = 0; k < m_rows.size(); ++k) DisplayRow(static_cast<int>(k), m_rows[k]);
}

// One call serves both filling and redisplay: with five rows in the list, k = 3 rewrites the
// fourth and k = 5 appends a sixth. Filling must therefore go upwards from 0.
void CListEditor::PutRow(int k, const Row& row, const std::string& first) {
  if (k < m_list->GetItemCount()) {
    m_list->SetItemText(k, 0, first);
    m_list->SetItemImage(k, !row.user ? 0 : row.readable ? 1 : 2);
  } else {
    m_list->InsertItem(k, first, !row.user ? 0 : row.readable ? 1 : 2);
  }
}

int CListEditor::Selected() const {
  const QList<QTreeWidgetItem*> items = m_list->selectedItems();
  return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front());
}

void CListEditor::ShowUserButtons(bool show) {
  m_remove->setVisible(show);
  m_edit->setVisible(show);
}

void CListEditor::OnItemchangedList(int row) {
  ShowUserButtons(row >= 0 && row < static_cast<int>(m_rows.size()) && m_rows[row].user);
}

// Built-in rows, rows out of range and kinds without a dialog end here quietly. EditItem works on
// a copy, so a cancelled edit leaves m_rows as it was. A changed name keeps its old place until
// the list is next built.
void CListEditor::OnDblclkList(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[row].user || !CanEdit(m_rows[row])) return;
  Row edited = m_rows[row];
  if (!EditItem(edited)) return;
  m_rows[row] = edited;
  DisplayRow(row, edited);
}

// With nothing chosen this passes -1, which the range check there turns away.
void CListEditor::OnEditItem() { OnDblclkList(Selected()); }

void CListEditor::OnAddItem() {
  if (!AddItem()) return;
  DisplayItems();
  // The rebuild replaces the list items, so the earlier choice is gone and the buttons that depend
  // on it go too.
  ShowUserButtons(false);
}

void CListEditor::OnRemoveItem() {
  const int row = Selected();
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[row].user) return;
  if (GetYN("Are You sure you want to delete " + m_rows[row].fileTitle, nullptr, 0) != IDYES) return;
  std::error_code ignored;
  // With the error code a failed removal throws nothing; the list is then read again through
  // ListRows in either case.
  std::filesystem::remove(std::filesystem::path(FileOf(m_rows[row])), ignored);
  DisplayItems();
  ShowUserButtons(false);
}

std::string ProposedFileTitle(const std::string& name, const std::string& country) {
  std::string title = name + "_" + country;
  for (char& c : title) {
    // Taken as unsigned, an accented byte such as 0xE9 is 233 and is kept; as a signed char it
    // would be -23 and pass for a control character. "Zone 3/N" and "Spain" give "Zone_3_N_Spain".
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  return title;
}

bool AskFileTitle(const char* caption, const std::string& folder, const std::string& extension,
                  const std::string& name, const std::string& country, std::string& title) {
  // A title that is already set skips the prompt, so an existing file is saved under its own name.
  // An empty answer brings the prompt back with the proposal, and cancelling leaves the title
  // empty.
  while (title.empty()) {
    CEditFileNameDlg prompt(nullptr);
    prompt.m_Title = caption;
    prompt.m_FileName = ProposedFileTitle(name, country);
    prompt.m_Folder = folder;
    prompt.m_Extension = extension;
    if (prompt.DoModal() != IDOK) return false;
    title = prompt.m_FileName;
  }
  return true;
}

void ReportSaveFailure(const std::string& folder, const std::string& title, const std::string& extension,
                       const char* caption) {
  const std::string file = Platform::Fs::Resolve(std::filesystem::path(folder), title + "." + extension).string();
  Platform::GetPrompter().MsgBox("The file " + file + " could not be written.",
                                 Platform::Mb::OKOnly | Platform::Mb::Exclamation, caption);
}

}  // namespace GeodeticDialogs
