/*
 * Ties the TO spheroid to its projection, then gives both to the datum.
 */
#include "dravlo/geodetic_setup.h"

namespace Dravlo {

CGeodeticSetup::CGeodeticSetup() {
  m_toProjection.SetSpheroid(&m_toSpheroid);
  m_datum.SetTo(&m_toSpheroid, &m_toProjection);
}

}  // namespace Dravlo
