/* A plain C caller of libonewire.so, as any program of the product line
 * would be: it binds the three exports with dlopen/dlsym and calls them in
 * the order of its arguments ("status", "on", "off"), printing each result
 * on its own line. Usage: onewire_probe LIBRARY CALL... */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef int16_t (*RelayCall)(void);

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: onewire_probe LIBRARY CALL...\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 3;
  }
  RelayCall status = (RelayCall)dlsym(library, "GetSwitchStatus");
  RelayCall on = (RelayCall)dlsym(library, "TurnOnSwitch");
  RelayCall off = (RelayCall)dlsym(library, "TurnOffSwitch");
  if (!status || !on || !off) {
    fprintf(stderr, "an export is missing\n");
    return 4;
  }
  for (int i = 2; i < argc; ++i) {
    RelayCall call = strcmp(argv[i], "status") == 0 ? status : strcmp(argv[i], "on") == 0 ? on : off;
    printf("%d\n", (int)call());
  }
  dlclose(library);
  return 0;
}
