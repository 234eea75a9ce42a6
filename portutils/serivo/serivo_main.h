// What Serivo's main() runs once the application exists: the set-up window
// of the serial ports, in screenshot mode (SERIVO_SCREENSHOT) saved and
// closed a few seconds after it shows. The tests start the program through it.
#pragma once

// Runs the window until it is closed; the program's exit status.
int SerivoMain();
