// The program as main() starts it: every hook table filled by the start-up
// install or named as waiting for its subsystem, and the commands that the
// install connects used through the started program, each with something a
// user would see.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testenv/test_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/app/command_links.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_options.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/vectors.h"
#include "velkar/ports/frm_port_settings.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/targets/arpa_targets.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace {

namespace fs = std::filesystem;

// ---- every hook of every table

struct Hook {
  // The names come from the HOOK arguments as spelled. Name joins them into keys such as
  // "Vessel.FlashManOverboard", and the hook part is compared with the names read from the
  // headers, so the spelling here has to be that of the declaration.
  std::string table, hook;
  // The lambda in HOOK captures nothing, so it converts to a plain function pointer. It reads the
  // table when called, not when the list is built, so the same entry can answer false before an
  // install and true after it.
  bool (*filled)();
};

// The accessor is a parameter because the tables do not share one name for it: most use H, while
// Vessel uses CH, Comm uses DH and Targets uses ArpaH. It does not enter the recorded name.
// HOOK(Vessel, CH, FlashManOverboard) gives the strings "Vessel" and "FlashManOverboard" and a
// test of Vessel::CH().FlashManOverboard. A misspelt hook does not compile, while a forgotten one
// is caught at run time by the comparison with the headers.
#define HOOK(table, accessor, hook) \
  Hook { #table, #hook, [] { return static_cast<bool>(table::accessor().hook); } }

// The list is built on the first call and lives until the program ends. The hook test keeps
// pointers to its elements in a map, so it must stay one unchanging vector and be returned by
// reference. A new member in a hook struct needs a row here under its table, or the comparison
// with the header fails.
const std::vector<Hook>& AllHooks() {
  static const std::vector<Hook> hooks = {
    // ChartObjects (velkar/mainwindow/chart_object_hooks.h)
    HOOK(ChartObjects, H, ShowCursorPosition),
    HOOK(ChartObjects, H, IsZoomRectShown),
    HOOK(ChartObjects, H, ShowZoomRect),
    HOOK(ChartObjects, H, ScrollChart),
    HOOK(ChartObjects, H, ResizeChartView),
    HOOK(ChartObjects, H, ShowToolTip),
    HOOK(ChartObjects, H, ShowChartInfo),
    HOOK(ChartObjects, H, ShowMagVarAtPoint),
    HOOK(ChartObjects, H, ShowTidalStreamAtPoint),
    HOOK(ChartObjects, H, ZoomToChartAtPoint),
    HOOK(ChartObjects, H, ZoomToChart),
    HOOK(ChartObjects, H, ChartScaleIn),
    HOOK(ChartObjects, H, ChartScaleOut),
    HOOK(ChartObjects, H, SetChartPopupPoint),
    HOOK(ChartObjects, H, ShowConsoleOptions),
    HOOK(ChartObjects, H, GetTideStreamRegionCount),
    HOOK(ChartObjects, H, ShowMessage),
    HOOK(ChartObjects, H, StartPlaceVessel),
    HOOK(ChartObjects, H, CancelPlaceVessel),
    HOOK(ChartObjects, H, DragVessel),
    HOOK(ChartObjects, H, DropVessel),
    HOOK(ChartObjects, H, StartAnchorAlarm),
    HOOK(ChartObjects, H, ClearAnchorAlarm),
    HOOK(ChartObjects, H, DragAnchorRadius),
    HOOK(ChartObjects, H, SetAnchorRadius),
    HOOK(ChartObjects, H, ToggleManOverboard),
    HOOK(ChartObjects, H, ShowVesselProperties),
    HOOK(ChartObjects, H, ShowCourseToSteer),
    HOOK(ChartObjects, H, HitTestVessel),
    HOOK(ChartObjects, H, GetWaypointDBName),
    HOOK(ChartObjects, H, CancelNewWaypoint),
    HOOK(ChartObjects, H, MoveWaypointWithMouse),
    HOOK(ChartObjects, H, PlaceWaypointAtClick),
    HOOK(ChartObjects, H, CancelMoveWaypoint),
    HOOK(ChartObjects, H, SetSelectedWaypoint),
    HOOK(ChartObjects, H, IsSelectedWaypointActive),
    HOOK(ChartObjects, H, StartMoveWaypoint),
    HOOK(ChartObjects, H, EditWaypoint),
    HOOK(ChartObjects, H, ActivateWaypoint),
    HOOK(ChartObjects, H, DeactivateWaypoint),
    HOOK(ChartObjects, H, ZoomToWaypoint),
    HOOK(ChartObjects, H, DeleteWaypoint),
    HOOK(ChartObjects, H, SetWaypointAttachment),
    HOOK(ChartObjects, H, ViewWaypointAttachment),
    HOOK(ChartObjects, H, CentreOnWaypoint),
    HOOK(ChartObjects, H, FinishNewBoundary),
    HOOK(ChartObjects, H, CancelNewBoundary),
    HOOK(ChartObjects, H, EndBoundaryEntry),
    HOOK(ChartObjects, H, AddBoundaryMark),
    HOOK(ChartObjects, H, MoveBoundaryMarkWithMouse),
    HOOK(ChartObjects, H, DropBoundaryMark),
    HOOK(ChartObjects, H, CancelMoveBoundaryMark),
    HOOK(ChartObjects, H, SetSelectedBoundaryMark),
    HOOK(ChartObjects, H, StartMoveBoundaryMark),
    HOOK(ChartObjects, H, SetBoundaryPopupPosition),
    HOOK(ChartObjects, H, EditBoundaryProperties),
    HOOK(ChartObjects, H, DeleteBoundary),
    HOOK(ChartObjects, H, InsertBoundaryMark),
    HOOK(ChartObjects, H, EditBoundaryMarkProperties),
    HOOK(ChartObjects, H, ZoomToBoundaryMark),
    HOOK(ChartObjects, H, DeleteBoundaryMark),
    HOOK(ChartObjects, H, CentreOnBoundary),
    HOOK(ChartObjects, H, HitTestWaypoints),
    HOOK(ChartObjects, H, HitTestBoundaryMarks),
    HOOK(ChartObjects, H, HitTestBoundaryLines),
    HOOK(ChartObjects, H, FinishRouteEntry),
    HOOK(ChartObjects, H, CancelNewRoute),
    HOOK(ChartObjects, H, CancelAppendToRoute),
    HOOK(ChartObjects, H, MoveRoutePointWithMouse),
    HOOK(ChartObjects, H, AddRoutePointAtClick),
    HOOK(ChartObjects, H, DropRoutePoint),
    HOOK(ChartObjects, H, CancelMoveRoutePoint),
    HOOK(ChartObjects, H, SetSelectedRoute),
    HOOK(ChartObjects, H, IsSelectedRouteActive),
    HOOK(ChartObjects, H, IsSelectedRoutePointActive),
    HOOK(ChartObjects, H, IsLastRoutePointSelected),
    HOOK(ChartObjects, H, IsSelectedLegGreatCircle),
    HOOK(ChartObjects, H, SetRoutePopupPosition),
    HOOK(ChartObjects, H, StartMoveRoutePoint),
    HOOK(ChartObjects, H, EditRoutePointProperties),
    HOOK(ChartObjects, H, ActivateRoute),
    HOOK(ChartObjects, H, DeactivateRoute),
    HOOK(ChartObjects, H, ZoomToRoutePoint),
    HOOK(ChartObjects, H, DeleteRoutePoint),
    HOOK(ChartObjects, H, StartAppendToRoute),
    HOOK(ChartObjects, H, AddRoutePointByKeyboard),
    HOOK(ChartObjects, H, SetRoutePointAttachment),
    HOOK(ChartObjects, H, ViewRoutePointAttachment),
    HOOK(ChartObjects, H, EditRouteProperties),
    HOOK(ChartObjects, H, ToggleRouteDisplay),
    HOOK(ChartObjects, H, DeleteRoute),
    HOOK(ChartObjects, H, ReverseRoute),
    HOOK(ChartObjects, H, ToggleLegType),
    HOOK(ChartObjects, H, InsertRoutePoint),
    HOOK(ChartObjects, H, CentreOnRoute),
    HOOK(ChartObjects, H, HitTestRoutePoints),
    HOOK(ChartObjects, H, HitTestRouteLegs),
    HOOK(ChartObjects, H, CancelVector),
    HOOK(ChartObjects, H, TrackVectorEnd),
    HOOK(ChartObjects, H, DropVectorEnd),
    HOOK(ChartObjects, H, CancelDivider),
    HOOK(ChartObjects, H, TrackDividerEnd),
    HOOK(ChartObjects, H, PlaceDividerPoint),
    HOOK(ChartObjects, H, DropDividerEnd),
    HOOK(ChartObjects, H, SelectDivider),
    HOOK(ChartObjects, H, IsDividerGC),
    HOOK(ChartObjects, H, IsDividerLabelOn),
    HOOK(ChartObjects, H, DeleteDivider),
    HOOK(ChartObjects, H, ReverseDivider),
    HOOK(ChartObjects, H, ToggleDividerGC),
    HOOK(ChartObjects, H, ToggleDividerLabel),
    HOOK(ChartObjects, H, SelectVector),
    HOOK(ChartObjects, H, IsVectorLabelOn),
    HOOK(ChartObjects, H, DeleteVector),
    HOOK(ChartObjects, H, ToggleVectorLabel),
    HOOK(ChartObjects, H, HitTestDividers),
    HOOK(ChartObjects, H, HitTestVectors),
    HOOK(ChartObjects, H, HitTestARPATargets),
    HOOK(ChartObjects, H, HitTestTargets),
    HOOK(ChartObjects, H, HitTestAisTargets),
    HOOK(ChartObjects, H, GetAisTarget),
    HOOK(ChartObjects, H, ArpaTargetName),
    HOOK(ChartObjects, H, TrackedVesselName),
    HOOK(ChartObjects, H, TrackedVesselDRFlag),
    HOOK(ChartObjects, H, TrackedVesselReports),
    HOOK(ChartObjects, H, SetTrackedVesselDR),
    HOOK(ChartObjects, H, SetTrackedVesselLastUpdate),
    HOOK(ChartObjects, H, GetActiveARPATarget),
    HOOK(ChartObjects, H, SetActiveARPATarget),
    HOOK(ChartObjects, H, GetActiveTrackedVessel),
    HOOK(ChartObjects, H, SetActiveTrackedVessel),
    HOOK(ChartObjects, H, SetActiveAisTarget),
    HOOK(ChartObjects, H, ShowARPAConsole),
    HOOK(ChartObjects, H, ShowTrackingConsole),
    HOOK(ChartObjects, H, CentreOnTarget),
    HOOK(ChartObjects, H, CentreOnAisTarget),
    HOOK(ChartObjects, H, CentreOnARPATarget),
    HOOK(ChartObjects, H, HitTestCoastData),
    // MenuServices (velkar/mainwindow/menu_services.h)
    HOOK(MenuServices, H, CloseMainWindow),
    HOOK(MenuServices, H, GetVesselMode),
    HOOK(MenuServices, H, ShowGPSSettings),
    HOOK(MenuServices, H, ShowGyroSettings),
    HOOK(MenuServices, H, ShowAISSettings),
    HOOK(MenuServices, H, ShowARPASettings),
    HOOK(MenuServices, H, ShowAutopilotSettings),
    HOOK(MenuServices, H, ShowSatInfo),
    HOOK(MenuServices, H, DisableGPSDialogControls),
    HOOK(MenuServices, H, SetDdeOnline),
    HOOK(MenuServices, H, FindActiveDdeTarget),
    HOOK(MenuServices, H, ShowDDEOptions),
    HOOK(MenuServices, H, ViewWaypointDB),
    HOOK(MenuServices, H, CreateNewWaypointDB),
    HOOK(MenuServices, H, OpenExistingWaypointDB),
    HOOK(MenuServices, H, DeleteWaypointDB),
    HOOK(MenuServices, H, ExportWaypointDBToGPS),
    HOOK(MenuServices, H, ExportWaypointDB),
    HOOK(MenuServices, H, ImportWaypointDB),
    HOOK(MenuServices, H, CloseWaypointDB),
    HOOK(MenuServices, H, AddWaypointByKeyboardOrGPS),
    HOOK(MenuServices, H, GetRouteDBName),
    HOOK(MenuServices, H, CreateNewRouteDB),
    HOOK(MenuServices, H, OpenExistingRouteDB),
    HOOK(MenuServices, H, DeleteRouteDB),
    HOOK(MenuServices, H, ExportRouteDB),
    HOOK(MenuServices, H, ImportRouteDB),
    HOOK(MenuServices, H, CloseRouteDB),
    HOOK(MenuServices, H, GetBoundaryDBName),
    HOOK(MenuServices, H, ViewBoundaryDB),
    HOOK(MenuServices, H, CreateNewBoundaryDB),
    HOOK(MenuServices, H, OpenExistingBoundaryDB),
    HOOK(MenuServices, H, DeleteBoundaryDB),
    HOOK(MenuServices, H, ExportBoundaryDB),
    HOOK(MenuServices, H, ImportBoundaryDB),
    HOOK(MenuServices, H, CloseBoundaryDB),
    HOOK(MenuServices, H, ViewCurrentLog),
    HOOK(MenuServices, H, NewLog),
    HOOK(MenuServices, H, OpenOlderLog),
    HOOK(MenuServices, H, SelectGDDFile),
    HOOK(MenuServices, H, ShowCoastDataSetup),
    HOOK(MenuServices, H, ShowSeafishFolders),
    HOOK(MenuServices, H, ShowTervikFolders),
    HOOK(MenuServices, H, ShowZoomToKIS),
    HOOK(MenuServices, H, ShowZoomToTervik),
    // MainWindowLinks (velkar/mainwindow/main_window_links.h)
    HOOK(MainWindowLinks, H, ArrangeMainWindow),
    HOOK(MainWindowLinks, H, ShowConsoleOptionsForm),
    HOOK(MainWindowLinks, H, OpenConsoleMenu),
    HOOK(MainWindowLinks, H, SetConsoleMenuChecked),
    HOOK(MainWindowLinks, H, SetToolbarMenuChecked),
    HOOK(MainWindowLinks, H, ShowChartManager),
    HOOK(MainWindowLinks, H, ShowHiResChart),
    HOOK(MainWindowLinks, H, ShowLoResChart),
    HOOK(MainWindowLinks, H, PixelZoomIn),
    HOOK(MainWindowLinks, H, PixelZoomOut),
    HOOK(MainWindowLinks, H, ShowChartNotes),
    HOOK(MainWindowLinks, H, SelectPlan),
    HOOK(MainWindowLinks, H, CentreOnVessel),
    HOOK(MainWindowLinks, H, ViewTideStreams),
    HOOK(MainWindowLinks, H, StartDividers),
    HOOK(MainWindowLinks, H, AddVector),
    HOOK(MainWindowLinks, H, AddWaypointByMouse),
    HOOK(MainWindowLinks, H, CreateNewRoute),
    HOOK(MainWindowLinks, H, CreateNewBoundary),
    HOOK(MainWindowLinks, H, ToggleManOverboard),
    HOOK(MainWindowLinks, H, SetAutoscroll),
    HOOK(MainWindowLinks, H, SetChartPalette),
    HOOK(MainWindowLinks, H, GetPaletteIndex),
    HOOK(MainWindowLinks, H, RunOtherProg),
    HOOK(MainWindowLinks, H, AddLogEntry),
    // MainModules (velkar/mainwindow/module_hooks.h)
    HOOK(MainModules, H, SaveSystemPalette),
    HOOK(MainModules, H, RestoreSystemPalette),
    HOOK(MainModules, H, ReadBoatOutline),
    HOOK(MainModules, H, CloseChart),
    HOOK(MainModules, H, TotalComPorts),
    HOOK(MainModules, H, LoadCommSettings),
    HOOK(MainModules, H, PollGPSInput),
    HOOK(MainModules, H, GyroHasOwnPort),
    HOOK(MainModules, H, PollGyroInput),
    HOOK(MainModules, H, IsAISEnabled),
    HOOK(MainModules, H, AisOnOwnPort),
    HOOK(MainModules, H, PollAISInput),
    HOOK(MainModules, H, AisTimeoutSeconds),
    HOOK(MainModules, H, AisTimeout),
    HOOK(MainModules, H, IsARPAEnabled),
    HOOK(MainModules, H, PollARPAInput),
    HOOK(MainModules, H, StartGPSMode),
    HOOK(MainModules, H, StopGPSMode),
    HOOK(MainModules, H, LoadDisplayOptions),
    HOOK(MainModules, H, LoadUnits),
    HOOK(MainModules, H, InitZoomToChartList),
    HOOK(MainModules, H, SetChartPalette),
    HOOK(MainModules, H, EnableRunMenu),
    HOOK(MainModules, H, ChartSelectFromLL),
    HOOK(MainModules, H, NewChart),
    HOOK(MainModules, H, ResetMouseMode),
    HOOK(MainModules, H, HandleChartKey),
    HOOK(MainModules, H, InitConsole),
    HOOK(MainModules, H, GetConsoleWidth),
    HOOK(MainModules, H, ToggleConsole),
    HOOK(MainModules, H, GetConsolePage),
    HOOK(MainModules, H, SetConsolePage),
    HOOK(MainModules, H, ArrangeConsole),
    HOOK(MainModules, H, InitToolTips),
    HOOK(MainModules, H, CreateToolbars),
    HOOK(MainModules, H, SetMenuVisible),
    HOOK(MainModules, H, LoadCommsForms),
    HOOK(MainModules, H, LoadDdeForm),
    HOOK(MainModules, H, InitZoomKIS),
    HOOK(MainModules, H, InitZoomTervik),
    HOOK(MainModules, H, LoadGDDFile),
    HOOK(MainModules, H, InitChartSet),
    HOOK(MainModules, H, InitTPNM),
    HOOK(MainModules, H, SetCDDrives),
    HOOK(MainModules, H, InstallUpdateInfo),
    HOOK(MainModules, H, ReadPubDate),
    HOOK(MainModules, H, ShowChartManager),
    HOOK(MainModules, H, LoadAlarmSettings),
    HOOK(MainModules, H, LoadVesselSettings),
    HOOK(MainModules, H, SetFileDataStamp),
    HOOK(MainModules, H, UpdateVesselPos),
    HOOK(MainModules, H, SendNMEAOutput),
    HOOK(MainModules, H, CheckAutoscroll),
    HOOK(MainModules, H, ReprojectVessel),
    HOOK(MainModules, H, ReprojectAlarms),
    HOOK(MainModules, H, InitBoundaries),
    HOOK(MainModules, H, InitWaypointIconNames),
    HOOK(MainModules, H, InitWayPointData),
    HOOK(MainModules, H, InitRoutesData),
    HOOK(MainModules, H, OpenRouteDBByName),
    HOOK(MainModules, H, OpenWaypointDBByName),
    HOOK(MainModules, H, ViewRouteDB),
    HOOK(MainModules, H, SaveWaypointDB),
    HOOK(MainModules, H, SaveRouteDB),
    HOOK(MainModules, H, SaveBoundaryDB),
    HOOK(MainModules, H, ProjectWaypoints),
    HOOK(MainModules, H, ProjectRoutePoints),
    HOOK(MainModules, H, ProjectBoundaryMarks),
    HOOK(MainModules, H, ProjectVectors),
    HOOK(MainModules, H, ProjectDividers),
    HOOK(MainModules, H, InitTracks),
    HOOK(MainModules, H, InitLogs),
    HOOK(MainModules, H, SaveLog),
    HOOK(MainModules, H, ReprojectTracks),
    HOOK(MainModules, H, ReadTrackingFile),
    HOOK(MainModules, H, ShowARPAConsole),
    HOOK(MainModules, H, ShowTrackingConsole),
    HOOK(MainModules, H, ClearActiveTargets),
    HOOK(MainModules, H, InitTideStream),
    // ChartPrintJob (velkar/mainwindow/chart_print_job.h)
    HOOK(ChartPrintJob, H, PrintLogListing),
    HOOK(ChartPrintJob, H, PrintWaypointDBListing),
    HOOK(ChartPrintJob, H, PrintRouteFromToListing),
    HOOK(ChartPrintJob, H, PrintRouteDescriptionListing),
    HOOK(ChartPrintJob, H, SystemPrinterNames),
    HOOK(ChartPrintJob, H, SetReportPrinter),
    HOOK(ChartPrintJob, H, ProcessMessages),
    // ChartViewServices (velkar/chartdisplay/display_services.h)
    HOOK(ChartViewServices, H, PictureWindow),
    HOOK(ChartViewServices, H, PictureDc),
    HOOK(ChartViewServices, H, RefreshPicture),
    HOOK(ChartViewServices, H, EnableScrollBars),
    HOOK(ChartViewServices, H, SetScrollRanges),
    HOOK(ChartViewServices, H, GetScrollValues),
    HOOK(ChartViewServices, H, CursorClientPosition),
    HOOK(ChartViewServices, H, IsZoomRectVisible),
    HOOK(ChartViewServices, H, HideZoomRect),
    HOOK(ChartViewServices, H, GetMouseMode),
    HOOK(ChartViewServices, H, GetFeatureSwitches),
    HOOK(ChartViewServices, H, GetPaletteIndex),
    HOOK(ChartViewServices, H, RedrawChart),
    // VesselViewServices (velkar/chartdisplay/display_services.h)
    HOOK(VesselViewServices, H, IsVesselCentring),
    HOOK(VesselViewServices, H, SetAutoscroll),
    HOOK(VesselViewServices, H, GetTrackDisplay),
    HOOK(VesselViewServices, H, DrawVessel),
    HOOK(VesselViewServices, H, DrawAnchorAlarm),
    HOOK(VesselViewServices, H, DrawManOverboard),
    // WaypointServices (velkar/chartdisplay/display_services.h)
    HOOK(WaypointServices, H, DrawWayPoints),
    HOOK(WaypointServices, H, DrawBoundaries),
    HOOK(WaypointServices, H, GetLastNewBoundaryMark),
    // RouteServices (velkar/chartdisplay/display_services.h)
    HOOK(RouteServices, H, DrawRoutes),
    HOOK(RouteServices, H, GetLastNewRoutePoint),
    // TargetServices (velkar/chartdisplay/display_services.h)
    HOOK(TargetServices, H, DrawAllARPATargets),
    HOOK(TargetServices, H, DrawAllAisTargets),
    HOOK(TargetServices, H, DrawAllTargets),
    HOOK(TargetServices, H, DrawAllDDETargets),
    // PassageServices (velkar/chartdisplay/display_services.h)
    HOOK(PassageServices, H, IsTideStreamDisplay),
    HOOK(PassageServices, H, SetTideStreamDisplay),
    HOOK(PassageServices, H, CalcTideStreamGrid),
    HOOK(PassageServices, H, DrawTideStreams),
    HOOK(PassageServices, H, DrawPassage),
    // LogbookServices (velkar/chartdisplay/display_services.h)
    HOOK(LogbookServices, H, DrawTracks),
    // FileOverlayServices (velkar/chartdisplay/display_services.h)
    HOOK(FileOverlayServices, H, DrawCoastData),
    HOOK(FileOverlayServices, H, DrawSeafishData),
    HOOK(FileOverlayServices, H, DrawTervikData),
    HOOK(FileOverlayServices, H, DrawGDD),
    HOOK(FileOverlayServices, H, IsSeafishDisplayChecked),
    HOOK(FileOverlayServices, H, IsTervikDisplayChecked),
    // DividerServices (velkar/chartdisplay/display_services.h)
    HOOK(DividerServices, H, DrawDividers),
    // ChartPrintServices (velkar/chartdisplay/display_services.h)
    HOOK(ChartPrintServices, H, PrintChartWaypoints),
    HOOK(ChartPrintServices, H, PrintChartRoutes),
    HOOK(ChartPrintServices, H, PrintChartBoundaries),
    HOOK(ChartPrintServices, H, PrintChartDividers),
    HOOK(ChartPrintServices, H, PrintChartAnchorAlarm),
    HOOK(ChartPrintServices, H, PrintChartTracks),
    HOOK(ChartPrintServices, H, PrintChartVessel),
    HOOK(ChartPrintServices, H, PrintChartManOverboard),
    HOOK(ChartPrintServices, H, PrintChartAllARPAObjects),
    HOOK(ChartPrintServices, H, PrintChartAllTargets),
    HOOK(ChartPrintServices, H, PrintChartAllDDETargets),
    HOOK(ChartPrintServices, H, PrintCoastData),
    HOOK(ChartPrintServices, H, PrintSeafishData),
    HOOK(ChartPrintServices, H, PrintTervikData),
    HOOK(ChartPrintServices, H, PrintChartTideStreams),
    // MainWindowServices (velkar/chartdisplay/chart_services.h)
    HOOK(MainWindowServices, H, SetMouseMode),
    HOOK(MainWindowServices, H, RefreshMainWindow),
    HOOK(MainWindowServices, H, CentreHiResChart),
    HOOK(MainWindowServices, H, MainWindowOrigin),
    HOOK(MainWindowServices, H, SetCaption),
    HOOK(MainWindowServices, H, SetStatusPanel),
    HOOK(MainWindowServices, H, ShowChartWarning),
    HOOK(MainWindowServices, H, ChartPictureSize),
    HOOK(MainWindowServices, H, SetScrollValues),
    HOOK(MainWindowServices, H, ReloadChart),
    HOOK(MainWindowServices, H, ReprojectAllObjects),
    HOOK(MainWindowServices, H, EnableToolbarButtons),
    HOOK(MainWindowServices, H, FeatureSwitches),
    // VesselServices (velkar/chartdisplay/chart_services.h)
    HOOK(VesselServices, H, IsVesselActive),
    HOOK(VesselServices, H, GetVesselPosition),
    // ChartLibraryServices (velkar/chartdisplay/chart_services.h)
    HOOK(ChartLibraryServices, H, FindChartInSet),
    HOOK(ChartLibraryServices, H, ListTPNM),
    HOOK(ChartLibraryServices, H, GetCorrectionState),
    HOOK(ChartLibraryServices, H, GetPubDateText),
    HOOK(ChartLibraryServices, H, ShowCDChartData),
    // ChartManagerCommands (velkar/chartlibrary/chart_manager.h)
    HOOK(ChartManagerCommands, H, ChartSetAdd),
    HOOK(ChartManagerCommands, H, ChartSetUpdate),
    HOOK(ChartManagerCommands, H, InstallUpdateInfo),
    // PositionServices (velkar/chartdisplay/chart_services.h)
    HOOK(PositionServices, H, PlaceWGS84Position),
    HOOK(PositionServices, H, ShowHiResAtPosition),
    // VesselOptionServices (velkar/chartdisplay/options_services.h)
    HOOK(VesselOptionServices, H, FormatVesselBearing),
    HOOK(VesselOptionServices, H, VesselBearingUnit),
    HOOK(VesselOptionServices, H, SetVesselAngleUnit),
    HOOK(VesselOptionServices, H, GetAutoscrollTime),
    HOOK(VesselOptionServices, H, SetAutoscrollTime),
    HOOK(VesselOptionServices, H, GetAlarmSettings),
    HOOK(VesselOptionServices, H, SaveAlarmSettings),
    HOOK(VesselOptionServices, H, CourseDistance),
    // RouteWindowServices (velkar/chartdisplay/options_services.h)
    HOOK(RouteWindowServices, H, GetPlanningSpeedText),
    HOOK(RouteWindowServices, H, SetPlanningSpeedText),
    // MainLayoutServices (velkar/chartdisplay/options_services.h)
    HOOK(MainLayoutServices, H, GetConsoleWidth),
    HOOK(MainLayoutServices, H, GetDockedToolbarEdges),
    HOOK(MainLayoutServices, H, ArrangeConsole),
    HOOK(MainLayoutServices, H, ArrangeToolbars),
    HOOK(MainLayoutServices, H, RedrawToolbars),
    HOOK(MainLayoutServices, H, ArrangeMainWindow),
    HOOK(MainLayoutServices, H, SetPictureBackColour),
    HOOK(MainLayoutServices, H, SetCursorLabel),
    HOOK(MainLayoutServices, H, RefreshCursorLabel),
    HOOK(MainLayoutServices, H, ShowZoomRect),
    HOOK(MainLayoutServices, H, SetWarningPanel),
    HOOK(MainLayoutServices, H, SetMenuCaption),
    HOOK(MainLayoutServices, H, SetMenuVisible),
    HOOK(MainLayoutServices, H, SetMenuEnabled),
    HOOK(MainLayoutServices, H, ShowOptionsForm),
    // VesselHooks (velkar/vessel/vessel_services.h)
    HOOK(VesselHooks, H, SetGenLabel),
    HOOK(VesselHooks, H, SetLabVessel),
    HOOK(VesselHooks, H, SetLabCursor),
    HOOK(VesselHooks, H, SetLabWP),
    HOOK(VesselHooks, H, SetLabTide),
    HOOK(VesselHooks, H, GetLabWP),
    HOOK(VesselHooks, H, SetFrameCaption),
    HOOK(VesselHooks, H, RepaintFrame),
    HOOK(VesselHooks, H, DefaultPointer),
    HOOK(VesselHooks, H, ShowVesselConsole),
    HOOK(VesselHooks, H, ShowWaypointConsole),
    HOOK(VesselHooks, H, DeactivateRoute),
    HOOK(VesselHooks, H, DeactivateWaypoint),
    HOOK(VesselHooks, H, ClearVesselAlarms),
    HOOK(VesselHooks, H, ClearVectors),
    HOOK(VesselHooks, H, AddTrackPoint),
    HOOK(VesselHooks, H, StartTrackSegment),
    HOOK(VesselHooks, H, ShowVesselProperties),
    HOOK(VesselHooks, H, RedrawChartView),
    // VesselUpdate (velkar/vessel/vessel_update.h)
    HOOK(VesselUpdate, H, GetGPSFix),
    HOOK(VesselUpdate, H, GetHeadingData),
    HOOK(VesselUpdate, H, StopGPSMode),
    HOOK(VesselUpdate, H, ShowVesselConsole),
    HOOK(VesselUpdate, H, AddLogEntry),
    HOOK(VesselUpdate, H, ShowARPAConsole),
    HOOK(VesselUpdate, H, ShowTrackingConsole),
    HOOK(VesselUpdate, H, CheckTrackTimeDistance),
    HOOK(VesselUpdate, H, ShowActiveWaypointConsole),
    HOOK(VesselUpdate, H, RedrawChartView),
    HOOK(VesselUpdate, H, CheckBoundaries),
    HOOK(VesselUpdate, H, CheckAnchorAlarm),
    HOOK(VesselUpdate, H, CheckArrivalAlarm),
    HOOK(VesselUpdate, H, CheckXTEAlarm),
    HOOK(VesselUpdate, H, ShowCursorPosition),
    HOOK(VesselUpdate, H, RefreshVesselVariation),
    HOOK(VesselUpdate, H, CheckAutoLog),
    HOOK(VesselUpdate, H, UpdateVesselTide),
    HOOK(VesselUpdate, H, RefreshSatInfo),
    HOOK(VesselUpdate, H, ZoomToChart),
    HOOK(VesselUpdate, H, NewChart),
    HOOK(VesselUpdate, H, ShowHiResAtPosition),
    HOOK(VesselUpdate, H, ScheduleAfterTick),
    // Vessel (velkar/vessel/vessel_console.h)
    HOOK(Vessel, CH, ToggleActiveWaypointFlash),
    HOOK(Vessel, CH, ToggleActiveRoutePointFlash),
    HOOK(Vessel, CH, FlashManOverboard),
    // PortsHooks (velkar/ports/ports_hooks.h)
    HOOK(PortsHooks, H, GetVesselMode),
    HOOK(PortsHooks, H, SetVesselMode),
    HOOK(PortsHooks, H, RedrawChartView),
    HOOK(PortsHooks, H, LockPortSettings),
    HOOK(PortsHooks, H, ShowAISSettings),
    HOOK(PortsHooks, H, ShowARPASettings),
    HOOK(PortsHooks, H, ShowGyroSettings),
    HOOK(PortsHooks, H, ClearActiveTargets),
    HOOK(PortsHooks, H, ProcessEvents),
    HOOK(PortsHooks, H, ShowNotice),
    HOOK(PortsHooks, H, SetOutputFailing),
    HOOK(PortsHooks, H, SetBusyPointer),
    // Comm (velkar/ports/frm_port_settings.h)
    HOOK(Comm, DH, GetActiveWaypointKind),
    // Targets (velkar/targets/arpa_targets.h)
    HOOK(Targets, ArpaH, SetLabARPA),
    HOOK(Targets, ArpaH, ProcessEvents),
  };
  return hooks;
}

// The header and struct of each table, to read its members from the source.
struct TableSource {
  // Used twice: as the namespace to look for in the header, and as the table name by which the
  // rows of AllHooks are picked out.
  const char* table;
  const char* header;
  // Most tables call their struct Hooks. The ones that differ are ConsoleHooks, DialogHooks and
  // ArpaHooks, which go with the accessors CH, DH and ArpaH in the list above.
  const char* structName;
};
// The header comparison runs over these rows, so a table that has hooks in AllHooks but no row
// here would have its hooks tested for being filled, but not for being a complete list. A new
// table therefore needs both.
const TableSource kSources[] = {
    {"ChartObjects", "velkar/mainwindow/chart_object_hooks.h", "Hooks"},
    {"MenuServices", "velkar/mainwindow/menu_services.h", "Hooks"},
    {"MainWindowLinks", "velkar/mainwindow/main_window_links.h", "Hooks"},
    {"MainModules", "velkar/mainwindow/module_hooks.h", "Hooks"},
    {"ChartPrintJob", "velkar/mainwindow/chart_print_job.h", "Hooks"},
    {"ChartViewServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"VesselViewServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"WaypointServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"RouteServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"TargetServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"PassageServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"LogbookServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"FileOverlayServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"DividerServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"ChartPrintServices", "velkar/chartdisplay/display_services.h", "Hooks"},
    {"MainWindowServices", "velkar/chartdisplay/chart_services.h", "Hooks"},
    {"VesselServices", "velkar/chartdisplay/chart_services.h", "Hooks"},
    {"ChartLibraryServices", "velkar/chartdisplay/chart_services.h", "Hooks"},
    {"PositionServices", "velkar/chartdisplay/chart_services.h", "Hooks"},
    {"ChartManagerCommands", "velkar/chartlibrary/chart_manager.h", "Hooks"},
    {"VesselOptionServices", "velkar/chartdisplay/options_services.h", "Hooks"},
    {"RouteWindowServices", "velkar/chartdisplay/options_services.h", "Hooks"},
    {"MainLayoutServices", "velkar/chartdisplay/options_services.h", "Hooks"},
    {"VesselHooks", "velkar/vessel/vessel_services.h", "Hooks"},
    {"VesselUpdate", "velkar/vessel/vessel_update.h", "Hooks"},
    {"Vessel", "velkar/vessel/vessel_console.h", "ConsoleHooks"},
    {"PortsHooks", "velkar/ports/ports_hooks.h", "Hooks"},
    {"Comm", "velkar/ports/frm_port_settings.h", "DialogHooks"},
    {"Targets", "velkar/targets/arpa_targets.h", "ArpaHooks"},
};

// The members of a hook table as its header declares them: every name
// declared in the struct (several may share one type).
std::vector<std::string> DeclaredHooks(const TableSource& source) {
  // The header is read from the source tree at run time. If it cannot be opened the text stays
  // empty, the searches below find nothing and the result is an empty list, which the test reports
  // as a failure for that table.
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/" + source.header);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  // One header can hold several namespaces that each have a struct Hooks, as display_services.h
  // does, so the struct is searched for from the position of its own namespace onwards. Without
  // that start position every table of the header would get the members of the first struct.
  const auto ns = text.find("namespace " + std::string(source.table) + " {");
  const auto start = text.find("struct " + std::string(source.structName) + " {", ns);
  // The closing brace counts only at the start of a line, so an indented "};" inside the struct
  // does not end it early. A search that starts from npos gives npos again, so a failed earlier
  // step carries through to the check below.
  const auto end = text.find("\n};", start);
  if (ns == std::string::npos || start == std::string::npos || end == std::string::npos) return {};
  // Takes the text strictly between the opening brace and the newline before the closing one,
  // leaving just the declarations.
  std::string body = text.substr(text.find('{', start) + 1, end - text.find('{', start) - 1);
  // Comments have to go before the text is split, since a semicolon or comma inside one would be
  // taken for the end of a declaration or of a name. The pattern stops before the line break, so
  // the following line is kept.
  body = std::regex_replace(body, std::regex("//[^\n]*"), "");
  std::vector<std::string> names;
  std::stringstream declarations(body);
  // Each piece up to a semicolon is one declaration. What follows the last semicolon is blank and
  // adds no name.
  for (std::string d; std::getline(declarations, d, ';');) {
    // Removes template arguments from the inside out until nothing changes, because their spaces
    // and commas would upset the splitting below. For example
    // "std::function<void(std::vector<int>, int)> A, B" first loses "<int>", then
    // "<void(std::vector, int)>", and ends as "std::function A, B".
    for (std::string shorter; (shorter = std::regex_replace(d, std::regex("<[^<>]*>"), "")) != d;) d = shorter;
    std::stringstream words(d);
    std::string type, name;
    // After the stripping the type must be a single word, which is read here and dropped. The rest
    // is split at commas, so "std::function A, B" yields A and B. Anything else written beside a
    // name, such as an initial value, would stay attached to it and make the comparison fail.
    words >> type;
    for (std::string rest; std::getline(words, rest, ',');) {
      // Strips the spaces and line breaks around a name, so a declaration may run over several
      // lines. The lambda takes unsigned char because std::isspace is undefined for negative
      // values other than EOF.
      rest.erase(std::remove_if(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); }),
                 rest.end());
      // Blank pieces come from the text after the last semicolon or from a bare type, and must not
      // become an empty hook name.
      if (!rest.empty()) names.push_back(rest);
    }
  }
  return names;
}

// Hooks whose empty value is the built-in behaviour, not a missing one.
const std::set<std::string> kBuiltInWhenEmpty = {
    "ChartObjects.ShowCursorPosition",  "ChartObjects.ShowZoomRect",  "ChartObjects.ScrollChart",
    "ChartObjects.ResizeChartView",     "ChartViewServices.RedrawChart",
    "PositionServices.PlaceWGS84Position", "VesselOptionServices.CourseDistance",
    "VesselHooks.RedrawChartView",      "ChartPrintJob.SystemPrinterNames",
    "ChartPrintJob.SetReportPrinter",   "ChartPrintJob.ProcessMessages",
};

// Builds the key shared by the hook list, the waiting hooks and kBuiltInWhenEmpty, whose entries
// are written out in this same "table.hook" form.
std::string Name(const std::string& table, const std::string& hook) { return table + "." + hook; }

// ---- the program started as main() starts it, on the demo chart

class StartedProgram : public TestSupport::TestEnv {
 protected:
  // The settings and the environment variable have to be in place before Start, since the start-up
  // sequence reads its configuration then. Nothing is installed here, so a test can choose between
  // the two kinds of install and can prepare the waiting table first.
  void SetUp() override {
    TestEnv::SetUp();
    demo = fs::path(TEST_BINARY_DIR) / "demo/data";
    // GTEST_SKIP returns from SetUp and the test body does not run. TearDown still does, and finds
    // started false, so it does not try to reset a program that was never begun.
    if (!fs::exists(demo / "raschts")) GTEST_SKIP() << "no demo data: build chartkit-demo";
    // The demo home's settings, as scripts/run writes them (no GPS asked for).
    std::ofstream(ConfigHome() / "Kestavo.ini") << "[Quorvel]\nMainDataPath=" << demo.string()
                                                << "/\nUserDataPath=" << (DataHome() / "Kestavo").string()
                                                << "\nMainInstall=1\nAutoStartupChart=True\nAutoStartupGPS=1\n"
                                                   "ColourWarning=1\nWindowState=0\n";
    // The magnetic model files the build makes beside the program.
    qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
  }
  // The windows, dividers, vectors, mouse mode and chart are held outside the fixture, so they
  // would carry over into the next test in the same process. The menu runner goes first, so that
  // no function set by the test can be called while the windows are taken down, and the base class
  // cleans up last, after the program has let go of its environment.
  void TearDown() override {
    if (started) {
      FrmPopups::SetMenuRunner(nullptr);
      QuorvelMain::Reset();
      FrmPopups::Destroy();
      Dividers::Reset();
      Vectors::Reset();
      ChartMouse::Reset();
      Chart::Reset();
    }
    TestEnv::TearDown();
  }

  // The install main() runs (without the status-bar answers when asked),
  // then the start-up sequence with its windows answered.
  void Start(bool withAnswers = true) {
    // An earlier test's start-up may have left its status-bar answers there.
    for (const CommandLinks::WaitingHook& w : CommandLinks::WaitingHooks()) w.clear();
    // The full install also puts a "not available yet" answer into the waiting hooks. With
    // InstallSubsystems they stay empty, which lets a test tell a hook that a subsystem filled
    // from one that merely has an answer.
    withAnswers ? AppInstall::InstallModules() : AppInstall::InstallSubsystems();
    // Set before the assertions below, so that a start-up that fails halfway is still taken down
    // by TearDown.
    started = true;
    // These replacements go in after the install and before Main, so the install cannot overwrite
    // them and the start-up sequence already uses them. Each one stands for something that would
    // otherwise need a user, a screen or real time.
    QuorvelMain::UiHooks& ui = QuorvelMain::S().Ui;
    ui.ShowSplash = [](int16_t) {};
    ui.HideSplash = [] {};
    // The requested duration is ignored. Pending events are handled once and the start-up goes on,
    // so its pauses do not slow the tests.
    ui.Wait = [](int) { QApplication::processEvents(); };
    ui.ColourCount = [] { return -1; };
    // Answers true at once with no window, since nobody is there to press a button and Main is
    // expected to go on to open the chart.
    ui.ShowDisclaimer = [] { return true; };
    // A request to switch the main timer on or off does nothing here, so the tests decide
    // themselves when things happen and can compare two pictures exactly.
    ui.EnableMainTimer = [](bool) {};
    // Must not end anything: the program under test shares its process with the test runner, and a
    // real exit would take the remaining tests with it.
    ui.EndProcess = [] {};
    QuorvelMain::S().Features.Edition = 1;
    // The checks go from coarse to fine: the sequence succeeded, the window exists, the demo chart
    // is open. A failure stops Start at that point, before later steps could use a null window.
    ASSERT_TRUE(QuorvelMain::Main(""));
    ASSERT_NE(Window(), nullptr);
    ASSERT_FALSE(Chart::IsNoChart()) << "the demo chart did not open";
    // Lets events queued by the start-up, such as late layout or paint requests, run now.
    // Otherwise they could change the picture between a test's first capture and its first
    // command.
    QApplication::processEvents();
  }

  // Looked up on each call instead of being kept, because the window belongs to the program's own
  // state and is gone after the reset in TearDown. It can be null before Start.
  FrmMain* Window() const { return QuorvelMain::S().MainWindow; }
  // The fixed 32-bit format makes pixel values from two captures directly comparable. Its top byte
  // is opaque alpha, which is why the colour tests mask with 0xffffff before comparing with a
  // palette entry.
  QImage Picture() const { return Window()->PicMain()->Image().convertToFormat(QImage::Format_RGB32); }

  // A mouse event on the chart picture, as Qt delivers it.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Qt gives an event both the button that caused it and the buttons still down afterwards. So a
    // left press carries Left and Left, a left release carries Left and none, and a move carries
    // none and none. A move sent here is therefore a plain hover, even if it comes between a press
    // and a release.
    QWidget* pic = Window()->PicMain();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::MouseButtons{}
                                      : Qt::MouseButtons{button};
    QMouseEvent event(type, QPointF(at), pic->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // sendEvent delivers straight to the widget and returns when the handlers have finished, so a
    // test may look at the picture or the mouse mode on the next line. It does not take ownership,
    // which is why the event can live on the stack.
    QApplication::sendEvent(pic, &event);
  }
  // The move comes first, as with a real pointer, so code that follows the pointer already knows
  // the position when the button goes down.
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, at);
    Mouse(QEvent::MouseButtonPress, at, button);
    Mouse(QEvent::MouseButtonRelease, at, button);
  }
  // Reads the panel in which the answers of commands that are not available appear.
  std::string StatusPrompt() const { return Window()->InfoLinePanel(1); }

  // The pixels of two pictures that differ inside a square about a point.
  static int Changed(const QImage& a, const QImage& b, QPoint centre, int half) {
    // The square includes its centre, so its side is 2 * half + 1: a half of 9 covers 19 x 19 =
    // 361 pixels and a half of 3 covers 49. Points outside the first picture are skipped, and the
    // second is taken to have the same size, so the two captures must come from an unresized
    // window.
    int n = 0;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
      for (int x = centre.x() - half; x <= centre.x() + half; ++x)
        if (a.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
  }

  // The folder of built chart data. Its path also goes into the settings file as MainDataPath.
  fs::path demo;
  // Tells TearDown whether there is a program to reset. It stays false when the test is skipped in
  // SetUp.
  bool started = false;
};

// Every hook of every table is filled by the start-up, or waits for a
// subsystem in the one table of waiting hooks; an entry of that table that
// something now fills is out of date. The waiting commands answer in the
// status bar once the whole install has run.
TEST_F(StartedProgram, EveryHookIsFilledOrWaitsForItsSubsystem) {
  // The pointers refer to elements of the static vector in AllHooks, so they stay valid for the
  // whole test. The map serves to check that a waiting entry names a hook that exists.
  std::map<std::string, const Hook*> listed;
  for (const Hook& h : AllHooks()) listed[Name(h.table, h.hook)] = &h;
  // The list above holds exactly what the headers declare.
  for (const TableSource& source : kSources) {
    const std::vector<std::string> declared = DeclaredHooks(source);
    EXPECT_FALSE(declared.empty()) << source.table;
    // Sets make the comparison independent of the order of declaration. Equality works both ways:
    // a member missing from the list and a listed name that the parser did not find in the struct
    // both fail, and the message shows both sets.
    std::set<std::string> fromHeader, fromList;
    for (const std::string& name : declared) fromHeader.insert(name);
    for (const Hook& h : AllHooks())
      if (h.table == source.table) fromList.insert(h.hook);
    EXPECT_EQ(fromHeader, fromList) << source.table << " in " << source.header;
  }
  // Holds pointers into the waiting table itself, so the table must not gain or lose entries until
  // the last loop of the test is done.
  std::map<std::string, const CommandLinks::WaitingHook*> waiting;
  for (const auto& w : CommandLinks::WaitingHooks()) {
    const std::string name = Name(w.table, w.hook);
    EXPECT_TRUE(listed.count(name)) << name << " waits but is no hook";
    // emplace leaves the map alone and returns false when the key is already there, which is how a
    // second entry for the same hook shows up.
    EXPECT_TRUE(waiting.emplace(name, &w).second) << name << " waits twice";
  }

  // Started without the answers. Had they been installed, each waiting hook with an answer would
  // look filled and the check below could not tell that it still waits.
  Start(false);
  for (const Hook& h : AllHooks()) {
    const std::string name = Name(h.table, h.hook);
    // Either state is accepted for these, as an empty hook of this kind already has a behaviour
    // behind it.
    if (kBuiltInWhenEmpty.count(name)) continue;
    if (waiting.count(name)) {
      EXPECT_FALSE(h.filled()) << name << " is filled now: take it out of the waiting hooks";
    } else {
      EXPECT_TRUE(h.filled()) << name << " is empty in the started program";
    }
  }

  // Now the step left out of Start is run alone, so the difference between the two states of a
  // waiting hook is due to this call.
  CommandLinks::InstallNotAvailable();
  for (const auto& [name, w] : waiting) {
    // Reads as "if the entry has an answer, it is filled now". An entry without an
    // answerNotAvailable function may stay empty, for instance where there is no user command to
    // reply to.
    EXPECT_TRUE(!w->answerNotAvailable || w->filled()) << name;
  }
}

// Dividers from the General menu: the mark that follows the pointer goes
// with Escape, and two clicks draw a divider with both end marks.
TEST_F(StartedProgram, DividersArePlacedByClicksAndEscapeLeavesNoMark) {
  Start();
  // The ends lie 180 pixels apart across and 140 down, far more than the 19-pixel squares compared
  // around them, so a change at one end cannot be counted at the other. Their midpoint is (230,
  // 190).
  const QPoint first(140, 120), second(320, 260);
  // Taken before the command starts, so that the later comparisons show just what the command
  // drew, and an exact zero is possible once it is cancelled.
  const QImage before = Picture();
  MainMenus::ItemClick("MGeneral", 4);
  Mouse(QEvent::MouseMove, first);
  EXPECT_GT(Changed(before, Picture(), first, 9), 0) << "no mark follows the pointer";
  // Escape as the main window's key filter hands it on.
  const auto escape = [] { MainModules::H().HandleChartKey(27); };
  // 27 is the code of the Escape key. Calling the hook directly leaves out keyboard focus, which a
  // test window may not have.
  escape();
  // Mode 0 is the resting state: the test expects it after a cancelled entry and after a finished
  // divider alike.
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  // The limit is exactly zero, because cancelling has to restore the pixels under the mark, not
  // merely stop moving it.
  EXPECT_EQ(Changed(before, Picture(), first, 9), 0) << "a stale mark stays after Escape";

  // Escape ended the first attempt, so the command is chosen again. This also shows that a
  // cancelled entry does not block the next one.
  MainMenus::ItemClick("MGeneral", 4);
  Click(first);
  Mouse(QEvent::MouseMove, second);
  Click(second);
  // A fatal check, since the pixel comparisons below mean nothing when no divider was made.
  ASSERT_EQ(Dividers::S().count, 1);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  const QImage after = Picture();
  // The limit of 20 asks for more than the line itself. From the centre of the square to its edge
  // a line one pixel wide covers about 10 pixels here, so a divider drawn without its end mark
  // would stay below it.
  EXPECT_GT(Changed(before, after, first, 9), 20) << "no end mark 1";
  EXPECT_GT(Changed(before, after, second, 9), 20) << "no end mark 2";
  // A small square suffices at the midpoint, where just the line is expected, and a single changed
  // pixel is enough.
  EXPECT_GT(Changed(before, after, (first + second) / 2, 3), 0) << "no line between the ends";
  // Kept for looking at by eye. The result of the save is not checked, so a failed write does not
  // fail the test.
  Window()->PicMain()->Image().save(QString(TEST_BINARY_DIR) + "/velkar_divider.png");

  // A drag of end 2 put back by Escape: the divider stays where it was.
  Mouse(QEvent::MouseButtonPress, second);
  // After the button is released the end stays attached to the pointer, as the mode checked next
  // shows. That is why the move that follows needs no held button.
  Mouse(QEvent::MouseButtonRelease, second);
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeDropDividerEnd);
  Mouse(QEvent::MouseMove, QPoint(400, 300));
  escape();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  // The first check shows that nothing is left where the end was carried, the second that the mark
  // is back at its old place. Both compare with the picture that already had the divider, not with
  // the empty chart.
  EXPECT_EQ(Changed(after, Picture(), QPoint(400, 300), 9), 0);
  EXPECT_EQ(Changed(after, Picture(), second, 9), 0);
}

// The toolbar's Night and Twilight buttons: every chart pixel takes its
// colour index's colour in that palette of the chart's palette file.
TEST_F(StartedProgram, NightAndTwilightRecolourTheChart) {
  Start();
  const QImage day = Picture();
  // Palette 0 is the day palette. Its table turns a day pixel back into a colour index, which the
  // tables for the other palettes then turn into the expected colour.
  const ChartKit::ColourTable dayTable = ChartKit::StandardPalette(0);
  // Night comes first and Twilight is applied on top of it, while the day picture stays the
  // reference. A recolouring that worked from the shown pixels instead of the colour indices would
  // fail in the second round.
  for (int16_t palette : {2, 1}) {
    MainWindowLinks::H().SetChartPalette(palette);
    EXPECT_EQ(ChartDisplay::GetPaletteIndex(), palette);
    const QImage shown = Picture();
    const ChartKit::ColourTable table = ChartKit::StandardPalette(palette);
    // A sample of the picture is enough: steps of 7 from 5 up to the limits of 500 and 700 give at
    // most 71 rows of 100 points, 7100 in all. The limits shrink with a smaller picture, so no
    // point falls outside it.
    int compared = 0, wrong = 0;
    for (int y = 5; y < std::min(day.height(), 500); y += 7)
      for (int x = 5; x < std::min(day.width(), 700); x += 7) {
        // Drops the alpha byte, so 0xff102030 compares equal to a table entry of 0x102030.
        const QRgb d = day.pixel(x, y) & 0xffffff;
        // Chart colours only: white is also the picture's own background.
        const auto* entry = std::find_if(dayTable.begin() + 1, dayTable.begin() + 14,
                                         [d](QRgb c) { return (c & 0xffffff) == d; });
        // The search covers entries 1 to 13, so the position 14 means "not found". Such a pixel is
        // background or part of an overlay, has no colour index to check and is left out of the
        // count.
        if (entry == dayTable.begin() + 14) continue;
        ++compared;
        // The distance from the start of the day table is the colour index. A pixel that matched
        // day entry 5, for example, must now show entry 5 of the chosen palette.
        if ((shown.pixel(x, y) & 0xffffff) != (table[static_cast<std::size_t>(entry - dayTable.begin())] & 0xffffff))
          ++wrong;
      }
    // Guards the next check: with few or no matching pixels, zero wrong ones would prove nothing.
    EXPECT_GT(compared, 500) << palette;
    EXPECT_EQ(wrong, 0) << palette;
    shown.save(QString(TEST_BINARY_DIR) + "/velkar_palette_" + QString::number(palette) + ".png");
  }
}

// At Night the overlays drawn in the night text colour (a divider and its
// range text, range/bearing lines, waypoint labels) stand out from the sea:
// the Rec. 601 luma of the text colour is at least 40 (of 255) above that of
// every sea colour the night chart shows. The demo chart's night sea was
// once (63, 63, 63), above the text colour (57, 63, 57) itself.
TEST_F(StartedProgram, NightOverlaysStandOutFromTheSea) {
  Start();
  // Palette 2 is Night. It is set through the same hook as in the test above, so the chart is
  // recoloured and not just the setting changed.
  MainWindowLinks::H().SetChartPalette(2);
  QApplication::processEvents();
  const QImage shown = Picture();
  shown.save(QString(TEST_BINARY_DIR) + "/velkar_night_chart.png");
  const QRgb text = ChartDisplay::GetPaletteColour(0);
  // The contrast limit below was worked out for this text colour, so a changed colour is reported
  // here by its own values first.
  EXPECT_EQ(QColor(text & 0xffffff), QColor(57, 63, 57));
  // The text colour (57, 63, 57) gives 17.04 + 36.98 + 6.50 = 60.52, so a sea colour may reach a
  // luma of at most 20.52. A grey of 20 passes and a grey of 21 fails, while a grey of 63 would
  // even be brighter than the text.
  const auto luma = [](QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); };
  const ChartKit::ColourTable night = ChartKit::StandardPalette(2);
  int seaShown = 0;
  // The contrast is checked from the table for each of these colours, whether or not it occurs in
  // the view. The pixel count beside it shows that the colours are really in use on the chart.
  for (int i : {ChartKit::Blank, ChartKit::SeaDeep, ChartKit::SeaShallow, ChartKit::SeaMedium}) {
    const QRgb sea = night[static_cast<std::size_t>(i)] & 0xffffff;
    EXPECT_GE(luma(text) - luma(sea), 40.0) << "sea colour " << i;
    for (int y = 0; y < shown.height(); y += 3)
      for (int x = 0; x < shown.width(); x += 3) seaShown += (shown.pixel(x, y) & 0xffffff) == sea;
  }
  // Much of the demo chart's view is sea, in those colours.
  EXPECT_GT(seaShown, shown.width() * shown.height() / 9 / 4);
}

// The chart's right-click menu at an empty spot of the chart.
TEST_F(StartedProgram, ChartPopupCommandsOpenTheirWindows) {
  Start();
  auto choose = [&](const char* caption) {
    // The runner takes the place of showing the menu and waiting for the user: it gets the
    // finished menu and returns the action picked. The caption must match exactly, with its "&".
    // It is captured by value because the runner stays installed after choose returns. A null
    // result stands for closing the menu without a choice.
    FrmPopups::SetMenuRunner([caption](QMenu* menu) -> QAction* {
      for (QAction* action : menu->actions())
        if (action->text() == caption) return action;
      return nullptr;
    });
    // The menu opens, the runner picks and the command runs, all before this call returns, so the
    // prompts can be checked right after choose.
    Click(QPoint(200, 160), Qt::RightButton);
  };
  // Drops whatever the start-up recorded, so the first record found below must come from the menu
  // command.
  Prompter().Clear();
  choose("&Properties");
  ASSERT_FALSE(Prompter().Records().empty());
  // A form that opens is recorded with the kind "Form" and its class name as the text, while the
  // message box below is recorded with its title and wording.
  EXPECT_EQ(Prompter().Last().kind, "Form");
  EXPECT_EQ(Prompter().Last().text, "FrmChartInfo");

  choose("&Magnetic Variation");
  EXPECT_EQ(Prompter().Last().title, "Magnetic Variation");
  // rfind with position 0 can match nowhere but at the start, so this is a test for the opening
  // words. The variation that follows is not compared, but the message prints the whole text if
  // the check fails.
  EXPECT_EQ(Prompter().Last().text.rfind("The magnetic variation at this point is ", 0), 0u) << Prompter().Last().text;

  // Only growth in the number of prompts is asked for, so the check holds for a list as well as
  // for a message. The count is taken first because the earlier prompts are still recorded.
  const std::size_t asked = Prompter().Records().size();
  choose("&Charts Available");
  EXPECT_GT(Prompter().Records().size(), asked) << "Charts Available showed nothing";
}

// General > Console Options and the console's own right-click menu show the
// console options; "OK" stores the boxes as the user left them.
TEST_F(StartedProgram, ConsoleOptionsFromTheMenuAndTheConsole) {
  Start();
  // The form shows the AIS "ID" box as stored; the user flips it and says OK.
  const auto flipAisId = [this](bool shown) {
    // Queued before the command that opens the form, because opening it does not return until the
    // form is answered. The function then acts as the user on the real dialog, and its result of 1
    // is QDialog::Accepted.
    Prompter().QueueForm([shown](QDialog* dialog) {
      auto* form = static_cast<FrmConsole*>(dialog);
      // Checks the state the form was opened with before changing it, so a form that ignores the
      // stored setting fails here and not at the later check.
      EXPECT_EQ(form->Check(FrmConsole::AIS, 0)->isChecked(), shown);
      form->Check(FrmConsole::AIS, 0)->setChecked(!shown);
      // Presses the real button instead of storing the value, so the form's own code for OK is
      // what saves the choice.
      form->ComOK()->click();
      return 1;
    });
  };
  // The box starts ticked, so the first round must leave the setting off. The second round expects
  // to find it off and turns it on again, which shows that the form reads back what the first OK
  // stored.
  flipAisId(true);
  MainMenus::ItemClick("MGeneral", 1);
  EXPECT_EQ(Prompter().Last().text, "FrmConsole");
  EXPECT_FALSE(Console::S().choices.Get(Registry::Setting::ConsoleAISID));

  // Picks the first entry of the console's menu. QList::value gives a null pointer for an empty
  // menu, which counts as no choice instead of reading past the end.
  FrmPopups::SetMenuRunner([](QMenu* menu) { return menu->actions().value(0); });
  flipAisId(false);
  // The point is just where the menu would appear and has no influence on the choice made by the
  // runner.
  MainWindowLinks::H().OpenConsoleMenu(QPoint(10, 10));
  EXPECT_EQ(Prompter().Last().text, "FrmConsole");
  EXPECT_TRUE(Console::S().choices.Get(Registry::Setting::ConsoleAISID));
}

// Vessel > Course to Steer runs: in DR mode without an active waypoint it says so.
TEST_F(StartedProgram, CourseToSteerRuns) {
  Start();
  int16_t noRedraw = -1;
  // Mode 1 is DR. It is set after Start, so the start-up cannot replace it, and no waypoint is
  // activated, which together lead to the message expected below.
  Vessel::SetVesselMode(1, noRedraw);
  // Clears earlier prompts so that the message checked must come from the menu command. The fatal
  // check after it keeps Last from being asked on an empty list.
  Prompter().Clear();
  MainMenus::ItemClick("MVessel", 3);
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_EQ(Prompter().Last().text, "There is no active waypoint.");
}

// A command whose subsystem is not built says so in the status bar. Every
// such command has been built; one that is emptied again and listed in the
// waiting table for this test stands for it, through the chart manager's
// button as the user would press it.
TEST_F(StartedProgram, CommandsOfMissingSubsystemsSaySoInTheStatusBar) {
  // The entry has to be in the table before Start, which goes through the waiting hooks, and it
  // stays there while this object lives, to the end of the test. Its last argument becomes the
  // beginning of the status-bar text.
  const CommandLinks::TemporaryWaitingHook waiting(
      WAITING_COMMAND_AT(ChartManagerCommands, H, ChartSetUpdate, "Chart updates"));
  // The temporary entry is expected at the end of the table. The next line confirms this by name
  // before clear is called through the reference, so that no other hook is emptied by mistake.
  const CommandLinks::WaitingHook& entry = CommandLinks::WaitingHooks().back();
  ASSERT_STREQ(entry.hook, "ChartSetUpdate");
  // Without the answers, a filled hook at this point can come only from the subsystem itself. That
  // makes the check on the next line meaningful.
  Start(false);
  ASSERT_TRUE(entry.filled()) << "the chart library fills the command";
  // Puts the hook into the state of a command that has no subsystem. InstallNotAvailable is called
  // after this, so its answer is what the button reaches.
  entry.clear();
  ASSERT_FALSE(entry.filled());
  CommandLinks::InstallNotAvailable();
  ASSERT_TRUE(entry.filled());
  // The reply is queued first because showing the manager waits for it. The button is found by its
  // object name, and pressing it goes through the form's own handler to the emptied hook. reject
  // then closes the window, and 0 is QDialog::Rejected.
  Prompter().QueueForm([](QDialog* manager) {
    manager->findChild<QPushButton*>(QStringLiteral("ComUpdate"))->click();
    manager->reject();
    return 0;
  });
  MainModules::H().ShowChartManager();
  // The text is the label given to the waiting entry followed by the common ending, so it shows
  // both that the answer ran and that it belonged to this command.
  EXPECT_EQ(StatusPrompt(), "Chart updates: not available yet");
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

}  // namespace
