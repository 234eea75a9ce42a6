// Module ZoomKIS: "&Zoom to File" over the Seafish files of the last load.
#pragma once

#include <string>

#include "velkar/overlays/zoom_overlay.h"

namespace ZoomKIS {

Overlays::OverlayZoom& Z();

class FrmZoomToKIS : public Overlays::FrmZoomToOverlay {
 public:
  explicit FrmZoomToKIS(QWidget* parent = nullptr) : FrmZoomToOverlay(Z(), parent) {}
};

void InitZoomKIS();
void ShowZoomToKIS();
void FillZoomKISList();
void DrawZoomKISList();
void ZoomKISListMouse(int kind, int x, int y);
void ZoomKISListKey(int keyCode);
void ZoomToKISFile();
const std::string& LastZoomedKISFile();
void Reset();

}  // namespace ZoomKIS
