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
  return degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0;
}
constexpr double OneIn(double n) { return 1.0 - 1.0 / n; }

struct TmRow {
  const char* name;
  const char* country;
  int spheroid;
  double lat0, lon0, fe, fn, k0;
  int method;  // -1 keeps the method asked for
};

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

struct UsaTmRow {
  const char* name;
  double lat0, lon0, fe, fn, k0;
};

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

const TmRow kMercator[4] = {
    {"General", "", 0, 0, 0, 0, 0, 1, 0},
    {"", "Portugal", 0, 33, -20, 0, 0, 1, 0},
    {"Mercator", "Origin Unknown", 5, 0, 98, 500000, 0, 1, 0},
    {"NZ 168.55", "New Zealnd", 2, -41, Dm(168, 55), 500000, 10000000, 1, 1},
};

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

struct StatePlaneRow {
  const char* name;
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

// Published constants of the 1927 projection tables carried so far.
struct StatePlaneTable {
  int index;
  double values[11];
};
const StatePlaneTable kStatePlaneTables[] = {
    {0, {500000, 309000, 1822, 21.00903, 0.99996, 0.3817065}},
    {11, {3000000, 633600, 15893950.36, 16564628.77, 0.9998480641, 0.796922394, 3161, 47.87068, 3.79919, 5.9155, 44}},
    {15, {2000000, 331200, 29277593.61, 29732882.87, 0.999935937, 0.5818991407, 2126, 46.35656, 3.81452, 3.26432, 0}},
    {23, {4186692.58, 426000, 30891382.1, 35055396.31, 0.999988535, 0.5612432071, 2040, 22.88096, 3.81572, 3.0952, 0}},
    {54, {2000000, 328800, 41091749.54, 41576762.39, 0.9998947956, 0.4540068519, 1612, 59.30342, 3.82138, 2.27436, 25}},
};

const double kAlaskaRso[6] = {-0.327015517176, 0.945018968871, 7000000, -1000000, 5000000, -5000000};

}  // namespace

int CProjection::SetProjection(int index, int type, int method) {
  m_index = index;
  SetType(type, method);
  const auto spheroid = [this](int n) {
    if (m_spheroid) m_spheroid->SetSpheroid(n);
  };
  char text[64];
  switch (type) {
    case PROJ_LOCAL_GRID:
      if (index != 0) return 0;
      SetNames("Local Grid", "");
      SetAll(0, 0, 0, 0, 1);
      return 1;
    case PROJ_UTM: {
      if (index < 0 || index > 61) return 0;
      if (method != 0 && method != 1) SetType(type, 0);
      m_utmZone = index;
      if (m_spheroid && m_spheroid->GetSemiMajorAxis() == 0) m_spheroid->SetSpheroid(0);
      SetNames(GetUTMZoneName(index).c_str(), MethodNameOf(PROJ_UTM, m_method).c_str());
      SetAll(0, ZoneCentralLongitude(index), 500000, m_method == 1 ? 10000000 : 0, 0.9996);
      return 1;
    }
    case PROJ_TRANSVERSE_MERCATOR: {
      if (index < 0 || index >= 34) return 0;
      const TmRow& r = kTransverseMercator[index];
      if (r.method >= 0) SetType(type, r.method);
      SetNames(r.name, r.country);
      spheroid(r.spheroid);
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    case PROJ_GAUSS_KRUGER: {
      if (index < 0 || index >= 32) return 0;
      const int zone = index + 1;
      double central = 6.0 * index + 3;
      if (central > 180) central -= 360;
      std::snprintf(text, sizeof text, "GK Zone %02d", zone);
      char country[32];
      std::snprintf(country, sizeof country, "(%.0lf degs %c)", std::fabs(central), central >= 0 ? 'E' : 'W');
      SetNames(text, country);
      spheroid(24);
      SetParameters(0, central, 1000000.0 * zone + 500000, 0, 1);
      return 1;
    }
    case PROJ_TM_SOUTH_ORIENTATED: {
      if (index < 0 || index >= 10) return 0;
      const double central = 17 + 2 * index;
      std::snprintf(text, sizeof text, "Lo %2.0lf\xB0 E", central);
      SetNames(text, "South Africa");
      spheroid(13);
      SetParameters(0, central, 0, 0, 1);
      return 1;
    }
    case PROJ_TM_USA: {
      if (index < 0 || index >= 54) return 0;
      const UsaTmRow& r = kTmUsa[index];
      SetNames(r.name, "NAD 83");
      spheroid(1);
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    case PROJ_MERCATOR: {
      if (index < 0 || index >= 4) return 0;
      const TmRow& r = kMercator[index];
      SetType(type, r.method);
      SetNames(r.name, r.country);
      spheroid(r.spheroid);
      SetParameters(r.lat0, r.lon0, r.fe, r.fn, r.k0);
      return 1;
    }
    case PROJ_LAMBERT: {
      if (index < 0 || index >= 74) return 0;
      if (index >= 6) {
        const Nad83LambertRow& r = kNad83Lambert[index - 6];
        SetType(type, 2);
        SetNames(r.name, "NAD 83");
        spheroid(1);
        SetStandardParallels(r.parallel1, r.parallel2);
        SetParameters(r.lat0, r.lon0, r.fe, r.fn, 1);
        return 1;
      }
      switch (index) {
        case 0:
          SetType(type, 0);
          SetNames("Nord Tunisie", "North of 38.5g");
          spheroid(12);
          SetAll(0.628318530717948, 0.1727875959474357, 500000, 300000, 0.999625544);
          break;
        case 1:
          SetType(type, 0);
          SetNames("Sud Tunisie", "South of 38.5g");
          spheroid(12);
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
          SetParameters(Dm(18, 14), Dm(-66, 26), 152400.30480060962, 44270.04521209044, 0.9999939449);
          break;
        case 5:
          SetType(type, 1);
          SetNames("", "China");
          spheroid(26);
          SetStandardParallels(18, 24);
          SetParameters(0, 114, 500000, 501138.398, 1);
          break;
      }
      return 1;
    }
    case PROJ_CASSINI:
      if (index == 0) {
        SetNames("Modified Grid", "Qatar");
        spheroid(22);
        SetParameters(25.382361111111113, 50.76138888888889, 100000, 1100000, 1);
        return 1;
      }
      if (index == 1) {
        SetNames(" Grid", "Singapore");
        spheroid(19);
        SetParameters(1.2876466666666666, 103.85300222222222, 30000, 30000, 1);
        return 1;
      }
      return 0;
    case PROJ_AZIMUTHAL_EQUIDISTANT:
      if (index != 0) return 0;
      SetNames("Agana Monument 1945", "Guam");
      spheroid(9);
      SetParameters(13.472466352777777, 144.74875070555555, 50000, 50000, 1);
      return 1;
    case PROJ_STEREOGRAPHIC:
      if (index < 0 || index > 2) return 0;
      if (index < 2) {
        SetType(type, 0);
        SetNames(index == 0 ? "Levant Oblique" : "Levant II", "");
        spheroid(11);
        SetParameters(34.2, 39.15, index == 0 ? 0 : 500000, index == 0 ? 0 : 100000, 0.9995341);
      } else {
        SetType(type, 3);
        SetNames("Rijksdriehoeksnet", "(RD) System");
        spheroid(5);
        SetParameters(52.15616055555555, 5.3876388888888895, 155000, 463000, 1);
      }
      return 1;
    case PROJ_POLYCONIC:
      if (index != 0) return 0;
      SetNames("Polyconic", "Brazil");
      spheroid(31);
      SetParameters(0, -54, 5000000, 10000000, 1);
      return 1;
    case PROJ_RSO: {
      if (index < 0 || index >= 4) return 0;
      static const double borneo[6] = {0.8, 0.6, 0, 0, 0, 0};
      static const double malaysia[6] = {-0.6, 0.8, 482802.77986502094, -643737.0398200279, 804671.2997750349, 0};
      SetType(type, index);
      const double* values = index == 0 ? borneo : index == 1 ? malaysia : kAlaskaRso;
      SetTableValues(values);
      switch (index) {
        case 0: SetNames("R.S.O.", "Borneo"); spheroid(18); SetParameters(4, 115, 0, 0, 0.99984); break;
        case 1: SetNames("R.S.O.", "Malaysia"); spheroid(19); SetParameters(4, Dm(102, 15), 0, 0, 0.99984); break;
        case 2: SetNames("Alaska (Zone 1)", "NAD 27"); spheroid(9); SetParameters(57, Dm(-133, 40), 0, 0, 0.9999); break;
        case 3: SetNames("Alaska (Zone 1)", "NAD 83"); spheroid(1); SetParameters(57, Dm(-133, 40), 0, 0, 0.9999); break;
      }
      return 1;
    }
    case PROJ_STATE_PLANE: {
      if (index < 0 || index >= 130) return 0;
      const StatePlaneRow& r = kStatePlane[index];
      SetType(type, r.method);
      std::snprintf(text, sizeof text, "Code %4d", r.code);
      SetNames(r.name, text);
      spheroid(9);
      double values[11] = {};
      for (const StatePlaneTable& t : kStatePlaneTables)
        if (t.index == index) std::copy(t.values, t.values + 11, values);
      switch (r.method) {
        case 0: {
          const int zone = r.code - 5000;
          SetParameters(54, -142.0 - 4.0 * (zone - 2), zone == 7 ? 213360.42672085346 : 152400.30480060962, 0,
                        0.9999);
          break;
        }
        case 1:
          SetLambertTable(values);
          break;
        case 2:
          SetTMTable(values);
          break;
        case 3:
          SetTableValues(kAlaskaRso);
          SetParameters(57, Dm(-133, 40), 0, 0, 0.9999);
          break;
      }
      return 1;
    }
    case PROJ_NORWEGIAN: {
      if (index < 0 || index > 4) return 0;
      if (method < 0 || method > 7) SetType(type, 0);
      const int zone = index + 31;
      m_tableInts[0] = m_method;
      m_tableInts[1] = zone;
      spheroid(2);
      SetNames(GetUTMZoneName(zone).c_str(), MethodNameOf(PROJ_NORWEGIAN, index).c_str());
      SetAll(0, ZoneCentralLongitude(zone), 500000, 0, 0.9996);
      return 1;
    }
    case PROJ_DANISH:
      if (index < 0 || index > 1) return 0;
      SetNames(index == 0 ? "Jylland" : "Seelland", "System 34");
      spheroid(2);
      SetParameters(0, 9, 500000, 0, 0.9996);
      m_tableInts[0] = index;
      m_tableInts[1] = ZoneFromLongitude(m_originLongitude);
      return 1;
    default:
      return 0;
  }
}
