/*
 * Shows the boundary database in two modal windows, the list of boundaries and the properties of
 * one boundary with its marks, and writes the edits back to the boundary table. A click or key in
 * a list turns the highlighted row into the selection in S(), and the buttons then act on that
 * selection. EditBoundaryProperties copies the selected slot into the controls, runs the window
 * and copies the controls back once it closes. W() keeps both windows and their list boxes;
 * InitBoundaryLists makes them when first needed, and closing the properties window only hides it.
 */
#include "velkar/waypoints/boundary_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>
#include <cstddef>
#include <string>

#include "platform/dc.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/boundary_draw.h"
#include "velkar/waypoints/list_window.h"

namespace Boundaries {

namespace {

using Common::DialogForm;

// The position is the palette index that BoundaryColour takes and that is stored in a boundary's
// Colour, so reordering the names would mislabel saved boundaries.
const char* const kColourNames[] = {"Black",      "Blue",        "Green",      "Cyan",      "Red",
                                    "Magenta",    "Yellow",      "White",      "Gray",      "Light Blue",
                                    "Light Green", "Light Cyan", "Light Red",  "Light Magenta",
                                    "Light Yellow", "Bright White"};
// In the order of BoundaryHatch's pattern indexes; the position is stored in a boundary's Pattern.
const char* const kPatternNames[] = {"Horizontal",    "Vertical",         "Up Diagonal",
                                     "Down Diagonal", "Horizontal Cross", "Diagonal Cross"};

struct Windows {
  // A QPointer turns null when its window is destroyed, even by the parent window, and that is how
  // the code below knows to build it again.
  QPointer<FrmBoundaryDB> list;
  QPointer<FrmBoundary> properties;
  Common::cListBox boundaries;
  Common::cListBox marks;
  // True only while the list window's Properties button is running the edit; it tells
  // EditBoundaryProperties to refill the list afterwards.
  bool fromList = false;
};
Windows& W() {
  static Windows w;
  return w;
}

// A typed double quote would end the value early in the database file.
QString WithoutQuotes(QString text) { return text.replace(QLatin1Char('"'), QLatin1Char('\'')); }

QPixmap ColourSwatch(int16_t colour) {
  QImage image(24, 14, QImage::Format_RGB32);
  const uint32_t c = BoundaryColour(colour);
  // The palette value has red in its lowest byte, so it is taken apart here: 0x00FF8000 gives red
  // 0, green 128 and blue 255.
  image.fill(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)));
  return QPixmap::fromImage(image);
}

// The hatch as the chart draws it, in black on white.
QPixmap PatternSwatch(int16_t pattern) {
  QImage image(24, 14, QImage::Format_RGB32);
  image.fill(Qt::white);
  Platform::Dc dc(&image);
  dc.SetDrawStyle(Platform::PenStyle::Null);
  dc.SetFillColour(0);
  dc.SetBackMode(Platform::BackMode::Transparent);
  dc.SetFillStyle(Platform::BrushStyle::Hatched, BoundaryHatch(pattern));
  // Runs one pixel past the 24 by 14 image to the right and below, so the hatch covers the swatch
  // whether or not the far edge is drawn.
  dc.Rectangle(Platform::Rect{0, 0, 25, 15});
  return QPixmap::fromImage(image);
}

using ListWindow::RowNumber;

// The caption names what the button will do, not the present state: a boundary on show (-1) gives
// Hide. A selection that is no valid slot gives Display.
void CaptionDisplayButton() {
  const int16_t slot = S().SelectedBoundary;
  const bool shown = IsBoundarySlot(slot) && Slot(slot).Displayed == -1;
  BoundaryDBForm().ComDisplay()->setText(shown ? "&Hide" : "&Display");
}

// The selection is the highlighted row, however it got there.
void TakeHighlightedBoundary() {
  // With no rows there is nothing to take, and the selection stays as it was.
  if (BoundaryList().Rows() == 0) return;
  // The row's number comes from its first column, because rows and slots part company once
  // FillBoundaryList skips a slot.
  S().SelectedBoundary = RowNumber(BoundaryList(), BoundaryList().Selected());
  CaptionDisplayButton();
}

void TakeHighlightedMark() {
  if (BoundaryMarksList().Rows() == 0) return;
  S().SelectedMark = RowNumber(BoundaryMarksList(), BoundaryMarksList().Selected());
}

// A row of captions and controls laid out left to right: a caption (a label
// or a check box) is at least as wide as its text, a combo box as its widest
// item; whatever follows one that grew starts after it, a control keeping its
// right edge while it stays as wide as it needs. Returns the row's right edge.
int FitRow(std::initializer_list<QWidget*> row) {
  // -1 stands for no widget before, so the first one keeps its place.
  int right = -1;  // the right edge of the one before
  for (QWidget* w : row) {
    QRect g = w->geometry();
    const bool caption = qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr;
    const int need = caption || qobject_cast<QComboBox*>(w) ? w->sizeHint().width() : 0;
    if (caption) g.setWidth(std::max(g.width(), need));
    // A gap under five pixels is opened to five. If the caption before ends at 70 and a combo box
    // spans 72 to 171, its left edge moves to 75 and it is 97 wide; should its widest item need
    // 110, the width is raised again below and it ends at 184.
    if (right >= 0 && g.left() <= right + 4) {
      if (caption) {
        g.moveLeft(right + 5);
      } else {
        // Moving only the left edge can leave the control too narrow, or even with a negative
        // width; the setWidth below puts that right for a combo box.
        g.setLeft(right + 5);
      }
    }
    g.setWidth(std::max(g.width(), need));
    w->setGeometry(g);
    right = g.right();
  }
  return right;
}

}  // namespace

// Builds the list window with its picture, scroll bar and buttons. The list box itself is bound to
// the picture and scroll bar later, in InitBoundaryLists.
FrmBoundaryDB::FrmBoundaryDB(QWidget* parent) : DialogForm(parent) {
  setObjectName("FrmBoundaryDB");
  setWindowTitle("Boundary Alarms");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(6120, 3840);
  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName("PicBoundaries");
  m_picture->setGeometry(Twips(60, 60, 4608, 3648));
  m_picture->setFocusPolicy(Qt::StrongFocus);
  m_scroll = new QScrollBar(Qt::Vertical, m_picture);
  m_scroll->setObjectName("VScroll1");
  m_scroll->setGeometry(Twips(4308, 72, 255, 3528));
  m_scroll->setPageStep(3);
  m_properties = new QPushButton("&Properties", this);
  m_properties->setObjectName("ComProperties");
  m_properties->setGeometry(Twips(4800, 90, 1200, 375));
  m_properties->setDefault(true);
  m_display = new QPushButton("&Display", this);
  m_display->setObjectName("ComDisplay");
  m_display->setGeometry(Twips(4800, 600, 1200, 375));
  m_delete = new QPushButton("&Delete", this);
  m_delete->setObjectName("ComDelete");
  m_delete->setGeometry(Twips(4800, 1110, 1200, 375));
  connect(m_properties, &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComProperties", [] {
      // Each button takes the highlighted row first, so it acts on what the user sees even if the
      // selection was changed elsewhere.
      TakeHighlightedBoundary();
      W().fromList = true;
      EditBoundaryProperties();
      W().fromList = false;
    });
  });
  connect(m_display, &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComDisplay", [] {
      TakeHighlightedBoundary();
      ToggleBoundaryDisplay();
      // The refill brings the Display column up to date and, through CaptionDisplayButton, the
      // button's own caption.
      FillBoundaryList();
    });
  });
  connect(m_delete, &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComDelete", [] {
      TakeHighlightedBoundary();
      DeleteBoundary(1);
    });
  });
  StandardLoad();
}

// Builds both tabs. The combo boxes must have their items before FitRow measures them near the
// end, and only then is it known whether the window has to grow.
FrmBoundary::FrmBoundary(QWidget* parent) : DialogForm(parent) {
  setObjectName("FrmBoundary");
  setWindowTitle("Boundary");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(6600, 3975);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName("SSTab1");
  m_tabs->setGeometry(Twips(0, 0, 6495, 3975));
  auto* general = new QWidget;
  auto* marks = new QWidget;
  m_tabs->addTab(general, "General");
  m_tabs->addTab(marks, "Marks");
  // The tab band takes the first 360 twips of the design's places.
  auto at = [](int left, int top, int width, int height) { return Twips(left, top - 360, width, height); };
  (new QLabel("Name", general))->setGeometry(at(210, 540, 700, 285));
  m_name = new QLineEdit(general);
  m_name->setObjectName("TxtName");
  m_name->setGeometry(at(930, 510, 5385, 285));
  Common::SelectAllOnFocus(m_name);
  // textEdited comes from the user's typing and not from setText, so the correction does not call
  // itself. setText moves the cursor, and as one character replaces one, the old position still
  // fits.
  connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.contains(QLatin1Char('"'))) return;
    const int cursor = m_name->cursorPosition();
    m_name->setText(WithoutQuotes(text));
    m_name->setCursorPosition(cursor);
  });
  m_filled = new QCheckBox("Filled", general);
  m_filled->setObjectName("ChkFilled");
  m_filled->setLayoutDirection(Qt::RightToLeft);
  m_filled->setGeometry(at(210, 975, 705, 315));
  auto* patternLabel = new QLabel("Pattern", general);
  patternLabel->setGeometry(at(1215, 1005, 600, 285));
  m_pattern = new QComboBox(general);
  m_pattern->setObjectName("PatternCombo");
  m_pattern->setGeometry(at(1830, 960, 1860, 330));
  auto* colourLabel = new QLabel("Colour", general);
  colourLabel->setGeometry(at(4005, 1005, 570, 285));
  m_colour = new QComboBox(general);
  m_colour->setObjectName("ColourCombo");
  m_colour->setGeometry(at(4575, 960, 1740, 330));
  auto* frame = new QGroupBox(general);
  frame->setObjectName("Frame1");
  frame->setGeometry(at(180, 1395, 6135, 615));
  m_entryExit[0] = new QRadioButton("Alarm On VesselEntry", frame);
  // The option's place is relative to the frame, so it goes through Twips without the tab band
  // being taken off.
  m_entryExit[0]->setGeometry(Twips(390, 180, 2300, 300));
  m_entryExit[1] = new QRadioButton("Alarm On Vessel Exit", frame);
  m_entryExit[1]->setGeometry(Twips(2790, 210, 2300, 300));
  m_entryExit[0]->setChecked(true);
  for (QRadioButton* option : m_entryExit) option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
  (new QLabel("Description", general))->setGeometry(at(180, 2040, 1500, 210));
  m_description = new QPlainTextEdit(general);
  m_description->setObjectName("TxtDescription");
  m_description->setGeometry(at(180, 2250, 6135, 1515));
  // Unlike textEdited above, textChanged also follows setPlainText, so the handler runs again from
  // its own correction. That second pass finds no double quote and returns, which ends the
  // recursion.
  connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = m_description->toPlainText();
    if (!text.contains(QLatin1Char('"'))) return;
    QTextCursor cursor = m_description->textCursor();
    const int position = cursor.position();
    m_description->setPlainText(WithoutQuotes(text));
    // The cursor is fetched anew because the text was replaced as a whole; the position saved
    // before is then put back.
    cursor = m_description->textCursor();
    cursor.setPosition(position);
    m_description->setTextCursor(cursor);
  });
  m_picture = new Common::PictureBox(marks);
  m_picture->setObjectName("PicBoundaryMarks");
  m_picture->setGeometry(at(168, 468, 4965, 3168));
  m_picture->setFocusPolicy(Qt::StrongFocus);
  m_scroll = new QScrollBar(Qt::Vertical, m_picture);
  m_scroll->setObjectName("VScroll1");
  m_scroll->setGeometry(Twips(4692, 348, 255, 2784));
  m_scroll->setPageStep(3);
  auto* datums = new QGroupBox("Datums", marks);
  datums->setObjectName("Frame2");
  datums->setGeometry(at(5190, 2670, 1215, 1005));
  m_datum[0] = new QRadioButton("WGS84", datums);
  m_datum[0]->setGeometry(Twips(150, 270, 1000, 285));
  m_datum[1] = new QRadioButton("Chart", datums);
  m_datum[1]->setGeometry(Twips(150, 570, 1000, 285));
  // Set only here: EditBoundaryProperties leaves the datum alone, so the user's choice lasts from
  // one opening to the next while the window exists.
  m_datum[0]->setChecked(true);
  // The datum names show whole in their frame, which grows into the room on
  // its right as far as they need.
  for (QRadioButton* option : m_datum) {
    option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
    // The left margin is repeated on the right: an option at x 10 and 90 wide ends at 99, so the
    // frame becomes at least 109 wide.
    datums->resize(std::max(datums->width(), option->geometry().right() + option->x()), datums->height());
  }
  for (QRadioButton* option : m_datum)
    connect(option, &QRadioButton::clicked, this, [] { Platform::ErrorTail("OptDatum", FillBoundaryMarksList); });
  // The item's index is what the edit stores as the colour, so the items must stay in palette
  // order.
  for (int i = 0; i < 16; ++i) m_colour->addItem(QIcon(ColourSwatch(i)), kColourNames[i]);
  for (int i = 0; i < 6; ++i) m_pattern->addItem(QIcon(PatternSwatch(i)), kPatternNames[i]);
  // Each caption and each combo item of the row shows whole at the font in
  // use: one wider than its place pushes what follows right. What the row
  // then needs beyond the name box's right edge widens the window, the tabs
  // and the controls as wide as the page.
  const int overflow = FitRow({m_filled, patternLabel, m_pattern, colourLabel, m_colour}) - m_name->geometry().right();
  // Both edges are measured on the same page, so the difference is the missing width: a row ending
  // at 440 against a name box ending at 420 widens everything by 20.
  if (overflow > 0) {
    setFixedWidth(width() + overflow);
    for (QWidget* w : {static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_name), static_cast<QWidget*>(frame),
                       static_cast<QWidget*>(m_description)})
      w->resize(w->width() + overflow, w->height());
  }
  WINHELP::EnableContextHelp(this);
  StandardLoad();
}

// The close is refused and the window hidden instead, so its controls can still be read after the
// modal run; done then ends that run. Closing is therefore what accepts the edits, as
// EditBoundaryProperties stores them whatever way the window was left.
void FrmBoundary::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
  done(0);
}

// Builds the window if it is not there. The reference holds only until the window is destroyed, so
// fetch it again after UnloadBoundaryWindows.
FrmBoundaryDB& BoundaryDBForm() {
  if (!W().list) InitBoundaryLists();
  return *W().list;
}
FrmBoundary& BoundaryForm() {
  if (!W().properties) InitBoundaryLists();
  return *W().properties;
}
// Gives the list box without building its window; until InitBoundaryLists has run it has no
// columns and is bound to no picture.
Common::cListBox& BoundaryList() { return W().boundaries; }
Common::cListBox& BoundaryMarksList() { return W().marks; }

void UnloadBoundaryWindows() {
  delete W().list.data();
  delete W().properties.data();
  // The list boxes were bound to the pictures and scroll bars just deleted, so they are replaced
  // with empty ones. The window pointers need no reset, since QPointer clears itself.
  W().boundaries = Common::cListBox();
  W().marks = Common::cListBox();
}

// Can be called at any time: each window is checked by itself, and one that still exists keeps its
// contents.
void InitBoundaryLists() {
  Windows& w = W();
  if (!w.list) {
    w.list = new FrmBoundaryDB(Common::MainWindow());
    // Starts from an empty box, as the old one may still hold the columns and bindings of a window
    // that has been destroyed.
    w.boundaries = Common::cListBox();
    ListWindow::Bind(w.boundaries, w.list->PicBoundaries(), w.list->VScroll1(), BoundaryListMouse, BoundaryListKeyDown,
             ScrollBoundaryList);
    // The order of the columns is the numbering that FillBoundaryList uses: 1 number, 2 name, 3
    // display.
    w.boundaries.AddColumn("No.", 44);
    w.boundaries.AddColumn("Name", 200);
    w.boundaries.AddColumn("Display", 60);
    w.boundaries.RowLines(true);
    w.boundaries.ColumnLines(true);
  }
  if (!w.properties) {
    w.properties = new FrmBoundary(Common::MainWindow());
    w.marks = Common::cListBox();
    ListWindow::Bind(w.marks, w.properties->PicBoundaryMarks(), w.properties->VScroll1(), BoundaryMarksListMouse,
             BoundaryMarksListKeyDown, ScrollBoundaryMarksList);
    ListWindow::AddPointColumns(w.marks);
    w.marks.RowLines(true);
    w.marks.ColumnLines(true);
  }
}

void ViewBoundaryDB() {
  if (S().BoundaryDBName.empty()) OpenExistingBoundaryDB();
  // Checked again because the database may still be unopened after the call above, for instance
  // when the user chose none.
  if (S().BoundaryDBName.empty()) return;
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  FrmBoundaryDB& form = BoundaryDBForm();
  FillBoundaryList();
  Platform::GetPrompter().ShowModal(&form, "FrmBoundaryDB");
  form.hide();
  // With the selection cleared, the next FillBoundaryList falls back to the first row.
  S().SelectedBoundary = 0;
}

void FillBoundaryList() {
  State& s = S();
  Common::cListBox& list = BoundaryList();
  FrmBoundaryDB& form = BoundaryDBForm();
  list.ClearRows();
  int rows = 0;
  // Slots count from 1, and both the count and the table's size bound the loop, so a count larger
  // than the table cannot read past its end.
  for (int i = 1; i <= s.BoundaryCount && static_cast<std::size_t>(i) <= s.BoundaryTable.size(); ++i) {
    const BoundaryRecord& b = Slot(i);
    if (b.Number <= 0) continue;
    ++rows;
    // Shows the slot's index and not a running number, since RowNumber has to lead back to the
    // slot. If slot 2 of three is skipped, the second row reads 003.
    list.Item(1, rows, Vb::Format(i, "000"));
    list.Item(2, rows, b.Name);
    list.Item(3, rows, b.Displayed != 0 ? "Yes" : "No");
  }
  const bool any = rows > 0;
  if (any) {
    // The highlight stays where it was unless nothing is selected or its row is gone: with row 3
    // highlighted and only two rows left, it returns to row 1.
    if (s.SelectedBoundary == 0 || list.Selected() < 1 || list.Selected() > rows) {
      list.Selected(1);
      s.SelectedBoundary = RowNumber(list, 1);
    }
    CaptionDisplayButton();
  } else {
    list.Selected(0);
    form.ComDisplay()->setText("&Display");
  }
  // With no rows the buttons are disabled, as they would have no boundary to act on.
  for (QPushButton* b : {form.ComProperties(), form.ComDisplay(), form.ComDelete()}) b->setEnabled(any);
  list.Draw();
}

void BoundaryListMouse(int kind) { ListWindow::Mouse(BoundaryList(), kind, TakeHighlightedBoundary); }

void BoundaryListKeyDown(int key) { ListWindow::KeyDown(BoundaryList(), key, TakeHighlightedBoundary); }

void ScrollBoundaryList() {
  // The scroll bar can report a change while the window is hidden; there is nothing to draw then.
  if (BoundaryDBForm().isVisible()) BoundaryList().Draw();
}

void ToggleBoundaryDisplay() {
  const int16_t slot = S().SelectedBoundary;
  if (!IsBoundarySlot(slot)) return;
  BoundaryRecord& b = Slot(slot);
  // Shown is stored as -1, the value CaptionDisplayButton looks for; any other value than 0 is
  // switched to 0.
  b.Displayed = b.Displayed != 0 ? int16_t{0} : int16_t{-1};
  ChartDisplay::RedrawChartView();
}

void EditBoundaryProperties() {
  State& s = S();
  if (s.BoundaryCount == 0 || !IsBoundarySlot(s.SelectedBoundary)) return;
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  // The slot is kept apart from the selection, which can change while the window runs its events.
  const int16_t slot = s.SelectedBoundary;
  FrmBoundary& form = BoundaryForm();
  {
    // This reference ends with its block, so none is held over the modal run, in which the table
    // may change.
    const BoundaryRecord& b = Slot(slot);
    form.setWindowTitle(QString::fromStdString("Boundary " + Vb::Format(b.Number, "000")));
    form.TxtName()->setText(QString::fromStdString(b.Name));
    form.ChkFilled()->setChecked(b.Filled != 0);
    form.OptEntryExit(b.AlarmType == 1 ? 1 : 0)->setChecked(true);
    form.TxtDescription()->setPlainText(QString::fromStdString(b.Description));
    // A value outside the palette shows as the nearest end, and as the controls are stored on
    // closing, the record then takes that value: a pattern of 9 shows and is saved as 5.
    form.ColourCombo()->setCurrentIndex(std::clamp<int>(b.Colour, 0, 15));
    form.PatternCombo()->setCurrentIndex(std::clamp<int>(b.Pattern, 0, 5));
  }
  // Mark 1 chosen and shown highlighted, so the two never disagree.
  s.SelectedMark = 0;
  BoundaryMarksList().Selected(0);
  FillBoundaryMarksList();
  form.Tabs()->setCurrentIndex(0);
  Platform::GetPrompter().ShowModal(&form, "FrmBoundary");
  form.hide();
  // The window ran its own events: store only into the boundary it showed.
  if (IsBoundarySlot(slot)) {
    // Looked up afresh after the modal run.
    BoundaryRecord& b = Slot(slot);
    b.Name = form.TxtName()->text().toStdString();
    b.Filled = form.ChkFilled()->isChecked() ? int16_t{1} : int16_t{0};
    b.AlarmType = form.OptEntryExit(0)->isChecked() ? int16_t{0} : int16_t{1};
    b.Description = form.TxtDescription()->toPlainText().toStdString();
    b.Colour = static_cast<int16_t>(form.ColourCombo()->currentIndex());
    b.Pattern = static_cast<int16_t>(form.PatternCombo()->currentIndex());
  }
  s.SelectedMark = 0;
  ChartDisplay::RedrawChartView();
  // Opened from the chart or a menu, the window has no list beside it to refresh.
  if (W().fromList) FillBoundaryList();
}

void FillBoundaryMarksList() {
  State& s = S();
  Common::cListBox& list = BoundaryMarksList();
  list.ClearRows();
  if (IsBoundarySlot(s.SelectedBoundary)) {
    const BoundaryRecord& b = Slot(s.SelectedBoundary);
    // The smaller of the point count and the marks really held, a negative count being taken as 0:
    // a count of 5 with 3 marks lists 3.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max<int16_t>(b.PointCount, 0)), b.Marks.size());
    // FormatLatLong gets 1 for WGS84 and 0 for the chart's datum, which is why clicking either
    // option refills the whole list.
    const int16_t datum = BoundaryForm().OptDatum(0)->isChecked() ? int16_t{1} : int16_t{0};
    for (std::size_t m = 0; m < n; ++m) {
      const PointRecord& mark = b.Marks[m];
      std::string lat, lon;
      GenFuncs::FormatLatLong(lat, lon, mark.Position, datum, mark.HasShiftData);
      const int row = static_cast<int>(m + 1);
      list.Item(1, row, Vb::Format(mark.Number, "000"));
      list.Item(2, row, mark.Name);
      list.Item(3, row, lat);
      list.Item(4, row, lon);
    }
    // Only when no mark is chosen yet, so a refill after a change of datum leaves the chosen mark
    // alone.
    if (n > 0 && s.SelectedMark == 0) {
      s.SelectedMark = RowNumber(list, 1);
      list.Selected(1);
    }
  }
  list.Draw();
}

void BoundaryMarksListMouse(int kind) { ListWindow::Mouse(BoundaryMarksList(), kind, TakeHighlightedMark); }

void BoundaryMarksListKeyDown(int key) { ListWindow::KeyDown(BoundaryMarksList(), key, TakeHighlightedMark); }

void ScrollBoundaryMarksList() {
  if (BoundaryForm().isVisible()) BoundaryMarksList().Draw();
}

int16_t SelectBoundaryRowAbove() { return ListWindow::SelectRowAbove(BoundaryList()); }

}  // namespace Boundaries
