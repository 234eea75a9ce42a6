// The Print submenu of the Chart menu: the printer set-up, the listing
// printouts, the chart printouts and "Save Chart as Bitmap".
//
// A chart printout: the options dialog, then the engine's print document,
// then one PrintChart per page of the job; on every printed page the
// overlay printers of ChartPrintServices run in their fixed order under the
// label mode the options chose, and the user's label mode comes back after
// them. The document is ended on every way out of the job, and a failure
// inside the job goes to the common error report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "oravel/oravel.h"

namespace ChartPrintJob {

// The click on item `index` of the Print submenu: 0 printer set-up, 2 to 5
// the listings, 7 to 9 the chart printout in mode index - 7, 11 the bitmap.
// Separators and unknown indices do nothing; nothing starts while a chart
// printout is running.
void MChartPrintClick(int16_t index);

// The printer set-up: the engine's set-up dialog; the printer chosen there
// becomes the report printer when a system printer has its name.
void SetupChartPrinter();

// The chart printout of `mode` (0 visible chart, 1 complete chart, 2 tiled).
void PrintChartJob(int16_t mode);

// True while a chart printout runs.
bool IsPrintingChart();

// The texts the engine prints with the chart.
struct ChartPrintTexts {
  std::string datumLine;     // "GB4000   Datum: WGS84"
  std::string titleLine;     // "<title> (dd/mm/yyyy)."
  std::string legend;        // the usage note and the copyright line
  std::string documentName;  // the title with underscores, or "Kestavo_" + edition title
};
// From the open chart and today's date.
ChartPrintTexts MakeChartPrintTexts();

// The chart engine's print calls, bound to the engine unless replaced (tests
// record a job through them).
struct EngineCalls {
  std::function<int32_t(OravelWindow owner, std::string& deviceName)> SetupPrinter;
  std::function<int16_t(OravelWindow owner, const std::string& documentName, int16_t mode,
                        int32_t& firstPage, int32_t& lastPage)>
      BeginPrinting;
  std::function<int32_t(OravelDc* screenDc, const std::string& rasterPath, int16_t mode,
                        int16_t skip, const std::string& editionTitle,
                        const std::string& titleLine, const std::string& datumLine,
                        const std::string& legend)>
      PrintChart;
  std::function<int32_t(OravelDc*& printerDc, int32_t& left, int32_t& top, int32_t& width,
                        int32_t& height, int32_t& dpiX, int32_t& dpiY, int32_t& regionWidth,
                        int32_t& regionHeight)>
      GetPrintChartArea;
  std::function<int16_t()> EndPrinting;
  std::function<int32_t(const std::string& folder)> RealignChart;
};
EngineCalls& Engine();
// Back to the engine's own calls.
void ResetEngineCalls();

// What the submenu needs of subsystems above the main window (filled by
// their Install functions) and of the system. An empty listing hook does
// nothing; the others fall back to the system's own.
struct Hooks {
  std::function<int16_t()> PrintLogListing;
  std::function<int16_t()> PrintWaypointDBListing;
  std::function<int16_t(int16_t kind)> PrintRouteFromToListing;
  std::function<int16_t(int16_t kind)> PrintRouteDescriptionListing;
  // The system's printers in their enumeration order (QPrinterInfo by default).
  std::function<std::vector<std::string>()> SystemPrinterNames;
  // The report printer becomes the named system printer (by default a
  // printer device of that name for the report framework).
  std::function<void(const std::string& printerName)> SetReportPrinter;
  // Lets pending window messages through once (user input stays queued).
  std::function<void()> ProcessMessages;
};
Hooks& H();
// Hooks and engine calls back to their defaults.
void Reset();

}  // namespace ChartPrintJob
