// The built-in projection catalogue: national and regional grids, UTM,
// Gauss-Kruger and South African zones, the NAD 83 zones, the 1927 state
// plane zones and the Norwegian and Danish grids, by type and index.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "geodetic/projection.h"

namespace {

// Degrees and minutes, the sign of the degrees applying to both.
constexpr double Dm(double degrees, double minutes) {
  // The minutes go away from zero on either side: Dm(53, 30) is 53.5, and Dm(-85, 50) is -85 -
  // 50/60 = -85.8333. The sign is read from the degrees alone, so an angle between 0 and -1 degree
  // can't be written with this helper, because a zero doesn't test as negative. Such an angle,
  // like one with seconds, has to stand in a table as a plain decimal, as Portugal's
  // -8.131905555555557 does.
  return degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0;
}
// A scale factor told as a reduction of one part in n: OneIn(25000) is 1 - 0.00004 = 0.99996. A
// scale of exactly 1 is written as 1 in the tables, as for Hawaii Zone 5.
constexpr double OneIn(double n) { return 1.0 - 1.0 / n; }

// One row of the Transverse Mercator table and of the Mercator table. The angles are decimal
// degrees, negative to the south and west, the false easting and northing are metres, and all five
// numbers go unchanged to SetParameters. The spheroid is the number SetSpheroid takes.
struct TmRow {
  const char* name;
  const char* country;
  int spheroid;
  double lat0, lon0, fe, fn, k0;
  // Only the Transverse Mercator branch tests for -1. The Mercator branch hands this field
  // straight to SetType, so its rows must name a real method.
  int method;  // -1 keeps the method asked for
};

// A row's place is its projection index, so a row put in the middle renumbers all those after it;
// new ones belong at the end. The size here and the bound in SetProjection must change together:
// with fewer rows than the size, the rest would be zero-filled and have null names. The degree
// sign is the single byte B0, and where an E follows, the string is split in two, because E is
// itself a hexadecimal digit and would be read as part of the escape.
const TmRow kTransverseMercator[34] = {
    {"Ordnance Survey", "National Grid", 3, 49, -2, 400000, -100000, 0.9996012717, -1},
    {"OSGRS80 Grid", "", 1, 49, -2, 400000, -100000, 0.9996012717, -1},
    {"Irish", "National Grid", 4, Dm(53, 30), -8, 200000, 250000, 1.000035, -1},
    {"Irish", "GPS Grid", 1, Dm(53, 30), -8, 200000, 250000, 1.000035, -1},
    {"Shell North Sea", "(0\xB0 C.M.)", 2, 0, 0, 500000, 0, 0.9996, -1},
    {"(0\xB0 C.M.)", "GPS Based", 0, 0, 0, 500000, 0, 0.9996, -1},
    {"NAM North Sea", "(5\xB0 C.M.)", 2, 0, 5, 500000, 0, 0.9996, -1},
    {"(5\xB0 C.M.)", "GPS Based", 0, 0, 5, 500000, 0, 0.9996, -1},
    {"Italy (Zone 1)", "West of 12\xB0" "E", 2, 0, 9, 1500000, 0, 0.9996, -1},
    {"Italy (Zone 2)", "East of 12\xB0" "E", 2, 0, 15, 2520000, 0, 0.9996, -1},
    {"Gauss", "Luxemburg", 2, Dm(49, 50), Dm(6, 10), 80000, 100000, 1, -1},
    {"", "Portugal", 2, Dm(39, 40), -8.131905555555557, 200000, 300000, 1, -1},
    {"Red Belt", "Egyptian", 22, 30, 31, 615000, 810000, 1, -1},
    {"Blue Belt", "Egyptian", 22, 30, 35, 300000, 1100000, 1, -1},
    {"Purple Belt", "Egyptian", 22, 30, 27, 700000, 200000, 1, -1},
    {"Purple Extended", "Egyptian", 22, 30, 27, 700000, 1200000, 1, -1},
    {"Pulkovo 1942 - Bursa", "GK Zone 9", 24, 51, 0, 500000, 0, 1, -1},
    {"West Belt", "Nigeria", 12, 4, Dm(4, 30), 230738.266, 0, 0.99975, -1},
    {"Mid Belt", "Nigeria", 12, 4, Dm(8, 30), 670553.984, 0, 0.99975, -1},
    {"East Belt", "Nigeria", 12, 4, Dm(12, 30), 1110369.702, 0, 0.99975, -1},
    {"KTM", "Kuwait", 0, 0, 48, 500000, 0, 1, -1},
    {"KUDAMS", "Kuwait", 0, 0, 48, 500000, -3000000, 1, -1},
    {"TM83", "(SC-42)", 24, 0, 39, 75000000, 0, 1, -1},
    {"North Island", "New Zealand", 2, -39, Dm(175, 30), 274319.5243848086, 365759.36584641144, 1, 1},
    {"South Island", "New Zealand", 2, -44, Dm(171, 30), 457199.20730801433, 457199.20730801433, 1, 1},
    {"Bombay High", "India (ONGC)", 20, 0, 69, 500175, 5, 0.9996, -1},
    {"MbPT", "India", 20, 18.965591666666665, 72.84431666666666, 17525, 25000, 0.9996, -1},
    {"National Grid", "Qatar (QNG)", 2, Dm(24, 27), Dm(51, 13), 200000, 300000, 0.99999, -1},
    {"ITM (Old)", "Israel", 1, 31.73439361111111, 35.20451694444444, 219529.584, 626907.39, 1.0000067, -1},
    {"ITM (New)", "Israel", 1, 31.73439361111111, 35.20451694444444, 219529.584, 626907.39, 1.0000067, -1},
    {"PetroBaltic", "Poland", 0, 0, 18, 500000, 0, 1, -1},
    {"Abidjan 1987", "Cote d'Ivoire", 12, 0, -5, 500000, 0, 0.9996, -1},
    {"Accra", "Ghana National Grid", 33, Dm(4, 40), -1, 274319.73916335806, 0, 0.99975, -1},
    {"Accra", "Ghana TM", 33, 0, -1, 500000, 0, 0.9996, -1},
};

// Shorter than TmRow because every zone here shares the rest: SetProjection gives them all
// spheroid 1, the label "NAD 83" and the method the caller asked for.
struct UsaTmRow {
  const char* name;
  double lat0, lon0, fe, fn, k0;
};

// Indexed by place like the table above, with the bound 54 repeated in SetProjection. The scales
// are mostly written as the reduction that defines them, so Alabama East's OneIn(25000) stands for
// 0.99996. Eastings and northings are metres.
const UsaTmRow kTmUsa[54] = {
    {"Alabama East", Dm(30, 30), Dm(-85, 50), 200000, 0, OneIn(25000)},
    {"Alabama Wast", 30, Dm(-87, 30), 600000, 0, OneIn(15000)},
    {"Alaska Zone 2", 54, -142, 500000, 0, OneIn(10000)},
    {"Alaska Zone 3", 54, -146, 500000, 0, OneIn(10000)},
    {"Alaska Zone 4", 54, -150, 500000, 0, OneIn(10000)},
    {"Alaska Zone 5", 54, -154, 500000, 0, OneIn(10000)},
    {"Alaska Zone 6", 54, -158, 500000, 0, OneIn(10000)},
    {"Alaska Zone 7", 54, -162, 500000, 0, OneIn(10000)},
    {"Alaska Zone 8", 54, -166, 500000, 0, OneIn(10000)},
    {"Alaska Zone 9", 54, -170, 500000, 0, OneIn(10000)},
    {"Arizona East", 31, Dm(-110, 10), 213360, 0, OneIn(10000)},
    {"Arizona Central", 31, Dm(-111, 55), 213360, 0, OneIn(10000)},
    {"Arizona West", 31, Dm(-113, 45), 213360, 0, OneIn(15000)},
    {"Delaware", 38, Dm(-75, 25), 200000, 0, 0.999995},
    {"Florida East", Dm(24, 20), -81, 200000, 0, OneIn(17000)},
    {"Florida West", Dm(24, 20), -82, 200000, 0, OneIn(17000)},
    {"Georgia East", 30, Dm(-82, 10), 200000, 0, OneIn(10000)},
    {"Georgia West", 30, Dm(-84, 10), 700000, 0, OneIn(10000)},
    {"Hawaii Zone 1", Dm(18, 50), Dm(-155, 30), 500000, 0, OneIn(30000)},
    {"Hawaii Zone 2", Dm(20, 20), Dm(-156, 40), 500000, 0, OneIn(30000)},
    {"Hawaii Zone 3", Dm(21, 10), -158, 500000, 0, OneIn(100000)},
    {"Hawaii Zone 4", Dm(21, 50), Dm(-159, 30), 500000, 0, OneIn(100000)},
    {"Hawaii Zone 5", Dm(21, 40), Dm(-160, 10), 500000, 0, 1},
    {"Idaho East", Dm(41, 40), Dm(-112, 10), 200000, 0, OneIn(19000)},
    {"Idaho Central", Dm(41, 40), -114, 500000, 0, OneIn(19000)},
    {"Idaho West", Dm(41, 40), Dm(-115, 45), 800000, 0, OneIn(15000)},
    {"Illinois East", Dm(36, 40), Dm(-88, 20), 300000, 0, OneIn(40000)},
    {"Illinois West", Dm(36, 40), Dm(-90, 10), 700000, 0, OneIn(17000)},
    {"Indianna East", Dm(37, 30), Dm(-85, 40), 100000, 250000, OneIn(30000)},
    {"Indianna West", Dm(37, 30), Dm(-87, 5), 900000, 250000, OneIn(30000)},
    {"Maine East", Dm(43, 40), Dm(-68, 30), 300000, 0, OneIn(10000)},
    {"Maine West", Dm(42, 50), Dm(-70, 10), 900000, 0, OneIn(30000)},
    {"Mississippi East", Dm(29, 30), Dm(-88, 50), 300000, 0, OneIn(20000)},
    {"Mississippi West", Dm(29, 30), Dm(-90, 20), 700000, 0, OneIn(20000)},
    {"Missouri East", Dm(35, 50), Dm(-90, 30), 250000, 0, OneIn(15000)},
    {"Missouri Central", Dm(35, 50), Dm(-92, 30), 500000, 0, OneIn(15000)},
    {"Missouri West", Dm(36, 10), Dm(-94, 30), 850000, 0, OneIn(17000)},
    {"Nevada East", Dm(34, 45), Dm(-115, 35), 200000, 8000000, OneIn(10000)},
    {"Nevada Central", Dm(34, 45), Dm(-116, 40), 500000, 6000000, OneIn(10000)},
    {"Nevada West", Dm(34, 45), Dm(-118, 35), 800000, 4000000, OneIn(10000)},
    {"New Hampshire", Dm(42, 30), Dm(-71, 40), 300000, 0, OneIn(30000)},
    {"New Jersey", Dm(38, 50), Dm(-74, 30), 150000, 0, OneIn(10000)},
    {"New Mexico East", 31, Dm(-104, 20), 165000, 0, OneIn(11000)},
    {"New Mexico Central", 31, Dm(-106, 15), 500000, 0, OneIn(10000)},
    {"New Mexico West", 31, Dm(-107, 50), 830000, 0, OneIn(12000)},
    {"New York East", Dm(38, 50), Dm(-74, 30), 150000, 0, OneIn(10000)},
    {"New York Central", 40, Dm(-76, 35), 250000, 0, OneIn(16000)},
    {"New York West", 40, Dm(-78, 35), 350000, 0, OneIn(16000)},
    {"Rhode Island", Dm(41, 5), Dm(-71, 30), 100000, 0, OneIn(160000)},
    {"Vermont", Dm(42, 30), Dm(-72, 30), 500000, 0, OneIn(28000)},
    {"Wyoming East", Dm(40, 30), Dm(-105, 10), 200000, 0, OneIn(16000)},
    {"Wyoming East Central", Dm(40, 30), Dm(-107, 20), 400000, 100000, OneIn(16000)},
    {"Wyoming West Central", Dm(40, 30), Dm(-108, 45), 600000, 0, OneIn(16000)},
    {"Wyoming West", Dm(40, 30), Dm(-110, 5), 800000, 100000, OneIn(16000)},
};

// Four rows, each with its own method: 1 for the last, 0 for the others. Since the branch sets the
// type from the row, a method asked for by the caller has no effect here.
const TmRow kMercator[4] = {
    {"General", "", 0, 0, 0, 0, 0, 1, 0},
    {"", "Portugal", 0, 33, -20, 0, 0, 1, 0},
    {"Mercator", "Origin Unknown", 5, 0, 98, 500000, 0, 1, 0},
    {"NZ 168.55", "New Zealnd", 2, -41, Dm(168, 55), 500000, 10000000, 1, 1},
};

// A zone with two standard parallels. There is no scale field: the parallels settle the scale, and
// SetProjection passes 1. Angles are decimal degrees, false origin metres.
struct Nad83LambertRow {
  const char* name;
  double lat0, lon0, parallel1, parallel2, fe, fn;
};

// The NAD 83 State Plane Coordinate System's Lambert zones (GRS80, metres).
const Nad83LambertRow kNad83Lambert[68] = {
    {"Alaska Zone 10", Dm(51, 0), Dm(-176, 0), Dm(51, 50), Dm(53, 50), 1000000, 0},
    {"Arkansas North", Dm(34, 20), Dm(-92, 0), Dm(34, 56), Dm(36, 14), 400000, 0},
    {"Arkansas South", Dm(32, 40), Dm(-92, 0), Dm(33, 18), Dm(34, 46), 400000, 400000},
    {"California 1", Dm(39, 20), Dm(-122, 0), Dm(40, 0), Dm(41, 40), 2000000, 500000},
    {"California 2", Dm(37, 40), Dm(-122, 0), Dm(38, 20), Dm(39, 50), 2000000, 500000},
    {"California 3", Dm(36, 30), Dm(-120, 30), Dm(37, 4), Dm(38, 26), 2000000, 500000},
    {"California 4", Dm(35, 20), Dm(-119, 0), Dm(36, 0), Dm(37, 15), 2000000, 500000},
    {"California 5", Dm(33, 30), Dm(-118, 0), Dm(34, 2), Dm(35, 28), 2000000, 500000},
    {"California 6", Dm(32, 10), Dm(-116, 15), Dm(32, 47), Dm(33, 53), 2000000, 500000},
    {"Colorado North", Dm(39, 20), Dm(-105, 30), Dm(39, 43), Dm(40, 47), 914401.8289, 304800.6096},
    {"Colorado Central", Dm(37, 50), Dm(-105, 30), Dm(38, 27), Dm(39, 45), 914401.8289, 304800.6096},
    {"Colorado South", Dm(36, 40), Dm(-105, 30), Dm(37, 14), Dm(38, 26), 914401.8289, 304800.6096},
    {"Connecticut", Dm(40, 50), Dm(-72, 45), Dm(41, 12), Dm(41, 52), 304800.6096, 152400.3048},
    {"Florida North", Dm(29, 0), Dm(-84, 30), Dm(29, 35), Dm(30, 45), 600000, 0},
    {"Iowa North", Dm(41, 30), Dm(-93, 30), Dm(42, 4), Dm(43, 16), 1500000, 1000000},
    {"Iowa South", Dm(40, 0), Dm(-93, 30), Dm(40, 37), Dm(41, 47), 500000, 0},
    {"Kansas North", Dm(38, 20), Dm(-98, 0), Dm(38, 43), Dm(39, 47), 400000, 0},
    {"Kansas South", Dm(36, 40), Dm(-98, 30), Dm(37, 16), Dm(38, 34), 400000, 400000},
    {"Kentucky North", Dm(37, 30), Dm(-84, 15), Dm(37, 58), Dm(38, 58), 500000, 0},
    {"Kentucky South", Dm(36, 20), Dm(-85, 45), Dm(36, 44), Dm(37, 56), 500000, 500000},
    {"Louisiana North", Dm(30, 30), Dm(-92, 30), Dm(31, 10), Dm(32, 40), 1000000, 0},
    {"Louisiana South", Dm(28, 30), Dm(-91, 20), Dm(29, 18), Dm(30, 42), 1000000, 0},
    {"Louisiana Offshore", Dm(25, 30), Dm(-91, 20), Dm(26, 10), Dm(27, 50), 1000000, 0},
    {"Maryland", Dm(37, 40), Dm(-77, 0), Dm(38, 18), Dm(39, 27), 400000, 0},
    {"Mass Mainland", Dm(41, 0), Dm(-71, 30), Dm(41, 43), Dm(42, 41), 200000, 750000},
    {"Mass Island", Dm(41, 0), Dm(-70, 30), Dm(41, 17), Dm(41, 29), 500000, 0},
    {"Michigan North", Dm(44, 47), Dm(-87, 0), Dm(45, 29), Dm(47, 5), 8000000, 0},
    {"Michigan Central", Dm(43, 19), Dm(-84, 22), Dm(44, 11), Dm(45, 42), 6000000, 0},
    {"Michigan South", Dm(41, 30), Dm(-84, 22), Dm(42, 6), Dm(43, 40), 4000000, 0},
    {"Minnesota North", Dm(46, 30), Dm(-93, 6), Dm(47, 2), Dm(48, 38), 800000, 100000},
    {"Minnesota Central", Dm(45, 0), Dm(-94, 15), Dm(45, 37), Dm(47, 3), 800000, 100000},
    {"Minnesota South", Dm(43, 0), Dm(-94, 0), Dm(43, 47), Dm(45, 13), 800000, 100000},
    {"Montana", Dm(44, 15), Dm(-109, 30), Dm(45, 0), Dm(49, 0), 600000, 0},
    {"Nebraska", Dm(39, 50), Dm(-100, 0), Dm(40, 0), Dm(43, 0), 500000, 0},
    {"New York Long Island", Dm(40, 10), Dm(-74, 0), Dm(40, 40), Dm(41, 2), 300000, 0},
    {"North Carolina", Dm(33, 45), Dm(-79, 0), Dm(34, 20), Dm(36, 10), 609601.22, 0},
    {"North Dakota North", Dm(47, 0), Dm(-100, 30), Dm(47, 26), Dm(48, 44), 600000, 0},
    {"North Dakota South", Dm(45, 40), Dm(-100, 30), Dm(46, 11), Dm(47, 29), 600000, 0},
    {"Ohio North", Dm(39, 40), Dm(-82, 30), Dm(40, 26), Dm(41, 42), 600000, 0},
    {"Ohio South", Dm(38, 0), Dm(-82, 30), Dm(38, 44), Dm(40, 2), 600000, 0},
    {"Oklahoma North", Dm(35, 0), Dm(-98, 0), Dm(35, 34), Dm(36, 46), 600000, 0},
    {"Oklahoma South", Dm(33, 20), Dm(-98, 0), Dm(33, 56), Dm(35, 14), 600000, 0},
    {"Oregan North", Dm(43, 40), Dm(-120, 30), Dm(44, 20), Dm(46, 0), 2500000, 0},
    {"Oregan South", Dm(41, 40), Dm(-120, 30), Dm(42, 20), Dm(44, 0), 1500000, 0},
    {"Pennsylvania North", Dm(40, 10), Dm(-77, 45), Dm(40, 53), Dm(41, 57), 600000, 0},
    {"Pennsylvania South", Dm(39, 20), Dm(-77, 45), Dm(39, 56), Dm(40, 58), 600000, 0},
    {"South Carolina", Dm(31, 50), Dm(-81, 0), Dm(32, 30), Dm(34, 50), 609600, 0},
    {"South Dakota North", Dm(43, 50), Dm(-100, 0), Dm(44, 25), Dm(45, 41), 600000, 0},
    {"South Dakota South", Dm(42, 20), Dm(-100, 20), Dm(42, 50), Dm(44, 24), 600000, 0},
    {"Tennessee", Dm(34, 20), Dm(-86, 0), Dm(35, 15), Dm(36, 25), 600000, 0},
    {"Texas North", Dm(34, 0), Dm(-101, 30), Dm(34, 39), Dm(36, 11), 200000, 1000000},
    {"Texas North Central", Dm(31, 40), Dm(-98, 30), Dm(32, 8), Dm(33, 58), 600000, 2000000},
    {"Texas Central", Dm(29, 40), Dm(-100, 20), Dm(30, 7), Dm(31, 53), 700000, 3000000},
    {"Texas South Central", Dm(27, 50), Dm(-99, 0), Dm(28, 23), Dm(30, 17), 600000, 4000000},
    {"Texas South", Dm(25, 40), Dm(-98, 30), Dm(26, 10), Dm(27, 50), 300000, 5000000},
    {"Utah North", Dm(40, 20), Dm(-111, 30), Dm(40, 43), Dm(41, 47), 500000, 1000000},
    {"Utah Central", Dm(38, 20), Dm(-111, 30), Dm(39, 1), Dm(40, 39), 500000, 2000000},
    {"Utah South", Dm(36, 40), Dm(-111, 30), Dm(37, 13), Dm(38, 21), 500000, 3000000},
    {"Virginia North", Dm(37, 40), Dm(-78, 30), Dm(38, 2), Dm(39, 12), 3500000, 2000000},
    {"Virginia South", Dm(36, 20), Dm(-78, 30), Dm(36, 46), Dm(37, 58), 3500000, 1000000},
    {"Washington North", Dm(47, 0), Dm(-120, 50), Dm(47, 30), Dm(48, 44), 500000, 0},
    {"Washington South", Dm(45, 20), Dm(-120, 30), Dm(45, 50), Dm(47, 20), 500000, 0},
    {"West Virginia North", Dm(38, 30), Dm(-79, 30), Dm(39, 0), Dm(40, 15), 600000, 0},
    {"West Virginia South", Dm(37, 0), Dm(-81, 0), Dm(37, 29), Dm(38, 53), 600000, 0},
    {"Wisconsin North", Dm(45, 10), Dm(-90, 0), Dm(45, 34), Dm(46, 46), 600000, 0},
    {"Wisconsin Central", Dm(43, 50), Dm(-90, 0), Dm(44, 15), Dm(45, 30), 600000, 0},
    {"Wisconsin South", Dm(42, 0), Dm(-90, 0), Dm(42, 44), Dm(44, 4), 600000, 0},
    {"Puerto Rico/Virgin I", Dm(17, 50), Dm(-66, 26), Dm(18, 2), Dm(18, 26), 200000, 200000},
};

// A zone of the 1927 system, which keeps little itself. The method decides where the numbers come
// from: computed from the code for 0, looked up in kStatePlaneTables for 1 and 2, and taken from
// kAlaskaRso for 3.
struct StatePlaneRow {
  const char* name;
  // Shown to the user as "Code 5007", and also used in reckoning: for the rows of method 0, the
  // code less 5000 is the zone number from which the central meridian is worked out.
  int code;
  int method;  // 0 TM, 1 Lambert tables, 2 TM tables, 3 RSO
};

// The 1927 state plane zones (Clarke 1866).
const StatePlaneRow kStatePlane[130] = {
    {"Alabama (East)", 101, 2},
    {"Alabama (West)", 102, 2},
    {"Alaska (Zone 1)", 5001, 3},
    {"Alaska (Zone 2)", 5002, 0},
    {"Alaska (Zone 3)", 5003, 0},
    {"Alaska (Zone 4)", 5004, 0},
    {"Alaska (Zone 5)", 5005, 0},
    {"Alaska (Zone 6)", 5006, 0},
    {"Alaska (Zone 7)", 5007, 0},
    {"Alaska (Zone 8)", 5008, 0},
    {"Alaska (Zone 9)", 5009, 0},
    {"Alaska (Zone 10)", 5010, 1},
    {"Arizona (East)", 201, 2},
    {"Arizona (Central)", 202, 2},
    {"Arizona (West)", 203, 2},
    {"Arkansas (North)", 301, 1},
    {"Arkansas (South)", 302, 1},
    {"California I", 401, 1},
    {"California II", 402, 1},
    {"California III", 403, 1},
    {"California IV", 404, 1},
    {"California V", 405, 1},
    {"California VI", 406, 1},
    {"California VII", 407, 1},
    {"Colorado (North)", 501, 1},
    {"Colorado (Central)", 502, 1},
    {"Colorado (South)", 503, 1},
    {"Connecticut", 600, 1},
    {"Delaware", 700, 2},
    {"Florida (East)", 901, 2},
    {"Florida (West)", 902, 2},
    {"Florida (North) ", 903, 1},
    {"Georgia (East)", 1001, 2},
    {"Georgia (West)", 1002, 2},
    {"Hawaii (Zone 1)", 5101, 2},
    {"Hawaii (Zone 2)", 5102, 2},
    {"Hawaii (Zone 3)", 5103, 2},
    {"Hawaii (Zone 4)", 5104, 2},
    {"Hawaii (Zone 5)", 5105, 2},
    {"Idaho (East)", 1101, 2},
    {"Idaho (Central)", 1102, 2},
    {"Idaho (West)", 1103, 2},
    {"Illinois (East)", 1201, 2},
    {"Illinois (West)", 1202, 2},
    {"Indiana (East)", 1301, 2},
    {"Indiana (West)", 1302, 2},
    {"Iowa (North)", 1401, 1},
    {"Iowa (South)", 1402, 1},
    {"Kansas (North)", 1501, 1},
    {"Kansas (South)", 1502, 1},
    {"Kentucky (North)", 1601, 1},
    {"Kentucky (South)", 1602, 1},
    {"Louisiana (North)", 1701, 1},
    {"Louisiana (South)", 1702, 1},
    {"Louisiana (Offshore)", 1703, 1},
    {"Maine (East)", 1801, 2},
    {"Maine (West)", 1802, 2},
    {"Maryland", 1900, 1},
    {"Massachusetts M'land", 2001, 1},
    {"Massachusetts Island", 2002, 1},
    {"Michigan (East)", 2101, 2},
    {"Michigan (Central)", 2102, 2},
    {"Michigan (West)", 2103, 2},
    {"Michigan (North)", 2111, 1},
    {"Michigan (Central)", 2112, 1},
    {"Michigan (South)", 2113, 1},
    {"Minnesota (North)", 2201, 1},
    {"Minnesota (Central)", 2202, 1},
    {"Minnesota (South)", 2203, 1},
    {"Mississippi (East)", 2301, 2},
    {"Mississippi (West)", 2302, 2},
    {"Missouri (East)", 2401, 2},
    {"Missouri (Central)", 2402, 2},
    {"Missouri (West)", 2403, 2},
    {"Montana (North)", 2501, 1},
    {"Montana (Central)", 2502, 1},
    {"Montana (South)", 2503, 1},
    {"Nebraska (North)", 2601, 1},
    {"Nebraska (South)", 2602, 1},
    {"Nevada (East)", 2701, 2},
    {"Nevada (Central)", 2702, 2},
    {"Nevada (West)", 2703, 2},
    {"New Hampshire", 2800, 2},
    {"New Jersey", 2900, 2},
    {"New Mexico (East)", 3001, 2},
    {"New Mexico (Central)", 3002, 2},
    {"New Mexico (West)", 3003, 2},
    {"New York (East)", 3101, 2},
    {"New York (Central)", 3102, 2},
    {"New York (West)", 3103, 2},
    {"New York Long Island", 3104, 1},
    {"North Carolina", 3200, 1},
    {"North Dakota (North)", 3301, 1},
    {"North Dakota (South)", 3302, 1},
    {"Ohio (North)", 3401, 1},
    {"Ohio (South)", 3402, 1},
    {"Oklahoma (North)", 3501, 1},
    {"Oklahoma (South)", 3502, 1},
    {"Oregon (North)", 3601, 1},
    {"Oregon (South)", 3602, 1},
    {"Pennysylvania North", 3701, 1},
    {"Pennysylvania South", 3702, 1},
    {"Rhode Island", 3800, 2},
    {"South Carolina North", 3901, 1},
    {"South Carolina South", 3902, 1},
    {"South Dakota (North)", 4001, 1},
    {"South Dakota (South)", 4002, 1},
    {"Tennessee", 4100, 1},
    {"Texas (North)", 4201, 1},
    {"Texas North Central", 4202, 1},
    {"Texas (Central)", 4203, 1},
    {"Texas South Central", 4204, 1},
    {"Texas (South)", 4205, 1},
    {"Utah (North)", 4301, 1},
    {"Utah (Central)", 4302, 1},
    {"Utah (South)", 4303, 1},
    {"Vermont", 4400, 2},
    {"Virginia (North)", 4501, 1},
    {"Virginia (South)", 4502, 1},
    {"Washington (North)", 4601, 1},
    {"Washington (South)", 4602, 1},
    {"West Virginia North", 4701, 1},
    {"West Virginia South", 4702, 1},
    {"Wisconsin (North)", 4801, 1},
    {"Wisconsin (Central)", 4802, 1},
    {"Wisconsin (South)", 4803, 1},
    {"Wyoming (East)", 4901, 2},
    {"Wyoming East Central", 4902, 2},
    {"Wyoming West Central", 4903, 2},
    {"Wyoming (West)", 4904, 2},
};

// The published constants of the 1927 projection tables: L1 to L11 of the
// Lambert zones, T1 to T6 of the Transverse Mercator zones, by row index.
struct StatePlaneTable {
  // The place of the zone in kStatePlane, not its code. A row moved or inserted there leaves this
  // number pointing at another zone, so both tables have to change together.
  int index;
  // Wide enough for the eleven Lambert constants. A Transverse Mercator row gives six and the
  // language sets the other five to zero, so the copy in SetProjection can take eleven from either
  // kind.
  double values[11];
};
// Rows 2 to 10 of kStatePlane have no entry: they are the Alaska zones of methods 3 and 0, which
// need no table. Every other row has one. The lines between the markers come from the tool named
// there, so a change to a constant belongs in that tool, or the next run would undo it.
const StatePlaneTable kStatePlaneTables[] = {
// generated by tools/state_plane_1927.py: begin
    {0, {500000, 309000, 1822, 21.00903, 0.99996, 0.3817065}},  // Alabama (East)
    {1, {500000, 315000, 1792, 25.53386, 0.999933333, 0.3817547}},  // Alabama (West)
    {11, {3000000, 633600, 15893950.36, 16564628.77, 0.9998480641, 0.796922394, 3161, 47.87068, 3.79919, 5.9155, 44}},  // Alaska (Zone 10)
    {12, {500000, 396600, 1852, 16.62358, 0.9999, 0.3816481}},  // Arizona (East)
    {13, {500000, 402900, 1852, 16.62358, 0.9999, 0.3816481}},  // Arizona (Central)
    {14, {500000, 409500, 1852, 16.62358, 0.999933333, 0.3815928}},  // Arizona (West)
    {15, {2000000, 331200, 29277593.61, 29732882.87, 0.999935937, 0.5818991407, 2126, 46.35656, 3.81452, 3.26432, 0}},  // Arkansas (North)
    {16, {2000000, 331200, 31014039.01, 31511724.07, 0.9999184737, 0.55969069, 2033, 56.94781, 3.81583, 3.01806, 28}},  // Arkansas (South)
    {17, {2000000, 439200, 24245358.69, 24792436.61, 0.9998946411, 0.6538843093, 2441, 26.75574, 3.80992, 3.86679, 31}},  // California I
    {18, {2000000, 439200, 25795825.37, 26312242.55, 0.9999146768, 0.6304683385, 2336, 30.91663, 3.81147, 3.63291, 30}},  // California II
    {19, {2000000, 433800, 27057475.96, 27512992.12, 0.9999291822, 0.612232041, 2256, 35.51975, 3.81265, 3.46245, 30}},  // California III
    {20, {2000000, 428400, 28182404.76, 28652931.6, 0.9999407646, 0.5965871522, 2189, 10.35693, 3.81362, 3.32339, 29}},  // California IV
    {21, {2000000, 424800, 30194147.32, 30649425.48, 0.9999221311, 0.5700118992, 2076, 52.09737, 3.81523, 3.10054, 28}},  // California V
    {22, {2000000, 418500, 31846572.64, 32271268.92, 0.9999541449, 0.5495175775, 1992, 0.15822, 3.81642, 2.9388, 27}},  // California VI
    {23, {4186692.58, 426000, 30891382.1, 35055396.31, 0.999988535, 0.5612432071, 2040, 22.88096, 3.81572, 3.0952, 0}},  // California VII
    {24, {2000000, 379800, 24751899.29, 25086069.14, 0.9999568479, 0.6461334584, 2406, 24.61644, 3.81044, 3.78736, 31}},  // Colorado (North)
    {25, {2000000, 379800, 25781378.24, 26243053.56, 0.9999359127, 0.6306895577, 2337, 29.64644, 3.81146, 3.63503, 30}},  // Colorado (Central)
    {26, {2000000, 379800, 26977134.47, 27402232.19, 0.9999454011, 0.6133780445, 2261, 34.26446, 3.81257, 3.47289, 30}},  // Colorado (South)
    {27, {600000, 261900, 23659230.78, 23914387.46, 0.9999831412, 0.6630594582, 2483, 19.69179, 3.80929, 3.96361, 32}},  // Connecticut
    {28, {500000, 271500, 2271, 30.53703, 0.999995, 0.3811457}},  // Delaware
    {29, {500000, 291600, 1453, 26.09286, 0.999941177, 0.3821373}},  // Florida (East)
    {30, {500000, 295200, 1453, 26.09286, 0.999941177, 0.3821138}},  // Florida (West)
    {31, {2000000, 304200, 36030442.6, 36454924.19, 0.9999484356, 0.5025259046, 1802, 26.11809, 3.81898, 2.5957, 26}},  // Florida (North)
    {32, {500000, 295800, 1792, 25.53386, 0.9999, 0.3817851}},  // Georgia (East)
    {33, {500000, 303000, 1792, 25.53386, 0.9999, 0.3817608}},  // Georgia (West)
    {34, {500000, 559800, 1124, 39.52714, 0.999966667, 0.3826485}},  // Hawaii (Zone 1)
    {35, {500000, 564000, 1214, 18.21554, 0.999966667, 0.3825748}},  // Hawaii (Zone 2)
    {36, {500000, 568800, 1264, 6.77497, 0.99999, 0.3825192}},  // Hawaii (Zone 3)
    {37, {500000, 574200, 1303, 57.83623, 0.99999, 0.3824834}},  // Hawaii (Zone 4)
    {38, {500000, 576600, 1294, 0.0528, 1, 0.3824851}},  // Hawaii (Zone 5)
    {39, {500000, 403800, 2491, 18.35157, 0.999947368, 0.3808042}},  // Idaho (East)
    {40, {500000, 410400, 2491, 18.35157, 0.999947368, 0.3807614}},  // Idaho (Central)
    {41, {500000, 416700, 2491, 18.35157, 0.999933333, 0.3806227}},  // Idaho (West)
    {42, {500000, 318000, 2191, 37.04639, 0.999975, 0.3811047}},  // Illinois (East)
    {43, {500000, 324600, 2191, 37.04639, 0.999941177, 0.3811336}},  // Illinois (West)
    {44, {500000, 308400, 2241, 32.84966, 0.999966667, 0.381104}},  // Indiana (East)
    {45, {500000, 313500, 2241, 32.84966, 0.999966667, 0.3811119}},  // Indiana (West)
    {46, {2000000, 336600, 22736949.3, 23162461.02, 0.9999453701, 0.6777445688, 2551, 20.02737, 3.80827, 4.12538, 33}},  // Iowa (North)
    {47, {2000000, 336600, 23936585.51, 24374096.89, 0.9999483719, 0.6587010151, 2463, 22.5973, 3.80959, 3.91723, 32}},  // Iowa (South)
    {48, {2000000, 352800, 25644975.9, 25979078.63, 0.999956853, 0.6327146147, 2346, 27.90571, 3.81133, 3.65458, 30}},  // Kansas (North)
    {49, {2000000, 354600, 26896023.95, 27351521.18, 0.9999359215, 0.6145281144, 2266, 34.41218, 3.8125, 3.4834, 30}},  // Kansas (South)
    {50, {2000000, 303300, 26371821.46, 26724052.29, 0.9999620813, 0.6220672555, 2299, 30.63057, 3.81202, 3.5532, 30}},  // Kentucky (North)
    {51, {2000000, 308700, 27467861.55, 27832236.16, 0.9999454042, 0.6064623604, 2231, 36.57577, 3.81301, 3.41043, 29}},  // Kentucky (South)
    {52, {2000000, 333000, 33624569.3, 34079630.02, 0.9999147455, 0.5287006627, 1907, 12.68252, 3.81758, 2.7824, 27}},  // Louisiana (North)
    {53, {2000000, 328800, 36271389.79, 36756553.79, 0.9999257487, 0.5000126924, 1792, 28.54916, 3.81911, 2.57831, 26}},  // Louisiana (South)
    {54, {2000000, 328800, 41091749.54, 41576762.39, 0.9998947956, 0.4540068519, 1612, 59.30342, 3.82138, 2.27436, 25}},  // Louisiana (Offshore)
    {55, {500000, 246600, 2621, 15.15187, 0.9999, 0.3806323}},  // Maine (East)
    {56, {500000, 252600, 2561, 16.25668, 0.999966667, 0.3806596}},  // Maine (West)
    {57, {800000, 277200, 25989474.03, 26369112.17, 0.9999498501, 0.6276341343, 2323, 59.6974, 3.81166, 3.60578, 30}},  // Maryland
    {58, {600000, 257400, 23111973.94, 23549476.67, 0.9999645515, 0.6717286752, 2523, 19.53665, 3.80869, 4.05805, 32}},  // Massachusetts M'land
    {59, {200000, 253800, 23784769.1, 23924449.17, 0.9999984827, 0.6610939796, 2474, 19.08456, 3.80943, 3.94261, 32}},  // Massachusetts Island
    {60, {500000, 301200, 2481, 18.7215, 0.999942857, 0.380763}},  // Michigan (East)
    {61, {500000, 308700, 2481, 18.7215, 0.999909091, 0.3807829}},  // Michigan (Central)
    {62, {500000, 319500, 2481, 18.7215, 0.999909091, 0.3805325}},  // Michigan (West)
    {63, {2000000, 313200, 20041716.18, 20589420.1, 0.9999410342, 0.7227899381, 2768, 22.25085, 3.80501, 4.6843, 36}},  // Michigan (North)
    {64, {2000000, 303600, 21001715.23, 21594768.4, 0.9999509062, 0.70640741, 2687, 50.76661, 3.80622, 4.46875, 35}},  // Michigan (Central)
    {65, {2000000, 303600, 22564848.51, 23069597.22, 0.9999450786, 0.6805292633, 2564, 22.23938, 3.80808, 4.15706, 33}},  // Michigan (South)
    {66, {2000000, 335160, 18984320.77, 19471399.29, 0.9999028199, 0.7412196436, 2861, 24.62403, 3.80362, 4.94689, 37}},  // Minnesota (North)
    {67, {2000000, 339300, 20006679.65, 20493457.13, 0.9999220254, 0.7233880714, 2771, 20.89782, 3.80497, 4.69247, 36}},  // Minnesota (Central)
    {68, {2000000, 338400, 21327005.26, 21874348.74, 0.9999220425, 0.7009277955, 2661, 20.12898, 3.80662, 4.39999, 34}},  // Minnesota (South)
    {69, {500000, 319800, 1772, 28.62716, 0.99996, 0.3817401}},  // Mississippi (East)
    {70, {500000, 325200, 1822, 21.00903, 0.999941177, 0.3817137}},  // Mississippi (West)
    {71, {500000, 325800, 2141, 41.6679, 0.999933333, 0.3812677}},  // Missouri (East)
    {72, {500000, 333000, 2141, 41.6679, 0.999933333, 0.3812457}},  // Missouri (Central)
    {73, {500000, 340200, 2161, 39.76857, 0.999941177, 0.3812406}},  // Missouri (West)
    {74, {2000000, 394200, 18689496.31, 19157873.35, 0.9999714858, 0.7464518451, 2888, 20.22436, 3.80321, 5.02582, 38}},  // Montana (North)
    {75, {2000000, 394200, 19432940.1, 19919806.52, 0.9999220176, 0.733353822, 2821, 21.96595, 3.80422, 4.83199, 37}},  // Montana (Central)
    {76, {2000000, 394200, 20500651.63, 21096821.52, 0.9999107731, 0.7149012251, 2729, 21.15256, 3.8056, 4.57857, 35}},  // Montana (South)
    {77, {2000000, 360000, 23004345.36, 23368976.95, 0.999964551, 0.6734508057, 2531, 19.30909, 3.80857, 4.07717, 32}},  // Nebraska (North)
    {78, {2000000, 358200, 24104560.93, 24590781.8, 0.999922075, 0.6560764024, 2451, 24.68187, 3.80977, 3.88964, 32}},  // Nebraska (South)
    {79, {500000, 416100, 2076, 48.30429, 0.9999, 0.3812755}},  // Nevada (East)
    {80, {500000, 420000, 2076, 48.30429, 0.9999, 0.3812751}},  // Nevada (Central)
    {81, {500000, 426900, 2076, 48.30429, 0.9999, 0.3811889}},  // Nevada (West)
    {82, {500000, 258000, 2541, 16.76677, 0.999966667, 0.3807327}},  // New Hampshire
    {83, {2000000, 268800, 2321, 27.0273, 0.999975, 0.3810749}},  // New Jersey
    {84, {500000, 375600, 1852, 16.62358, 0.999909091, 0.3816134}},  // New Mexico (East)
    {85, {500000, 382500, 1852, 16.62358, 0.9999, 0.3816296}},  // New Mexico (Central)
    {86, {500000, 388200, 1852, 16.62358, 0.999916667, 0.3816358}},  // New Mexico (West)
    {87, {500000, 267600, 2391, 22.84247, 0.999966667, 0.3808273}},  // New York (East)
    {88, {500000, 275700, 2391, 22.84247, 0.9999375, 0.380827}},  // New York (Central)
    {89, {500000, 282900, 2391, 22.84247, 0.9999375, 0.3808617}},  // New York (West)
    {90, {2000000, 266400, 24235001.05, 24462545.44, 0.9999949006, 0.6540820914, 2442, 20.64142, 3.8099, 3.86885, 31}},  // New York Long Island
    {91, {2000000, 284400, 29637099.01, 30183637.79, 0.9998725982, 0.5771702601, 2106, 51.47495, 3.8148, 3.15903, 28}},  // North Carolina
    {92, {2000000, 361800, 18819848.44, 19215515.74, 0.9999358442, 0.7441334066, 2876, 22.58276, 3.80339, 4.99059, 38}},  // North Dakota (North)
    {93, {2000000, 361800, 19661027.85, 20086977.22, 0.9999358538, 0.7293826027, 2801, 20.45412, 3.80452, 4.77562, 36}},  // North Dakota (South)
    {94, {2000000, 297000, 24048738.82, 24559158.66, 0.999939143, 0.6569503146, 2455, 23.47992, 3.80971, 3.8988, 32}},  // Ohio (North)
    {95, {2000000, 297000, 25522876.13, 26027071.31, 0.9999359106, 0.6345195392, 2354, 28.63573, 3.81121, 3.6721, 30}},  // Ohio (South)
    {96, {2000000, 352800, 28657871.64, 29082831.69, 0.9999454115, 0.5901470745, 2161, 42.56891, 3.81402, 3.26791, 29}},  // Oklahoma (North)
    {97, {2000000, 352800, 30382831.24, 30838033.09, 0.9999359457, 0.5676166803, 2066, 52.48875, 3.81537, 3.08121, 28}},  // Oklahoma (South)
    {98, {2000000, 433800, 20836251.04, 21383852.55, 0.9998945865, 0.7091860206, 2701, 22.08805, 3.80602, 4.50423, 35}},  // Oregon (North)
    {99, {2000000, 433800, 22341310.56, 22888667.78, 0.9998946118, 0.6841473648, 2581, 22.73577, 3.80782, 4.19874, 33}},  // Oregon (South)
    {100, {2000000, 279900, 23755351.33, 24211050.41, 0.999956842, 0.6615397354, 2476, 21.57925, 3.8094, 3.94736, 32}},  // Pennysylvania North
    {101, {2000000, 279900, 24577801.57, 24984826.94, 0.9999595019, 0.6487931531, 2418, 23.87583, 3.81026, 3.81438, 31}},  // Pennysylvania South
    {102, {500000, 257400, 2456, 19.72344, 0.9999938, 0.3809302}},  // Rhode Island
    {103, {2000000, 291600, 30630125.16, 31127724.5, 0.9999454225, 0.5644973847, 2053, 53.44214, 3.81555, 3.05621, 28}},  // South Carolina North
    {104, {2000000, 291600, 32252127.16, 32676888.26, 0.9999326305, 0.5446515597, 1972, 3.57584, 3.81669, 2.90156, 27}},  // South Carolina South
    {105, {2000000, 360000, 20922703.85, 21366696.92, 0.9999391142, 0.7077381877, 2694, 18.935, 3.80612, 4.48569, 35}},  // South Dakota (North)
    {106, {2000000, 361200, 21993575.1, 22461936.78, 0.999906874, 0.6898519662, 2608, 21.5461, 3.80742, 4.26565, 33}},  // South Dakota (South)
    {107, {2000000, 309600, 29010231.16, 29535149.96, 0.999948404, 0.5854397284, 2141, 44.28287, 3.81431, 3.22798, 29}},  // Tennessee
    {108, {2000000, 365400, 29456907.27, 29972959.93, 0.9999108801, 0.5795358657, 2116, 48.5855, 3.81466, 3.1786, 28}},  // Texas (North)
    {109, {2000000, 351000, 32187809.31, 32691654.36, 0.9998726293, 0.5453944178, 1975, 5.9515, 3.81665, 2.90722, 27}},  // Texas North Central
    {110, {2000000, 361200, 34851704.25, 35337121.81, 0.9998817501, 0.5150588867, 1852, 21.61967, 3.81832, 2.6838, 26}},  // Texas (Central)
    {111, {2000000, 356400, 37261510.25, 37807441.2, 0.9998632514, 0.4899126302, 1752, 37.18802, 3.81962, 2.50928, 26}},  // Texas South Central
    {112, {2000000, 354600, 41091749.53, 41576762.39, 0.9998948004, 0.454006852, 1612, 59.3034, 3.82138, 2.27436, 25}},  // Texas (South)
    {113, {2000000, 401400, 23894872.96, 24229110.58, 0.9999568429, 0.6593554834, 2466, 21.96015, 3.80955, 3.92415, 32}},  // Utah (North)
    {114, {2000000, 401400, 25117176.28, 25664114.15, 0.9998988252, 0.6405785996, 2381, 29.30247, 3.81081, 3.73168, 31}},  // Utah (Central)
    {115, {2000000, 401400, 27025955.57, 27432813.02, 0.9999512994, 0.6126873391, 2258, 34.16793, 3.81262, 3.46659, 30}},  // Utah (South)
    {116, {500000, 261000, 2541, 16.76677, 0.999964286, 0.3807458}},  // Vermont
    {117, {2000000, 282600, 26230199.62, 26576444.16, 0.9999483875, 0.6241178666, 2308, 30.78862, 3.81188, 3.57246, 30}},  // Virginia (North)
    {118, {2000000, 282600, 27434798.37, 27811311.64, 0.999945404, 0.6069248487, 2233, 36.41686, 3.81298, 3.41457, 29}},  // Virginia (South)
    {119, {2000000, 435000, 18798082.26, 19205863.7, 0.9999422554, 0.7445203285, 2878, 22.15389, 3.80336, 4.99644, 38}},  // Washington (North)
    {120, {2000000, 433800, 19832653.85, 20289119.76, 0.9999146007, 0.726395787, 2786, 21.71941, 3.80474, 4.7339, 36}},  // Washington (South)
    {121, {2000000, 286200, 25305028.31, 25715126.08, 0.999940744, 0.6377729814, 2368, 57.53304, 3.81099, 3.70395, 31}},  // West Virginia North
    {122, {2000000, 291600, 26639322.28, 27070620.05, 0.9999256818, 0.6181954104, 2282, 33.82641, 3.81227, 3.51715, 30}},  // West Virginia South
    {123, {2000000, 324000, 20124133.09, 20489179.69, 0.9999453473, 0.7213707905, 2761, 19.04009, 3.80512, 4.665, 36}},  // Wisconsin (North)
    {124, {2000000, 324000, 21050747.86, 21430914.35, 0.9999407071, 0.7055766165, 2683, 48.8094, 3.80628, 4.45822, 35}},  // Wisconsin (Central)
    {125, {2000000, 324000, 22161432.51, 22672134.82, 0.9999325498, 0.687103238, 2595, 20.01567, 3.80761, 4.23322, 33}},  // Wisconsin (South)
    {126, {500000, 378600, 2431, 20.83533, 0.999941177, 0.3808422}},  // Wyoming (East)
    {127, {500000, 386400, 2431, 20.83533, 0.999941177, 0.3808422}},  // Wyoming East Central
    {128, {500000, 391500, 2431, 20.83533, 0.999941177, 0.3808422}},  // Wyoming West Central
    {129, {500000, 396300, 2431, 20.83533, 0.999941177, 0.3808575}},  // Wyoming (West)
// generated by tools/state_plane_1927.py: end
};

// Used three times: for the two Alaska rows of the RSO type and for Alaska Zone 1 of the 1927
// state plane. The first two values are the sine and cosine of one angle, so their squares add up
// to 1 (0.10694 + 0.89306). The NAD 83 row replaces just that pair and keeps the other four.
const double kAlaskaRso[6] = {-0.327015517176, 0.945018968871, 7000000, -1000000, 5000000, -5000000};

}  // namespace

// Sets this projection to the built-in entry `index` of `type`: names, spheroid, origin, false
// origin, scale and, where the kind needs them, parallels or table constants. Gives 1 when the
// entry exists and 0 for an unknown type or index. The index and type are stored before the index
// is checked, so after a 0 the object no longer holds what it had before, and the caller has to
// choose again. `method` is a wish: many branches replace it with the one their row requires.
int CProjection::SetProjection(int index, int type, int method) {
  m_index = index;
  // The default for branches that don't choose a method themselves, such as the Cassini and the
  // South African ones. Branches with a method of their own call SetType a second time.
  SetType(type, method);
  // Without a spheroid object the choice of spheroid is skipped and the rest of the entry is still
  // set.
  const auto spheroid = [this](int n) {
    if (m_spheroid) m_spheroid->SetSpheroid(n);
  };
  // Room for the names that are put together from a number: the Gauss-Kruger zone, the South
  // African meridian and the state plane code.
  char text[64];
  switch (type) {
    case PROJ_LOCAL_GRID:
      if (index != 0) return 0;
      SetNames("Local Grid", "");
      // No origin, no offsets and a scale of 1. No spheroid is chosen, so the present one stays.
      SetAll(0, 0, 0, 0, 1);
      return 1;
    // The index is the zone number itself here, without the shift by one that the Gauss-Kruger
    // branch makes.
    case PROJ_UTM: {
      // 0 and 61 pass as well as the sixty numbered zones, so GetUTMZoneName and
      // ZoneCentralLongitude are called with them too.
      if (index < 0 || index > 61) return 0;
      // Only two methods exist for this type; any other falls back to 0. This must come before
      // m_method is read below for the name and the false northing.
      if (method != 0 && method != 1) SetType(type, 0);
      m_utmZone = index;
      // Unlike the national grids, UTM is used on many spheroids, so one already chosen is kept.
      // Number 0 is taken only when the semi-major axis is still 0, that is, when none has been
      // set.
      if (m_spheroid && m_spheroid->GetSemiMajorAxis() == 0) m_spheroid->SetSpheroid(0);
      SetNames(GetUTMZoneName(index).c_str(), MethodNameOf(PROJ_UTM, m_method).c_str());
      // SetAll takes its angles in radians, where SetParameters takes degrees, so the zone's
      // central longitude has to arrive in radians: 3 degrees east for zone 31 is 0.05236. Method
      // 1 is the southern half, whose false northing of 10000000 m keeps northings positive below
      // the equator.
      SetAll(0, ZoneCentralLongitude(index), 500000, m_method == 1 ? 10000000 : 0, 0.9996);
      return 1;
    }
    case PROJ_TRANSVERSE_MERCATOR: {
      if (index < 0 || index >= 34) return 0;
      const TmRow& r = kTransverseMercator[index];
      // Only the two New Zealand rows (23 and 24) hold a method, 1, which overrides the caller's.
      // A row with -1 leaves standing what the SetType at the top stored.
      if (r.method >= 0) SetType(type, r.method);
      SetNames(r.name, r.country);
      spheroid(r.spheroid);
      // The false origin is in metres whatever unit the grid was laid out in: South Island's
      // 457199.2073 is 500000 yards of 0.914398414616 m.
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    // These zones are computed, not tabled. The index counts from 0 and the zone from 1, so index
    // 6 is zone 7, with its central meridian at 6 * 6 + 3 = 39 degrees east.
    case PROJ_GAUSS_KRUGER: {
      if (index < 0 || index >= 32) return 0;
      const int zone = index + 1;
      double central = 6.0 * index + 3;
      // Only zones 31 and 32 get here: 183 becomes -177 and 189 becomes -171, which the name then
      // shows as 177 and 171 degrees W.
      if (central > 180) central -= 360;
      std::snprintf(text, sizeof text, "GK Zone %02d", zone);
      char country[32];
      // The sign is told by the letter alone, hence the absolute value: -177 gives "(177 degs W)".
      std::snprintf(country, sizeof country, "(%.0lf degs %c)", std::fabs(central), central >= 0 ? 'E' : 'W');
      SetNames(text, country);
      spheroid(24);
      // The zone number leads the easting: zone 7 has a false easting of 7500000, so an easting by
      // itself tells which zone it belongs to.
      SetParameters(0, central, 1000000.0 * zone + 500000, 0, 1);
      return 1;
    }
    // Ten belts two degrees apart: index 0 is 17 degrees east, index 4 is 25 and index 9 is 35.
    // The belt is named after its meridian, as in "Lo 25" with the degree sign.
    case PROJ_TM_SOUTH_ORIENTATED: {
      if (index < 0 || index >= 10) return 0;
      const double central = 17 + 2 * index;
      std::snprintf(text, sizeof text, "Lo %2.0lf\xB0 E", central);
      SetNames(text, "South Africa");
      spheroid(13);
      // Origin on the equator, no false easting or northing and a scale of 1, so only the meridian
      // tells one belt from another.
      SetParameters(0, central, 0, 0, 1);
      return 1;
    }
    case PROJ_TM_USA: {
      if (index < 0 || index >= 54) return 0;
      const UsaTmRow& r = kTmUsa[index];
      SetNames(r.name, "NAD 83");
      // The same number as for the NAD 83 Lambert zones below: GRS80.
      spheroid(1);
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    case PROJ_MERCATOR: {
      if (index < 0 || index >= 4) return 0;
      const TmRow& r = kMercator[index];
      // Always the row's method, never the caller's. It is set before the names and parameters, as
      // in the other branches that choose a method.
      SetType(type, r.method);
      SetNames(r.name, r.country);
      spheroid(r.spheroid);
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    // Two sources under one numbering: 0 to 5 are the single grids written out below, 6 to 73 the
    // 68 NAD 83 zones of the table.
    case PROJ_LAMBERT: {
      if (index < 0 || index >= 74) return 0;
      if (index >= 6) {
        // The six single grids come first, so index 10 is row 4, California 2. A seventh single
        // grid would mean changing this 6, the one in the test above and the bound of 74.
        const Nad83LambertRow& r = kNad83Lambert[index - 6];
        SetType(type, 2);
        SetNames(r.name, "NAD 83");
        spheroid(1);
        // The two parallels take the place of a scale factor, so the scale passed next is 1. They
        // are given before the parameters, as for the China grid below.
        SetStandardParallels(r.parallel1, r.parallel2);
        SetParameters(r.lat0, r.lon0, r.fe, r.fn, 1);
        return 1;
      }
      // The first five grids use method 0, which has one parallel, the latitude of origin, with a
      // scale factor on it. The last uses method 1 with two parallels.
      switch (index) {
        case 0:
          SetType(type, 0);
          SetNames("Nord Tunisie", "North of 38.5g");
          spheroid(12);
          // Laid out in grads, hence radians through SetAll: 0.6283185 is 40 grads or 36 degrees
          // of latitude, and 0.1727876 is 11 grads or 9.9 degrees of longitude.
          SetAll(0.628318530717948, 0.1727875959474357, 500000, 300000, 0.999625544);
          break;
        case 1:
          SetType(type, 0);
          SetNames("Sud Tunisie", "South of 38.5g");
          spheroid(12);
          // The same meridian and false origin as the northern zone; only the latitude of origin,
          // 37 grads or 33.3 degrees, and the scale differ.
          SetAll(0.5811946409141019, 0.1727875959474357, 500000, 300000, 0.9996258);
          break;
        case 2:
          SetType(type, 0);
          SetNames("", "Syrian Arab Republic");
          spheroid(12);
          SetParameters(36, Dm(37, 21), 300000, 450000, 1);
          break;
        case 3:
          SetType(type, 0);
          SetNames("", "Iraq Zone");
          spheroid(12);
          SetParameters(Dm(32, 30), 45, 1500000, 1166200, 0.9987864078);
          break;
        case 4:
          SetType(type, 0);
          SetNames("Puerto Rico", "CS27");
          spheroid(9);
          // Metres again: the false easting is 500000 feet of 1200/3937 m.
          SetParameters(Dm(18, 14), Dm(-66, 26), 152400.30480060962, 44270.04521209044, 0.9999939449);
          break;
        case 5:
          SetType(type, 1);
          SetNames("", "China");
          spheroid(26);
          SetStandardParallels(18, 24);
          // The origin lies on the equator, not between the parallels 18 and 24, so the false
          // northing is small beside the northings of the area itself.
          SetParameters(0, 114, 500000, 501138.398, 1);
          break;
      }
      return 1;
    }
    // Two unrelated national grids, each with its own spheroid. Neither sets a method, so the one
    // asked for stays.
    case PROJ_CASSINI:
      if (index == 0) {
        SetNames("Modified Grid", "Qatar");
        spheroid(22);
        // Dm has no place for seconds, so the origin is written out: 25 + 22/60 + 56.5/3600 =
        // 25.382361 degrees.
        SetParameters(25.382361111111113, 50.76138888888889, 100000, 1100000, 1);
        return 1;
      }
      if (index == 1) {
        SetNames(" Grid", "Singapore");
        spheroid(19);
        // Here too the seconds are folded in: 1 + 17/60 + 15.528/3600 = 1.2876467 degrees.
        SetParameters(1.2876466666666666, 103.85300222222222, 30000, 30000, 1);
        return 1;
      }
      return 0;
    case PROJ_AZIMUTHAL_EQUIDISTANT:
      if (index != 0) return 0;
      SetNames("Agana Monument 1945", "Guam");
      spheroid(9);
      // Decimal degrees again: 13 + 28/60 + 20.87887/3600 = 13.4724664. The 50000 m on both axes
      // keeps coordinates around the centre positive.
      SetParameters(13.472466352777777, 144.74875070555555, 50000, 50000, 1);
      return 1;
    case PROJ_STEREOGRAPHIC:
      if (index < 0 || index > 2) return 0;
      // Both Levant grids are the same projection, with one centre, spheroid and scale. They
      // differ in the false origin alone: 0 and 0 for the first, 500000 and 100000 for the second,
      // so a point at (0, 0) in one is at (500000, 100000) in the other.
      if (index < 2) {
        SetType(type, 0);
        SetNames(index == 0 ? "Levant Oblique" : "Levant II", "");
        spheroid(11);
        SetParameters(34.2, 39.15, index == 0 ? 0 : 500000, index == 0 ? 0 : 100000, 0.9995341);
      } else {
        // The Dutch grid needs its own method, 3, while the Levant rows use 0; the caller's choice
        // counts for neither.
        SetType(type, 3);
        SetNames("Rijksdriehoeksnet", "(RD) System");
        spheroid(5);
        // The centre is 52 + 9/60 + 22.178/3600 = 52.1561606 north. Its false origin of 155000 and
        // 463000 is the point's own coordinate in the grid.
        SetParameters(52.15616055555555, 5.3876388888888895, 155000, 463000, 1);
      }
      return 1;
    case PROJ_POLYCONIC:
      if (index != 0) return 0;
      SetNames("Polyconic", "Brazil");
      spheroid(31);
      // South and west of this origin, coordinates stay positive through the offsets of 5000000
      // east and 10000000 north.
      SetParameters(0, -54, 5000000, 10000000, 1);
      return 1;
    // The index serves as the method too, so each of the four grids has one of its own: 0 Borneo,
    // 1 Malaysia, 2 and 3 Alaska Zone 1 on its two datums.
    case PROJ_RSO: {
      if (index < 0 || index >= 4) return 0;
      // Laid out as kAlaskaRso is, beginning with a sine and cosine pair: 0.64 + 0.36 = 1. This
      // grid has no offsets, so the other four are 0.
      static const double borneo[6] = {0.8, 0.6, 0, 0, 0, 0};
      // The third and fourth values follow from the fifth through the first two: 804671.29977 *
      // 0.6 = 482802.77987 and 804671.29977 * -0.8 = -643737.03982. Change one and the others have
      // to follow.
      static const double malaysia[6] = {-0.6, 0.8, 482802.77986502094, -643737.0398200279, 804671.2997750349, 0};
      SetType(type, index);
      // Index 3 starts with the same values as index 2; its first two are replaced further down,
      // when there is a spheroid to work them out from.
      const double* values = index == 0 ? borneo : index == 1 ? malaysia : kAlaskaRso;
      SetTableValues(values);
      switch (index) {
        case 0: SetNames("R.S.O.", "Borneo"); spheroid(18); SetParameters(4, 115, 0, 0, 0.99984); break;
        case 1: SetNames("R.S.O.", "Malaysia"); spheroid(19); SetParameters(4, Dm(102, 15), 0, 0, 0.99984); break;
        case 2: SetNames("Alaska (Zone 1)", "NAD 27"); spheroid(9); SetParameters(57, Dm(-133, 40), 0, 0, 0.9999); break;
        case 3: SetNames("Alaska (Zone 1)", "NAD 83"); spheroid(1); SetParameters(57, Dm(-133, 40), 0, 0, 0.9999); break;
      }
      // Comes after the switch because it reads what the switch has just set: the spheroid chosen
      // by spheroid(1) and the latitude of origin, held in radians. Without a spheroid object the
      // row keeps the shared values.
      if (index == 3 && m_spheroid) {
        // The central line's azimuth (tan -3/4) rectified on the row's own
        // spheroid: sin gamma0 = sin(azimuth) / D, D as in the constants of
        // the projection. The Clarke 1866 values of the NAD 27 row would
        // turn the GRS80 grid by 0.0003 degrees.
        const double e2 = m_spheroid->GetE2(), s0 = std::sin(m_originLatitude), c0 = std::cos(m_originLatitude);
        // Grows with the second eccentricity and the fourth power of the cosine. At 57 degrees on
        // GRS80 it is about 1.000296.
        const double B = std::sqrt(1 + m_spheroid->GetSecondE2() * c0 * c0 * c0 * c0);
        // About 1.83479 for this row. The cosine stands in the divisor, so the formula fits any
        // origin away from the poles.
        const double D = B * std::sqrt(1 - e2) / (c0 * std::sqrt(1 - e2 * s0 * s0));
        // An azimuth with tangent -3/4 has the sine -0.6 (sides 3, 4 and 5), so the result is
        // about -0.327013, against -0.3270155 in the shared values.
        const double sinGamma = -0.6 / D;
        // The cosine is taken as the positive root, the same sign as in kAlaskaRso, and keeps the
        // pair's squares adding up to 1. The last four values are independent of the spheroid and
        // are carried over.
        const double own[6] = {sinGamma, std::sqrt(1 - sinGamma * sinGamma), kAlaskaRso[2], kAlaskaRso[3],
                               kAlaskaRso[4], kAlaskaRso[5]};
        SetTableValues(own);
        // The table values were replaced after SetParameters had run, so the constants are worked
        // out once more from the new ones.
        ComputeConstants();
      }
      return 1;
    }
    // The method always comes from the zone's row, so the caller's is overridden. All 130 zones
    // use spheroid 9, the Clarke 1866 of the 1927 datum, in contrast to the NAD 83 tables.
    case PROJ_STATE_PLANE: {
      if (index < 0 || index >= 130) return 0;
      const StatePlaneRow& r = kStatePlane[index];
      SetType(type, r.method);
      // The code is padded to four places, so 101 has an extra space before it and lines up under
      // 5001.
      std::snprintf(text, sizeof text, "Code %4d", r.code);
      SetNames(r.name, text);
      spheroid(9);
      // Starts at zero and stays so for the zones of methods 0 and 3, which have no table row and
      // don't use it below.
      double values[11] = {};
      // Searched by the stored index because the table skips zones: its third row belongs to zone
      // index 11. All eleven places are copied, with zeros after the six of a Transverse Mercator
      // row.
      for (const StatePlaneTable& t : kStatePlaneTables)
        if (t.index == index) std::copy(t.values, t.values + 11, values);
      switch (r.method) {
        case 0: {
          // Only the codes 5002 to 5009 have method 0, so this is 2 to 9.
          const int zone = r.code - 5000;
          // False easting 500000 ft, 700000 ft in zone 7 and 600000 ft in zone 9.
          const double falseEasting =
              zone == 7 ? 213360.42672085346 : zone == 9 ? 182880.3657607315 : 152400.30480060962;
          // Meridians step four degrees west from zone 2: zone 7 is at -142 - 4 * 5 = -162 and
          // zone 9 at -170. The eight zones share latitude, scale and northing. The eastings above
          // are metres for feet of 1200/3937 m, so 700000 ft is 213360.4267.
          SetParameters(54, -142.0 - 4.0 * (zone - 2), falseEasting, 0, 0.9999);
          break;
        }
        case 1:
          // Takes the eleven constants as they stand; neither SetParameters nor
          // SetStandardParallels is called for these zones.
          SetLambertTable(values);
          break;
        case 2:
          // Only the first six values mean anything here, T1 to T6.
          SetTMTable(values);
          break;
        case 3:
          // Alaska Zone 1, with the same table, origin and scale as index 2 of the RSO type, so
          // the two entries describe the same grid.
          SetTableValues(kAlaskaRso);
          SetParameters(57, Dm(-133, 40), 0, 0, 0.9999);
          break;
      }
      return 1;
    }
    // Five entries for the UTM zones 31 to 35, all on spheroid 2.
    case PROJ_NORWEGIAN: {
      if (index < 0 || index > 4) return 0;
      // Eight methods are known, 0 to 7; any other becomes 0, so the m_method stored below is
      // always within that range.
      if (method < 0 || method > 7) SetType(type, 0);
      const int zone = index + 31;
      // The projection keeps the method and the zone as its whole-number table values. In the
      // Danish case the first of the two holds the region instead.
      m_tableInts[0] = m_method;
      m_tableInts[1] = zone;
      spheroid(2);
      SetNames(GetUTMZoneName(zone).c_str(), MethodNameOf(PROJ_NORWEGIAN, index).c_str());
      // The UTM frame of the zone in its northern form: 500000 m at the central meridian, nothing
      // added to the northing, scale 0.9996. The longitude goes in as radians, as for UTM.
      SetAll(0, ZoneCentralLongitude(zone), 500000, 0, 0.9996);
      return 1;
    }
    case PROJ_DANISH:
      if (index < 0 || index > 1) return 0;
      SetNames(index == 0 ? "Jylland" : "Seelland", "System 34");
      spheroid(2);
      // Both regions rest on the same frame, centred on 9 degrees east with UTM's false easting
      // and scale; what sets them apart is the region number stored next.
      SetParameters(0, 9, 500000, 0, 0.9996);
      m_tableInts[0] = index;
      // Read back from the origin, so it has to follow SetParameters; 9 degrees east is the middle
      // of UTM zone 32.
      m_tableInts[1] = ZoneFromLongitude(m_originLongitude);
      return 1;
    default:
      // A type without built-in entries is refused, though the type and index stored at the top
      // remain.
      return 0;
  }
}
