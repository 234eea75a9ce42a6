// Printing: a print device (the printer of a job) with what it can do, its
// document and page calls and a Dc to draw on; the printer over QPrinter,
// which writes PDF at 600 dpi unless the user picks another printer; a fake
// device for tests; and the print set-up and print dialogs behind one small
// seam, answered without any dialog in headless mode.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

class QPrinter;
class QWidget;

namespace Platform {

// What a device can do, as the print code tests it before a job.
struct DeviceCaps {
  // Device technology (DT_ numbering).
  enum Technology : int {
    Plotter = 0, RasterDisplay = 1, RasterPrinter = 2, RasterCamera = 3, CharStream = 4,
    Metafile = 5, DisplayFile = 6
  };
  // Raster capability bits (RC_ numbering).
  enum RasterCap : int {
    BitBlt = 0x0001, Banding = 0x0002, Scaling = 0x0004, Bitmap64 = 0x0008, DiBitmap = 0x0080,
    Palette = 0x0100, DibToDev = 0x0200, BigFont = 0x0400, StretchBlt = 0x0800,
    FloodFill = 0x1000, StretchDib = 0x2000
  };
  static constexpr int AllRasterCaps = BitBlt | Bitmap64 | DiBitmap | DibToDev | BigFont |
                                       StretchBlt | FloodFill | StretchDib | Scaling;

  int technology = RasterPrinter;
  int rasterCaps = AllRasterCaps;
  int pageWidth = 0;       // printable area, device pixels (HORZRES)
  int pageHeight = 0;      // (VERTRES)
  int dpiX = 600;          // device pixels per inch (LOGPIXELSX)
  int dpiY = 600;          // (LOGPIXELSY)
  int paperWidth = 0;      // whole sheet, device pixels (PHYSICALWIDTH)
  int paperHeight = 0;     // (PHYSICALHEIGHT)
  int offsetX = 0;         // printable area's offset on the sheet (PHYSICALOFFSETX)
  int offsetY = 0;         // (PHYSICALOFFSETY)
  int widthMm = 0;         // printable area in millimetres (HORZSIZE)
  int heightMm = 0;        // (VERTSIZE)
  int bitsPerPixel = 24;   // 1 on a black-and-white device (BITSPIXEL)
  bool colour = true;

  bool Has(int caps) const { return (rasterCaps & caps) == caps; }
  bool IsRasterPrinter() const { return technology == RasterPrinter; }
};

// A page set-up: the chosen printer and its settings, kept from one job to the next.
struct PrintSettings {
  enum Orientation : int { Portrait = 1, Landscape = 2 };  // DMORIENT_ numbering
  std::string printerName;          // "" = PDF file
  std::string outputFile;           // the PDF to write (native path)
  double paperWidthMm = 210.0;      // paper as it stands in portrait
  double paperHeightMm = 297.0;
  int orientation = Portrait;
  double marginMm = 5.0;            // unprintable border on each side
  int resolution = 600;             // dpi
  bool colour = true;
  int copies = 1;
  int fromPage = 0;                 // page range chosen; 0, 0 = all pages
  int toPage = 0;

  // Whether page number `page` (from 1) is to be printed.
  bool InRange(int page) const { return fromPage <= 0 || (page >= fromPage && page <= toPage); }
};

// A print device: what the job code draws on.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual DeviceCaps Caps() const = 0;
  // Document and page, in the order StartDoc, (StartPage, EndPage)..., EndDoc.
  // Each returns false when it failed.
  virtual bool StartDoc(const std::string& documentName) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  // Ends the page and starts the next one.
  bool NewPage() { return EndPage() && StartPage(); }
  // Throws the document away (no output is left behind).
  virtual void Abort() = 0;
  virtual bool InDoc() const = 0;
  // Pages started in this document so far.
  virtual int PageNumber() const = 0;
  // The drawing surface of the open document; null outside StartDoc..EndDoc.
  virtual Dc* GetDc() = 0;
};

// The printer over QPrinter. Without a printer name it writes the document
// as PDF to the settings' output file, through a temporary file in the same
// folder that replaces the output file only when EndDoc succeeds.
class Printer : public PrintDevice {
 public:
  explicit Printer(const PrintSettings& settings = {});
  ~Printer() override;
  const PrintSettings& Settings() const { return m_settings; }
  void SetSettings(const PrintSettings& settings);  // outside a document only
  QPrinter& QtPrinter();

  DeviceCaps Caps() const override;
  bool StartDoc(const std::string& documentName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  void Abort() override;
  bool InDoc() const override { return m_inDoc; }
  int PageNumber() const override { return m_pages; }
  Dc* GetDc() override { return m_dc.get(); }

 private:
  void Configure();
  PrintSettings m_settings;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<Dc> m_dc;
  std::string m_tempFile;
  bool m_inDoc = false;
  bool m_inPage = false;
  int m_pages = 0;
};

// Capabilities of a device, read from a QPrinter (or any paint device).
DeviceCaps CapsOf(const QPrinter& printer);

// A device for tests: capabilities as set, any call can be made to fail, the
// calls are recorded ("StartDoc:name", "StartPage", "EndPage", "EndDoc",
// "Abort") and each page is drawn into an image of the page size.
class FakePrintDevice : public PrintDevice {
 public:
  FakePrintDevice();  // a raster printer with every capability, A4 at 100 dpi
  ~FakePrintDevice() override;
  DeviceCaps caps;
  bool failStartDoc = false;
  bool failStartPage = false;  // also the first page
  bool failEndPage = false;
  bool failEndDoc = false;

  const std::vector<std::string>& Calls() const { return m_calls; }
  // Finished pages (EndPage or EndDoc), in order, then the open one.
  const std::vector<QImage>& Pages() const;

  DeviceCaps Caps() const override { return caps; }
  bool StartDoc(const std::string& documentName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  void Abort() override;
  bool InDoc() const override { return m_inDoc; }
  int PageNumber() const override { return m_pageNumber; }
  Dc* GetDc() override { return m_dc.get(); }

 private:
  void NewImage();
  std::vector<std::string> m_calls;
  std::unique_ptr<std::vector<QImage>> m_pages;
  std::unique_ptr<Dc> m_dc;
  bool m_inDoc = false;
  int m_pageNumber = 0;
};

// The print dialogs. `Setup` is the print set-up dialog (printer, paper,
// orientation); `Print` the print dialog of a job, which also offers a page
// range from minPage to maxPage. Both edit `settings` and return false when
// the user cancelled (settings then unchanged).
struct PrintDialogRequest {
  enum Kind : int { Setup = 0, Print = 1 };
  int kind = Print;
  bool pageRange = false;  // whether a page range may be chosen
  int minPage = 1;
  int maxPage = 1;
  std::string title;       // window title or document name (Windows-1252)
};

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  virtual bool Ask(const PrintDialogRequest& request, PrintSettings& settings) = 0;
};

// QPrintDialog / QPageSetupDialog, parented to `parent`.
class QtPrintDialogs : public PrintDialogs {
 public:
  explicit QtPrintDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
  bool Ask(const PrintDialogRequest& request, PrintSettings& settings) override;

 private:
  QWidget* m_parent;
};

// What a headless dialog answers. Fields left at their "keep" value leave
// the settings as they are.
struct PrintChoices {
  bool cancel = false;
  std::string outputFile;   // "" = keep (the headless default file applies when none is set)
  int fromPage = 0;         // 0 = all pages (Print dialog with a page range only)
  int toPage = 0;
  int orientation = 0;      // 0 = keep, else PrintSettings::Orientation
  double paperWidthMm = 0;  // 0 = keep
  double paperHeightMm = 0;
  int copies = 0;           // 0 = keep
  int resolution = 0;       // 0 = keep
};

// Answers every dialog without showing one: from the queue of choices, in
// order, then with the default choices. Records every request.
class HeadlessPrintDialogs : public PrintDialogs {
 public:
  HeadlessPrintDialogs(std::string outputFile, PrintChoices defaults);
  bool Ask(const PrintDialogRequest& request, PrintSettings& settings) override;
  void Queue(const PrintChoices& choices) { m_queue.push_back(choices); }
  const std::vector<PrintDialogRequest>& Requests() const { return m_requests; }

 private:
  std::string m_outputFile;
  PrintChoices m_defaults;
  std::deque<PrintChoices> m_queue;
  std::vector<PrintDialogRequest> m_requests;
};

// The dialogs the program uses: Qt by default.
PrintDialogs& GetPrintDialogs();
void SetPrintDialogs(std::shared_ptr<PrintDialogs> dialogs);  // nullptr restores Qt
// Headless printing for the whole process: every print dialog is answered
// with `choices` (or queued ones) and writes to `outputFile`. Returns the
// installed dialogs so that a test can queue answers and read the requests.
std::shared_ptr<HeadlessPrintDialogs> SetHeadlessPrinting(const std::string& outputFile,
                                                          const PrintChoices& choices = {});
void ClearHeadlessPrinting();
bool IsHeadlessPrinting();

}  // namespace Platform
