// The loader dialog: reads a digitised file into its record (a drawing, a
// point file or a terrain model) with a progress bar that can cancel it, and
// the drawing's properties dialog (layers and blocks shown or hidden, layer
// colours).
#pragma once

#include <QDialog>
#include <QProgressDialog>

#include <string>

#include "outside/database/records.h"

class QTreeWidget;

namespace DataBase {

class CLoadDxf : public QProgressDialog {
 public:
  explicit CLoadDxf(QWidget* parent = nullptr);
  // Reads the file at the record's path; false with the reason (the file
  // named) when it can't, the record then left empty. A drawing read with
  // something its reader should know sets `warning` (the file named).
  bool Load(CDigitisedRecord& record, std::string& error, std::string* warning = nullptr);
};

class CDxfPropertiesDlg : public QDialog {
 public:
  CDxfPropertiesDlg(CDxf& dxf, QWidget* parent = nullptr);
  // Writes the choices back to the drawing; true when anything changed.
  bool Apply();
  QTreeWidget* Layers() const { return m_layers; }
  QTreeWidget* Blocks() const { return m_blocks; }

 private:
  CDxf& m_dxf;
  QTreeWidget* m_layers;
  QTreeWidget* m_blocks;
};

// Shows the properties dialog; true when the user changed anything and said OK.
bool DxfFileProperties(QWidget* parent, CDxf& dxf);

}  // namespace DataBase
