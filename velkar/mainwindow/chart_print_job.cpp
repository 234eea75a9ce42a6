/*
 * Carries out the print commands picked by number and runs a chart printout from its checks to the
 * end of its document. A click enters at MChartPrintClick, which runs the chosen item under the
 * common error handler. A chart job checks the chart, asks for options, builds the texts and opens
 * the engine's document, then loops over the pages and draws overlays on those it does not skip.
 * One running flag turns new commands away while window messages are let through between pages.
 * Engine and system calls go through replaceable tables, so a job can run without the real
 * printer.
 */
#include "velkar/mainwindow/chart_print_job.h"

#include <QCoreApplication>
#include <QPrinterInfo>
#include <QWidget>

#include <memory>

#include "oravel/binding/oravel_binding.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/printout.h"

namespace ChartPrintJob {

namespace {

using ChartFields::Mid;

// The flag is handed out by reference so that PrintChartJob can give it to a BusyFlag and Reset
// can clear it.
bool& Printing() {
  static bool printing = false;
  return printing;
}

// Each engine function is wrapped in a lambda, so a single call can be replaced in the table while
// the others stay bound.
EngineCalls BoundEngine() {
  EngineCalls e;
  e.SetupPrinter = [](OravelWindow owner, std::string& name) {
    return Oravel::SetupPrinter(owner, name);
  };
  e.BeginPrinting = [](OravelWindow owner, const std::string& document, int16_t mode,
                       int32_t& first, int32_t& last) {
    return Oravel::BeginPrinting(owner, document, mode, first, last);
  };
  e.PrintChart = [](OravelDc* dc, const std::string& raster, int16_t mode, int16_t skip,
                    const std::string& edition, const std::string& title,
                    const std::string& datum, const std::string& legend) {
    return Oravel::PrintChart(dc, raster, mode, skip, edition, title, datum, legend);
  };
  e.GetPrintChartArea = [](OravelDc*& dc, int32_t& left, int32_t& top, int32_t& width,
                           int32_t& height, int32_t& dpiX, int32_t& dpiY, int32_t& regionWidth,
                           int32_t& regionHeight) {
    return Oravel::GetPrintChartArea(dc, left, top, width, height, dpiX, dpiY, regionWidth,
                                     regionHeight);
  };
  e.EndPrinting = [] { return Oravel::EndPrinting(); };
  e.RealignChart = [](const std::string& folder) { return Oravel::RealignChart(folder); };
  return e;
}

std::vector<std::string> QtPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

// The report framework receives its own shared printer device, made from nothing but the printer's
// name.
void UseReportPrinter(const std::string& printerName) {
  Platform::PrintSettings settings;
  settings.printerName = printerName;
  Printout::SetReportDevice(std::make_shared<Platform::Printer>(settings));
}

// A hook, when set, replaces the event loop call entirely.
void LetMessagesThrough() {
  if (const auto& hook = H().ProcessMessages) return hook();
  // User input waits: no other command starts between the pages.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string EditionTitle() { return Globals::EditionTitle(Globals::S().EditionNumber); }

// The chart picture's owner window, for the engine's dialogs.
OravelWindow MainWindowHandle() {
  // A null owner is passed on when there is no chart picture; window() gives the top-level window
  // that holds the picture.
  QWidget* picture = ChartViewServices::PictureWindow();
  return picture ? picture->window() : nullptr;
}

void SetChartPointer(Qt::CursorShape shape) {
  if (QWidget* picture = ChartViewServices::PictureWindow()) picture->setCursor(shape);
}

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

// The message of a BeginPrinting failure, "" for the others.
std::string BeginFailure(int16_t status) {
  // A code without a case gives an empty text, and PrintChartJob then leaves without a message
  // box.
  switch (status) {
    case -1:
      return "The printing device you have slected does\rnot support 'RASTER' printing mode";
    case -2:
      return "The printing device you have slected does not support\rthe required 'RASTER' "
             "printing operations";
    case -3:
      return "There is an unknown problem with starting a Print Job\rFailed to start a Print "
             "Document";
    case -4:
      return "There is an unknown problem with starting a Print Job\rFailed to start a New Page";
    default:
      return {};
  }
}

// dots per inch x raster pixels / chart area pixels, per millimetre, as a
// 32-bit whole number (error 6 beyond it).
int32_t ScaleFactor(int32_t dpi, int32_t region, int32_t area) {
  // The product is taken in double because dpi times region can pass 32 bits. At 600 dpi, with
  // 2000 raster pixels over 4000 chart area pixels, it is 600 x 2000 / 25.4 / 4000 = 11.8, stored
  // as 12. The area must not be zero, which PrintPageOverlays checks first.
  return Vb::CLng(static_cast<double>(dpi) * region / 25.4 / area);
}

// The chart area of the page just laid out (the engine clips the printer to it).
ChartPrintServices::PageArea GetPageArea() {
  // The engine call also returns a device context and the area's corner; both are dropped here
  // because the page area has no use for them.
  OravelDc* printerDc = nullptr;
  int32_t left = 0, top = 0;
  ChartPrintServices::PageArea area;
  Engine().GetPrintChartArea(printerDc, left, top, area.areaWidth, area.areaHeight, area.dpiX,
                             area.dpiY, area.regionWidth, area.regionHeight);
  return area;
}

// One printed page's overlays, under the options' label mode.
void PrintPageOverlays(int32_t options, const ChartPrintServices::PageArea& area) {
  // An empty chart area has nothing to draw on.
  if (area.areaWidth <= 0 || area.areaHeight <= 0) return;
  // The two directions are scaled separately, since the printer's resolution and the raster's fit
  // may differ across and down.
  ChartPrintServices::PageScale scale;
  scale.horizontal = ScaleFactor(area.dpiX, area.regionWidth, area.areaWidth);
  scale.vertical = ScaleFactor(area.dpiY, area.regionHeight, area.areaHeight);

  // This is a reference to the global setting, so the assignment below changes what the overlay
  // printers see. The guard is set before that change and puts the user's mode back even when an
  // overlay throws.
  int16_t& labelMode = Globals::S().ChartLabelMode;
  const int16_t userMode = labelMode;
  Platform::ScopeGuard restore([&labelMode, userMode] { labelMode = userMode; });
  labelMode = static_cast<int16_t>(options & ChartPrintOptions::LabelModeMask);
  ChartPrintServices::PrintChartOverlays(options, scale, area);
}

}  // namespace

EngineCalls& Engine() {
  static EngineCalls calls = BoundEngine();
  return calls;
}

// Assigning through the reference replaces the whole table, so replacements made one by one are
// all undone together.
void ResetEngineCalls() { Engine() = BoundEngine(); }

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// Clearing the running flag as well lets a new job start after one that was left marked as
// running.
void Reset() {
  H() = Hooks{};
  ResetEngineCalls();
  Printing() = false;
}

bool IsPrintingChart() { return Printing(); }

ChartPrintTexts MakeChartPrintTexts() {
  ChartPrintTexts t;
  // The datum and the title are both taken from this one plan, so the two printed lines describe
  // the same part of the chart.
  const int16_t plan = Chart::GetCaptionPlan();
  t.datumLine = Chart::GetChartCountry() + Chart::GetChartNumber() + "   Datum: " +
                Chart::GetPlanDatumName(plan);
  const std::string title = Chart::GetPlanTitle(plan);
  const std::string issued = Chart::GetChartIssueDate();  // yyyymmdd
  // Mid counts from 1: an issue date of 20240315 gives 15, 03 and 2024, printed as (15/03/2024).
  t.titleLine = title + " (" + Mid(issued, 7, 2) + "/" + Mid(issued, 5, 2) + "/" +
                Mid(issued, 1, 4) + ").";
  // The year comes from the replaceable clock, so a fixed clock gives a fixed legend.
  const int year = Platform::GetClock().LocalNow().date().year();
  t.legend = std::string("Note:- This chart has been printed on the understanding\n") +
             "that it is not to be used for navigation, for commercial\n" +
             "gain or passed to third parties.\n" + "\n" +
             "Chart \xA9 the publishing hydrographic office " + Vb::Format(year, "0000") + ".";
  t.documentName = title;
  for (char& c : t.documentName)
    if (c == ' ') c = '_';
  // Only an empty title reaches this fallback, and the underscore replacement above does not touch
  // the edition title added here.
  if (t.documentName.empty()) t.documentName = "Kestavo_" + EditionTitle();
  return t;
}

void SetupChartPrinter() {
  std::string device;
  // A result of 0 leaves the report printer as it was.
  if (Engine().SetupPrinter(MainWindowHandle(), device) == 0) return;
  const std::string name = ChartFields::Trim(Mid(device, 1, 32));
  const std::vector<std::string> printers =
      H().SystemPrinterNames ? H().SystemPrinterNames() : QtPrinterNames();
  for (const std::string& printer : printers) {
    // The match is exact, including case. When no system printer matches, the loop runs out and
    // the report printer stays unchanged.
    if (printer != name) continue;
    if (H().SetReportPrinter)
      H().SetReportPrinter(printer);
    else
      UseReportPrinter(printer);
    return;
  }
}

void PrintChartJob(int16_t mode) {
  // LetMessagesThrough runs the event loop inside the job, so a second call can arrive before the
  // first has finished. The test has to come before the BusyFlag, which marks the job as running.
  if (Printing()) return;
  Platform::BusyFlag busy(Printing());

  if (Chart::IsNoChart()) {
    Platform::GetPrompter().MsgBox("There is no chart open to print.",
                                   Platform::Mb::OKOnly | Platform::Mb::Information,
                                   Globals::S().ProgramTitle);
    return;
  }
  if (Chart::IsLoResChart()) {
    Platform::GetPrompter().MsgBox("You can only print Hi-Res Charts",
                                   Platform::Mb::OKOnly | Platform::Mb::Information,
                                   Globals::S().ProgramTitle);
    return;
  }
  // Leaving here happens before the document is opened, so there is nothing to end.
  if (!ChartPrintOptions::ShowChartPrintOptions()) return;
  const int32_t options = ChartPrintOptions::GetChartPrintOptions();
  const ChartPrintTexts texts = MakeChartPrintTexts();
  const std::string edition = EditionTitle();

  int32_t firstPage = 0, lastPage = 0;
  const int16_t status =
      Engine().BeginPrinting(MainWindowHandle(), texts.documentName, mode, firstPage, lastPage);
  // Only a positive status means an open document. Zero leaves quietly and a negative status may
  // show a message; either way the pointer is put back by hand, because the guards below do not
  // exist yet.
  if (status <= 0) {
    if (status < 0) {
      const std::string message = BeginFailure(status);
      if (!message.empty()) Warn(message);
    }
    SetChartPointer(Qt::CrossCursor);
    LetMessagesThrough();
    return;
  }

  // The pointer comes back last, after the document has ended.
  Platform::ScopeGuard pointer([] {
    SetChartPointer(Qt::CrossCursor);
    try {
      LetMessagesThrough();
    } catch (...) {
    }
  });
  SetChartPointer(Qt::WaitCursor);
  // From here the document is open: it is ended on every way out.
  bool documentOpen = true;
  // Guards run in reverse order of creation, so the document ends before the pointer guard above
  // runs. Both swallow exceptions, because one thrown while another is unwinding would end the
  // program.
  Platform::ScopeGuard endDocument([&documentOpen] {
    if (!documentOpen) return;
    documentOpen = false;
    try {
      Engine().EndPrinting();
    } catch (...) {
      // The job's own failure is the one reported.
    }
  });

  OravelDc* pictureDc = ChartViewServices::PictureDc();
  const std::string rasterPath = Chart::GetChartFile();
  int16_t page = 0;
  int16_t pages = 0;
  do {
    LetMessagesThrough();
    // The page index counts from 0 and the chosen range from 1. With pages 2 to 3 chosen, index 0
    // is skipped, 1 and 2 are printed, and 3 onwards is skipped. Skipped pages still go through
    // PrintChart with the skip flag set.
    const bool skip = page + 1 < firstPage || page >= lastPage;
    pages = Vb::CInt(Engine().PrintChart(pictureDc, rasterPath, mode, skip ? 1 : 0, edition,
                                         texts.titleLine, texts.datumLine, texts.legend));
    // The counter is 16 bits wide, so the overflow error is raised before the increment could pass
    // 32767.
    if (page == INT16_MAX) Platform::Raise(6);
    ++page;
    // In a do loop, continue goes on to the condition. The page number is at least 1 by now, so a
    // count below 1 ends the loop without asking for a page area.
    if (pages < 1) continue;
    const ChartPrintServices::PageArea area = GetPageArea();
    if (!skip) PrintPageOverlays(options, area);
  } while (page < pages);

  // Cleared before the call, so the guard does not end the document a second time even if
  // EndPrinting throws.
  documentOpen = false;
  const int16_t ended = Engine().EndPrinting();
  if (ended == -1) Warn("Failed to End the Page");
  if (ended == -2) Warn("Failed to End the Document");
}

void MChartPrintClick(int16_t index) {
  // This turns away the set-up and listing items too, not just a second chart printout.
  if (IsPrintingChart()) return;
  Platform::ErrorTail("MChartPrintClick", [index] {
    const Hooks& h = H();
    switch (index) {
      case 0:
        SetupChartPrinter();
        break;
      case 2:
        if (h.PrintLogListing) h.PrintLogListing();
        break;
      case 3:
        if (h.PrintWaypointDBListing) h.PrintWaypointDBListing();
        break;
      case 4:
        if (h.PrintRouteFromToListing) h.PrintRouteFromToListing(0);
        break;
      case 5:
        if (h.PrintRouteDescriptionListing) h.PrintRouteDescriptionListing(0);
        break;
      case 7:
      case 8:
      case 9:
        // Items 7, 8 and 9 become modes 0, 1 and 2.
        PrintChartJob(static_cast<int16_t>(index - 7));
        break;
      case 11:
        Engine().RealignChart("");
        break;
      default:
        break;
    }
  });
}

}  // namespace ChartPrintJob
