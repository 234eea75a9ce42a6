// The three datum file loaders on a fuzzed file: the same bytes as a .DMF,
// a .GEO and a .GRD, each loaded, transformed with and saved back when the
// load accepted it. Input: the file.
#include <filesystem>

#include "common/data_folders.h"
#include "geodetic/datum.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a datum file loaded", "a point transformed"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CSpheroid* to = new CSpheroid;  // made after Init has set the folders
  static CDatum* datum = [] {
    auto* d = new CDatum;
    d->SetTo(to, nullptr);
    return d;
  }();
  const std::filesystem::path folder(GetGlobalDataPath());
  std::filesystem::create_directories(folder);
  const std::string_view bytes = Fuzz::Bytes(data, size);
  for (const char* extension : {"DMF", "GEO", "GRD"}) Fuzz::WriteFile(folder / (std::string("Fuzz.") + extension), bytes);
  CCoords a, b;
  a.SetProjection(datum->GetFromProjection());
  b.SetProjection(datum->GetFromProjection());
  a.SetGeographicals(0.9, -0.05, 10);
  const bool loaded[] = {datum->LoadHelmertFile("Fuzz"), datum->LoadLatLonShiftFile("Fuzz"),
                         datum->LoadGridShiftFile("Fuzz")};
  for (bool ok : loaded) {
    if (!ok) continue;
    Fuzz::Reached("a datum file loaded");
    if (datum->Transform(&a, &b, 1)) Fuzz::Reached("a point transformed");
    datum->Transform(&a, &b, -1);
    datum->SetFileName("Back");
    datum->SaveGridShiftFile();
    datum->Reverse();
  }
  return 0;
}
