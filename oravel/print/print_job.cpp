/*
 * Runs the one shared chart print job from printer choice to closed document. BeginPrinting shows
 * a dialog, makes the device, opens the document and its first page and resets the page metrics;
 * GetPrintChartArea then lends out the page's surface, clipped to the chart area, and EndPrinting
 * closes page and document. The mapping functions convert between raster and printer pixels from
 * the area and source rectangles in the job, so they give useful results only once those have been
 * filled in after BeginPrinting.
 */
#include "oravel/print/print_job.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Oravel::Print {

namespace {

// A function-local static is built on first use, so a factory can be set even while other static
// objects are still being constructed.
PrintDeviceFactory& Factory() {
  static PrintDeviceFactory factory;
  return factory;
}

std::shared_ptr<Platform::PrintDevice> MakeDevice(const Platform::PrintSettings& chosen) {
  // Pages outside the chosen range are skipped by the page loop itself, so
  // the printer is asked for the whole document.
  Platform::PrintSettings settings = chosen;
  settings.fromPage = settings.toPage = 0;
  if (Factory()) return Factory()(settings);
  return std::make_shared<Platform::Printer>(settings);
}

int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// (value * numerator) / denominator, truncated toward zero; 0 for a zero denominator.
int Scale(int64_t value, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return 0;
  // Multiplying before dividing keeps the fraction: 5 scaled by 3/2 is 15/2 = 7, whereas dividing
  // first would give 5.
  return ClampToInt(value * numerator / denominator);
}

// Leaves `settings` alone, so the printer chosen last is offered again in the next dialog.
void ResetDialogRecord(PrinterDialogRecord& record, OravelWindow owner, uint32_t flags,
                       int fromPage, int toPage, int minPage, int maxPage) {
  record.structSize = kDialogRecordSize;
  record.owner = owner;
  record.flags = flags;
  record.hasDc = false;
  record.fromPage = fromPage;
  record.toPage = toPage;
  record.minPage = minPage;
  record.maxPage = maxPage;
  record.copies = 1;
}

// Shows the dialog the record's flags ask for; false when cancelled.
bool ShowDialog(PrinterDialogRecord& record, const std::string& title) {
  Platform::PrintDialogRequest request;
  const bool setup = (record.flags & kPrintSetup) != 0;
  request.kind = setup ? Platform::PrintDialogRequest::Setup : Platform::PrintDialogRequest::Print;
  // Only the print dialog asks for pages; after a setup dialog the record keeps the page numbers
  // it already had.
  request.pageRange = !setup;
  request.minPage = record.minPage;
  request.maxPage = record.maxPage;
  request.title = title;
  // The dialog works on a copy, so cancelling leaves the record's settings as they were.
  Platform::PrintSettings settings = record.settings;
  if (!Platform::GetPrintDialogs().Ask(request, settings)) return false;
  if (request.pageRange) {
    // "All pages" gives the whole range, not the numbers of an earlier job.
    record.fromPage = settings.fromPage > 0 ? settings.fromPage : record.minPage;
    record.toPage = settings.fromPage > 0 ? settings.toPage : record.maxPage;
  }
  // The range now lives in the record alone; clearing it here keeps one job's pages from turning
  // up in the next dialog.
  settings.fromPage = settings.toPage = 0;
  record.settings = settings;
  return true;
}

}  // namespace

Platform::Dc* ChartPrintJob::Dc() const {
  if (!device) return nullptr;
  Platform::Dc* dc = device->GetDc();
  return dc && dc->IsValid() ? dc : nullptr;
}

// Clearing the level makes a second call do nothing, and it is cleared even when the surface has
// gone.
void ChartPrintJob::RestoreSavedState() {
  if (savedLevel == 0) return;
  if (Platform::Dc* dc = Dc()) dc->Restore(savedLevel);
  savedLevel = 0;
}

// The state must go back first, while the device still exists. Emptying `exportedDc` matters
// because a caller may still hold the pointer to it that GetPrintChartArea gave out.
void ChartPrintJob::Release() {
  RestoreSavedState();
  if (device && device->InDoc()) device->Abort();
  device.reset();
  exportedDc = OravelDc{};
}

ChartPrintJob& TheChartPrintJob() {
  static ChartPrintJob job;
  return job;
}

void SetPrintDeviceFactory(PrintDeviceFactory factory) { Factory() = std::move(factory); }

// Only shrinks, each side on its own, and a square page counts as landscape. At 600 dpi a portrait
// area of 30000 x 40000 becomes 19842 x 28062.
void CapPageSize(int& width, int& height, int dpiX, int dpiY) {
  const double shortSide = 33.07086614173229;  // 840 mm in inches
  const double longSide = 46.77165354330709;   // 1188 mm
  if (height > width) {
    width = std::min(width, static_cast<int>(dpiX * shortSide));
    height = std::min(height, static_cast<int>(dpiY * longSide));
  } else {
    width = std::min(width, static_cast<int>(dpiX * longSide));
    height = std::min(height, static_cast<int>(dpiY * shortSide));
  }
}

// With sourceLeft 100, sourceWidth 1000, areaWidth 3000 and areaLeft 50, x = 300 gives 200 * 3000
// / 1000 + 50 = 650. Points outside the source are not cut off; they map to places outside the
// area.
int MapX(const ChartPrintJob& job, int64_t x) {
  return ClampToInt(static_cast<int64_t>(Scale(x - job.sourceLeft, job.areaWidth, job.sourceWidth)) +
                    job.areaLeft);
}

int MapY(const ChartPrintJob& job, int64_t y) {
  return ClampToInt(static_cast<int64_t>(Scale(y - job.sourceTop, job.areaHeight, job.sourceHeight)) +
                    job.areaTop);
}

int LengthAcross(const ChartPrintJob& job, int64_t length) {
  return Scale(length, job.areaWidth, job.sourceWidth);
}

int LengthDown(const ChartPrintJob& job, int64_t length) {
  return Scale(length, job.areaHeight, job.sourceHeight);
}

// Truncation can lose short lengths: at three printer pixels to one raster pixel, 2 printer pixels
// become 0.
int RasterAcross(const ChartPrintJob& job, int64_t printerPixels) {
  return Scale(printerPixels, job.sourceWidth, job.areaWidth);
}

int RasterDown(const ChartPrintJob& job, int64_t printerPixels) {
  return Scale(printerPixels, job.sourceHeight, job.areaHeight);
}

}  // namespace Oravel::Print

using Oravel::Print::TheChartPrintJob;

extern "C" ORAVEL_API int32_t SetupPrinter(OravelWindow owner, char* text) {
  auto& record = TheChartPrintJob().dialog;
  Oravel::Print::ResetDialogRecord(record, owner, Oravel::Print::kSetupDialogFlags, 1, 1, 0, 0);
  if (!Oravel::Print::ShowDialog(record, "")) return 0;
  record.hasDc = true;
  // The chosen device's name, at most 32 characters ("" for the PDF file).
  if (text) {
    // The caller's buffer needs room for 33 bytes, the name and its terminator.
    const std::string name = record.settings.printerName.substr(0, 32);
    name.copy(text, name.size());
    text[name.size()] = '\0';
  }
  return 1;
}

extern "C" ORAVEL_API int16_t BeginPrinting(OravelWindow owner, const char* documentName,
                                            int16_t mode, int32_t* firstPage, int32_t* lastPage) {
  using namespace Oravel::Print;
  ChartPrintJob& job = TheChartPrintJob();
  // A job the caller left open is given up before a new one starts.
  job.Release();

  PrinterDialogRecord& record = job.dialog;
  // Mode 2 starts afresh with the print dialog, whose page range the tiled job needs. Other modes
  // reuse a record that already has a printer, with its flags and page numbers, so after
  // SetupPrinter the range reported is 1 to 1. 32767 is the largest page number that survives the
  // int16_t casts below.
  if (record.structSize == 0 || !record.hasDc || mode == 2) {
    ResetDialogRecord(record, owner, mode == 2 ? kPrintDialogFlags : kSetupDialogFlags, 1, 32767,
                      1, 32767);
  }
  const std::string name = documentName ? documentName : "";
  if (!ShowDialog(record, name)) return 0;

  std::shared_ptr<Platform::PrintDevice> device = MakeDevice(record.settings);
  record.hasDc = device != nullptr;
  if (firstPage) *firstPage = static_cast<int16_t>(record.fromPage);
  if (lastPage) *lastPage = static_cast<int16_t>(record.toPage);
  if (!device) return 0;

  // Capabilities are checked before StartDoc, so an unsuitable printer never gets a document
  // opened.
  const Platform::DeviceCaps caps = device->Caps();
  int16_t failure = 0;
  if (!caps.IsRasterPrinter()) {
    failure = -1;
  } else if (!caps.Has(Platform::DeviceCaps::BitBlt | Platform::DeviceCaps::Bitmap64 |
                       Platform::DeviceCaps::DibToDev | Platform::DeviceCaps::StretchDib)) {
    failure = -2;
  } else if (!device->StartDoc(name)) {
    failure = -3;
  } else if (!device->StartPage()) {
    device->EndDoc();
    failure = -4;
  }
  if (failure != 0) {
    if (device->InDoc()) device->Abort();
    return failure;
  }

  // The job takes the device only after the first page has started; a failed start therefore
  // leaves it without one, and Dc() gives null.
  job.device = std::move(device);
  job.pageWidth = caps.pageWidth;
  job.pageHeight = caps.pageHeight;
  job.dpiX = caps.dpiX;
  job.dpiY = caps.dpiY;
  CapPageSize(job.pageWidth, job.pageHeight, job.dpiX, job.dpiY);
  job.shiftX = job.shiftY = 0;
  job.pageCounter = 0;
  job.firstPagePending = true;
  job.savedLevel = 0;
  job.pagesAcross = job.pagesDown = 1;
  // With these at zero the mappings return 0 instead of using the previous job's geometry.
  job.areaTop = job.areaLeft = job.areaWidth = job.areaHeight = 0;
  job.sourceTop = job.sourceLeft = job.sourceWidth = job.sourceHeight = 0;
  return 1;
}

extern "C" ORAVEL_API int32_t GetPrintChartArea(OravelDc** printerDc, int32_t* left, int32_t* top,
                                                int32_t* width, int32_t* height, int32_t* dpiX,
                                                int32_t* dpiY, int32_t* chartWidth,
                                                int32_t* chartHeight) {
  using namespace Oravel::Print;
  ChartPrintJob& job = TheChartPrintJob();
  Platform::Dc* dc = job.Dc();
  // The caller gets a pointer into the job, not a copy of its own; the next call here rewrites it
  // and the end of the job empties it.
  job.exportedDc = dc ? OravelDc{dc->Device(), dc->Painter()} : OravelDc{};
  if (printerDc) *printerDc = dc ? &job.exportedDc : nullptr;
  if (left) *left = job.areaLeft;
  if (top) *top = job.areaTop;
  if (width) *width = job.areaWidth;
  if (height) *height = job.areaHeight;
  if (dpiX) *dpiX = job.dpiX;
  if (dpiY) *dpiY = job.dpiY;
  if (chartWidth) *chartWidth = job.sourceWidth;
  if (chartHeight) *chartHeight = job.sourceHeight;
  if (!dc) return 0;  // ERROR
  // A second call on the same page clips to the same area, not narrower.
  job.RestoreSavedState();
  // Saved before clipping, so that restoring this level removes the clip again.
  job.savedLevel = dc->Save();
  dc->IntersectClip({job.areaLeft, job.areaTop, job.areaLeft + job.areaWidth,
                     job.areaTop + job.areaHeight});
  return job.areaWidth > 0 && job.areaHeight > 0 ? 2 /* SIMPLEREGION */ : 1 /* NULLREGION */;
}

// The document is ended even when ending the page fails, and a document failure outranks a page
// failure in the result. Without a running job the result is -2.
extern "C" ORAVEL_API int16_t EndPrinting(void) {
  using namespace Oravel::Print;
  ChartPrintJob& job = TheChartPrintJob();
  job.RestoreSavedState();
  bool pageEnded = false, docEnded = false;
  if (job.device) {
    pageEnded = job.device->EndPage();
    docEnded = job.device->EndDoc();
  }
  job.device.reset();
  job.exportedDc = OravelDc{};
  if (!docEnded) return -2;
  if (!pageEnded) return -1;
  return 1;
}
