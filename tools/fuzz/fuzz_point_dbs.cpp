// The point databases: the waypoint (.way), boundary (.bdy) and route (.rte)
// files, each read from its bytes, written and read back, then opened as the
// open database from its folder, saved over and read again; the databases'
// index file read, rewritten and read back; a point's attachment name shown.
// Input: first byte chooses (0 .way, 1 .bdy, 2 .rte, 3 the index file, 4 an
// attachment name), the rest is the file or the name.
// With FUZZ_WRITE_SEEDS=<folder> a waypoint, a boundary and an index file
// written by the program are left there as seeds.
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/routes/route_db.h"
#include "velkar/routes/route_table.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/db_catalogue.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_db.h"

namespace {

namespace fs = std::filesystem;

// A fault the sanitizers cannot see: the program lost or changed data.
void Require(bool holds) {
  if (!holds) __builtin_trap();
}

PointRecord Point(const std::string& name, int16_t number, double lat, double lon) {
  PointRecord p;
  p.Name = name;
  p.Number = number;
  p.Description = "Pier \"head\"";
  p.Position.wgs84 = {lon, lat};
  p.Icon = 4;
  p.LabelMode = kNameAndPosition;
  p.AlarmRange = 0.25F;
  p.Attachment = "pier.bmp";
  return p;
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

// Written, read back and written again: the second file is the first.
void WaypointRoundTrip(const std::string& bytes) {
  Waypoints::WaypointFile file;
  Platform::VbError error;
  (void)Waypoints::ReadWaypointFile(bytes, file, error);
  const std::string written = Waypoints::WriteWaypointFile(file.name, file.points);
  Waypoints::WaypointFile again;
  Require(Waypoints::ReadWaypointFile(written, again, error));
  Require(again.points.size() == file.points.size());
  Require(Waypoints::WriteWaypointFile(again.name, again.points) == written);
}

void BoundaryRoundTrip(const std::string& bytes) {
  Boundaries::BoundaryFile file;
  Platform::VbError error;
  (void)Boundaries::ReadBoundaryFile(bytes, file, error);
  const std::string written = Boundaries::WriteBoundaryFile(file.name, file.boundaries);
  Boundaries::BoundaryFile again;
  Require(Boundaries::ReadBoundaryFile(written, again, error));
  Require(again.boundaries.size() == file.boundaries.size());
  Require(Boundaries::WriteBoundaryFile(again.name, again.boundaries) == written);
}

void RouteRoundTrip(const std::string& bytes) {
  Routes::RouteFile file;
  Platform::VbError error;
  (void)Routes::ReadRouteFile(bytes, file, error);
  const auto count = static_cast<int16_t>(file.routes.size() - 1);
  const std::string written = Routes::WriteRouteFile(file.name, file.routes, count);
  Routes::RouteFile again;
  Require(Routes::ReadRouteFile(written, again, error));
  Require(again.routes.size() == file.routes.size());
  Require(Routes::WriteRouteFile(again.name, again.routes, count) == written);
}

// The database in its folder as the program opens it, saved over (the save
// refuses or keeps the original when the file was not read whole), then
// read again.
void WaypointDatabase(const std::string& bytes) {
  Waypoints::State& s = Waypoints::S();
  Waypoints::ClearWaypointDB();
  Fuzz::WriteFile(s.WaypointFolder / "qlx00001.way", bytes);
  s.WaypointDBName = "Fuzz";
  s.WaypointDBFile = "qlx00001.way";
  Waypoints::OpenWaypointDB();
  const size_t tableSize = s.WaypointTable.size();
  const bool partial = s.ReadWithErrors;
  Waypoints::SaveWaypointDB();
  if (partial) return;
  Waypoints::WaypointFile file;
  Platform::VbError error;
  Require(Waypoints::ReadWaypointFile(Platform::Fs::ReadAll(s.WaypointFolder / "qlx00001.way"), file, error));
  Require(file.points.size() == tableSize);
  if (tableSize > 1) Fuzz::Reached("waypoints saved and read back");
}

void BoundaryDatabase(const std::string& bytes) {
  Boundaries::State& s = Boundaries::S();
  Boundaries::ClearBoundaryDB();
  Fuzz::WriteFile(s.BoundaryFolder / "qlx00001.bdy", bytes);
  s.BoundaryDBName = "Fuzz";
  s.BoundaryDBFile = "qlx00001.bdy";
  Boundaries::OpenBoundaryDB();
  const size_t tableSize = s.BoundaryTable.size();
  const bool partial = s.ReadWithErrors;
  Boundaries::SaveBoundaryDB();
  if (partial) return;
  Boundaries::BoundaryFile file;
  Platform::VbError error;
  Require(Boundaries::ReadBoundaryFile(Platform::Fs::ReadAll(s.BoundaryFolder / "qlx00001.bdy"), file, error));
  Require(file.boundaries.size() == tableSize);
  if (tableSize > 1) Fuzz::Reached("boundaries saved and read back");
}

void RouteDatabase(const std::string& bytes) {
  Routes::State& s = Routes::S();
  s.RouteTable = std::vector<RouteRecord>(1);
  s.RouteCount = 0;
  Fuzz::WriteFile(s.RoutesFolder / "qlx00001.rte", bytes);
  s.RouteDBName = "Fuzz";
  s.RouteDBFile = "qlx00001.rte";
  Routes::OpenRouteDB();
  const int count = s.RouteCount;
  const bool partial = s.ReadWithErrors;
  Routes::SaveRouteDB();
  if (partial) return;
  Routes::RouteFile file;
  Platform::VbError error;
  Require(Routes::ReadRouteFile(Platform::Fs::ReadAll(s.RoutesFolder / "qlx00001.rte"), file, error));
  Require(static_cast<int>(file.routes.size()) - 1 == count);
  if (count > 0) Fuzz::Reached("routes saved and read back");
}

// The index read, rewritten through the program's writer and read back;
// every file it names resolved (a name that is no bare file name is
// refused with an error, never resolved outside the folder).
void IndexFile(const std::string& bytes) {
  const fs::path index = Waypoints::S().WaypointIndexPath;
  Fuzz::WriteFile(index, bytes);
  std::vector<DBCatalogue::DBIndexEntry> entries;
  if (!Platform::CatchVbError([&] { entries = DBCatalogue::ReadIndex(index); }, [](const Platform::VbError&) {}))
    return;
  for (const auto& e : entries)
    Platform::CatchVbError(
        [&] {
          const fs::path file = DBCatalogue::DataFilePath(index, e.FileName);
          Require(file.parent_path() == index.parent_path());
        },
        [](const Platform::VbError&) {});
  (void)DBCatalogue::IsDBNameUnused(index, "Fuzz");
  // Rewritten (a quote in a name becomes an apostrophe), the index reads
  // back whole and a second rewrite changes nothing.
  DBCatalogue::WriteIndex(index, entries);
  const std::string written = Platform::Fs::ReadAll(index);
  std::vector<DBCatalogue::DBIndexEntry> again;
  Require(Platform::CatchVbError([&] { again = DBCatalogue::ReadIndex(index); }, [](const Platform::VbError&) {}));
  Require(again.size() == entries.size());
  DBCatalogue::WriteIndex(index, again);
  Require(Platform::Fs::ReadAll(index) == written);
  if (!entries.empty()) Fuzz::Reached("an index rewritten");
}

void WriteSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const std::vector<PointRecord> points = {Point("WP001", 1, 181807.38, -5412.6), PointRecord(),
                                           Point("WP003", 3, -181900.5, 648000)};
  Fuzz::WriteFile(folder / "seed_way", std::string(1, '\0') + Waypoints::WriteWaypointFile("Solent", points));
  Boundaries::BoundaryRecord b;
  b.Name = "Shoal";
  b.Number = 1;
  b.Description = "Keep out";
  b.Displayed = -1;
  b.Filled = 1;
  b.Colour = 12;
  b.Pattern = 3;
  b.Marks = {points[0], points[2], Point("B3", 0, 181000, -5000)};
  b.PointCount = static_cast<int16_t>(b.Marks.size());
  Fuzz::WriteFile(folder / "seed_bdy", std::string(1, '\1') + Boundaries::WriteBoundaryFile("Hazards", {b, {}}));
  const fs::path index = folder / "qlx00000.way";
  DBCatalogue::WriteIndex(index, {{"Solent", "qlx00001.way"}, {"Old one", "QLX00002.WAY"}});
  Fuzz::WriteFile(folder / "seed_index", std::string(1, '\3') + Platform::Fs::ReadAll(index));
  fs::remove(index);
  Fuzz::WriteFile(folder / "seed_attachment", std::string(1, '\4') + "pictures\\pier.bmp");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);  // the attachment window is a form
  Fuzz::Expect({"waypoints saved and read back", "boundaries saved and read back", "routes saved and read back", "an index rewritten"});
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ProgramTitle = "Fuzz";
  ErrorReport::Install();
  Registry::WriteSetting(Registry::Setting::UserDataPath, (Fuzz::Folder() / "user").string());
  Waypoints::InitWayPointData();
  Boundaries::InitBoundaries();
  Routes::InitRoutesData();
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string bytes(Fuzz::Bytes(data + 1, size - 1));
  Fuzz::ClearPrompts();
  switch (data[0] % 5) {
    case 0:
      WaypointRoundTrip(bytes);
      WaypointDatabase(bytes);
      break;
    case 1:
      BoundaryRoundTrip(bytes);
      BoundaryDatabase(bytes);
      break;
    case 2:
      RouteRoundTrip(bytes);
      RouteDatabase(bytes);
      break;
    case 3: IndexFile(bytes); break;
    default:
      // As the waypoint and route windows show it (a message when it cannot be read).
      Waypoints::ShowAttachment(bytes);
      break;
  }
  return 0;
}
