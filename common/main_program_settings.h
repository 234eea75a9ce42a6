// The main program's settings as the suite's other programs read them: the
// store of the first of its editions that holds any value.
#pragma once

#include <optional>
#include <string>

struct MainProgramPath {
  bool edition = false;              // an edition's store holds values
  std::optional<std::string> path;   // the path value, when that store has it
};

// The path `key` ("MainDataPath", "UserDataPath") of the first edition of
// the main program ("Pelvoran", then "Dasmira") whose store holds values.
// A store that can't be read counts as empty.
MainProgramPath ReadMainProgramPath(const char* key);
