#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/errors.h"
#include "platform/latebind.h"

namespace {

using Platform::LateLibrary;
using Platform::VbError;

int ErrorOf(LateLibrary& lib, const char* name, std::string* description = nullptr) {
  try {
    lib.Symbol(name);
  } catch (const VbError& e) {
    if (description) *description = e.description;
    return e.number;
  }
  return 0;
}

TEST(LateBind, MissingLibraryFailsAtTheCallNotBefore) {
  LateLibrary lib("libnowhere_at_all.so");  // constructing never fails
  EXPECT_FALSE(lib.Loaded());
  std::string description;
  EXPECT_EQ(ErrorOf(lib, "AnyFunction", &description), 48);
  EXPECT_NE(description.find("File not found: libnowhere_at_all.so"), std::string::npos) << description;
  EXPECT_FALSE(lib.Loaded());
  // Each later call fails the same way.
  EXPECT_EQ(ErrorOf(lib, "AnyFunction"), 48);
}

TEST(LateBind, SystemLibraryByTheLoadersSearch) {
  LateLibrary libm("libm.so.6");
  auto* cosine = libm.Fn<double(double)>("cos");
  EXPECT_TRUE(libm.Loaded());
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(libm.Fn<double(double)>("cos"), cosine);

  std::string description;
  EXPECT_EQ(ErrorOf(libm, "NoSuchEntryPoint", &description), 453);
  EXPECT_NE(description.find("NoSuchEntryPoint"), std::string::npos) << description;
  EXPECT_DOUBLE_EQ(libm.Fn<double(double)>("sqrt")(16.0), 4.0);  // still usable
}

// The probe library lies beside the test program, outside the loader's search
// path: only the look-up beside the running program can find it.
TEST(LateBind, LibraryBesideTheProgramComesFirst) {
  const QString beside = QCoreApplication::applicationDirPath() + "/liblatebind_probe.so";
  if (!QFileInfo::exists(beside)) GTEST_SKIP() << "probe library not built";
  LateLibrary probe("liblatebind_probe.so");
  EXPECT_EQ(probe.Fn<int(int)>("ProbeAnswer")(20), 41);
}

}  // namespace
