// The database benchmarks' settings: a temporary home for the settings
// store, a scripted prompter, the first edition, and a user data folder
// (setting 5) inside the home.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "platform/prompter.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

inline void SetUpBenchUserData() {
  static QTemporaryDir home;
  const std::filesystem::path dir = home.path().toStdString();
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
  Platform::SetPrompter(std::make_shared<Platform::ScriptedPrompter>());
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Registry::WriteSetting(Registry::Setting::UserDataPath, (dir / "user").string());
}
