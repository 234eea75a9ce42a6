// The instrument sentence handlers as the ports run them: every input line
// through the GPS port's handler (GGA, GLL and RMC positions and own-vessel
// AIS reports on), the gyro port's and the ARPA port's. A fix taken off the
// globe (beyond 90 degrees of latitude or 180 of longitude, or not finite),
// or with a time outside the day, aborts.
// Input: 1 byte of options (bit 0: checksums required; bit 1: the gyro port
// in use; bit 2: the WPMode of MAGELLAN), then lines of text.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "velkar/ports/arpa_input.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/gps_fix.h"
#include "velkar/ports/heading.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

void CheckFix() {
  const GpsFix::GpsFixRecord& f = GpsFix::S().fix;
  const double lat = f.Position.lat, lon = f.Position.lon;  // seconds of arc
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 * 3600.0 || std::fabs(lon) > 180 * 3600.0)
    std::abort();
  if (!std::isfinite(f.UtcTime) || f.UtcTime < 0 || f.UtcTime >= 1) std::abort();
  if (!std::isfinite(f.UtcDate) || f.UtcDate < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv);
  Fuzz::Expect({"a fix taken", "a heading taken", "a target taken"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned options = data[0];
  GpsFix::Reset();
  Heading::Reset();
  ArpaInput::Reset();
  NmeaInput::Reset();
  Comm::Reset();
  PortsHooks::Reset();
  Comm::CommSettings& c = Comm::S().settings;
  c.NMEA_GGA = c.NMEA_GLL = c.NMEA_RMC = true;
  c.NMEA_AIVDO = true;
  c.GyroUseFixora = true;
  c.GyroUseGyroPort = (options & 2) != 0;
  c.Checksums = (options & 1) != 0;
  c.WPMode = (options & 4) ? Comm::kWpModeMagellan : 0;
  PortsHooks::H().GetVesselMode = [] { return int16_t{2}; };
  PortsHooks::H().ShowNotice = [](const std::string&, int, const std::string&) {};

  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int lines = 0; !rest.empty() && lines < 200; ++lines) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    const uint64_t fixes = GpsFix::S().fixesTaken;
    const uint64_t headings = Heading::S().headingsTaken;
    const uint64_t targets = ArpaInput::S().updates;
    try {
      NmeaInput::HandleGPSLine(line);
      if (GpsFix::S().fixesTaken != fixes) CheckFix();
      NmeaInput::HandleGyroLine(line);
      NmeaInput::HandleARPALine(line);
    } catch (const std::exception&) {
      // A handler's refusal, as the port's poll reports it.
    }
    if (GpsFix::S().fixesTaken != fixes) Fuzz::Reached("a fix taken");
    if (Heading::S().headingsTaken != headings) Fuzz::Reached("a heading taken");
    if (ArpaInput::S().updates != targets) Fuzz::Reached("a target taken");
  }
  return 0;
}
