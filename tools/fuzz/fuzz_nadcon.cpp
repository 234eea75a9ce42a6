// The NADCON grid reader on a fuzzed file, read as a latitude file and then
// as the longitude file of the same grid. Input: the file.
#include "geodetic/datum.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a grid read", "a point in the grid"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = Fuzz::Bytes(data, size);
  NadconHeader header, again;
  std::vector<float> values, longitudes;
  if (!CDatum::ReadNadconFile(bytes, header, values)) return 0;
  Fuzz::Reached("a grid read");
  CDatum::ReadNadconFile(bytes, again, longitudes, &header);
  NadconRecord record;
  record.header = header;
  record.latitudeShifts = values;
  record.longitudeShifts = longitudes;
  double row = 0, column = 0;
  int irow = 0, icol = 0;
  if (CDatum::NadconInGrid(header.ymin + header.dy / 2, header.xmin + header.dx / 2, record, &row, &column, &irow, &icol))
    Fuzz::Reached("a point in the grid");
  return 0;
}
