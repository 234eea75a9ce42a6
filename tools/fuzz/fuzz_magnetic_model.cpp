// The grid library's geomagnetic model: its model file reader, with the
// declination computed from what it read, and the IGRF coefficient table
// reader that writes the model file, whose output the model reader must
// read back whole.
// Input: 1 byte choice (even: a model file, odd: a coefficient table), then
// the text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plenara/heading/magnetic_model.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

// Every number the reader took is a number, and every coefficient lies
// within its model's degree.
void CheckModels(const Plenara::CMagneticModel& model) {
  for (const Plenara::MagneticModelRecord& r : model.Models()) {
    for (double v : {r.epoch, r.firstYear, r.lastYear, r.minAltitude, r.maxAltitude})
      if (!std::isfinite(v)) std::abort();
    const int degree = std::max(r.mainDegree, r.svDegree);
    if (r.mainDegree < 1 || degree > Plenara::kMaxModelDegree ||
        r.coefficients.size() > static_cast<size_t>(degree * (degree + 3) / 2))
      std::abort();
    for (const Plenara::MagneticCoefficient& c : r.coefficients)
      if (c.n < 1 || c.n > degree || c.m < 0 || c.m > c.n || !std::isfinite(c.g) || !std::isfinite(c.h) ||
          !std::isfinite(c.gRate) || !std::isfinite(c.hRate))
        std::abort();
  }
}

void Declinations(Plenara::CMagneticModel& model) {
  static const double kPlaces[][3] = {{0.87, -0.02, 0}, {-0.6, 2.5, 120}, {1.5707963, 0, 0}, {-1.5707963, 3.1, -50}};
  for (double year : {1900.0, 1987.3, 2026.5, 2031.9, 2200.0})
    for (const auto& p : kPlaces) {
      model.GetDeclinationAt(year, p[0], p[1], p[2]);
      model.AnnualChange();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a model read", "an IGRF table converted"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(Fuzz::Bytes(data + 1, size - 1));
  Plenara::CMagneticModel model("FUZZ");
  if (data[0] % 2 == 0) {
    model.ReadModels(text);
    CheckModels(model);
    if (model.HasModel()) {
      Fuzz::Reached("a model read");
      Declinations(model);
    }
    return 0;
  }
  const std::string file = Plenara::IgrfTableToModelFile(text);
  if (file.empty()) return 0;
  Fuzz::Reached("an IGRF table converted");
  // Every model written reads back with all its coefficients.
  size_t headers = 0;
  for (size_t at = 0; at < file.size(); at = file.find('\n', at) + 1) {
    if (file.compare(at, 3, "   ") == 0) ++headers;
    if (file.find('\n', at) == std::string::npos) break;
  }
  model.ReadModels(file);
  CheckModels(model);
  if (model.Models().size() != headers) std::abort();
  for (const Plenara::MagneticModelRecord& r : model.Models()) {
    const int degree = std::max(r.mainDegree, r.svDegree);
    if (r.coefficients.size() != static_cast<size_t>(degree * (degree + 3) / 2)) std::abort();
  }
  Declinations(model);
  return 0;
}
