// The main program of a benchmark that needs a Qt application (fonts,
// widgets): off-screen unless a platform is asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// `beforeQuit` runs while the application still exists (it may delete windows).
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeQuit) beforeQuit();
  return 0;
}
