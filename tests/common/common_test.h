// Fixture of the shared control library tests: a temporary home (TestEnv),
// a host program without a registry key (file based) and a runner for the
// outside programs the tests compare with.
#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

#include "common/settings.h"
#include "testenv/test_env.h"

class CommonTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    SetRegistryKey(std::nullopt);
  }
  void TearDown() override {
    SetRegistryKey(std::nullopt);
    TestEnv::TearDown();
  }
  // Standard output of a program; the test fails when it does not end with 0.
  static std::string Run(const QString& program, const QStringList& args, const std::string& input = {}) {
    QProcess p;
    p.start(program, args);
    if (!input.empty()) p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
  }
};
