// The geodetic library's readers of files a user copies in: the British
// shift grid (its published text and our node file), and the user-defined
// projection and spheroid files. What loads is used: conversions through it,
// and a save read back.
// Input: 1 byte choice (0 grid text, 1 node file, 2 projection file, 3
// spheroid file, by the choice's low two bits), then the file.
// Each grid load fills the whole 21 MB grid, a few executions a second
// under the sanitizers: FUZZ_SKIP_GRID=1 leaves the grid out of a run so
// that the projection and spheroid readers get the time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geodetic/osgb_grid.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"
#include "platform/fs.h"
#include "tools/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// Bitwise the same, so that two NaNs compare equal and a difference shows.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Forward and inverse shifts in the cells the seeds fill, at the grid's far
// corner and outside it; what a conversion gives when it says it converted
// is a number.
std::vector<double> Probe(const COsgbGrid& grid) {
  static const double kPoints[][2] = {{400250, 300600}, {100500, 100500}, {699999.9, 1249999.9}, {250.5, 750.25},
                                      {0, 0},           {-0.5, 200},      {701000, 5000},       {350000, 1250000}};
  std::vector<double> out;
  for (const auto& p : kPoints) {
    double E = 0, N = 0, H = 0;
    const bool forward = grid.Forward(p[0], p[1], 100, E, N, &H);
    if (forward && !Finite({E, N, H})) std::abort();
    out.insert(out.end(), {double(forward), E, N, H});
    const bool inverse = grid.Inverse(p[0], p[1], 100, E, N, &H);
    if (inverse && !Finite({E, N, H})) std::abort();
    out.insert(out.end(), {double(inverse), E, N, H});
  }
  return out;
}

void LoadGrid(COsgbGrid& grid, const fs::path& folder) {
  StartOsgbLoader(grid, folder.string() + "/");
  const_cast<COsgbThread*>(grid.Loader())->Join();
}

void Grid(std::string_view bytes, bool text) {
  const fs::path folder = Fuzz::Folder() / "osgb";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path txt = folder / (std::string(kOsgbBaseName) + ".txt");
  const fs::path bin = folder / (std::string(kOsgbBaseName) + ".bin");
  Fuzz::WriteFile(text ? txt : bin, bytes);
  std::vector<double> first;
  {
    COsgbGrid grid;
    LoadGrid(grid, folder);
    first = Probe(grid);
    if (grid.IsLoaded()) Fuzz::Reached("a grid loaded");
    if (!text || !grid.IsLoaded()) return;
  }
  // The node file written from the text gives the same grid on its own.
  if (!fs::exists(bin)) std::abort();
  fs::remove(txt);
  COsgbGrid again;
  LoadGrid(again, folder);
  if (!again.IsLoaded()) std::abort();
  const std::vector<double> second = Probe(again);
  for (size_t i = 0; i < first.size(); ++i)
    if (!Same(first[i], second[i])) std::abort();
}

// Conversions through a projection both ways at a few places.
void Convert(const CProjection& projection) {
  static const double kPlaces[][2] = {{0.9, 0.05}, {-0.6, 2.5}, {0.0, 0.0}, {1.5, -3.0}, {-1.2, 0.7}};
  for (const auto& p : kPlaces) {
    double E = 0, N = 0, convergence = 0, scale = 0;
    if (!projection.GeographicalsToGridSimple(p[0], p[1], &E, &N, &convergence, &scale)) continue;
    if (!Finite({E, N, convergence, scale})) std::abort();
    double phi = 0, lambda = 0;
    if (projection.GridToGeographicals(E, N, phi, lambda, &convergence, &scale) &&
        (!Finite({phi, lambda, convergence, scale}) || std::fabs(phi) > 1.5708))
      std::abort();
  }
}

void ProjectionFile(std::string_view bytes) {
  const fs::path folder = Fuzz::Folder() / "projections";
  fs::remove_all(folder);
  fs::create_directories(folder);
  Fuzz::WriteFile(folder / "user.~TM", bytes);
  CSpheroid spheroid;
  spheroid.SetPath(folder.string());
  CProjection projection;
  projection.SetFolder(folder.string());
  projection.SetSpheroid(&spheroid);
  if (!projection.LoadFile("user", PROJ_TRANSVERSE_MERCATOR)) return;
  Fuzz::Reached("a projection loaded");
  Convert(projection);
  // A loaded projection saves, and its file loads back to the same file.
  if (!projection.SaveFile("copy")) std::abort();
  const char* extension = CProjection::GetFileExtension(projection.GetType());
  const std::string saved = Platform::Fs::ReadAll(folder / (std::string("copy.") + extension));
  CProjection again;
  again.SetFolder(folder.string());
  again.SetSpheroid(&spheroid);
  if (!again.LoadFile("copy", projection.GetType()) || !again.SaveFile("copy2")) std::abort();
  if (Platform::Fs::ReadAll(folder / (std::string("copy2.") + extension)) != saved) std::abort();
}

void SpheroidFile(std::string_view bytes) {
  const fs::path folder = Fuzz::Folder() / "spheroids";
  fs::remove_all(folder);
  fs::create_directories(folder);
  Fuzz::WriteFile(folder / "user.SPD", bytes);
  CSpheroid spheroid;
  spheroid.SetPath(folder.string());
  if (!spheroid.LoadFile("user")) return;
  Fuzz::Reached("a spheroid loaded");
  if (!spheroid.SaveFile("copy")) std::abort();
  CSpheroid again;
  again.SetPath(folder.string());
  if (!again.LoadFile("copy") || again.GetName() != spheroid.GetName() ||
      again.GetCountry() != spheroid.GetCountry() ||
      !Same(again.GetSemiMajorAxis(), spheroid.GetSemiMajorAxis()) ||
      !Same(again.GetSemiMinorAxis(), spheroid.GetSemiMinorAxis()) ||
      !Same(again.GetInverseFlattening(), spheroid.GetInverseFlattening()))
    std::abort();
  // The projections work on it.
  CProjection projection;
  projection.SetSpheroid(&spheroid);
  for (int type : {PROJ_UTM, PROJ_MERCATOR, PROJ_STEREOGRAPHIC}) {
    projection.SetProjection(type == PROJ_UTM ? 30 : 0, type, 0);
    Convert(projection);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a grid loaded", "a projection loaded", "a spheroid loaded"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = Fuzz::Bytes(data + 1, size - 1);
  static const bool skipGrid = std::getenv("FUZZ_SKIP_GRID") != nullptr;
  if (skipGrid && (data[0] & 3) < 2) return 0;
  switch (data[0] & 3) {
    case 0:
      Grid(bytes, true);
      break;
    case 1:
      Grid(bytes, false);
      break;
    case 2:
      ProjectionFile(bytes);
      break;
    default:
      SpheroidFile(bytes);
      break;
  }
  return 0;
}
