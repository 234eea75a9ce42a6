// Whether a TAF file's tidal angles are those of the year its name claims.
// TAF records hold no year, so the angles themselves tell it: each day's
// M2, S2, K1 and O1 angle is -(V0 + u) of that day at 00:00 UTC. The check
// needs the harmonic core, which stays out of the engine library (a program
// that links the core beside the engine would carry two copies): callers
// hand it to TideFilesProblem.
#pragma once

#include <string>
#include <string_view>

// Why the bytes of a TAF file are not the tidal angles of `year`; "" when
// they are. The file holds a record for every day and the next 1 January's;
// each angle is judged within half a degree, but for a constituent whose
// factor is nought that day (no data), and at least one angle is judged.
// Any two years from 1901 to 2099 differ by more than 1.6 degrees on some
// day. The answer names the record ("record 21: ...").
std::string TafYearProblem(std::string_view bytes, int year);
