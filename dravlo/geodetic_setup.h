// The geodetic set-up of Dravlo's main frame: the TO projection with its
// spheroid (the grid the drawings are in) and the datum whose from side is
// WGS84 with the FROM projection and whose to side is the TO projection.
#pragma once

#include "geodetic/datum.h"

namespace Dravlo {

class CGeodeticSetup {
 public:
  CGeodeticSetup();
  // Reads the set-up from the settings and starts the grid loaders.
  void Load() { m_datum.LoadSettings(); }
  CDatum& Datum() { return m_datum; }
  CProjection& ToProjection() { return m_toProjection; }

 private:
  CSpheroid m_toSpheroid;
  CProjection m_toProjection;
  CDatum m_datum;  // last: its loaders stop before the rest goes
};

}  // namespace Dravlo
