// Tidal stream arrows: the stream sampled every 50 pixels over the visible
// chart for the moment chosen in the stream window, drawn as red arrows
// with their rates, kept through redraws, recomputed after a scroll and
// printed with the chart.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_services.h"

struct OravelDc;

namespace Platform {
class Dc;
}

namespace TideStream {

// A point of the chart as the chart display hands it around: the plan that
// holds it (-1 none), its WGS84 and chart-datum positions and its
// full-resolution pixel; the pointer's record is the same.
using ChartPointRecord = CursorRecord;

// The sampling step of the grid, in pixels of the chart picture.
constexpr int kStreamGridStep = 50;

// The tidal-stream menu item and tool button: the stream window, or why not.
void ViewTideStreams();
// The chart point under a point of the chart picture.
ChartPointRecord ScreenToChartPoint(int32_t x, int32_t y);

// Makes the grid afresh for the picture's present size and fills it for the
// stream window's moment, drawing each arrow as it is computed. A failing
// library leaves the grid empty and is reported once, not per cell.
void CalcTideStreamGrid(OravelDc* target);
// The kept grid over the chart picture while the arrows are shown; no new
// predictions. The picture's pen is 1 wide afterwards.
void DrawTideStreams(OravelDc* target);
// One cell of the grid on every plan that holds it.
void DrawStreamArrow(Platform::Dc& dc, std::size_t column, std::size_t row);

// The kept grid on the chart printout under way, while the arrows are shown.
void PrintChartTideStreams(const ChartPrintServices::PageArea& area);
void PrintStreamArrow(std::size_t column, std::size_t row, const ChartPrintServices::PageArea& area);

// The stream window's handlers. OK: false (with the message shown) when the
// date or the time cannot be read; otherwise the window's moment is kept and
// the grid computed for it.
bool StreamWindowOK(const std::string& dateText, const std::string& timeText);
// The window closed: the arrows go (the grid is kept).
void StreamWindowClosed();
// The texts moved by whole days or hours; a text that cannot be read is
// given back as it is.
std::string StepDateText(const std::string& text, int days);
std::string StepTimeText(const std::string& text, int hours);

}  // namespace TideStream
