#include "velkar/passage/passage_install.h"

#include <memory>

#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/tides.h"
#include "velkar/passage/tide_stream.h"

namespace Passage {

namespace {

// The vessel's set and drift and the chart popup ask the module here.
class ModuleStreams : public Tides::TideStreamSource {
 public:
  void SetTideStreamTime(double when) override { TideStream::SetTideStreamTime(when); }
  bool GetTideStream(const GeoPosition& position, float& rate, float& set) override {
    return TideStream::GetTideStream(position, rate, set);
  }
};

}  // namespace

void Install() {
  Tides::SetTideStreamSource(std::make_shared<ModuleStreams>());
  MainModules::H().InitTideStream = [] { TideStream::InitTideStream(); };
  ChartObjects::H().GetTideStreamRegionCount = [] { return TideStream::GetTideStreamRegionCount(); };
}

}  // namespace Passage
