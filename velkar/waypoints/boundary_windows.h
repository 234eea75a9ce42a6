// The boundary list window "Boundary Alarms" (FrmBoundaryDB) and the
// boundary properties window (FrmBoundary) with its marks list. Both lists
// are made once at start-up and stay bound to their windows, which are kept
// loaded and hidden between showings. The buttons act on the row shown
// highlighted, whether the mouse or the keys moved it there.
#pragma once

#include <cstdint>

#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace Common {
class PictureBox;
}

namespace Boundaries {

class FrmBoundaryDB : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmBoundaryDB(QWidget* parent = nullptr);
  Common::PictureBox* PicBoundaries() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QPushButton* ComProperties() const { return m_properties; }
  QPushButton* ComDisplay() const { return m_display; }
  QPushButton* ComDelete() const { return m_delete; }

 private:
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QPushButton* m_properties;
  QPushButton* m_display;
  QPushButton* m_delete;
};

class FrmBoundary : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmBoundary(QWidget* parent = nullptr);
  QTabWidget* Tabs() const { return m_tabs; }
  QLineEdit* TxtName() const { return m_name; }
  QComboBox* ColourCombo() const { return m_colour; }
  QComboBox* PatternCombo() const { return m_pattern; }
  QCheckBox* ChkFilled() const { return m_filled; }
  QRadioButton* OptEntryExit(int index) const { return m_entryExit[index]; }
  QPlainTextEdit* TxtDescription() const { return m_description; }
  Common::PictureBox* PicBoundaryMarks() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QRadioButton* OptDatum(int index) const { return m_datum[index]; }

 protected:
  // The close box hides the window; the caller stores its contents.
  void closeEvent(QCloseEvent* event) override;

 private:
  QTabWidget* m_tabs;
  QLineEdit* m_name;
  QComboBox* m_colour;
  QComboBox* m_pattern;
  QCheckBox* m_filled;
  QRadioButton* m_entryExit[2];
  QPlainTextEdit* m_description;
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QRadioButton* m_datum[2];
};

// The two windows and their lists (made by InitBoundaryLists).
FrmBoundaryDB& BoundaryDBForm();
FrmBoundary& BoundaryForm();
Common::cListBox& BoundaryList();
Common::cListBox& BoundaryMarksList();
void UnloadBoundaryWindows();

void InitBoundaryLists();
void ViewBoundaryDB();
void FillBoundaryList();
void BoundaryListMouse(int kind);
void BoundaryListKeyDown(int key);
void ScrollBoundaryList();
void ToggleBoundaryDisplay();
void EditBoundaryProperties();
void FillBoundaryMarksList();
void BoundaryMarksListMouse(int kind);
void BoundaryMarksListKeyDown(int key);
void ScrollBoundaryMarksList();
// After a deletion from the list window: the highlight one row up and the
// boundary of that row; 0 from the first row (row 0 above it has no cells).
int16_t SelectBoundaryRowAbove();

}  // namespace Boundaries
