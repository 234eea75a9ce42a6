// Module ZoomTervik: "&Zoom to File" over the Tervik files of the last load.
#pragma once

#include <string>

#include "velkar/overlays/zoom_overlay.h"

namespace ZoomTervik {

Overlays::OverlayZoom& Z();

class FrmZoomToTervik : public Overlays::FrmZoomToOverlay {
 public:
  explicit FrmZoomToTervik(QWidget* parent = nullptr) : FrmZoomToOverlay(Z(), parent) {}
};

void InitZoomTervik();
void ShowZoomToTervik();
void FillZoomTervikList();
void DrawZoomTervikList();
void ZoomTervikListMouse(int kind, int x, int y);
void ZoomTervikListKey(int keyCode);
void ZoomToTervikFile();
const std::string& LastZoomedTervikFile();
void Reset();

}  // namespace ZoomTervik
