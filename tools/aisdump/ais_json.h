// One decoded AIS message as a JSON line with the field names, units and
// scaling of gpsd's "gpsdecode -j" output, so that a log can be compared with
// other decoders.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "outside/communications/ais/ais_bits.h"

namespace AisDump {

class JsonWriter {
 public:
  // The JSON line (without a line end) for `body`, or "" when nothing is to
  // be printed for it (an unknown type, a body too short for its type, or
  // the first part of a two-part static report, which is printed with its
  // second part).
  std::string Line(const Ais::Payload& body);

 private:
  // Names of type 24 part A reports waiting for their part B, by MMSI.
  std::map<uint32_t, std::string> m_names;
};

}  // namespace AisDump
