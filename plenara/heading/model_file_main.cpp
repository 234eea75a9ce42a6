// Writes the grid library's geomagnetic model file from the IAGA IGRF
// coefficient table: plenara_model_file <table> <model file>.
#include <iostream>

#include "platform/errors.h"
#include "platform/fs.h"
#include "plenara/heading/magnetic_model.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: plenara_model_file <igrf coefficient table> <model file>\n";
    return 2;
  }
  try {
    const std::string text = Plenara::IgrfTableToModelFile(Platform::Fs::ReadAll(argv[1]));
    if (text.empty()) {
      std::cerr << "plenara_model_file: " << argv[1] << " is not an IGRF coefficient table\n";
      return 1;
    }
    Platform::Fs::AtomicWrite(argv[2], text);
  } catch (const std::exception& e) {
    std::cerr << "plenara_model_file: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
