// The chart print job: the one record the print exports share (printer
// choice, the device of the running job, page metrics, where the chart lies
// on the page and the tiled layout), the printer device seam, and the
// mapping from raster pixels to printer pixels that every overlay uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "oravel/draw_target.h"
#include "oravel/oravel.h"
#include "platform/printer.h"

namespace Oravel::Print {

// Flags of the printer dialog record (PD_ numbering).
enum DialogFlags : uint32_t {
  kNoSelection = 0x00000004,
  kPrintSetup = 0x00000040,
  kReturnDc = 0x00000100,
  kUseDevModeCopiesAndCollate = 0x00040000,
  kHidePrintToFile = 0x00100000,
};
constexpr uint32_t kSetupDialogFlags =
    kPrintSetup | kReturnDc | kUseDevModeCopiesAndCollate | kHidePrintToFile;
constexpr uint32_t kPrintDialogFlags =
    kNoSelection | kReturnDc | kUseDevModeCopiesAndCollate | kHidePrintToFile;
constexpr int kDialogRecordSize = 66;

// The printer dialog record: the chosen printer and its settings stay from
// one job to the next; flags and page numbers are rewritten by each reset.
struct PrinterDialogRecord {
  int structSize = 0;  // 0 until the record is first filled
  OravelWindow owner = nullptr;
  uint32_t flags = 0;
  bool hasDc = false;  // a dialog has returned a printer
  int fromPage = 0, toPage = 0, minPage = 0, maxPage = 0, copies = 0;
  Platform::PrintSettings settings;
};

struct ChartPrintJob {
  PrinterDialogRecord dialog;
  // The printer of the running job; null outside a job.
  std::shared_ptr<Platform::PrintDevice> device;
  int savedLevel = 0;  // Dc state level saved by GetPrintChartArea, 0 none
  int pageWidth = 0, pageHeight = 0;  // printable area after the size cap
  int dpiX = 0, dpiY = 0;
  int shiftX = 0, shiftY = 0;
  int areaTop = 0, areaLeft = 0, areaWidth = 0, areaHeight = 0;
  int sourceTop = 0, sourceLeft = 0, sourceWidth = 0, sourceHeight = 0;
  int pageCounter = 0;
  bool firstPagePending = false;
  int tileOriginX = 0, tileOriginY = 0;
  int pagesAcross = 1, pagesDown = 1;
  int chartWidth = 0, chartHeight = 0;
  OravelDc exportedDc;  // what GetPrintChartArea hands to the caller

  bool InJob() const { return device != nullptr; }
  // The drawing surface of the current page, or null.
  Platform::Dc* Dc() const;
  // Puts back the Dc state saved by GetPrintChartArea, when one is saved.
  void RestoreSavedState();
  // Ends the running job without output checks and drops the device.
  void Release();
};

// The engine's one print job.
ChartPrintJob& TheChartPrintJob();

// Makes the printer for the settings a dialog confirmed; null when there is
// none. The default makes a Platform::Printer (PDF unless a printer is named).
using PrintDeviceFactory =
    std::function<std::shared_ptr<Platform::PrintDevice>(const Platform::PrintSettings&)>;
void SetPrintDeviceFactory(PrintDeviceFactory factory);  // empty restores the default

// Caps a printable area at 840 by 1188 mm (portrait) or 1188 by 840 mm.
void CapPageSize(int& width, int& height, int dpiX, int dpiY);

// Raster pixels to printer pixels through the job's chart area and source.
int MapX(const ChartPrintJob& job, int64_t x);
int MapY(const ChartPrintJob& job, int64_t y);
// A length in raster pixels as printer pixels, across and down.
int LengthAcross(const ChartPrintJob& job, int64_t length);
int LengthDown(const ChartPrintJob& job, int64_t length);
// Printer pixels as raster pixels, across and down.
int RasterAcross(const ChartPrintJob& job, int64_t printerPixels);
int RasterDown(const ChartPrintJob& job, int64_t printerPixels);

}  // namespace Oravel::Print
