/*
 * Runs a file read behind a progress dialog, and lets the user edit which layers and blocks of a
 * drawing are shown. The loader picks a reader by the record's type, and a drawing's reader calls
 * back into the dialog to move the bar and learn of a cancel. The properties dialog copies the
 * drawing's state into two lists when built, and writes it back when Apply is called after OK.
 * Rows and drawing entries are matched by index.
 */
#include "outside/database/load_dxf.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "outside/database/dxf_reader.h"
#include "outside/database/point_files.h"
#include "platform/application.h"
#include "platform/prompter.h"

namespace DataBase {

CLoadDxf::CLoadDxf(QWidget* parent) : QProgressDialog(parent) {
  setWindowTitle("Loading");
  setRange(0, 1000);
  setMinimumDuration(500);
  // With auto close or auto reset on, reaching the maximum would reset or hide the dialog by
  // itself; the caller decides when it goes.
  setAutoClose(false);
  setAutoReset(false);
}

bool CLoadDxf::Load(CDigitisedRecord& record, std::string& error, std::string* warning) {
  const Platform::BusyScope busy;
  setLabelText(QString::fromStdString("Loading " + record.m_name + "." + record.m_extension));
  setValue(0);
  DxfReadResult r;
  // The type tag is what makes each static_cast valid, so a tag must stay paired with its record
  // class. Only the drawing's reader is given a progress callback.
  switch (record.Type()) {
    case kDxfRecord:
      r = ReadDxfFile(static_cast<CDxf&>(record), [this](size_t done, size_t total) {
        // Progress is scaled to thousandths, so 3 bytes of 8 gives 375; a total of zero shows 0
        // rather than dividing by it.
        setValue(total ? static_cast<int>(done * 1000 / total) : 0);
        // The read runs on the interface thread, so without this a click on Cancel would not be
        // seen by wasCanceled.
        QApplication::processEvents();
        return !wasCanceled();
      });
      break;
    case kDigRecord: r = ReadDigFile(static_cast<CDig&>(record)); break;
    case kDtmRecord: r = ReadDtmFile(static_cast<CDtm&>(record)); break;
  }
  setValue(1000);
  if (!r.ok) error = r.error;
  if (warning) *warning = r.warning;
  return r.ok;
}

namespace {
// Column numbers follow the order of the header labels set in the constructor.
enum Column { kName, kColour };
}

CDxfPropertiesDlg::CDxfPropertiesDlg(CDxf& dxf, QWidget* parent) : QDialog(parent), m_dxf(dxf) {
  setWindowTitle(QString::fromStdString(dxf.m_name + "." + dxf.m_extension + " Properties"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Layers"));
  m_layers = new QTreeWidget;
  m_layers->setHeaderLabels({"Layer", "Colour"});
  m_layers->setRootIsDecorated(false);
  for (const CDxfLayer& layer : dxf.m_layers) {
    auto* item = new QTreeWidgetItem(m_layers, {QString::fromStdString(layer.name)});
    item->setCheckState(kName, layer.status == 1 ? Qt::Checked : Qt::Unchecked);
    auto* colour = new QSpinBox;
    colour->setRange(1, 255);
    // The spin box holds 1 to 255, so a colour outside that shows as the nearest end: 0 appears as
    // 1.
    colour->setValue(std::clamp(layer.colour, 1, 255));
    m_layers->setItemWidget(item, kColour, colour);
  }
  layout->addWidget(m_layers);
  layout->addWidget(new QLabel("Blocks"));
  m_blocks = new QTreeWidget;
  m_blocks->setHeaderLabels({"Block"});
  m_blocks->setRootIsDecorated(false);
  for (const CDxfBlock& block : dxf.m_blocks) {
    auto* item = new QTreeWidgetItem(m_blocks, {QString::fromStdString(block.name)});
    item->setCheckState(kName, block.status == 1 ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(m_blocks);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool CDxfPropertiesDlg::Apply() {
  bool changed = false;
  // Row i stands for layer i, so neither list may be reordered between building and applying; the
  // size test keeps the index inside the drawing's list.
  for (int i = 0; i < m_layers->topLevelItemCount() && static_cast<size_t>(i) < m_dxf.m_layers.size(); ++i) {
    CDxfLayer& layer = m_dxf.m_layers[static_cast<size_t>(i)];
    QTreeWidgetItem* item = m_layers->topLevelItem(i);
    const int status = item->checkState(kName) == Qt::Checked ? 1 : 0;
    const int colour = static_cast<QSpinBox*>(m_layers->itemWidget(item, kColour))->value();
    // Comparing with the clamped colour keeps an untouched row from counting as a change when the
    // stored colour is out of range, such as 0 shown as 1.
    if (status != layer.status || colour != std::clamp(layer.colour, 1, 255)) {
      changed = true;
      layer.status = status;
      layer.colour = colour;
    }
  }
  for (int i = 0; i < m_blocks->topLevelItemCount() && static_cast<size_t>(i) < m_dxf.m_blocks.size(); ++i) {
    CDxfBlock& block = m_dxf.m_blocks[static_cast<size_t>(i)];
    const int status = m_blocks->topLevelItem(i)->checkState(kName) == Qt::Checked ? 1 : 0;
    if (status != block.status) changed = true, block.status = status;
  }
  return changed;
}

bool DxfFileProperties(QWidget* parent, CDxf& dxf) {
  CDxfPropertiesDlg dialog(dxf, parent);
  // Apply runs only after OK, so cancelling leaves the drawing as it was.
  return Platform::GetPrompter().ShowModal(&dialog, "DxfProperties") == QDialog::Accepted && dialog.Apply();
}

}  // namespace DataBase
