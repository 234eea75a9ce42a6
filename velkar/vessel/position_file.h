// The position file that another program writes for FILE DR mode: the
// latest position with its time and the vessel's identity.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Vessel {

// "FileData/Position.dat" in the program's writable data folder (spelling
// matched case-insensitively).
std::filesystem::path PositionFilePath();

// Time of day (seconds) of a date-time text in ISO form ("2004-05-12
// 13:45:30") or in the locale's short date form with a time; a time alone or a date
// alone (midnight) is taken too. nullopt for a text that is no date-time.
std::optional<double> ParseFileDateTime(const std::string& text);

// Reads the file into a new DR base. Returns 0 when it gives no usable
// latitude and longitude (nothing changed), 1 for the same vessel (course
// and speed over ground estimated from the previous base), 2 for a new
// vessel (its name taken, course and speed 0).
int16_t ReadPositionFile(double& baseLongitude, double& baseLatitude, float& baseTime,
                         std::string& vesselName, double& courseOverGround, double& speedOverGround);

}  // namespace Vessel
