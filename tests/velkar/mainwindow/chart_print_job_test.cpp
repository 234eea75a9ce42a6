// The Print submenu: the chart printout through a recording engine (the
// refusal of the low-resolution raster, the options dialog, the page loop
// with its skip flags, the overlay printers in their order under their bits
// and the label mode, the failure messages, the document always ended), the
// printer set-up and the other items; and one printout of the demo chart
// through the real engine to PDF, read back with poppler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <string>
#include <vector>

#include "frm_main_env.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/printer.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/navlines/dividers.h"
#include "velkar/navlines/line_support.h"

namespace {

using ChartPrintOptions::FrmChartPrintOption;

// One recorded engine call.
struct EngineCall {
  // An engine hook's name or, in the overlay log, an overlay printer's. The meaning of the other
  // two fields depends on it.
  std::string name;
  // PrintChart leaves mode, skip flag and label mode here, in that order. An overlay printer
  // leaves its own arguments with the label mode last, so numbers.back() reads the mode for any
  // overlay.
  std::vector<int32_t> numbers;
  // PrintChart leaves raster path, edition, title line, datum line and legend, in that order;
  // BeginPrinting leaves the document name. Overlays leave none.
  std::vector<std::string> texts;
};

// What the recording engine answers.
struct EngineScript {
  // 1 opens the document, 0 is a print dialog closed without printing, and -1 to -4 are failures
  // that each have a message of their own.
  int16_t beginStatus = 1;
  // The page range handed back through BeginPrinting's last two parameters. Pages of a tiled job
  // outside it are still laid out, but with the skip flag set.
  int32_t firstPage = 1, lastPage = 1;
  std::vector<int32_t> pageCounts = {1};  // PrintChart's answers, the last one repeated
  int32_t dpiX = 600, dpiY = 600;
  // These defaults give round scale factors: 600 dpi x 2540 / (600 x 25.4) = 100 across and 600 x
  // 1270 / (600 x 25.4) = 50 down. The two differ, so a swap of the axes shows.
  int32_t areaWidth = 600, areaHeight = 600;
  int32_t regionWidth = 2540, regionHeight = 1270;
  int16_t endStatus = 1;
  std::string deviceName;  // what the set-up writes
  int32_t setupResult = 1;
};

// Runs the print commands without a printer: every engine call and overlay printer is replaced by
// a recorder, and the engine's answers come from script. The recorders hold a pointer to the
// fixture and read script when they are called, so a test may change the answers after SetUp, but
// the hooks must not run once the fixture is gone.
class ChartPrintJobTest : public FrmMainEnv {
 protected:
  void SetUp() override {
    FrmMainEnv::SetUp();
    ChartPrintJob::Reset();
    // The title that the message boxes are expected to carry.
    Globals::S().ProgramTitle = "Quorvel";
    // The legend ends with the current year, so the clock is fixed and the expected text can say
    // 2027.
    Clock().Set(QDateTime(QDate(2027, 2, 3), QTime(9, 0)));
    // A high-resolution chart as the chart module holds it.
    Chart::State& c = Chart::S();
    // This SetUp writes no raster there, as the recording engine just notes the path. The ending
    // matters: with "4000.lor" instead, the job is refused.
    c.rasterPath = (Globals::S().ChartFolder / "4000.HIR").string();
    c.header.countryCode = "GB";
    // Number and plan title are padded with blanks on purpose; the texts given to the engine must
    // come out without the padding.
    c.header.chartNumber = "4000    ";
    c.header.issueDate = "20260312";
    c.header.planCount = 0;
    // The list needs its entry before the texts below are written into it, and captionPlan 0 picks
    // that entry for the caption.
    c.header.plans.resize(1);
    c.header.plans[0].title = "Kit Sound Approaches   ";
    c.header.plans[0].horizontalDatum = "OGB";
    c.captionPlan = 0;
    InstallEngine();
    InstallOverlays();
    ChartPrintJob::H().ProcessMessages = [this] {
      ++messageRounds;
      // Most tests leave onMessages empty, and calling an empty std::function throws. A test that
      // sets it runs code in the middle of a job, as a user's click during printing would.
      if (onMessages) onMessages();
    };
  }
  void TearDown() override {
    ChartPrintJob::Reset();
    FrmMainEnv::TearDown();
  }

  void InstallEngine() {
    auto& e = ChartPrintJob::Engine();
    e.SetupPrinter = [this](OravelWindow, std::string& name) {
      calls.push_back({"SetupPrinter", {}, {}});
      // The name is written even when the result says cancelled, so a test can show that the job
      // goes by the result and ignores the name.
      name = script.deviceName;
      return script.setupResult;
    };
    e.BeginPrinting = [this](OravelWindow, const std::string& document, int16_t mode,
                             int32_t& first, int32_t& last) {
      calls.push_back({"BeginPrinting", {mode}, {document}});
      first = script.firstPage;
      last = script.lastPage;
      return script.beginStatus;
    };
    e.PrintChart = [this](OravelDc*, const std::string& raster, int16_t mode, int16_t skip,
                          const std::string& edition, const std::string& title,
                          const std::string& datum, const std::string& legend) {
      // The label mode is noted at the moment the page is laid out, which shows whether the user's
      // own mode was put back after the overlays of the page before.
      calls.push_back({"PrintChart", {mode, skip, Globals::S().ChartLabelMode},
                       {raster, edition, title, datum, legend}});
      // With pageCounts {4, -5} the first call answers 4 and every later one -5. The list must not
      // be empty, or size() - 1 wraps round. The counter runs on from job to job until a test sets
      // it to 0.
      const size_t n = printCharts++;
      return script.pageCounts[std::min(n, script.pageCounts.size() - 1)];
    };
    e.GetPrintChartArea = [this](OravelDc*& dc, int32_t& left, int32_t& top, int32_t& width,
                                 int32_t& height, int32_t& dpiX, int32_t& dpiY, int32_t& rw,
                                 int32_t& rh) {
      calls.push_back({"GetPrintChartArea", {}, {}});
      // The overlay recorders never draw, so no device context is needed.
      dc = nullptr;
      left = top = 30;
      width = script.areaWidth, height = script.areaHeight;
      dpiX = script.dpiX, dpiY = script.dpiY;
      rw = script.regionWidth, rh = script.regionHeight;
      return 2;
    };
    e.EndPrinting = [this] {
      calls.push_back({"EndPrinting", {}, {}});
      return script.endStatus;
    };
    e.RealignChart = [this](const std::string& folder) {
      calls.push_back({"RealignChart", {}, {folder}});
      return 1;
    };
  }

  // Every overlay printer records its name, its arguments and the label mode
  // in force when it ran.
  void InstallOverlays() {
    auto& p = ChartPrintServices::H();
    // The returned lambda keeps the pointer and not a copy of the text, so the name must outlive
    // the hook; string literals do.
    auto plain = [this](const char* name) {
      return [this, name] { Overlay(name, {}); };
    };
    auto scaled = [this](const char* name) {
      return [this, name](int32_t h, int32_t v) { Overlay(name, {h, v}); };
    };
    p.PrintChartWaypoints = plain("Waypoints");
    p.PrintChartRoutes = [this](bool icons) { Overlay("Routes", {icons ? 1 : 0}); };
    p.PrintChartBoundaries = plain("Boundaries");
    p.PrintChartDividers = plain("Dividers");
    p.PrintChartAnchorAlarm = plain("AnchorAlarm");
    p.PrintChartTracks = plain("Tracks");
    p.PrintChartVessel = scaled("Vessel");
    p.PrintChartManOverboard = plain("ManOverboard");
    p.PrintChartAllARPAObjects = scaled("ARPA");
    p.PrintChartAllTargets = scaled("Tracked");
    p.PrintChartAllDDETargets = scaled("DDE");
    p.PrintCoastData = plain("Coast");
    p.PrintSeafishData = plain("Seafish");
    p.PrintTervikData = plain("Tervik");
    p.PrintChartTideStreams = [this](const ChartPrintServices::PageArea& a) {
      Overlay("TideStreams", {a.dpiX, a.dpiY, a.regionWidth, a.regionHeight, a.areaWidth, a.areaHeight});
    };
    // Both flags are read through the fixture at each call, so a test switches an overlay's
    // display on or off without installing the hooks again.
    FileOverlayServices::H().IsSeafishDisplayChecked = [this] { return seafishShown; };
    FileOverlayServices::H().IsTervikDisplayChecked = [this] { return tervikShown; };
  }
  void Overlay(const std::string& name, std::vector<int32_t> numbers) {
    // Added after the printer's own arguments, so a printer called with (100, 50) under label mode
    // 1 is logged as {100, 50, 1}.
    numbers.push_back(Globals::S().ChartLabelMode);
    overlays.push_back({name, numbers, {}});
  }

  // The next options dialog: its boxes and label mode set from `options`, then accepted.
  void AcceptOptions(int32_t options) {
    // The form is queued before the menu command, because the dialog opens and closes inside that
    // call.
    Prompter().QueueForm([options](QDialog* d) {
      auto* form = dynamic_cast<FrmChartPrintOption*>(d);
      EXPECT_NE(form, nullptr);
      // EXPECT_NE does not stop the lambda, so the null pointer has to be caught here as well.
      if (!form) return 0;
      // The two lowest bits are the label mode and the rest are the check boxes: 0x20 | 0x80 |
      // 0x200 | 1 ticks three boxes and picks mode 1.
      form->LabelMode()->setCurrentIndex(options & 3);
      // Each box is set either way, so nothing that the dialog loaded from the stored options
      // stays ticked.
      for (const auto& b : form->Boxes()) b.box->setChecked((options & b.bit) != 0);
      form->Accept()->click();
      return 0;
    });
  }
  void DeclineOptions() {
    Prompter().QueueForm([](QDialog* d) {
      if (auto* form = dynamic_cast<FrmChartPrintOption*>(d)) form->Decline()->click();
      return 0;
    });
  }

  std::vector<EngineCall> Named(const std::string& name) const {
    std::vector<EngineCall> out;
    for (const auto& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  std::vector<std::string> CallNames() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
  }
  std::vector<std::string> OverlayNames() const {
    std::vector<std::string> out;
    for (const auto& c : overlays) out.push_back(c.name);
    return out;
  }
  // The options dialog is recorded too, with the kind "Form", so a test that accepted it counts
  // messages here and not in Records().
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
  // The stored options as text, to show that a declined dialog leaves them alone.
  static std::string Stored() { return Registry::ReadSetting(Registry::Setting::ChartPrintOptions); }

  EngineScript script;
  std::vector<EngineCall> calls;
  std::vector<EngineCall> overlays;
  // The number of PrintChart calls so far, which is also the index into script.pageCounts.
  size_t printCharts = 0;
  int messageRounds = 0;
  std::function<void()> onMessages;
  bool seafishShown = true, tervikShown = true;
};

// Fifteen bits for fifteen printers, but not one to one: 0x40000 runs both ARPA and Tracked, while
// Routes takes a second bit for its icons. The two lowest bits stay clear, so a label mode can be
// added with |.
constexpr int32_t kEveryOverlay = 0x20 | 0x40 | 0x80000 | 0x80 | 0x200 | 0x400 | 0x100 | 0x800 |
                                  0x1000 | 0x40000 | 0x20000 | 0x2000 | 0x8000 | 0x100000 | 0x10000;

TEST_F(ChartPrintJobTest, WithoutAChartPrintingSaysSoBeforeTheOptions) {
  // Drops the chart that SetUp put in place. No options form is queued, and the single record
  // below shows that none was asked for.
  Chart::Reset();
  ChartPrintJob::MChartPrintClick(7);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Records()[0].kind, "MsgBox");  // and no options dialog
  EXPECT_EQ(Prompter().Records()[0].text, "There is no chart open to print.");
  EXPECT_TRUE(calls.empty());
}

// Items 7, 8 and 9 are the visible chart, the complete chart and the tiled chart. Each must refuse
// before it asks for options or touches the engine.
TEST_F(ChartPrintJobTest, LowResolutionChartIsRefusedBeforeTheOptions) {
  Chart::S().rasterPath = (Globals::S().ChartFolder / "4000.lor").string();
  for (int16_t index : {7, 8, 9}) {
    Prompter().Clear();
    ChartPrintJob::MChartPrintClick(index);
    ASSERT_EQ(Prompter().Records().size(), 1u) << index;
    const auto& r = Prompter().Records()[0];
    EXPECT_EQ(r.kind, "MsgBox");  // and no options dialog
    EXPECT_EQ(r.text, "You can only print Hi-Res Charts");
    EXPECT_EQ(Platform::Mb::IconOf(r.flags), Platform::Mb::Information);
    EXPECT_EQ(r.title, "Quorvel");
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(ChartPrintJobTest, DeclinedOptionsOrCancelledPrintDialogPrintNothingAndSayNothing) {
  Registry::WriteSetting(Registry::Setting::ChartPrintOptions, "1048548");
  DeclineOptions();
  ChartPrintJob::MChartPrintClick(8);
  EXPECT_TRUE(calls.empty());
  // Declining must not write the options back, so the value stored above is still there.
  EXPECT_EQ(Stored(), "1048548");

  script.beginStatus = 0;
  AcceptOptions(0x20);
  ChartPrintJob::MChartPrintClick(8);
  // Status 0 means that no document was opened, so there is no page and no EndPrinting either.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"BeginPrinting"}));
  // The engine's mode is the menu index less 7, so item 8 hands over 1.
  EXPECT_EQ(Named("BeginPrinting")[0].numbers[0], 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(overlays.empty());
  EXPECT_FALSE(ChartPrintJob::IsPrintingChart());
}

// The engine says six pages and the user chose 3 to 4. All six are laid out in turn, with the skip
// flag set on 1, 2, 5 and 6, and the document is closed once after the last.
TEST_F(ChartPrintJobTest, TiledJobWithARangePrintsOnlyItsPagesAndEndsTheDocumentOnce) {
  script.firstPage = 3;
  script.lastPage = 4;
  script.pageCounts = {6};
  AcceptOptions(0x20 | 0x40);
  ChartPrintJob::MChartPrintClick(9);

  const auto pages = Named("PrintChart");
  ASSERT_EQ(pages.size(), 6u);
  std::vector<int32_t> skips;
  for (const auto& p : pages) {
    EXPECT_EQ(p.numbers[0], 2);  // mode
    // Any value but 0 counts as a skip, so the flag is brought to 1 or 0 before it is compared.
    skips.push_back(p.numbers[1] != 0 ? 1 : 0);
  }
  EXPECT_EQ(skips, (std::vector<int32_t>{1, 1, 0, 0, 1, 1}));
  // The area is asked for on every page laid out, overlays only on 3 and 4.
  EXPECT_EQ(Named("GetPrintChartArea").size(), 6u);
  EXPECT_EQ(OverlayNames(), (std::vector<std::string>{"Waypoints", "Routes", "Waypoints", "Routes"}));
  EXPECT_EQ(CallNames().front(), "BeginPrinting");
  EXPECT_EQ(CallNames().back(), "EndPrinting");
  EXPECT_EQ(Named("EndPrinting").size(), 1u);
  // Messages go through before every page and once at the end.
  EXPECT_EQ(messageRounds, 7);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChartPrintJobTest, VisibleAndCompleteChartPrintOnePage) {
  for (int16_t index : {7, 8}) {
    // Named() takes the first match, so the calls of the round before must go first.
    calls.clear();
    printCharts = 0;
    AcceptOptions(0);
    ChartPrintJob::MChartPrintClick(index);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"BeginPrinting", "PrintChart",
                                                     "GetPrintChartArea", "EndPrinting"}));
    EXPECT_EQ(Named("BeginPrinting")[0].numbers[0], index - 7);
    EXPECT_EQ(Named("PrintChart")[0].numbers[1], 0);  // printed, not skipped
  }
}

TEST_F(ChartPrintJobTest, TextsHandedToTheEngine) {
  AcceptOptions(0);
  ChartPrintJob::MChartPrintClick(8);
  ASSERT_EQ(Named("PrintChart").size(), 1u);
  const std::vector<std::string> t = Named("PrintChart")[0].texts;
  EXPECT_EQ(t[0], Chart::S().rasterPath);
  EXPECT_EQ(t[1], Globals::EditionTitle(1));
  // The date 20260312 is turned into day, month and year, and the title's trailing blanks are cut
  // before the bracket.
  EXPECT_EQ(t[2], "Kit Sound Approaches (12/03/2026).");
  // The header's code "OGB" is written out in full. The three blanks belong to the caption, as the
  // four after "4000" in the header have been trimmed.
  EXPECT_EQ(t[3], "GB4000   Datum: Ordnance Survey of GB 1936");
  EXPECT_EQ(t[4],
            "Note:- This chart has been printed on the understanding\n"
            "that it is not to be used for navigation, for commercial\n"
            "gain or passed to third parties.\n"
            "\n"
            "Chart \xA9 the publishing hydrographic office 2027.");
  // The document name is the trimmed title with underscores for its blanks.
  EXPECT_EQ(Named("BeginPrinting")[0].texts[0], "Kit_Sound_Approaches");

  // A caption plan without a title.
  Chart::S().header.plans[0].title = "   ";
  Chart::S().header.issueDate = "19991231";
  Globals::S().EditionNumber = 3;
  // Called directly, as no job is needed to see the texts. The result depends on the chart header
  // and globals at the time of the call, so the changes above have to come first.
  const ChartPrintJob::ChartPrintTexts texts = ChartPrintJob::MakeChartPrintTexts();
  // With a title of blanks only, the name falls back to a fixed word and the edition's title.
  EXPECT_EQ(texts.documentName, "Kestavo_" + Globals::EditionTitle(3));
  // Nothing stands before the date, but the blank that would part it from a title stays.
  EXPECT_EQ(texts.titleLine, " (31/12/1999).");
}

TEST_F(ChartPrintJobTest, OverlaysRunInTheirFixedOrderUnderTheirBits) {
  // The order in which the overlays are printed, whatever the order of the bits. Each case below
  // is a part of this list in the same sequence.
  const std::vector<std::string> everything = {
      "Waypoints", "Routes", "Boundaries", "Dividers", "AnchorAlarm", "Tracks", "Vessel",
      "ManOverboard", "ARPA", "Tracked", "DDE", "Coast", "Seafish", "Tervik", "TideStreams"};
  struct Case {
    const char* name;
    int32_t options;
    bool seafish, tervik;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"every bit", kEveryOverlay, true, true, everything},
      {"Seafish and Tervik not displayed", kEveryOverlay, false, false,
       {"Waypoints", "Routes", "Boundaries", "Dividers", "AnchorAlarm", "Tracks", "Vessel",
        "ManOverboard", "ARPA", "Tracked", "DDE", "Coast", "TideStreams"}},
      {"one bit for ARPA and tracked vessels", 0x40000, true, true, {"ARPA", "Tracked"}},
      {"Seafish displayed but not chosen", 0x2000, true, true, {"Coast"}},
      {"Tervik chosen but not displayed", 0x100000 | 0x100, true, false, {"Tracks"}},
      {"nothing chosen", 0, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the names of the case before would stand in front of the expected ones.
    overlays.clear();
    seafishShown = c.seafish;
    tervikShown = c.tervik;
    AcceptOptions(c.options);
    ChartPrintJob::MChartPrintClick(8);
    EXPECT_EQ(OverlayNames(), c.expected);
  }
}

TEST_F(ChartPrintJobTest, OverlayArgumentsScaleFactorsAndTheLabelMode) {
  // The user's mode 2 differs from the 1 chosen in the print options, so each check below can tell
  // which of the two was in force.
  Globals::S().ChartLabelMode = 2;  // the user's Force Off
  script.pageCounts = {2};
  script.lastPage = 2;
  AcceptOptions(kEveryOverlay | 1);  // the print options say all labels
  ChartPrintJob::MChartPrintClick(9);
  // Two pages with fifteen printers on each.
  ASSERT_EQ(overlays.size(), 2u * 15u);
  for (const auto& o : overlays) EXPECT_EQ(o.numbers.back(), 1) << o.name;
  // The user's mode is back before the next page and after the job.
  for (const auto& p : Named("PrintChart")) EXPECT_EQ(p.numbers[2], 2);
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);

  // Returns the first match, which is the first page's call, with the label mode as its last
  // number. An empty list means that the printer never ran.
  auto find = [&](const std::string& name) {
    for (const auto& o : overlays)
      if (o.name == name) return o.numbers;
    return std::vector<int32_t>{};
  };
  // 600 dpi x 2540 raster pixels over 600 printer pixels is 100 raster
  // pixels to the millimetre across; 1270 down gives 50.
  for (const char* name : {"Vessel", "ARPA", "Tracked", "DDE"})
    EXPECT_EQ(find(name), (std::vector<int32_t>{100, 50, 1})) << name;
  EXPECT_EQ(find("Routes"), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(find("TideStreams"), (std::vector<int32_t>{600, 600, 2540, 1270, 600, 600, 1}));

  // find() would otherwise still meet the first job's Routes entry {1, 1} before the new {0, 0}.
  overlays.clear();
  AcceptOptions(0x40);  // routes without their icons, default labels
  ChartPrintJob::MChartPrintClick(8);
  EXPECT_EQ(find("Routes"), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);
}

// Each case fails at one end of the job. A negative begin status gives one message and no page; a
// negative end status gives its message after the page has been printed.
TEST_F(ChartPrintJobTest, FailureMessagesOfBeginAndEnd) {
  struct Case {
    int16_t begin, end;
    std::string message;
  };
  const std::vector<Case> cases = {
      {-1, 1, "The printing device you have slected does\rnot support 'RASTER' printing mode"},
      {-2, 1,
       "The printing device you have slected does not support\rthe required 'RASTER' printing "
       "operations"},
      {-3, 1, "There is an unknown problem with starting a Print Job\rFailed to start a Print Document"},
      {-4, 1, "There is an unknown problem with starting a Print Job\rFailed to start a New Page"},
      {1, -1, "Failed to End the Page"},
      {1, -2, "Failed to End the Document"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The records are cleared for each case, so that exactly one message can be asked for.
    Prompter().Clear();
    calls.clear();
    script.beginStatus = c.begin;
    script.endStatus = c.end;
    AcceptOptions(0);
    ChartPrintJob::MChartPrintClick(7);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(Platform::Mb::IconOf(Prompter().Last().flags), Platform::Mb::Exclamation);
    // A document that never started is not ended.
    EXPECT_EQ(Named("EndPrinting").size(), c.begin > 0 ? 1u : 0u);
    EXPECT_EQ(Named("PrintChart").size(), c.begin > 0 ? 1u : 0u);
  }
}

// The first page answers 4 and the second -5. The failed page is not asked for its area and gets
// no overlays, the remaining pages are dropped, and the document is still ended, without a
// message.
TEST_F(ChartPrintJobTest, PrintChartFailureEndsTheLoopAndTheDocument) {
  script.pageCounts = {4, -5};
  script.lastPage = 4;
  script.firstPage = 1;
  AcceptOptions(0x20);
  ChartPrintJob::MChartPrintClick(9);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"BeginPrinting", "PrintChart", "GetPrintChartArea",
                                                   "PrintChart", "EndPrinting"}));
  EXPECT_EQ(OverlayNames(), (std::vector<std::string>{"Waypoints"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChartPrintJobTest, FailuresInsideTheJobAreReportedAndTheDocumentIsEnded) {
  Globals::S().ChartLabelMode = 2;
  // An overlay printer fails on the first page of three.
  script.pageCounts = {3};
  script.lastPage = 3;
  // Takes the place of the recorder, so Boundaries leaves no entry of its own. Dividers is chosen
  // too but comes later in the order, so its absence shows that the error stopped the page.
  ChartPrintServices::H().PrintChartBoundaries = [] { Platform::Raise(53); };
  AcceptOptions(0x20 | 0x80 | 0x200 | 1);
  ChartPrintJob::MChartPrintClick(9);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"BeginPrinting", "PrintChart", "GetPrintChartArea",
                                                   "EndPrinting"}));
  EXPECT_EQ(OverlayNames(), (std::vector<std::string>{"Waypoints"}));
  ASSERT_EQ(Messages().size(), 1u);
  // rfind with position 0 looks only at the start of the text, so this tests how the message
  // begins.
  EXPECT_EQ(Messages()[0].rfind("Error in 'MChartPrintClick'", 0), 0u) << Messages()[0];
  EXPECT_NE(Messages()[0].find("File not found"), std::string::npos);
  // The error was raised while the print options' mode 1 was in force; the user's 2 must come back
  // on this path too.
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);
  EXPECT_FALSE(ChartPrintJob::IsPrintingChart());

  // A scale factor beyond 32 bits is an overflow, reported, and no overlay
  // of that page runs with a wrong scale.
  Prompter().Clear();
  calls.clear();
  overlays.clear();
  printCharts = 0;
  // One printer pixel across for 2000000000 raster pixels gives 600 x 2000000000 / 25.4, about
  // 4.7e10, far above the 32-bit limit of 2147483647.
  script.areaWidth = 1;
  script.regionWidth = 2000000000;
  AcceptOptions(0x20 | 0x800);
  ChartPrintJob::MChartPrintClick(9);
  EXPECT_EQ(Named("PrintChart").size(), 1u);
  EXPECT_EQ(Named("EndPrinting").size(), 1u);
  // Waypoints takes no scale and was chosen, yet it did not run either: the factors are worked out
  // before the first overlay of the page.
  EXPECT_TRUE(overlays.empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Overflow"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);
}

TEST_F(ChartPrintJobTest, NoSecondJobOrOtherPrintCommandWhileAJobIsOpen) {
  script.pageCounts = {3};
  script.lastPage = 3;
  int tries = 0;
  // Runs inside the job each time it lets window messages through, and tries the set-up, a
  // listing, the three chart printouts and the realignment. The guard skips rounds with no job
  // open, where the same clicks would really start something.
  onMessages = [&] {
    if (!ChartPrintJob::IsPrintingChart()) return;
    ++tries;
    for (int16_t index : {0, 2, 7, 8, 9, 11}) ChartPrintJob::MChartPrintClick(index);
  };
  bool listed = false;
  ChartPrintJob::H().PrintLogListing = [&] {
    listed = true;
    return int16_t{0};
  };
  AcceptOptions(0x20);
  ChartPrintJob::MChartPrintClick(9);
  // Three pages give three rounds. The round at the end of the job may or may not still count as
  // printing, so more are allowed.
  EXPECT_GE(tries, 3);
  EXPECT_EQ(Named("BeginPrinting").size(), 1u);
  EXPECT_EQ(Named("PrintChart").size(), 3u);
  EXPECT_TRUE(Named("SetupPrinter").empty());
  EXPECT_TRUE(Named("RealignChart").empty());
  EXPECT_FALSE(listed);
  // Only the one options dialog was shown.
  int forms = 0;
  for (const auto& r : Prompter().Records()) forms += r.kind == "Form";
  EXPECT_EQ(forms, 1);

  // Afterwards the submenu works again.
  AcceptOptions(0);
  ChartPrintJob::MChartPrintClick(8);
  // The calls were not cleared, so two means one for the first job and one for this.
  EXPECT_EQ(Named("BeginPrinting").size(), 2u);
}

// The device name from the set-up is trimmed, cut to 32 characters and looked up among the system
// printers with upper and lower case kept apart. The report printer changes when a name matches.
TEST_F(ChartPrintJobTest, PrinterSetupMakesTheNamedSystemPrinterTheReportPrinter) {
  struct Case {
    const char* name;
    int32_t result;
    std::string device;
    std::vector<std::string> chosen;
  };
  const std::string longName = "Large Format Plotter In The Chart Room";  // 38 characters
  const std::vector<Case> cases = {
      {"blanks around the name", 1, "  Office Laser  ", {"Office Laser"}},
      {"case counts", 1, "office laser", {}},
      {"cancelled", 0, "Office Laser", {}},
      {"the PDF file has no name", 1, "", {}},
      {"first 32 characters", 1, longName, {longName.substr(0, 32)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    script.setupResult = c.result;
    script.deviceName = c.device;
    int asked = 0;
    std::vector<std::string> chosen;
    ChartPrintJob::H().SystemPrinterNames = [&] {
      ++asked;
      // "Office Laser" is listed twice, but one choice is expected, so the search must stop at the
      // first match.
      return std::vector<std::string>{"PDF", "Office Laser", longName.substr(0, 32), "Office Laser"};
    };
    ChartPrintJob::H().SetReportPrinter = [&](const std::string& name) { chosen.push_back(name); };
    ChartPrintJob::MChartPrintClick(0);
    EXPECT_EQ(Named("SetupPrinter").size(), 1u);
    EXPECT_EQ(chosen, c.chosen);
    // A cancelled set-up does not even ask for the list, while an empty name does and then finds
    // nothing.
    EXPECT_EQ(asked, c.result != 0 ? 1 : 0);
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ChartPrintJobTest, ListingsBitmapAndSeparators) {
  std::vector<std::string> log;
  auto& h = ChartPrintJob::H();
  h.PrintLogListing = [&] {
    log.push_back("Log");
    return int16_t{0};
  };
  h.PrintWaypointDBListing = [&] {
    log.push_back("Waypoint");
    return int16_t{0};
  };
  h.PrintRouteFromToListing = [&](int16_t kind) {
    log.push_back("FromTo" + std::to_string(kind));
    return int16_t{0};
  };
  h.PrintRouteDescriptionListing = [&](int16_t kind) {
    log.push_back("Descriptions" + std::to_string(kind));
    return int16_t{0};
  };
  // Items 7 to 9 are left out because they would open the options dialog, and the set-up, item 0,
  // has its own test. Of the nine left, five leave a trace; the rest must do nothing.
  for (int index = 1; index <= 12; ++index)
    if (index < 7 || index > 9) ChartPrintJob::MChartPrintClick(index);
  EXPECT_EQ(log, (std::vector<std::string>{"Log", "Waypoint", "FromTo0", "Descriptions0"}));
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"RealignChart"}));
  EXPECT_EQ(calls[0].texts[0], "");
  EXPECT_TRUE(Prompter().Records().empty());
}

// ---- the real engine to PDF

std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Gives up after 30 seconds. A tool that did not start, ran too long or reported an error yields
  // an empty text, so the caller's search fails in place of the test hanging.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

// Prints the demo chart through the real engine into a PDF and reads it back with command-line
// tools. Print choices queued in m_dialogs take the place of the user's print dialog, and a main
// window holds the chart because the job also changes the pointer over the picture.
class ChartPrintPdfTest : public FrmMainEnv {
 protected:
  void SetUp() override {
    FrmMainEnv::SetUp();
    ChartPrintJob::Reset();
    // Skipping leaves SetUp at once, before the window exists. TearDown still runs, and resetting
    // the empty window pointer there does nothing.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        GTEST_SKIP() << tool << " is not installed";
    m_pdf = (Home() / "chart.pdf").string();
    // A queued choice that names no output file prints to m_pdf; the tiled test relies on this.
    m_dialogs = Platform::SetHeadlessPrinting(m_pdf);
    // Window messages are let through by the job without user input.
    ChartKit::WriteDemo(Globals::S().ChartFolder.string());
    m_window = std::make_unique<FrmMain>();
    m_window->resize(900, 650);
    m_window->show();
    QApplication::processEvents();
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    // The print commands refuse a low-resolution chart, so the overview that opens first is
    // changed for full resolution, and the last assertion makes sure of it.
    Chart::CentreHiResChart({1265, 885});
    Chart::PixelZoomIn();
    QApplication::processEvents();
    ASSERT_FALSE(Chart::IsLoResChart());
  }
  void TearDown() override {
    Dividers::Reset();
    NavLines::ResetPrintCalls();
    m_window.reset();
    Platform::ClearHeadlessPrinting();
    ChartPrintJob::Reset();
    FrmMainEnv::TearDown();
  }
  void AcceptOptions(int32_t options) {
    Prompter().QueueForm([options](QDialog* d) {
      auto* form = dynamic_cast<FrmChartPrintOption*>(d);
      if (!form) return 0;
      form->LabelMode()->setCurrentIndex(options & 3);
      for (const auto& b : form->Boxes()) b.box->setChecked((options & b.bit) != 0);
      form->Accept()->click();
      return 0;
    });
  }
  std::string Text() {
    // The "-" sends the text to standard output, where RunTool collects it.
    const std::string text = RunTool("pdftotext", {QString::fromStdString(m_pdf), "-"});
    std::string out;  // runs of blanks as one
    for (char c : text)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  }
  // One field of pdfinfo's report, without the blanks that align it.
  std::string InfoField(const std::string& name) {
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(m_pdf)});
    // The line break in front ties the name to the start of a line, so a field whose name merely
    // ends in the same word is not taken.
    const size_t at = info.find("\n" + name + ":");
    if (at == std::string::npos) return "(none)";
    // The 2 stands for the line break and the colon: for "Pages" the value is looked for from at +
    // 7, past the blanks that align it.
    size_t from = info.find_first_not_of(' ', at + name.size() + 2);
    return info.substr(from, info.find('\n', from) - from);
  }
  QImage Render(const std::string& pdf, int page, int dpi) {
    // The file name depends on the page alone, so a second rendering of page 1 overwrites the
    // first. The image returned earlier is already in memory and is not affected.
    const std::string prefix = (Home() / ("page" + std::to_string(page))).string();
    RunTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-f", QString::number(page),
                         "-l", QString::number(page), QString::fromStdString(pdf),
                         QString::fromStdString(prefix)});
    return QImage(QString::fromStdString(prefix + ".png"));
  }

  std::string m_pdf;
  std::shared_ptr<Platform::HeadlessPrintDialogs> m_dialogs;
  std::unique_ptr<FrmMain> m_window;
};

// The limits keep out pixels blended with the paper: red at half strength on white is about (255,
// 127, 127), and its green is over 90.
bool Reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 70 && qGreen(c) < 70; }

// Pixels of the page: chart colours (neither paper nor black), bluish and reddish.
struct PageCounts {
  int chart = 0, blue = 0, red = 0;
};
PageCounts Count(const QImage& page) {
  PageCounts n;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      // The groups may overlap. Pure red has a qGray of 255 x 11 / 32 = 87 and counts as chart as
      // well, while pure blue has 255 x 5 / 32 = 39 and counts as blue alone.
      if (c != qRgb(255, 255, 255) && qGray(c) > 60) ++n.chart;
      if (Bluish(c)) ++n.blue;
      if (Reddish(c)) ++n.red;
    }
  return n;
}

TEST_F(ChartPrintPdfTest, CompleteDemoChartWithARouteAndAWaypoint) {
  // The same page without overlays, to compare with.
  const std::string plainPdf = (Home() / "plain.pdf").string();
  Platform::PrintChoices plainFile;
  plainFile.outputFile = plainPdf;
  // Both dialogs of a job, the print choices and the options form, need their answers queued
  // before the click.
  m_dialogs->Queue(plainFile);
  AcceptOptions(0);
  ChartPrintJob::MChartPrintClick(8);
  const QImage plain = Render(plainPdf, 1, 60);
  ASSERT_FALSE(plain.isNull());

  // A route and a waypoint printed by stand-ins of their owners, through the
  // engine's own overlay calls, in chart pixels of the full raster.
  int routePrints = 0, waypointPrints = 0;
  ChartPrintServices::H().PrintChartRoutes = [&](bool) {
    ++routePrints;
    // The colour has blue in its highest byte, so 0xFF0000 is pure blue, which Bluish() counts on
    // the rendered page.
    Oravel::PrintLineOnChart(0x1800, 300, 1200, 1500, 700, 0xFF0000);  // blue, heavy
    Oravel::PrintTextOnChart(0x101, 900, 950, "ROUTE ALPHA", 0x22, 0xFF0000);
  };
  ChartPrintServices::H().PrintChartWaypoints = [&] {
    ++waypointPrints;
    Oravel::PrintWaypointOnChart(1950, 1250, "WP HARBOUR", "", "", 24, 0);  // "Red Circle"
  };
  // A divider of the navigation lines, printed by its own printer. The user
  // shows no labels; the printout asks for all of them, so its end positions print.
  Dividers::StartDividers();
  // The first point only opens the divider. It counts as one divider after the second point, which
  // the assertion below checks.
  Dividers::PlaceDividerPoint(GenFuncs::CursorAtChartPixel({1000, 1450}));
  Dividers::PlaceDividerPoint(GenFuncs::CursorAtChartPixel({1600, 1250}));
  ASSERT_EQ(Dividers::S().count, 1);
  NavLines::InstallNavLineHooks();
  std::vector<std::vector<std::string>> dividerEnds;
  // Notes the three texts and passes the call on to the engine, so the divider is still printed
  // and its latitude can be looked for in the PDF. The lambda refers to a local list and must not
  // be called after this test ends.
  NavLines::Print().PrintDividerOnChart = [&](int32_t x, int32_t y, const std::string& t1,
                                              const std::string& t2, const std::string& t3,
                                              int32_t colour) {
    dividerEnds.push_back({t1, t2, t3});
    return Oravel::PrintDividerOnChart(x, y, t1, t2, t3, colour);
  };
  Globals::S().ChartLabelMode = 2;
  Prompter().Clear();  // whatever placing the divider said

  Platform::PrintChoices overlayFile;
  overlayFile.outputFile = m_pdf;
  m_dialogs->Queue(overlayFile);
  AcceptOptions(0x20 | 0x40 | 0x200 | 1);
  ChartPrintJob::MChartPrintClick(8);
  ASSERT_TRUE(Prompter().Records().size() == 1u) << Prompter().Last().text;  // the options form only
  EXPECT_EQ(routePrints, 1);
  EXPECT_EQ(waypointPrints, 1);
  // One call for each end of the single divider, with the end's number as the first text.
  ASSERT_EQ(dividerEnds.size(), 2u);
  EXPECT_EQ(dividerEnds[0][0], "1");
  EXPECT_EQ(dividerEnds[1][0], "2");
  EXPECT_FALSE(dividerEnds[0][1].empty());  // the latitude of end 1
  EXPECT_EQ(Globals::S().ChartLabelMode, 2);

  EXPECT_EQ(InfoField("Pages"), "1");
  // The headless printer's A4 sheet.
  EXPECT_EQ(InfoField("Page size"), "595 x 842 pts (A4)");

  const std::string text = Text();
  for (const char* line :
       {"Note:- This chart has been printed on the understanding",
        "that it is not to be used for navigation, for commercial", "gain or passed to third parties.",
        "Chart \xC2\xA9 the publishing hydrographic office 2026.", "NOT SAFE FOR NAVIGATION",
        "ROUTE ALPHA", "WP HARBOUR"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The minutes of the divider end's latitude (between its Windows-1252
  // degree and minute signs).
  const std::string latitude = dividerEnds[0][1];
  const size_t degree = latitude.find('\xB0');
  ASSERT_NE(degree, std::string::npos) << latitude;
  // Takes what lies between the two signs: with the degree sign at 2 and the minute sign at 9,
  // that is 9 - 2 - 1 = 6 characters from position 3. The signs are single bytes here but UTF-8 in
  // the extracted text, so the whole latitude could not be found.
  const std::string minutes = latitude.substr(degree + 1, latitude.find('\xB4') - degree - 1);
  EXPECT_EQ(minutes.size(), 6u) << latitude;
  EXPECT_NE(text.find(minutes), std::string::npos) << latitude << "\n" << text;
  const ChartPrintJob::ChartPrintTexts texts = ChartPrintJob::MakeChartPrintTexts();
  EXPECT_NE(text.find(texts.titleLine), std::string::npos) << texts.titleLine << "\n" << text;
  // Text() squeezes runs of blanks, so the caption with its three blanks must be squeezed the same
  // way before the search.
  std::string datum;  // the caption's run of blanks reads as one
  for (char c : texts.datumLine)
    if (c != ' ' || datum.empty() || datum.back() != ' ') datum += c;
  EXPECT_NE(text.find(datum), std::string::npos) << datum << "\n" << text;

  const QImage page = Render(m_pdf, 1, 60);
  ASSERT_FALSE(page.isNull());
  // Keeps the rendered page in the test's output folder, where it can be looked at after a
  // failure.
  ASSERT_TRUE(page.save(QString::fromStdString(std::string(TEST_BINARY_DIR) + "/chart_print_job_page.png")));
  // Pixel counts of the two pages can be compared only if both have the same size.
  ASSERT_EQ(page.size(), plain.size());
  // The chart's colours fill much of the page; the route's blue line and the
  // waypoint's red icon are what the overlays added.
  const PageCounts with = Count(page), without = Count(plain);
  // At 60 dpi an A4 page is about 496 x 702 pixels, so at least some 87000 of them must carry
  // chart colours.
  EXPECT_GT(with.chart, page.width() * page.height() / 4);
  // The chart may hold blue and red of its own, so the plain page's counts are taken off and what
  // is left comes from the overlays.
  EXPECT_GT(with.blue - without.blue, 60);
  EXPECT_GT(with.red - without.red, 4);
}

// Pages outside the range leave no sheet in the file, so it holds two pages, and these keep their
// numbers 2 and 3 from the whole tiling.
TEST_F(ChartPrintPdfTest, TiledDemoChartPrintsTheChosenRange) {
  Platform::PrintChoices range;
  range.fromPage = 2;
  range.toPage = 3;
  m_dialogs->Queue(range);
  int waypointPrints = 0;
  std::vector<Qt::CursorShape> pointers;
  ChartPrintServices::H().PrintChartWaypoints = [&] {
    ++waypointPrints;
    // The pointer is read from inside an overlay printer, as that is a moment when the job is
    // surely still printing.
    pointers.push_back(m_window->PicMain()->cursor().shape());
  };
  AcceptOptions(0x20);
  ChartPrintJob::MChartPrintClick(9);
  // The one record is the options form; an error message from the job would be a second.
  ASSERT_EQ(Prompter().Records().size(), 1u) << Prompter().Last().text;
  // The chart picture shows the hourglass while the pages print, the cross after.
  EXPECT_EQ(pointers, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
  EXPECT_EQ(m_window->PicMain()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(InfoField("Pages"), "2");
  EXPECT_EQ(waypointPrints, 2);
  const std::string text = Text();
  EXPECT_NE(text.find("Page: 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Page: 3"), std::string::npos) << text;
  // The line end keeps a number such as "Page: 10" from being taken for page 1.
  EXPECT_EQ(text.find("Page: 1\n"), std::string::npos) << text;
}

}  // namespace
