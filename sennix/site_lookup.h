// Turns a position into site constants: the nearest node's constants, or a
// bilinear interpolation of the four nodes around the position with fixed
// fall-backs for dry corners.
#pragma once

#include <array>

#include "sennix/harmonic_model.h"

namespace Sennix {

struct GridNode {
  int row = 0;  // from 1, northernmost first
  int col = 0;  // from 1, westernmost first
};

// round() as the lookup rounds: halves away from zero.
int RoundHalfAway(double x);
GridNode GridIndex(const HarmonicsHeader& header, double latitude, double longitude);
void GridNodePosition(const HarmonicsHeader& header, GridNode node, double& latitude,
                      double& longitude);

// 3 or 4 when the position lies outside the model (bounds inclusive), else 0.
int DomainCheck(const HarmonicsHeader& header, double latitude, double longitude);

// Fills model.site for the position. `quantities` (kHeight, kStream, or both)
// tells which data a corner must have to take part in an interpolation.
// Returns 0 or a code above 0; with interpolation 0, -1, -2 or -3.
int LookUpSiteConstants(HarmonicModel& model, double latitude, double longitude,
                        bool interpolate, int quantities);

// 0 when the node nearest the position has height or stream data, else 1, 3
// to 8 or 11.
int CheckLocation(HarmonicModel& model, double latitude, double longitude);

// The corners of an interpolation cell.
enum Corner { NW, NE, SW, SE };

// Combines one vector component of the four corners by the dry pattern;
// `code` receives the interpolation code (0, -1, -2, -3).
double CombineCorners(const std::array<double, 4>& value, const std::array<bool, 4>& dry,
                      double m, double o, int& code);
// 0 when the southward (m) and eastward (o) fractions lie in 0 to 1, else 13.
int CheckWeights(double m, double o);

}  // namespace Sennix
