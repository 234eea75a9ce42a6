// "&Zoom to File" of the fishing-hazard and Tervik overlays: the files of
// the last load in a one-column grid; OK or a double click brings the chart
// to the first vertex of the chosen file. One `OverlayZoom` serves each
// overlay; the modules ZoomKIS and ZoomTervik name them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/overlays/overlay_files.h"

class QPushButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

namespace Overlays {

class FrmZoomToOverlay;

struct OverlayZoom {
  OverlayZoom(const char* name, const char* title, const char* picture,
              std::function<const OverlayFileSet&()> files,
              std::function<std::unique_ptr<FrmZoomToOverlay>()> make)
      : formName(name), caption(title), pictureName(picture), loaded(std::move(files)), makeForm(std::move(make)) {}
  const char* formName;     // "FrmZoomToKIS"
  const char* caption;      // "Zoom To KIS Data"
  const char* pictureName;  // "PicZoomToKIS"
  std::function<const OverlayFileSet&()> loaded;
  std::function<std::unique_ptr<FrmZoomToOverlay>()> makeForm;

  Common::cListBox grid;      // "Filename", 250 pixels; lives for the run
  std::string lastZoomed;     // the file last zoomed to, empty at start
  PositionRecord position;    // the zoom position
  FrmZoomToOverlay* form = nullptr;  // while the dialog exists

  void Init();
  // Nothing when the last load listed no file; else the grid filled and the form shown modally.
  void Show();
  // The last load's files, the remembered one selected and scrolled into view.
  void Fill();
  void Draw();
  void Mouse(int kind, int x, int y);
  void Key(int keyCode);
  // The selected row's file: remembered, the form closed, the chart zoomed
  // to its first vertex (or the next file's) through ZoomToChart.
  void Zoom();
  void Reset();
};

class FrmZoomToOverlay : public Common::DialogForm {
 public:
  FrmZoomToOverlay(OverlayZoom& zoom, QWidget* parent = nullptr);
  ~FrmZoomToOverlay() override;

  Common::PictureBox* Picture() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }
  bool Shown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }
  void Unload();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OverlayZoom& m_zoom;
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  bool m_shown = false;
};

}  // namespace Overlays
