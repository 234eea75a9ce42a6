// The part of a moving object's record that the grid view reads for
// placing the plan: its grid position and heading. The host's vessel and
// traffic targets build on it; their drawing fills in the rest.
#pragma once

class CTarget {
 public:
  double m_Easting = 0;   // metres
  double m_Northing = 0;  // metres
  double m_Heading = -1;  // degrees; -1 when none is known
};

class CVessel : public CTarget {};
