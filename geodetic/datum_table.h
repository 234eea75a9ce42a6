// The built-in datum rows that CDatum::SetDatum selects by type and number.
#pragma once

#include <iterator>

namespace DatumTable {

// A seven-parameter row: names, the two spheroids by their index in the
// spheroid table, DX DY DZ (m), RX RY RZ (arc seconds), scale (ppm) and
// the rotation method.
struct HelmertRow {
  const char* fromName;
  const char* toName;
  const char* description;
  int fromSpheroid;
  int toSpheroid;
  double parameters[7];
  int rotationMethod;
};

// A NADCON row: names and spheroids only (the description stays).
struct GridRow {
  const char* fromName;
  const char* toName;
  int fromSpheroid;
  int toSpheroid;
};

// The row of type 1, 3 or 6; null for another type or a number outside.
const HelmertRow* Helmert(int type, int number);
const GridRow* Nadcon(int number);

}  // namespace DatumTable
