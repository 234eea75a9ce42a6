/*
 * Gives a test a temporary home, points the listed environment variables into it and installs a
 * scripted prompter and a manual clock; the teardown takes these out again, restores the variables
 * and then deletes the folder. The path helpers build on m_home, so they can be called only
 * between set-up and teardown. Beside the fixture stand free helpers that find the reference data,
 * run a project script with its output captured, and look for a Python that has a given module.
 */
#include "testenv/test_env.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/application.h"
#include "platform/errors.h"

namespace TestSupport {
namespace fs = std::filesystem;

namespace {
// A variable that SetUp sets must stand in this list, or TearDown leaves it pointing into a folder
// that is gone.
const char* const kVars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR", "SUITE_COMMON_DATA",
                             "SUITE_PROGRAM_DIR"};
}

void TestEnv::SetUp() {
  // The variables are put back as they were when the test ends, so tests
  // without this fixture still see the real environment.
  m_savedEnv.clear();
  for (const char* v : kVars) {
    const char* value = std::getenv(v);
    // An unset variable is kept as nullopt, apart from one set to an empty text, so that TearDown
    // unsets it instead of setting it empty.
    m_savedEnv.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
  }
  m_home = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(m_home->isValid());
  const fs::path home = Home();
  auto set = [&](const char* var, const fs::path& p) {
    fs::create_directories(p);
    setenv(var, p.c_str(), 1);
  };
  set("HOME", home);
  set("XDG_CONFIG_HOME", home / ".config");
  set("XDG_DATA_HOME", home / ".local/share");
  set("XDG_CACHE_HOME", home / ".cache");
  set("XDG_RUNTIME_DIR", home / "run");
  // The runtime folder must belong to its owner alone (0700), which Qt checks; replacing the
  // permissions drops what the umask let through.
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  set("XDG_DOCUMENTS_DIR", home / "Documents");
  set("SUITE_COMMON_DATA", home / "common");
  set("SUITE_PROGRAM_DIR", home / "program");

  m_prompter = std::make_shared<Platform::ScriptedPrompter>();
  Platform::SetPrompter(m_prompter);
  m_clock = std::make_shared<Platform::ManualClock>();
  Platform::SetClock(m_clock);
  // Errors an earlier test's event handlers showed are not this test's.
  if (auto* app = dynamic_cast<Platform::Application*>(QCoreApplication::instance())) app->ResetEventErrors();
}

void TestEnv::TearDown() {
  Platform::SetPrompter(nullptr);
  Platform::SetClock(nullptr);
  Platform::SetErrorReporter(nullptr);
  for (const auto& [name, value] : m_savedEnv) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  m_savedEnv.clear();
  // Qt cannot remove names that are not UTF-8 (old Windows-1252 names).
  std::error_code ec;
  // Comes before the reset, because Home() reads its path from m_home.
  fs::remove_all(Home(), ec);
  m_home.reset();
}

fs::path TestEnv::Home() const { return fs::path(m_home->path().toStdString()); }
fs::path TestEnv::ConfigHome() const { return Home() / ".config"; }
fs::path TestEnv::DataHome() const { return Home() / ".local/share"; }
fs::path TestEnv::CommonData() const { return Home() / "common"; }
fs::path TestEnv::ProgramDir() const { return Home() / "program"; }

fs::path TestEnv::MakeDir(const std::string& name) const {
  fs::path p = Home() / name;
  fs::create_directories(p);
  return p;
}

fs::path TestEnv::WriteFile(const std::string& relative, const std::string& bytes) const {
  fs::path p = Home() / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

// As root this forks a child that gives up its rights, runs `body` and sends the text back through
// a pipe. The parent reads to the end of the pipe before it waits, so a result larger than the
// pipe's buffer cannot hold the child up. What `body` changes in memory stays in the child: the
// returned text is what comes back.
std::string TestEnv::RunUnprivileged(const std::function<std::string()>& body) const {
  if (::geteuid() != 0) return body();
  const struct passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return "no user \"nobody\"";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  // The home (a private temporary folder) may be searched by the user for the run.
  const fs::path home = Home();
  const fs::perms saved = fs::status(home).permissions();
  // Search permission lets the user reach known paths below the home without listing it.
  fs::permissions(home, saved | fs::perms::others_exec, fs::perm_options::replace);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  // Empties the stdio buffers first, so that the child gets no copy of pending output that could
  // be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string result;
    // The groups go first: once setresuid has given up root, the process may no longer change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      result = "cannot become \"nobody\"";
    else
      result = body();
    (void)!::write(pipeFds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // After a failed fork `child` is -1 and the read above meets the end of the pipe; the test on
  // `child` then keeps waitpid from being called with -1, which means any child.
  const bool ran = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
  fs::permissions(home, saved, fs::perm_options::replace);
  if (!ran) return "the unprivileged run did not finish";
  return result;
}

fs::path SharedData() {
  fs::path p(SHARED_DATA_DIR);
  std::error_code ec;
  return fs::is_directory(p, ec) ? p : fs::path();
}

ScriptResult RunProjectScript(const std::string& script, const std::string& buildDir,
                              const std::vector<std::string>& args, int timeoutMs) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SUITE_RUN_SKIP_BUILD", "1");
  env.insert("BUILD_DIR", QString::fromStdString(buildDir));
  QStringList arguments;
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  QProcess run;
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QString::fromStdString(script), arguments);
  ScriptResult result;
  result.finished = run.waitForFinished(timeoutMs);
  // After a timeout the exit code keeps its -1, the output is what had arrived by then, and the
  // QProcess destructor kills the script.
  if (result.finished) result.exitCode = run.exitCode();
  result.output = run.readAll().toStdString();
  return result;
}

std::string PythonWith(const char* module) {
  for (const QString& python : {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
                                QStandardPaths::findExecutable("python3")}) {
    // Runs the import itself, so a module that is installed but fails to load counts as missing
    // too.
    if (!python.isEmpty() && QProcess::execute(python, {"-c", QString("import ") + module}) == 0) {
      return python.toStdString();
    }
  }
  return {};
}

}  // namespace TestSupport
