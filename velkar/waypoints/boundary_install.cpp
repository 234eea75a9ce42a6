// The boundary database's place in the program: the start-up's folder, the
// shut-down save, the re-projection after another chart is opened, and the
// Boundaries menu's database commands.
#include "platform/errors.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/waypoints/boundary_db.h"

namespace Boundaries {

namespace {

template <class F>
std::function<void()> Command(const char* procedure, F body) {
  return [procedure, body] { Platform::ErrorTail(procedure, body); };
}

}  // namespace

void Install() {
  MainModules::Hooks& m = MainModules::H();
  m.InitBoundaries = Command("InitBoundaries", InitBoundaries);
  m.SaveBoundaryDB = SaveBoundaryDB;
  m.ProjectBoundaryMarks = ProjectBoundaryMarks;

  MenuServices::Hooks& menu = MenuServices::H();
  menu.GetBoundaryDBName = GetBoundaryDBName;
  menu.CreateNewBoundaryDB = Command("CreateNewBoundaryDB", CreateNewBoundaryDB);
  menu.OpenExistingBoundaryDB = Command("OpenExistingBoundaryDB", [] { OpenExistingBoundaryDB(); });
  menu.CloseBoundaryDB = [](bool discard) {
    Platform::ErrorTail("CloseBoundaryDB", [discard] { CloseBoundaryDB(discard); });
  };
  menu.DeleteBoundaryDB = Command("DeleteBoundaryDB", DeleteBoundaryDB);
  menu.ExportBoundaryDB = Command("ExportBoundaryDB", ExportBoundaryDB);
  menu.ImportBoundaryDB = Command("ImportBoundaryDB", ImportBoundaryDB);
}

}  // namespace Boundaries
