/*
 * Turns route database files into the open route table and back. On opening, the bytes go through
 * ReadRouteFile, which picks a layout from the first value; the single ReadLayout loop then reads
 * the routes, steered by a set of flags per layout, and TakeRouteFile computes variations and legs
 * before the shared State gets the table. On saving, WriteRouteFile builds the current layout in
 * memory and DBCatalogue writes it. InitRoutesData must have set RouteIndexPath first, since both
 * directions find the file through it. Slot 0 of the routes, points and legs is an unused
 * placeholder, so loops start at 1.
 */
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_window.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/foundation/error_report.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Routes {

namespace {

namespace Fs = Platform::Fs;

// The VB error number for input past the end of a file. ReadLayout accepts it as a normal end only
// while a route line is being read.
constexpr int kEndOfFile = 62;
// The largest int16_t, because RouteCount holds the number of routes in 16 bits.
constexpr size_t kMaxSlots = 32767;

// What sets the layouts apart.
struct LayoutRules {
  bool header;         // version and name lines
  bool colour;         // the route line's seventh value
  bool legInPoint;     // the leg type as the point line's twelfth value
  bool colourChecked;  // a colour outside 0..15 reads as 0
};

LayoutRules RulesOf(RouteLayout layout) {
  switch (layout) {
    case RouteLayout::Current: return {true, true, true, true};
    case RouteLayout::V218: return {true, true, false, true};
    case RouteLayout::V217: return {true, false, false, false};
    case RouteLayout::Old: break;
  }
  return {false, false, false, false};
}

// The route line; the points and legs are left to the caller.
void ReadRouteLine(DbText::Reader& file, RouteRecord& r, const LayoutRules& rules) {
  r.Name = file.Text();
  r.Number = file.Int16();
  r.Description = file.Text();
  r.PointCount = file.Int16();
  r.Displayed = file.Int16();
  r.ShowLegText = file.Int16() != 0;
  // Without a colour in the layout nothing may be read here, or the first value of the next line
  // would be swallowed.
  r.Colour = rules.colour ? file.Int16() : int16_t{0};
  if (rules.colourChecked && (r.Colour < 0 || r.Colour > 15)) r.Colour = 0;
}

// The points (and in the older layouts the leg-type line) of a route whose
// line was read.
void ReadRoutePoints(DbText::Reader& file, RouteRecord& r, const LayoutRules& rules) {
  // Checked before the cast below, which would turn -1 into an enormous unsigned count.
  if (r.PointCount < 0)
    Platform::Raise(9, "Route \"" + r.Name + "\" has a point count of " + std::to_string(r.PointCount));
  const size_t n = static_cast<size_t>(r.PointCount);
  // Grown as the lines come, never sized from the count alone.
  r.Points.assign(1, PointRecord());
  r.Legs.clear();
  if (rules.legInPoint || n >= 1) r.Legs.assign(1, PassageLegRecord());
  for (size_t i = 1; i <= n; ++i) {
    PointRecord p;
    PassageLegRecord leg;
    if (rules.legInPoint)
      ReadRoutePointRecord(file, p, leg);
    else
      ReadPointRecord(file, p);
    // Points and Legs grow together, so leg i is the one starting at point i; the last point's
    // entry starts no leg.
    r.Points.push_back(std::move(p));
    r.Legs.push_back(leg);
  }
  // n points have n - 1 legs: with 3 points two types are read, into Legs[1] and Legs[2]. With 0
  // or 1 point nothing is read here.
  if (!rules.legInPoint && n >= 2)
    for (size_t i = 1; i < n; ++i) r.Legs[i].LegType = file.Int16();
}

void ReadLayout(DbText::Reader& file, RouteFile& out, RouteLayout layout) {
  const LayoutRules rules = RulesOf(layout);
  out.layout = layout;
  out.routes.assign(1, RouteRecord());
  if (rules.header) {
    out.version = file.Text();
    out.name = file.Text();
  }
  while (!file.AtEnd()) {
    // The size includes slot 0, so 32767 routes give 32768 and a further one raises the overflow
    // error.
    if (out.routes.size() > kMaxSlots) Platform::Raise(6, "More than 32767 routes");
    RouteRecord r;
    bool inRouteLine = true;
    try {
      ReadRouteLine(file, r, rules);
      inRouteLine = false;
      ReadRoutePoints(file, r, rules);
    } catch (const Platform::VbError& e) {
      // A file cut inside a route line ends where the last route ended.
      if (inRouteLine && e.number == kEndOfFile) return;
      // The route in progress is lost because it was never pushed, while those already in `out`
      // stay for the caller.
      throw;
    }
    out.routes.push_back(std::move(r));
  }
}

}  // namespace

const char* LayoutName(RouteLayout layout) {
  switch (layout) {
    case RouteLayout::Current: return "2.25";
    case RouteLayout::V218: return "2.18";
    case RouteLayout::V217: return "2.17";
    case RouteLayout::Old: break;
  }
  return "old";
}

RouteLayout ChooseLayout(const std::string& firstValue) {
  if (!Waypoints::IsVersionLine(firstValue)) return RouteLayout::Old;
  // Skips the four characters of "Ver " to reach the number.
  const double version = Vb::Val(firstValue.substr(4));
  // The length counts as well as the number: "Ver 2.2" has 7 characters and reads as 2.17, while
  // "Ver 2.20" has 8 and goes on to Current.
  if (version <= 2.17 || firstValue.size() <= 7) return RouteLayout::V217;
  if (version == 2.18) return RouteLayout::V218;
  return RouteLayout::Current;
}

void WriteRoutePointRecord(DbText::Writer& file, const PointRecord& point, const PassageLegRecord& leg) {
  WritePointRecord(file, point, false);
  file.Integer(leg.LegType);
  file.EndLine();
}

void ReadRoutePointRecord(DbText::Reader& file, PointRecord& point, PassageLegRecord& leg) {
  // Read into a copy, so an error partway through the line leaves both `point` and `leg` as they
  // were.
  PointRecord p = point;
  ReadPointRecord(file, p);
  leg.LegType = file.Int16();
  point = std::move(p);
}

void ReadRouteDB(DbText::Reader& file, RouteFile& out) { ReadLayout(file, out, RouteLayout::Current); }
void ReadRouteDB218(DbText::Reader& file, RouteFile& out) { ReadLayout(file, out, RouteLayout::V218); }
void ReadRouteDB217(DbText::Reader& file, RouteFile& out) { ReadLayout(file, out, RouteLayout::V217); }
void ReadOldRouteDB(DbText::Reader& file, RouteFile& out) { ReadLayout(file, out, RouteLayout::Old); }

bool ReadRouteFile(const std::string& bytes, RouteFile& out, Platform::VbError& error) {
  out = RouteFile();
  DbText::Reader file(bytes);
  if (file.AtEnd()) return true;  // an old-layout file without routes
  return Platform::CatchVbError(
      [&] {
        // A second reader looks at the first value, so `file` still stands at the start. The
        // chosen reader takes that value again, as the version or, in the old layout, as the first
        // route's name.
        switch (ChooseLayout(DbText::Reader(bytes).Text())) {
          case RouteLayout::Current: ReadRouteDB(file, out); break;
          case RouteLayout::V218: ReadRouteDB218(file, out); break;
          case RouteLayout::V217: ReadRouteDB217(file, out); break;
          case RouteLayout::Old: ReadOldRouteDB(file, out); break;
        }
      },
      [&](const Platform::VbError& e) { error = e; });
}

std::string WriteRouteFile(const std::string& name, const std::vector<RouteRecord>& table, int16_t count) {
  DbText::Writer w;
  // ChooseLayout judges this line when the file is read back, so the version must be above 2.18
  // and at least four characters long to select the layout written here.
  w.Text("Ver " + QuorvelMain::GetVersionString());
  w.EndLine();
  w.Text(name);
  w.EndLine();
  // One past the last slot, held within the table: count 5 with a table of 4 elements gives 4, so
  // slots 1 to 3 are written. A negative count writes no routes.
  const size_t end = std::min(table.size(), static_cast<size_t>(std::max<int16_t>(count, 0)) + 1);
  const PassageLegRecord noLeg;
  for (size_t slot = 1; slot < end; ++slot) {
    const RouteRecord& r = table[slot];
    // The count written is the points there are, so the file reads back.
    const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(r.PointCount, 0)),
                              r.Points.empty() ? 0 : r.Points.size() - 1);
    w.Text(r.Name);
    w.Integer(r.Number);
    w.Text(r.Description);
    w.Integer(static_cast<long>(n));
    w.Integer(r.Displayed);
    w.Boolean(r.ShowLegText);
    w.Integer(r.Colour);
    w.EndLine();
    // A point without a leg entry gets a default one, because the reader expects a leg type on
    // each point line.
    for (size_t i = 1; i <= n; ++i) WriteRoutePointRecord(w, r.Points[i], i < r.Legs.size() ? r.Legs[i] : noLeg);
  }
  return w.Bytes();
}

void InitRoutesData() {
  Platform::ErrorTail("InitRoutesData", [] {
    State& s = S();
    ClearRouteTable();
    const stdfs::path folder = DBCatalogue::KindFolder("rte");
    std::error_code ec;
    if (!stdfs::is_directory(folder, ec)) {
      stdfs::create_directories(folder, ec);
      if (ec)
        Platform::Raise(Fs::ErrorNumberFromErrno(ec.value()), "Cannot make " + folder.string() + ": " + ec.message());
    }
    // Set only once the folder exists. If making it fails, this call leaves the index path alone,
    // and a save with an empty path raises error 76.
    s.RoutesFolder = folder;
    s.RouteIndexPath = Fs::Resolve(folder, "qlx00000.rte");
    if (!stdfs::exists(s.RouteIndexPath, ec)) DBCatalogue::WriteFile(s.RouteIndexPath, "");
    CreateRouteLists();
  });
}

void SaveRouteDBOrRaise() {
  State& s = S();
  if (s.RouteDBName.empty()) return;
  // Declared outside the lambda because the error handler builds the reported path from it.
  std::string target = s.RouteDBFile;
  Platform::CatchVbError(
      [&] {
        if (s.RouteIndexPath.empty()) Platform::Raise(76, "The Routes folder is not set");
        // A refusal leaves only the lambda, so the save ends without an error, nothing is written
        // and ReadWithErrors stays set for the next save to ask again.
        if (s.ReadWithErrors && !s.RouteDBFile.empty() &&
            !DBCatalogue::MayOverwriteUnreadFile("Route", "routes", s.RouteDBName,
                                                 DBCatalogue::DataFilePath(s.RouteIndexPath, s.RouteDBFile)))
          return;
        const std::string bytes = WriteRouteFile(s.RouteDBName, s.RouteTable, s.RouteCount);
        s.RouteDBFile = DBCatalogue::WriteDatabase(s.RouteIndexPath, s.RouteDBName, s.RouteDBFile, bytes, target);
        s.ReadWithErrors = false;
      },
      [&](const Platform::VbError& e) {
        const std::string where = (s.RoutesFolder / target).string();
        std::string text = e.description;
        // The path is put in front only when the description lacks it, so it does not appear
        // twice.
        if (text.find(where) == std::string::npos) text = where + ": " + text;
        throw Platform::VbError(e.number, text);
      });
}

void SaveRouteDB() {
  Platform::CatchVbError(SaveRouteDBOrRaise,
                         [](const Platform::VbError& e) { ErrorReport::ReportError("SaveRouteDB", e); });
}

void OpenRouteDB() {
  State& s = S();
  ChartFields::BusyPointer busy;
  // Emptied before reading, so a file that fails leaves none of the previous database's routes
  // behind.
  s.RouteCount = 0;
  s.RouteTable.assign(1, RouteRecord());
  s.ReadWithErrors = false;
  RouteFile file;
  Platform::VbError error;
  bool whole = false;
  // ReadRouteFile returns its own errors through `error`; this catch adds those of finding and
  // loading the file. Either way `whole` stays false.
  Platform::CatchVbError(
      [&] { whole = ReadRouteFile(Fs::ReadAll(DBCatalogue::DataFilePath(s.RouteIndexPath, s.RouteDBFile)), file, error); },
      [&](const Platform::VbError& e) { error = e; });
  // The file's own name replaces the index's, unless it has none.
  if (!file.name.empty()) s.RouteDBName = file.name;
  TakeRouteFile(file);
  if (!whole) {
    s.ReadWithErrors = true;
    ErrorReport::ReportError("OpenRouteDB", error);
  }
}

void TakeRouteFile(RouteFile& file) {
  State& s = S();
  // Nothing of this is stored: a computation that fails (the chart engine
  // missing) is told once and leaves the legs at 0, the routes kept.
  Platform::VbError computing;
  const bool computed = Platform::CatchVbError(
      [&] {
        for (size_t slot = 1; slot < file.routes.size(); ++slot) {
          RouteRecord& r = file.routes[slot];
          for (size_t i = 1; i < r.Points.size(); ++i) SetMagVar(r.Points[i]);
          // Stops before PointCount because the last point starts no leg: 3 points give legs 1 and
          // 2.
          for (int leg = 1; leg < r.PointCount; ++leg) ComputeLeg(r, leg);
        }
      },
      [&](const Platform::VbError& e) { computing = e; });
  s.RouteTable = std::move(file.routes);
  // A moved-from vector has no guaranteed contents, so the placeholder slot is put back.
  file.routes.assign(1, RouteRecord());
  // Slot 0 is not counted. The limit in ReadLayout keeps the result within int16_t.
  s.RouteCount = static_cast<int16_t>(s.RouteTable.size() - 1);
  if (!computed) ErrorReport::ReportError("OpenRouteDB", computing);
  // The complete routes are usable after an error too.
  if (H().SetPassagePlanState) H().SetPassagePlanState(0);
  ProjectRoutePoints();
}

}  // namespace Routes
