// The program's surroundings for a benchmark that opens charts: settings
// under the benchmark's own folder, a prompter that answers every question
// without a window, the first edition's title and settings section, and
// the charts read from that folder.
#pragma once

#include <QByteArray>

#include <memory>
#include <string>

#include "platform/prompter.h"
#include "velkar/foundation/globals.h"

inline void UseBenchHome(const std::string& root) {
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root + "/config"));
  Platform::SetPrompter(std::make_shared<Platform::ScriptedPrompter>());
  Globals::S().ProgramTitle = Globals::EditionTitle(1);
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ChartFolder = root;
}
