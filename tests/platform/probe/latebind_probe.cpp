// A tiny library the late-binding tests load from beside the test program.
extern "C" __attribute__((visibility("default"))) int ProbeAnswer(int x) { return x * 2 + 1; }
