// What Fixora's main() runs once the application exists: the finder dialog,
// in screenshot mode (FIXORA_SCREENSHOT) saved and closed once it shows its
// result. The tests start the program through it.
#pragma once

// Runs the finder dialog until it is closed; the program's exit status.
int FixoraMain();
