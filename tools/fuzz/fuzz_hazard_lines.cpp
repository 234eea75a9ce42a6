// The fishing-hazard and Tervik line readers. Input: any bytes, read as a
// whole .kis file and as a whole Tervik track file (every malformed line
// answered "go on").
#include <cmath>
#include <cstdlib>

#include "tools/fuzz/fuzz_support.h"
#include "velkar/overlays/seafish.h"
#include "velkar/overlays/tervik.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a .kis vertex stored", "a track vertex stored"});
  return 0;
}

namespace {

// Every stored vertex is a real position with a palette colour and a known flag.
void Check(const Overlays::OverlayVertexList& list, bool points) {
  for (std::size_t k = 1; k < list.Size(); ++k) {
    if (std::fabs(list.latitude[k]) > 90 * 3600 || std::fabs(list.longitude[k]) > 180 * 3600) std::abort();
    if (list.colour[k] < 0 || list.colour[k] > 15) std::abort();
    if (list.flag[k] < -1 || list.flag[k] > (points ? 1 : 0)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = Fuzz::Bytes(data, size);
  Fuzz::ClearPrompts();
  Overlays::OverlayVertexList kis;
  Overlays::LoadReport report;
  Seafish::SeafishReader reader;
  std::size_t lastPosition = 0;
  reader.ReadFile(text, kis, report, [&](std::size_t position) {
    if (position > size || position < lastPosition) std::abort();
    lastPosition = position;
  });
  Check(kis, true);
  if (kis.Size() > 1) Fuzz::Reached("a .kis vertex stored");
  if (report.skipped > 0 && report.firstSkipped == 0) std::abort();

  Overlays::OverlayVertexList track;
  std::size_t asked = 0;
  Tervik::ReadTervikText(text, track, [&](bool) { return ++asked > 0; });
  Check(track, false);
  if (track.Size() > 1) Fuzz::Reached("a track vertex stored");
  for (std::size_t k = 1; k < track.Size(); ++k)
    if (track.colour[k] != Tervik::kTrackColour) std::abort();
  return 0;
}
