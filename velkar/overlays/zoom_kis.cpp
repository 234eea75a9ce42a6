/*
 * Binds the shared zoom dialog logic to the Seafish files: one OverlayZoom, made on first use, to
 * which the functions below forward.
 */
#include "velkar/overlays/zoom_kis.h"

#include <memory>

#include "velkar/overlays/seafish.h"

namespace ZoomKIS {

Overlays::OverlayZoom& Z() {
  // The form is made by a lambda because its constructor calls Z() itself, which must wait until
  // this static is complete.
  static Overlays::OverlayZoom zoom("FrmZoomToKIS", "Zoom To KIS Data", "PicZoomToKIS",
                                    []() -> const Overlays::OverlayFileSet& { return Seafish::S().loaded; },
                                    [] { return std::make_unique<FrmZoomToKIS>(); });
  return zoom;
}

void InitZoomKIS() { Z().Init(); }
void ShowZoomToKIS() { Z().Show(); }
void FillZoomKISList() { Z().Fill(); }
void DrawZoomKISList() { Z().Draw(); }
void ZoomKISListMouse(int kind, int x, int y) { Z().Mouse(kind, x, y); }
void ZoomKISListKey(int keyCode) { Z().Key(keyCode); }
void ZoomToKISFile() { Z().Zoom(); }
const std::string& LastZoomedKISFile() { return Z().lastZoomed; }
void Reset() { Z().Reset(); }

}  // namespace ZoomKIS
