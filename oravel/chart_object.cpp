/*
 * Holds the engine's single chart object, built at the first TheChart() call, empties it for
 * CloseChart and guards access to its plan slots.
 */
#include "oravel/chart_object.h"

namespace Oravel {

ChartObject::ChartObject() = default;

ChartObject::~ChartObject() = default;

void ChartObject::Reset() {
  m_path.clear();
  m_layout = ChartTileLayout{};
  m_view = ChartView{};
  m_palette = 0;
  m_raster = QImage();
  for (auto& palette : m_palettes) palette.clear();
  for (auto& plan : m_plans) plan.reset();
  m_lowIndex.clear();
  // clear() leaves the capacity allocated; shrink_to_fit() asks for that memory back.
  m_lowIndex.shrink_to_fit();
  m_fullIndex.clear();
  m_fullIndex.shrink_to_fit();
}

ChartPlan* ChartObject::PlanAt(int index) const {
  if (index < 0 || index >= kPlanSlots) return nullptr;
  return m_plans[static_cast<size_t>(index)].get();
}

ChartObject& TheChart() {
  static ChartObject chart;
  return chart;
}

}  // namespace Oravel

extern "C" ORAVEL_API void CloseChart(void) { Oravel::TheChart().Reset(); }
