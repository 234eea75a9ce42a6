/*
 * Gives the grid view's layer members empty bodies, so a program linked with them draws no marks,
 * routes, anchors, targets or labels and leaves the context untouched. Members with a result
 * return 0. Several signatures, such as DrawMark and DrawAnchors, are also defined in the drawing
 * sources of the mark and anchor layers, so one program can link only one of the two sets.
 */
#include "plenara/grid_view.h"
#include "plenara/layers/anchors.h"
#include "plenara/layers/marks.h"
#include "plenara/layers/targets.h"

void CGridView::DrawMark(Platform::Dc*, const CMark*) const {}
void CGridView::DrawWaypoints(Platform::Dc*, const CWaypointList*) const {}
int CGridView::DrawRangeRings(Platform::Dc*, const CRangeRings&, int, int, double) const { return 0; }
void CGridView::DrawRoutes(Platform::Dc*, const CRouteList*) const {}
// The four references are not written: a caller keeps the values it passed in.
void CGridView::GetExclusionLineCoords(double, double, double, double, double, double, double, double, double&,
                                       double&, double&, double&) {}
void CGridView::DrawBoundary(Platform::Dc*, const CBoundaryList*) const {}
void CGridView::DrawAnchors(Platform::Dc*, const CAnchorPattern*) const {}
void CGridView::DrawAnchor(Platform::Dc*, const tagPen*, ANCHOR_STATUS_OPTIONS, const std::string&, double, double,
                           double) const {}
void CGridView::DrawTarget(Platform::Dc*, const CTarget*) const {}
void CGridView::DrawIntendedLocation(Platform::Dc*, const CIntendedLocation*) const {}
void CGridView::DrawAIS(Platform::Dc*, CAis*) const {}
void CGridView::DrawAisTarget(Platform::Dc*, const CAisTarget*, bool, AisLabelMode, COLORREF) const {}
// With 0 returned, neither point array is filled.
int CGridView::ComputeAisTriangle(const CAisTarget*, Platform::Point*, Platform::Point*) const { return 0; }
void CGridView::DrawAISLabel(Platform::Dc*, const CAisTarget*, Platform::Point, AisLabelMode, COLORREF) const {}
void CGridView::DrawARPA(Platform::Dc*, const CARPA*) const {}
void CGridView::DrawARPALabel(Platform::Dc*, const CTarget*, Platform::Point, COLORREF) const {}
void CGridView::DrawLabel(Platform::Dc*, const std::string&, Platform::Point, COLORREF) const {}
double CGridView::TargetTurn(double) const { return 0; }
