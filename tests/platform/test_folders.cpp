/*
 * Checks where the program's folders are looked up, and how missing ones are made. The lookups
 * read the environment at each call, so a test can change a variable and see the new answer at
 * once. With the variables unset, the answers fall back to the executable's folder or to places
 * under the home folder, while the runtime folder is checked by its owner and mode, not its path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>

#include "platform/folders.h"
#include "testenv/test_env.h"

namespace {
namespace fs = std::filesystem;
namespace F = Platform::Folders;

class FoldersTest : public TestSupport::TestEnv {};

TEST_F(FoldersTest, FollowTheEnvironment) {
  EXPECT_EQ(F::ProgramFolder(), ProgramDir());
  EXPECT_EQ(F::ProgramData(), DataHome() / "marine-suite");
  EXPECT_EQ(F::CommonData(), CommonData());
  EXPECT_EQ(F::UserDocuments(), Home() / "Documents");
  EXPECT_EQ(F::Config(), ConfigHome());
  EXPECT_EQ(F::Runtime(), Home() / "run");

  // A trailing separator is not kept.
  setenv("XDG_CONFIG_HOME", (ConfigHome().string() + "/").c_str(), 1);
  EXPECT_EQ(F::Config(), ConfigHome());
}

TEST_F(FoldersTest, FallBacksWhenUnset) {
  for (const char* v : {"SUITE_PROGRAM_DIR", "SUITE_COMMON_DATA", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                        "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
    unsetenv(v);
  EXPECT_EQ(F::ProgramFolder(), fs::path(QCoreApplication::applicationDirPath().toStdString()));
  EXPECT_EQ(F::ProgramData(), Home() / ".local/share/marine-suite");
  EXPECT_EQ(F::CommonData(), Home() / ".local/share/marine-suite/common");
  EXPECT_EQ(F::UserDocuments(), Home() / "Documents");
  EXPECT_EQ(F::Config(), Home() / ".config");
  // A relative XDG value is ignored, as XDG asks.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(F::Config(), Home() / ".config");

  // No runtime folder: a private one of ours.
  const fs::path runtime = F::Runtime();
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place would fail the directory
  // check.
  ASSERT_EQ(::lstat(runtime.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::getuid());
  // Masks the group and other bits: 0700 gives 0, while 0755 would give 055 and fail.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FoldersTest, EnsureMakesParentsAndReportsFailure) {
  EXPECT_TRUE(F::Ensure(Home() / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(Home() / "a" / "b" / "c"));
  // A folder that already exists counts as success.
  EXPECT_TRUE(F::Ensure(Home() / "a"));
  WriteFile("file", "x");
  // A plain file in the way fails both as the target and as a parent.
  EXPECT_FALSE(F::Ensure(Home() / "file"));
  EXPECT_FALSE(F::Ensure(Home() / "file" / "below"));
  EXPECT_FALSE(F::Ensure(fs::path()));
}

}  // namespace
