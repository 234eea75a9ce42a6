/*
 * Runs the zoom-to-file window for the Tervik overlay: the free functions pass their calls on to
 * one shared OverlayZoom, which also holds the last file zoomed to.
 */
#include "velkar/overlays/zoom_tervik.h"

#include <memory>

#include "velkar/overlays/tervik.h"

namespace ZoomTervik {

// Built on the first call, so it does not depend on the start order of other files' statics.
Overlays::OverlayZoom& Z() {
  static Overlays::OverlayZoom zoom("FrmZoomToTervik", "Zoom To Tervik Data", "PicZoomToTervik",
                                    []() -> const Overlays::OverlayFileSet& { return Tervik::S().loaded; },
                                    [] { return std::make_unique<FrmZoomToTervik>(); });
  return zoom;
}

void InitZoomTervik() { Z().Init(); }
void ShowZoomToTervik() { Z().Show(); }
void FillZoomTervikList() { Z().Fill(); }
void DrawZoomTervikList() { Z().Draw(); }
void ZoomTervikListMouse(int kind, int x, int y) { Z().Mouse(kind, x, y); }
void ZoomTervikListKey(int keyCode) { Z().Key(keyCode); }
void ZoomToTervikFile() { Z().Zoom(); }
const std::string& LastZoomedTervikFile() { return Z().lastZoomed; }
void Reset() { Z().Reset(); }

}  // namespace ZoomTervik
