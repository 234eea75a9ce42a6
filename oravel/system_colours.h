// The application's own table of the 25 system colours (indexes 0 to 24 as
// the Windows colour constants number them: 5 window, 8 window text, 13
// highlight, 15 button face ...). The table lives in this process only; the
// colours with a counterpart in the application's QPalette are applied to
// it, so the program's own widgets dim with the night palette while the
// desktop is never touched.
#pragma once

#include <QRgb>
#include <array>

namespace Oravel {

constexpr int kSystemColours = 25;

QRgb SystemColour(int index);             // black outside 0..24
void SetSystemColour(int index, QRgb colour);
// Puts the table back to the application palette's current colours and
// forgets the saved copy (tests).
void ResetSystemColours();

// SaveSystemPalette, RestoreSystemPalette, ModifySystemPalette.
void SaveSystemColours();
bool RestoreSystemColours();
bool ModifySystemColours(int mode);

}  // namespace Oravel
