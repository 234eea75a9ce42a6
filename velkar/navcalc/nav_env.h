// What the navigation computations take from the rest of the program: the
// program's "dat" folder, and the own vessel's bearing conversion and tide
// reset. Each is one small function so the module can be tested alone.
#pragma once

#include <filesystem>
#include <functional>

namespace NavCalc {

// The program's own data folder (model files, deviation card): the program
// folder + "dat".
std::filesystem::path ProgramDatFolder();

// The own vessel's conversion of a true bearing into the display bearing
// reference (whole degrees 0 to 359). Until the vessel installs its own, a
// true bearing is kept true.
double ConvertVesselBearing(double bearingTrue);
void SetVesselBearingConverter(std::function<double(double)> converter);

// The own vessel's tide reset (set and drift to 0, course and speed over the
// ground back to those through the water). Until the vessel installs its
// own, only set and drift are cleared.
void ResetVesselTide();
void SetVesselTideReset(std::function<void()> reset);

}  // namespace NavCalc
