// The fixture of the chart commands (zoom to chart, chart information, scale
// in and out, validation): kit charts of chosen scales laid over the same
// sea area with their catalogue, an installed-chart list answered from that
// catalogue, and recording fakes of the chart view and the main window.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chartdisplay_env.h"
#include "velkar/chartdisplay/chart_info.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/zoom_to_chart.h"

class ChartCommandsEnv : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    Zooming::Reset();
    ChartInfo::Reset();
    auto& w = MainWindowServices::H();
    w.ChartPictureSize = [](int& width, int& height) { width = 800, height = 600; };
    w.SetMouseMode = [this](int16_t mode) { calls.push_back("mouse " + std::to_string(mode)); };
    w.CentreHiResChart = [this](const ChartPixelPoint& p) {
      calls.push_back("centre " + std::to_string(p.x) + "," + std::to_string(p.y));
    };
    auto& v = PositionServices::H();
    v.PlaceWGS84Position = [this](PositionRecord& r) {
      calls.push_back("place " + Chart::GetChartNumber());
      r.chartDatum = r.wgs84;
    };
    v.ShowHiResAtPosition = [this](const PositionRecord& r) {
      calls.push_back("show " + Chart::GetChartNumber() + " at " + std::to_string(std::lround(r.wgs84.lon)) + "," +
                      std::to_string(std::lround(r.wgs84.lat)));
    };
    ChartLibraryServices::H().FindChartInSet = [this](const std::string& number, ChartListRecord& record,
                                                      int16_t filter) -> int16_t {
      asked.push_back(ChartFields::Fixed(number, 8) + " " + std::to_string(filter));
      if (filter == 4) {
        if (declineWholeAfter >= 0 && wholeAnswered++ >= declineWholeAfter) return 1;
      } else if (filter != 1 || installed.count(ChartFields::Trim(number)) == 0) {
        return 0;
      }
      for (const ChartListRecord& r : catalogue)
        if (r.chartNumber == ChartFields::Fixed(number, 8)) {
          record = r;
          if (scaleOverride.count(ChartFields::Trim(number))) record.scaleText = scaleOverride[ChartFields::Trim(number)];
          return -1;
        }
      return 0;
    };
  }
  void TearDown() override {
    Zooming::Reset();
    ChartInfo::Reset();
    ChartDisplayEnv::TearDown();
  }

  // Charts of the given numbers and plan 0 scales (0: no scale, "SoP"), all
  // centred on 50N 1W, with their catalogue; every chart counts as installed.
  void WriteCharts(const std::vector<std::pair<std::string, int>>& charts,
                   const std::function<void(ChartKit::ChartDescription&)>& change = nullptr) {
    std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> set;
    for (const auto& [number, scale] : charts) {
      ChartKit::ChartDescription c = ChartKit::SampleChart(number, 256, 256, {"Plan of " + number});
      c.title = "Kit chart " + number;
      c.plans[0].scale = scale;
      if (change) change(c);
      written[number] = Write(c);
      set.emplace_back(c, written[number]);
      installed.insert(number);
    }
    ChartKit::WriteCatalogue(set, Root());
    catalogue.clear();
    ChartCat::GetChartCatChartManInfo(1, catalogue);
  }

  // 50N 1W in seconds of arc, the centre of every chart here.
  static GeoPosition Centre() { return GeoPosition{-3600.0, 50.0 * 3600.0}; }

  std::vector<std::string> calls;
  std::vector<std::string> asked;
  std::set<std::string> installed;
  std::map<std::string, std::string> scaleOverride;
  int declineWholeAfter = -1;  // whole catalogue: answers "declined" after that many charts
  int wholeAnswered = 0;
  std::vector<ChartListRecord> catalogue;
  std::map<std::string, ChartKit::WrittenChart> written;
};
