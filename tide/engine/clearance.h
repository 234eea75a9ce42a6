// The vessel's clearance settings ("Clearance" section): whether the tide
// view shades the heights too low for the vessel, and the figures that say
// which heights those are. Stored again when the owner destroys it.
#pragma once

class CClearance {
 public:
  CClearance();
  ~CClearance();
  CClearance(const CClearance&) = delete;
  CClearance& operator=(const CClearance&) = delete;

  // The height of tide the vessel needs: draught - charted depth + under-keel clearance.
  double GetRequiredHeight() const { return m_Draught - m_Depth + m_Keel; }

  bool m_Use = false;
  double m_Draught = 0;  // metres
  double m_Depth = 0;    // charted depth, metres
  double m_Keel = 0;     // wanted under-keel clearance, metres
};
