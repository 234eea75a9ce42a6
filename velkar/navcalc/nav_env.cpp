/*
 * Routes bearing conversion and tide reset through two replaceable function slots, each with a
 * fallback for when its slot is empty. Installing an empty function brings the fallback back. The
 * data folder likewise prefers the one set at start-up.
 */
#include "velkar/navcalc/nav_env.h"

#include "platform/folders.h"
#include "velkar/foundation/globals.h"
#include "velkar/navcalc/nav_types.h"
#include "velkar/navcalc/tides.h"

namespace NavCalc {

namespace {
std::function<double(double)>& Converter() {
  static std::function<double(double)> converter;
  return converter;
}
std::function<void()>& TideReset() {
  static std::function<void()> reset;
  return reset;
}
}  // namespace

std::filesystem::path ProgramDatFolder() {
  // Start-up sets the folder; before that (and in tests) it follows the
  // program folder.
  const auto& folder = Globals::S().ProgramDatFolder;
  if (!folder.empty()) return folder;
  return Platform::Folders::ProgramFolder() / "dat";
}

double ConvertVesselBearing(double bearingTrue) {
  if (Converter()) return Converter()(bearingTrue);
  // Rounding comes before the wrap, so 359.6 becomes 720 and then 0, never 360.
  return WholeDegrees360(bearingTrue + 360.0);
}

void SetVesselBearingConverter(std::function<double(double)> converter) {
  Converter() = std::move(converter);
}

void ResetVesselTide() {
  if (TideReset()) {
    TideReset()();
    return;
  }
  Tides::SetTideSetDrift(0.0f, 0.0f);
}

void SetVesselTideReset(std::function<void()> reset) { TideReset() = std::move(reset); }

}  // namespace NavCalc
