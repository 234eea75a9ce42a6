/* Binds libsennix.so by name with dlopen/dlsym, as a C caller outside the
 * suite does, and checks the fixed answers of the test exports. The
 * library's path is the first argument. Exit status 0 when all agree. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* Resolves each export into a typed function pointer, then calls it and compares the answer with a
   fixed value. A failed comparison is printed and counted, and the run goes on, so one run reports
   them all; a name that fails to resolve ends the run before the first call, since its pointer
   would be null. The model queries run before a harmonics file is set, because they expect the
   answer given without a model. */
static int failures = 0;

static void Check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* dlsym returns a bare address, so the compiler cannot check these types against the library; a
   changed export needs its typedef changed here too. */
typedef int (*IntOfVoid)(void);
typedef float (*FloatOfVoid)(void);
typedef int (*IntOfInt)(int);
typedef float (*FloatOfFloat)(float);
typedef float* (*FloatPtrOfFloatPtr)(float*);
typedef const char* (*TextOfVoid)(void);
typedef int (*IntOf3Ints)(int, int, int);
typedef int (*IntOfText)(const char*);
typedef int (*IntOf4Doubles)(double*, double*, double*, double*);
typedef int (*IntOf2Doubles)(double, double);
typedef void (*Callback)(const char*, void*);
typedef void (*SetCallback)(Callback, void*);

static char lastMessage[128];

static void Record(const char* text, void* context) {
  (void)context;
  /* Copies the text, cut to 127 characters, so main can compare it after the library call has
     returned. */
  snprintf(lastMessage, sizeof lastMessage, "%s", text);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s path/to/libsennix.so\n", argv[0]);
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  /* POSIX lets a dlsym result be copied into a function pointer. */
#define BIND(type, name)                          \
  type name = NULL;                               \
  {                                               \
    void* symbol = dlsym(lib, #name);             \
    Check(symbol != NULL, "dlsym " #name);        \
    memcpy(&name, &symbol, sizeof name);          \
  }

  BIND(IntOfVoid, Test0A)
  BIND(FloatOfVoid, Test0B)
  BIND(IntOfInt, Test1)
  BIND(IntOfInt, Test2)
  BIND(FloatOfFloat, Test3)
  BIND(FloatPtrOfFloatPtr, Test4)
  BIND(TextOfVoid, Test5)
  BIND(TextOfVoid, DLLVersionInfo)
  BIND(IntOf3Ints, Date2DayNum)
  BIND(IntOfText, SetHarmonicsFile)
  BIND(IntOf4Doubles, ModelDomain)
  BIND(IntOf2Doubles, CheckIfValidLocation)
  BIND(SetCallback, SennixSetMessageCallback)
  if (failures) return 1;

  Check(Test0A() == 54321, "Test0A");
  /* The f suffix matters: against a double literal the float result would compare unequal. */
  Check(Test0B() == 3.1415927f, "Test0B");
  Check(Test1(2000) == 1 && Test1(1900) == 0 && Test1(2024) == 1 && Test1(2023) == 0, "Test1");
  Check(Test2(14) == 42 && Test2(-5) == -15, "Test2");
  Check(Test3(4.0f) == 10.0f, "Test3");
  float x = 1.5f;
  /* Test4 must change the float in place and return the same pointer: 1.5 becomes 3.75, both exact
     in binary. */
  Check(Test4(&x) == &x && x == 3.75f, "Test4");
  Check(strcmp(Test5(), "Sennix DLL r.2.004") == 0, "Test5");
  Check(strcmp(DLLVersionInfo(), "Varnholt Labs Sennix DLL : 32-bit release 2.004") == 0,
        "DLLVersionInfo");
  /* Arguments are day, month, year: 31 + 29 + 1 = 61 for 1 March 2000. */
  Check(Date2DayNum(1, 3, 2000) == 61 && Date2DayNum(31, 12, 2004) == 366, "Date2DayNum");

  double e, w, n, s;
  Check(ModelDomain(&e, &w, &n, &s) == 11, "ModelDomain before a model");
  Check(CheckIfValidLocation(50.0, -4.0) == 11, "CheckIfValidLocation before a model");
  SennixSetMessageCallback(Record, NULL);
  Check(SetHarmonicsFile("/nonexistent/sennix/model.hcf") == 1, "SetHarmonicsFile missing file");
  Check(strcmp(lastMessage, "DLL data file missing") == 0, "message through the callback");
  SennixSetMessageCallback(NULL, NULL);

  dlclose(lib);
  if (failures == 0) printf("all checks passed\n");
  return failures ? 1 : 0;
}
