#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/errors.h"
#include "platform/latebind.h"
#include "testenv/test_env.h"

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

namespace {

class LateBindFiles : public TestSupport::TestEnv {};

// A library that is there but cannot be loaded is named by the loader's
// error, not reported as missing.
TEST_F(LateBindFiles, LoaderErrorIsNamedWhenTheFileExists) {
  const std::string broken = WriteFile("lib/libbroken.so", "not a shared object").string();
  LateLibrary lib(broken);
  std::string description;
  EXPECT_EQ(ErrorOf(lib, "AnyFunction", &description), 48);
  EXPECT_EQ(description.find("File not found"), std::string::npos) << description;
  EXPECT_NE(description.find(Platform::ErrorDescription(48) + ": " + broken), std::string::npos)
      << description;
  EXPECT_NE(description.find("("), std::string::npos) << description;  // the loader's reason

  // A missing file by full path is still "File not found".
  LateLibrary gone((Home() / "lib/libgone.so").string());
  EXPECT_EQ(ErrorOf(gone, "AnyFunction", &description), 48);
  EXPECT_EQ(description.rfind("File not found: ", 0), 0u) << description;
}

}  // namespace
