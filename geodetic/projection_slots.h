// Where CProjection keeps the derived constants of each type (table-value
// block and derived-constant fields); shared by the model and its maths.
#pragma once

namespace ProjectionSlots {
// Lambert, method 2 (USA), in the table-value block.
enum Lambert { L_N = 0, L_AF, L_RHO0, L_RHO0_FN, L_RHOC, L_TANC, L_NC };
// Lambert, methods 0 and 1 (series), in the table-value block.
enum Series { S_A1 = 0, S_A2, S_A3, S_A4, S_N, S_R0K, S_S2, S_S3, S_S4 };
// Mercator, in the derived constants.
enum Mercator { M_K = 0, M_Q0 };
// Rectified skewed orthomorphic, in the derived constants.
enum Rso { R_B = 0, R_A1, R_LNE, R_LAMBDAN, R_BA };
// Stereographic, in the table-value block: the conformal sphere of the
// oblique and equatorial methods, then the polar method's constants.
enum Stereographic { ST_CHI0 = 0, ST_SIN_CHI0, ST_COS_CHI0, ST_A0, ST_TC, ST_MC, ST_P };
}  // namespace ProjectionSlots
