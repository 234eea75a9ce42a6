/*
 * Predicts the tidal streams on a grid over the chart picture and shows them as red arrows
 * labelled with their rates, on screen and on the chart printout. StreamWindowOK checks the typed
 * date and time, stores the moment and calls CalcTideStreamGrid, which fills StreamGrid and draws
 * each arrow as it is found. Later drawing and printing reuse the stored cells without predicting
 * again, and do nothing while TideStreamsShown is false. The moment must therefore be stored
 * before the grid is calculated. Row and column 0 of the grid stay empty, so loops over it start
 * at 1.
 */
#include "velkar/passage/stream_arrows.h"

#include <QDateTime>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <optional>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/error_once.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/navlines/line_support.h"
#include "velkar/passage/frm_tide_stream.h"
#include "velkar/passage/tide_stream.h"
#include "velkar/passage/typed_moment.h"

namespace TideStream {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kShaftLength = 20;
constexpr int kHeadLength = 7;  // a third of the shaft, rounded
const Platform::ColourRef kArrowColour = Platform::Rgb(255, 0, 0);

void Warn(const std::string& text, const std::string& title) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation, title);
}

// The label hangs below the arrow's base when the arrow points upwards,
// else it stands above the base.
bool LabelBelow(double a) { return a <= 90.0 || a >= 270.0; }

std::string RateText(float rate) { return Vb::Format(rate, "##0.00"); }

// Calls `arrow(plan, a)` for each plan of the open chart that holds the
// cell, with the set as seen on that plan.
template <class F>
void ForEachPlanOf(const StreamCellRecord& cell, F&& arrow) {
  // A position can lie on several plans of the chart and then gets an arrow on each. The plan's
  // skew is taken off the set: 90 on a plan skewed by 15 is drawn at 75.
  for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
    const auto index = static_cast<std::size_t>(k);
    // Plans without an entry in both lists are passed over. k < 0 is tested too, as a negative k
    // has already become a huge index in the cast.
    if (k < 0 || index >= cell.position.inside.size() || index >= cell.position.pixels.size()) continue;
    if (!cell.position.inside[index]) continue;
    arrow(k, static_cast<double>(cell.Set) - Chart::GetPlanSkew(k));
  }
}

// The grid of cells for a picture of w x h pixels: columns 0 to
// Int((w - 20) / 50) + 2, rows likewise.
std::vector<std::vector<StreamCellRecord>> EmptyGrid(int w, int h) {
  // For a width of 1000 the last index is Int(980 / 50) + 2 = 21, while CalcTideStreamGrid fills
  // columns 1 to 20, so its writes stay in range.
  const auto last = [](int size) {
    return std::max(0, static_cast<int>(std::floor((size - 20) / static_cast<double>(kStreamGridStep))) + 2);
  };
  return std::vector<std::vector<StreamCellRecord>>(static_cast<std::size_t>(last(w)) + 1,
                                                    std::vector<StreamCellRecord>(static_cast<std::size_t>(last(h)) + 1));
}

// The picture's font not bold and its pen back to solid and 1 wide.
void NotBold(Platform::Dc& dc) {
  Platform::FontChoice font = dc.Font();
  font.weight = 400;
  dc.SetFont(font);
}
// Resets both the Dc's settings and the painter's own pen, so the wider line of a strong stream is
// not left behind for later drawing.
void ThinPen(Platform::Dc& dc) {
  dc.SetDrawWidth(1);
  dc.SetDrawStyle(Platform::PenStyle::Solid);
  if (QPainter* painter = dc.Painter()) {
    QPen pen = painter->pen();
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
  }
}

Platform::ErrorOnce& GridErrors() {
  static Platform::ErrorOnce errors("CalcTideStreamGrid");
  return errors;
}

}  // namespace

void ViewTideStreams() {
  Platform::ErrorTail("ViewTideStreams", [] {
    const std::string title = Globals::S().ProgramTitle;
    QString number = QString::fromStdString(Chart::GetChartNumber());
    // This chart number is refused before the region count is looked at, so the window stays shut
    // even if stream data is loaded.
    if (number.compare("3497", Qt::CaseInsensitive) == 0) {
      Warn("No Tidal Stream Data for this Chart", title);
      return;
    }
    if (GetTideStreamRegionCount() > 0)
      FrmTideStream::Open();
    else
      Warn("No Tidal Stream Data", title);
  });
}

ChartPointRecord ScreenToChartPoint(int32_t x, int32_t y) {
  return GenFuncs::CursorAtChartPixel(GenFuncs::ScreenToChartPixel(x, y));
}

void CalcTideStreamGrid(OravelDc* target) {
  State& s = S();
  int w = 0, h = 0;
  MainWindowServices::ChartPictureSize(w, h);
  // Emptied before the early returns, so without a device to draw on no arrows of an earlier
  // moment remain in the grid.
  s.StreamGrid = EmptyGrid(w, h);
  if (target == nullptr || target->device == nullptr) return;
  Platform::Dc dc(target->device, target->painter);
  if (!dc.IsValid()) return;
  const DateParts when = SplitDate(s.StreamWindowTime);
  const bool done = GridErrors().Run([&] {
    // The guard also runs when a prediction throws, so the pen is thin again however the loop
    // ends.
    Platform::ScopeGuard thin([&] { ThinPen(dc); });
    dc.SetBackMode(Platform::BackMode::Transparent);
    NotBold(dc);
    int16_t last = 0;
    std::size_t i = 1;
    for (int x = 0; x <= w - 20; x += kStreamGridStep, ++i) {
      std::size_t j = 1;
      for (int y = 0; y <= h - 20; y += kStreamGridStep, ++j) {
        // The stream is sampled at the middle of each square: with a step of 50, column 1 is taken
        // at x = 25 and column 2 at 75.
        const int px = x + kStreamGridStep / 2, py = y + kStreamGridStep / 2;
        const ChartPointRecord cp = ScreenToChartPoint(px, py);
        const int16_t region = FindStreamRegion(cp.chartDatum);
        if (region == 0) continue;
        // Regions count from 1, with 0 for none, hence region - 1 below. PredictStream is not
        // passed the region, so the selection has to come before it; it is repeated only when the
        // region changes.
        if (region != last) {
          SelectRegion(s.StreamRegions[static_cast<std::size_t>(region - 1)]);
          last = region;
        }
        // Points on no plan or not at sea keep the empty cell from EmptyGrid, as do those without
        // a prediction or a rate above 0.
        if (cp.plan < 0 || Oravel::IsPointSea(Oravel::DisplayPoint{px, py}) == 0) continue;
        float rate = 0.0f, set = 0.0f;
        if (!PredictStream(cp.chartDatum, when, rate, set) || rate <= 0.0f) continue;
        StreamCellRecord& cell = s.StreamGrid[i][j];
        cell.position = PositionRecord();
        cell.position.wgs84 = cp.wgs84;
        // Has to come before DrawStreamArrow, which reads the pixels and plans of this position.
        ChartDisplay::PlaceWGS84Position(cell.position);
        cell.Set = set;
        cell.Rate = rate;
        DrawStreamArrow(dc, i, j);
      }
    }
  });
  // A failing library gives no arrows at all rather than a part of them.
  if (!done) s.StreamGrid = EmptyGrid(w, h);
  ChartViewServices::RefreshPicture();
}

void DrawTideStreams(OravelDc* target) {
  static Platform::ErrorOnce errors("DrawTideStreams");
  const State& s = S();
  if (!s.TideStreamsShown || target == nullptr || target->device == nullptr) return;
  Platform::Dc dc(target->device, target->painter);
  if (!dc.IsValid()) return;
  ChartFields::BusyPointer busy;
  errors.Run([&] {
    Platform::ScopeGuard thin([&] { ThinPen(dc); });
    NotBold(dc);
    for (std::size_t i = 1; i < s.StreamGrid.size(); ++i)
      for (std::size_t j = 1; j < s.StreamGrid[i].size(); ++j) DrawStreamArrow(dc, i, j);
  });
}

void DrawStreamArrow(Platform::Dc& dc, std::size_t column, std::size_t row) {
  const StreamCellRecord& cell = S().StreamGrid.at(column).at(row);
  // Only rates above 0 are stored by CalcTideStreamGrid, so 0 marks a cell with nothing to draw.
  if (cell.Rate == 0.0f) return;
  dc.SetDrawWidth(cell.Rate > 2.0f ? 2 : 1);
  dc.SetDrawStyle(Platform::PenStyle::Solid);
  const std::string label = RateText(cell.Rate);
  ForEachPlanOf(cell, [&](int16_t plan, double a) {
    // The angle runs clockwise from the top of the picture, so sine gives x and cosine y: at 30
    // degrees dx = 20 * 0.5 = 10 and dy = 20 * 0.87 = 17. Screen y grows downwards, hence p.y - dy
    // at the tip.
    const int dx = static_cast<int>(Vb::RoundEven(std::sin(a * kDegToRad) * kShaftLength));
    const int dy = static_cast<int>(Vb::RoundEven(std::cos(a * kDegToRad) * kShaftLength));
    // Cells hold chart pixels, converted afresh at each drawing, so an arrow keeps its place on
    // the chart when the view moves.
    const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(cell.position.pixels[static_cast<std::size_t>(plan)]);
    dc.SetForeColour(kArrowColour);
    dc.MoveTo(p.x, p.y);
    dc.LineTo(p.x + dx, p.y - dy);
    if (QPainter* painter = dc.Painter()) {
      // The head draws with the painter's own pen: the shaft's colour and width.
      painter->save();
      QPen pen(QColor::fromRgb(Platform::ToQRgb(dc.ForeColour())));
      pen.setWidth(dc.DrawWidth());
      painter->setPen(pen);
      painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
      Common::DrawArrowHead(*painter, static_cast<float>(a), p.x + dx, p.y - dy, kHeadLength);
      painter->restore();
    }
    dc.SetTextColour(NavLines::GetPaletteColour(0));
    const Platform::BackMode before = dc.GetBackMode();
    dc.SetBackMode(Platform::BackMode::Transparent);
    const Platform::Size size = dc.TextExtent(label);
    const int top = LabelBelow(a) ? p.y : p.y - size.cy;
    dc.TextOut(p.x - Vb::CLng(size.cx / 2.0), top, label);
    dc.SetBackMode(before);
  });
  dc.SetDrawWidth(1);
}

void PrintChartTideStreams(const ChartPrintServices::PageArea& area) {
  static Platform::ErrorOnce errors("PrintChartTideStreams");
  const State& s = S();
  if (!s.TideStreamsShown) return;
  errors.Run([&] {
    for (std::size_t i = 1; i < s.StreamGrid.size(); ++i)
      for (std::size_t j = 1; j < s.StreamGrid[i].size(); ++j) PrintStreamArrow(i, j, area);
  });
}

void PrintStreamArrow(std::size_t column, std::size_t row, const ChartPrintServices::PageArea& area) {
  const StreamCellRecord& cell = S().StreamGrid.at(column).at(row);
  if (cell.Rate == 0.0f) return;
  // The same limit as on screen: a rate above 2 gives 0x1400, else 0x1100.
  const int32_t pen = 0x1000 + (cell.Rate > 2.0f ? 0x400 : 0x100);
  const auto colour = static_cast<int32_t>(kArrowColour);
  // A fifth of an inch on paper for the shaft, a fifteenth for the head,
  // in chart pixels.
  const double lx = area.dpiX / 5.0 * area.regionWidth / area.areaWidth;
  // At 600 dpi a fifth of an inch is 120 dots; with 2000 chart pixels printed over 4000 dots that
  // makes 120 * 2000 / 4000 = 60 chart pixels. Each axis has its own resolution and ratio, so x
  // and y are scaled separately.
  const double ly = area.dpiY / 5.0 * area.regionHeight / area.areaHeight;
  const double head = Vb::RoundEven(area.dpiY / 15.0 * area.regionHeight / area.areaHeight);
  const auto round = [](double v) { return Vb::CLng(v); };
  const std::string label = RateText(cell.Rate);
  auto& print = NavLines::Print();
  ForEachPlanOf(cell, [&](int16_t plan, double a) {
    const ChartPixelPoint& p = cell.position.pixels[static_cast<std::size_t>(plan)];
    const int32_t tipX = p.x + round(lx * std::sin(a * kDegToRad));
    const int32_t tipY = p.y - round(ly * std::cos(a * kDegToRad));
    print.PrintLineOnChart(pen, p.x, p.y, tipX, tipY, colour);
    // Straight back from the tip is a turn of 180 degrees; 135 and 225 lie 45 degrees to either
    // side of it and give the head's two strokes.
    for (double turn : {135.0, 225.0}) {
      const double h = (a + turn) * kDegToRad;
      print.PrintLineOnChart(pen, tipX, tipY, tipX + round(head * std::sin(h)), tipY - round(head * std::cos(h)),
                             colour);
    }
    print.PrintTextOnChart(2, p.x, p.y, label, LabelBelow(a) ? 18 : 66, 0);
  });
}

bool StreamWindowOK(const std::string& dateText, const std::string& timeText) {
  // Both entries are checked before any state changes, so a bad one leaves the streams on show as
  // they were.
  if (!ReadTypedDate(dateText).isValid()) {
    Warn("The prediction date entry is not a recognised date format", "Invalid Date");
    return false;
  }
  if (!ReadTypedTime(timeText).isValid()) {
    Warn("The prediction time entry is not a recognised time format", "Invalid Time");
    return false;
  }
  State& s = S();
  if (s.TideStreamsShown) {
    // With the flag cleared, DrawTideStreams draws nothing during the redraw, so old arrows do not
    // mix with the new ones.
    s.TideStreamsShown = false;
    ChartDisplay::RedrawChartView();
  }
  // Dereferenced without a test, so it relies on ReadTypedMoment giving a value once both checks
  // above have passed.
  s.StreamWindowTime = *ReadTypedMoment(dateText, timeText);
  s.TideStreamTime = s.StreamWindowTime;
  s.TideStreamsShown = true;
  CalcTideStreamGrid(ChartViewServices::PictureDc());
  return true;
}

void StreamWindowClosed() {
  // Cleared before the redraw, or the arrows would be drawn once more; the grid itself is kept.
  S().TideStreamsShown = false;
  ChartDisplay::RedrawChartView();
}

std::string StepDateText(const std::string& text, int days) {
  const QDate date = ReadTypedDate(text);
  // QDate carries over the end of a month: 31 January plus 1 day is 1 February. Text that is no
  // date comes back unchanged.
  return date.isValid() ? ShortDateText(date.addDays(days)) : text;
}

std::string StepTimeText(const std::string& text, int hours) {
  const QTime time = ReadTypedTime(text);
  // QTime wraps at midnight, so 23:30 plus 1 hour is 00:30, and the date text is not moved on with
  // it.
  return time.isValid() ? ShortTimeText(time.addSecs(hours * 3600)) : text;
}

}  // namespace TideStream
