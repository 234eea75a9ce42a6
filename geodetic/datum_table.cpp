// The built-in datums: the seven-parameter rows (from WGS 84, the Norwegian
// regions, the others) and the rows of the grid types, which carry names and
// spheroids (or, for the British grid, projections) only.
#include "geodetic/datum_table.h"

namespace DatumTable {

namespace {

// A row's position here is its datum number under type 1, and CDatum::LoadSettings reads that
// number back from the settings. New rows therefore belong at the end, because inserting or
// reordering would make a stored selection pick another datum. Number 2, for example, is the
// "UKOOA Recommended" row. Names can't serve as a key, since "E.D. 50" occurs in several rows that
// differ in description and parameters. The source side isn't uniform either: the Ireland row
// starts from spheroid 1 and the others from 0, so take the spheroid from the row.
const HelmertRow kWgs84Rows[] = {
    {"WGS 84", "E.D. 50", "Precise Ephemeris", 0, 2, {89.5, 93.8, 127.6, 0, 0, 0.97, -1.8}, 0},
    {"WGS 84", "E.D. 50", "Broadcast Ephemeris", 0, 2, {83, 110, 118, 0, 0, 0, 0}, 0},
    {"WGS 84", "E.D. 50", "UKOOA Recommended", 0, 2, {89.5, 93.8, 123.1, 0, 0, 0.156, -1.2}, 0},
    {"WGS 84", "E.D. 50", "Algeria to Spain", 0, 2, {88, 109, 122, 0, 0, 0.156, -1.2}, 0},
    {"WGS 84", "E.D. 50", "Spain National System", 0, 2, {108.282, 106.108, 143.491, 0, 0, 0, 1}, 0},
    {"WGS 84", "Nord Sahara", "Algeria", 0, 12, {195.939, 73.037, -281.822, 0, 0, 0, 0}, 0},
    {"WGS 84", "E.D. 87", "", 0, 2, {82.981, 99.719, 110.709, 0.10470001565105842, -0.031001600378948148, -0.08040202147514297, 0.3143}, 0},
    {"WGS 84", "Nahrwan", "Middle East", 0, 12, {233.4, 160.7, -381.5, 0, 0, 0.5544, -0.2263}, 1},
    {"WGS 84", "Kalyanpur", "South Bassien corrns", 0, 17, {-280, -720, -231.9, 0, 0, -0.814, 0.38}, 0},
    {"WGS 84", "AGD 1984", "Australian", 0, 30, {116, 50.47, -141.69, 0.23, 0.39, 0.344, -0.0983}, 1},
    {"WGS 84", "RD", "Dutch", 0, 5, {-565.04, -49.91, -465.84, -0.4094, 0.3597, -1.8685, -4.0772}, 1},
    {"WGS 84", "Portugese", "Portugal", 0, 2, {302.9, 61.84, -105, 0, 0, 0, 0}, 0},
    {"WGS 84", "Pulkovo", "Azerbaijan", 0, 24, {-27, 135, 84, 0, 0, -0.554, -0.2263}, 0},
    {"WGS 84", "Kuwait", "KTM", 0, 0, {-18.5, 17.4, -0.4, 0, 0, 0, 0}, 0},
    {"Kuwait", "Ain El Abd", "(1970) Saudi", 0, 2, {117.6, 252.2, -5.39, 0, 0, 0, 0}, 0},
    {"Kuwait", "Ain El Abd", "Saudi (2)", 0, 12, {262.7, 198.8, -532.7, 0, 0, 0, 0}, 0},
    {"WGS 84", "Everest", "Indian", 0, 17, {-280, -720, -231.9, 0, 0, -0.814, 0.38}, 0},
    {"WGS 84", "Minna", "Nigeria", 0, 12, {93.2, 93.31, -121.156, 0, 0, 0, 0}, 0},
    {"WGS 84", "Minna", "S.Nigeria", 0, 12, {111.92, 87.85, -114.5, -1.875, -0.202, -0.219, -0.032}, 0},
    {"WGS 84", "Timbalai", "North Borneo", 0, 18, {533.4, -669.2, 52.5, 0, 0, 4.28, -9.4}, 1},
    {"ETRF89", "Ireland 1975", "Ireland", 1, 4, {-482.53, 130.596, -564.557, -1.042, -0.214, -0.631, -8.15}, 1},
    {"WGS 84", "Clarke 1866", "Puerto Rico", 0, 9, {-11, -72, 101, 0, 0, 0, 0}, 1},
    {"WGS 84", "Moudi", "Cameroon (via WGS72)", 0, 15, {56.7, 171.8, 38.7, 0, 0, -0.814, 0.38}, 0},
    {"WGS 84", "Ebome", "Cameroon", 0, 15, {58.14, 154.7, 36, 0, 0, 0, 0}, 0},
    {"WGS 84", "M'Poraloko", "Gabon", 0, 15, {80.69, 132.49, -41.14, 0, 0, 0, 0}, 0},
    {"WGS 84", "Arc 1950", "Congo (Zaire)", 0, 13, {169, 19, 278, 0, 0, 0, 0}, 0},
    {"WGS 84", "La Canoa 1956", "Venezuela", 0, 2, {273.5, -110.6, 357.9, 0, 0, 0, 0}, 0},
    {"WGS 84", "ED-77", "Iran", 0, 2, {122.89, 159.08, 168.74, 0, 0, 0, 0}, 0},
    {"WGS 84", "Ain Al Abd", "Saudi", 0, 2, {140.1151, 270.0292, -21.4383, 0.4864, 1.6614, 1.5513, -1.7503}, 1},
    {"WGS 84", "Nahrwan", "Zakum", 0, 12, {245.76, 152.12, -382.81, 0, 0, 0, 0}, 0},
    {"WGS 84", "Nahrwan", "Qatar", 0, 12, {250.2, 153.09, -391.7, 0, 0, 0, 0}, 0},
    {"WGS 84", "NZGD49", "New Zealand", 0, 2, {-59.47, 5.04, -187.44, 0.47, -0.1, 1.024, 4.5993}, 1},
    {"WGS 84", "SAD-69", "South America", 0, 31, {66.87, -4.37, 38.52, 0, 0, 0, 0}, 0},
    {"ITRF 2000", "QND95", "Qatar", 0, 2, {119.4248, 303.65872, 11.00061, 1.164298, 0.174458, 1.096259, -3.657065}, 1},
    {"ITRF 2000", "QNG-DEL", "Qatar", 0, 2, {121.3213, 267.4665, -7.3981, 0.88568, 0.03031, 0.12509, 1.4615}, 1},
    {"WGS 84", "ONGC", "India", 0, 20, {-280, -720, -231.9, 0, 0, -0.814, 0.38}, 0},
    {"WGS 84", "NHO", "India", 0, 21, {-295.02, -677.01, -219.04, 0, 0, 0, 0}, 0},
    {"WGS 84", "NHO (New)", "India", 0, 21, {-295, -736, -257, 0, 0, 0, 0}, 0},
    {"WGS 84", "E.D. 50", "Norway South 62", 0, 2, {90.365, 101.13, 123.384, -0.333, -0.077, -0.894, -1.994}, 0},
    {"WGS 84", "E.D. 50", "Norway North 62", 0, 2, {116.641, 56.931, 110.559, -0.893, -0.921, 0.917, 3.52}, 0},
    {"WGS 84", "Indian 1975", "Thailand - Bongkot", 0, 20, {-204.64, -834.74, -293.8, 0, 0, 0, 0}, 0},
    {"WGS 84", "Carthage", "DMA-Tunisia", 0, 12, {263, -6, -431, 0, 0, 0, 0}, 0},
    {"WGS 84", "Carthage", "ELF-Tunisia", 0, 12, {260.1, -5.5, -432.2, 0, 0, 0, 0}, 0},
    {"WGS 84", "Sol-Isr", "Israel", 0, 1, {48, -55, -52, 0, 0, 0, 0}, 0},
    {"WGS 84", "Gauss Boaga West", "Italy", 0, 2, {237.2, 57.7, -19.4, 0, 0, 0, 0}, 0},
    {"WGS 84", "Adibjan 1987", "Cote d'Ivoire", 0, 12, {124.76, -53, -466.79, 0, 0, 0, 0}, 0},
    {"WGS 84", "Accra", "Ghana", 0, 33, {199, -32, -322, 0, 0, 0, 0}, 0},
};

// Numbers 1 and 2 here carry the same parameters as the two Norway rows near the end of
// kWgs84Rows, where they are numbers 38 and 39. They are separate copies, so a change to one set
// leaves the other as it was, and the result would then depend on the type chosen.
const HelmertRow kNorwegianRows[] = {
    {"WGS 84", "E.D. 50", "Statens Kartwerk", 0, 2, {82.981, 99.719, 110.709, 0.10470001565105842, -0.031001600378948148, -0.08040202147514297, 0.3143}, 0},
    {"WGS 84", "E.D. 50", "Norway South 62", 0, 2, {90.365, 101.13, 123.384, -0.333, -0.077, -0.894, -1.994}, 0},
    {"WGS 84", "E.D. 50", "Norway North 62", 0, 2, {116.641, 56.931, 110.559, -0.893, -0.921, 0.917, 3.52}, 0},
};

// No row here starts from WGS 84, so both spheroid indexes matter. The "South of Lat 62N" row is
// all zeros between equal spheroids, which makes it an identity shift. It is still a real entry,
// number 5, and removing it would move the row after it down to 5.
const HelmertRow kOtherRows[] = {
    {"E.D. 50", "RD", "Dutch", 2, 5, {-654.54, -143.71, -588.94, -0.4094, 0.3597, -1.7125, -2.8772}, 1},
    {"E.D. 87", "LU(HAY)", "Luxembourg", 2, 2, {0.502, -0.147, 0.515, -2.905217, -7.215093, 5.252694, 0}, 0},
    {"Spain ED50", "Medgaz ED50", "Spainish Landfall", 2, 2, {-26.248, 7.015, -26.052, 0, 0, 0, 0}, 0},
    {"Nord Sahara", "Medgaz ED50", "Algerian Landfall", 12, 2, {-42.512, 38.454, 450.168, 0, 0, 0, 0}, 0},
    {"Moudi", "WGS72", "Cameroon", 15, 26, {-56.7, -171.8, -40.6, 0, 0, 0, 0}, 0},
    {"ED87", "E.D. 50", "South of Lat 62N", 2, 2, {0, 0, 0, 0, 0, 0, 0}, 0},
    {"ED87", "E.D. 50", "North of Lat 65N", 2, 2, {1.51, 0.84, 3.5, 0.3904592782258739, 0.14170392189179892, 0.5701159244671503, -0.609}, 0},
};

// The rows come in pairs, each even number followed by its reverse: 0 is NAD27 to NAD83 and 1 is
// NAD83 to NAD27. A direction is thus chosen by the row's number. Rows 2 and 3 have spheroid 1 on
// both sides, so equal spheroids don't mean that the two datums are the same.
const GridRow kNadconRows[] = {
    {"NAD27", "NAD83", 9, 1}, {"NAD83", "NAD27", 1, 9}, {"NAD83", "HPGN", 1, 1},
    {"HPGN", "NAD83", 1, 1},  {"NAD27", "HPGN", 9, 1},  {"HPGN", "NAD27", 1, 9},
};

}  // namespace

// Callers must test for null, as type and number can come straight from the stored settings. The
// result points into a constant table that lasts as long as the program, so it may be kept and
// must not be freed.
const HelmertRow* Helmert(int type, int number) {
  // The row count is passed in because the array has decayed to a pointer inside the lambda, where
  // std::size could no longer measure it.
  const auto pick = [number](const HelmertRow* rows, int count) -> const HelmertRow* {
    // Both ends are checked before the row is addressed. With the 47 rows of type 1, number 46
    // gives the last row, while 47 and -1 give null.
    return number >= 0 && number < count ? &rows[number] : nullptr;
  };
  switch (type) {
    case 1:
      // The count comes from the array itself, so an added row becomes selectable without a change
      // here.
      return pick(kWgs84Rows, static_cast<int>(std::size(kWgs84Rows)));
    case 3:
      return pick(kNorwegianRows, static_cast<int>(std::size(kNorwegianRows)));
    case 6:
      return pick(kOtherRows, static_cast<int>(std::size(kOtherRows)));
    default:
      return nullptr;
  }
}

const GridRow* Nadcon(int number) {
  // The cast keeps the comparison signed, like the number itself. The six rows answer to 0 through
  // 5.
  return number >= 0 && number < static_cast<int>(std::size(kNadconRows)) ? &kNadconRows[number] : nullptr;
}

}  // namespace DatumTable
