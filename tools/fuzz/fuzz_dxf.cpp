// The DXF reader on ASCII and binary drawings (a binary one begins with its
// sentinel), with small limits so that inserts and arrays are expanded to
// the end; then the plain point and terrain readers on the same bytes.
#include "outside/database/dxf_reader.h"
#include "outside/database/point_files.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a drawing read"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = Fuzz::Bytes(data, size);
  DataBase::DxfLimits limits;
  limits.maxEntities = 20000;
  limits.maxVertices = 20000;
  limits.maxInsertDepth = 6;
  DataBase::CDxf dxf;
  const DataBase::DxfReadResult r = DataBase::ReadDxf(bytes, dxf, {}, limits);
  if (!r.ok && !dxf.m_entities.empty()) __builtin_trap();  // a failed read keeps nothing
  if (r.ok && !dxf.m_entities.empty()) Fuzz::Reached("a drawing read");
  DataBase::CDig dig;
  DataBase::ReadDig(bytes, dig);
  DataBase::CDtm dtm;
  if (DataBase::ReadDtm(bytes, dtm).ok &&
      dtm.m_heights.size() != static_cast<size_t>(dtm.m_columns) * static_cast<size_t>(dtm.m_rows))
    __builtin_trap();
  return 0;
}
