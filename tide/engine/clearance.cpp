/*
 * Loads the four figures once, when the object is made, and writes them back in the destructor, so
 * changes made to the public members in between reach the settings only then.
 */
#include "tide/engine/clearance.h"

#include "common/settings.h"

namespace {
constexpr const char* kSection = "Clearance";
constexpr const char* kUse = "Use";
// The stored key is spelt unlike its member; renaming it would orphan saved values.
constexpr const char* kDraught = "Draft";
constexpr const char* kDepth = "Depth";
constexpr const char* kKeel = "Keel";
}  // namespace

CClearance::CClearance()
    : m_Use(CSettings::GetBool(kSection, kUse, false)),
      m_Draught(CSettings::GetDouble(kSection, kDraught, 0)),
      m_Depth(CSettings::GetDouble(kSection, kDepth, 0)),
      m_Keel(CSettings::GetDouble(kSection, kKeel, 0)) {}

CClearance::~CClearance() {
  CSettings::WriteBool(kSection, kUse, m_Use);
  CSettings::WriteDouble(kSection, kDraught, m_Draught);
  CSettings::WriteDouble(kSection, kDepth, m_Depth);
  CSettings::WriteDouble(kSection, kKeel, m_Keel);
}
