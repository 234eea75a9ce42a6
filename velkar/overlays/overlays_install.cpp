/*
 * Connects the overlay modules to the main program by filling its hook tables with lambdas. The
 * draw hooks pass through OnPicture, which wraps the chart's device in a Dc before the module's
 * drawer runs; the print, hit-test and menu hooks call their module inside ErrorTail, under the
 * hook's own name. Nothing is kept here: the data the hooks draw or print lives in the modules,
 * and ResetModules resets those without taking the hooks away.
 */
#include "velkar/overlays/overlays_install.h"

#include "oravel/draw_target.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/overlays/coast_db.h"
#include "velkar/overlays/dxf.h"
#include "velkar/overlays/frm_db_setup.h"
#include "velkar/overlays/frm_seafish.h"
#include "velkar/overlays/seafish.h"
#include "velkar/overlays/tervik.h"
#include "velkar/overlays/zoom_kis.h"
#include "velkar/overlays/zoom_tervik.h"

namespace Overlays {

namespace {

// Runs a drawer on the chart picture; an error ends that drawer's pass.
template <class F>
void OnPicture(OravelDc* target, const char* procedure, F&& draw) {
  // A hook called with no target, or with a target that has no device, draws nothing and raises no
  // error.
  if (!target || !target->device) return;
  Platform::ErrorTail(procedure, [&] {
    Platform::Dc dc(target->device, target->painter);
    // An invalid Dc skips the drawer, so the drawers passed in need not test it themselves.
    if (dc.IsValid()) draw(dc);
  });
}

}  // namespace

void Install() {
  // The tables are bound by reference, so each assignment lands in the shared table. A second
  // Install just replaces the hooks with equal ones.
  auto& d = FileOverlayServices::H();
  d.DrawGDD = [](OravelDc* dc) { OnPicture(dc, "DrawGDD", [](Platform::Dc& c) { Dxf::DrawGDD(c); }); };
  d.DrawCoastData = [](OravelDc* dc) {
    OnPicture(dc, "DrawCoastData", [](Platform::Dc& c) { CoastDB::DrawCoastData(c); });
  };
  ChartPrintServices::H().PrintCoastData = [] { Platform::ErrorTail("PrintCoastData", [] { CoastDB::PrintCoastData(); }); };
  auto& o = ChartObjects::H();
  o.HitTestCoastData = [](Selection::PickRecord& pick) {
    Platform::ErrorTail("HitTestCoastData", [&] { CoastDB::HitTestCoastData(pick); });
  };
  o.ShowMessage = [](const std::string& text, const std::string& title) {
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly, title);
  };
  MenuServices::H().ShowCoastDataSetup = [] {
    Platform::ErrorTail("ShowCoastDataSetup", [] { CoastDB::ShowCoastDataSetup(); });
  };
  MainModules::H().LoadGDDFile = [] { Dxf::LoadGDDFile(); };

  // The fishing-hazard and Tervik overlays: drawn and printed while their
  // "&Display" items are checked (the callers ask), loaded through their
  // folder dialogs, zoomed to through their file lists.
  d.DrawSeafishData = [](OravelDc* dc) {
    OnPicture(dc, "DrawSeafishData", [](Platform::Dc& c) { Seafish::DrawSeafishData(c); });
  };
  d.DrawTervikData = [](OravelDc* dc) {
    OnPicture(dc, "DrawTervikData", [](Platform::Dc& c) { Tervik::DrawTervikData(c); });
  };
  auto& p = ChartPrintServices::H();
  p.PrintSeafishData = [] { Platform::ErrorTail("PrintSeafishData", [] { Seafish::PrintSeafishData(); }); };
  p.PrintTervikData = [] { Platform::ErrorTail("PrintTervikData", [] { Tervik::PrintTervikData(); }); };
  auto& m = MenuServices::H();
  m.ShowSeafishFolders = [](const std::string& folder) {
    // The incoming folder is the fallback: if the dialog throws, the assignment is not reached and
    // the caller gets its own folder back. ShowTervikFolders below works the same way.
    std::string chosen = folder;
    Platform::ErrorTail("ShowSeafishFolders", [&] { chosen = Seafish::ShowSeafishFolders(folder); });
    return chosen;
  };
  m.ShowTervikFolders = [](const std::string& folder) {
    std::string chosen = folder;
    Platform::ErrorTail("ShowTervikFolders", [&] { chosen = Tervik::ShowTervikFolders(folder); });
    return chosen;
  };
  m.ShowZoomToKIS = [] { Platform::ErrorTail("ShowZoomToKIS", [] { ZoomKIS::ShowZoomToKIS(); }); };
  m.ShowZoomToTervik = [] { Platform::ErrorTail("ShowZoomToTervik", [] { ZoomTervik::ShowZoomToTervik(); }); };
  MainModules::H().InitZoomKIS = [] { ZoomKIS::InitZoomKIS(); };
  MainModules::H().InitZoomTervik = [] { ZoomTervik::InitZoomTervik(); };
}

// The walk's engine calls are put back as well, since a test may have replaced them. The hooks set
// by Install stay as they are.
void ResetModules() {
  Dxf::Reset();
  CoastDB::ResetSetupForm();
  CoastDB::Reset();
  Seafish::ResetSeafishForm();
  Tervik::ResetTervikForm();
  Seafish::Reset();
  Tervik::Reset();
  ZoomKIS::Reset();
  ZoomTervik::Reset();
  ResetEngine();
}

}  // namespace Overlays
