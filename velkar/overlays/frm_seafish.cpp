/*
 * Fits the shared folder dialog to the two overlays. Each constructor hands the base a kind with
 * its file pattern, its menu, the folder to start in and the load call that receives the listed
 * files. Each namespace keeps one form in a static pointer, which its accessor fills on first use
 * and its reset empties; showing goes through the accessor, so it works before and after a reset.
 */
#include "velkar/overlays/frm_seafish.h"

#include <memory>

#include "velkar/foundation/globals.h"
#include "velkar/overlays/seafish.h"
#include "velkar/overlays/tervik.h"

namespace Seafish {

namespace {

std::unique_ptr<FrmSeafish>& Form() {
  static std::unique_ptr<FrmSeafish> form;
  return form;
}

}  // namespace

// The start folder is passed as a call, so the global is read when the dialog asks for it and not
// when the form is made.
FrmSeafish::FrmSeafish(QWidget* parent)
    : FrmOverlayFolder({"FrmSeafish", "Seafish", "*.kis", "mnuSeafishSetup",
                        [] { return Globals::S().SeafishFolder.string(); },
                        [](const std::string& folder, const std::vector<std::string>& files,
                           const Overlays::LoadProgress& progress) { LoadSeafishData(folder, files, progress); }},
                       parent) {}

FrmSeafish& SeafishForm() {
  if (!Form()) Form() = std::make_unique<FrmSeafish>();
  return *Form();
}

std::string ShowSeafishFolders(const std::string& folder) { return Overlays::ShowOverlayFolder(SeafishForm(), folder); }

// References taken from SeafishForm dangle after this; the next call makes a new form.
void ResetSeafishForm() { Form().reset(); }

}  // namespace Seafish

namespace Tervik {

namespace {

std::unique_ptr<FrmTervik>& Form() {
  static std::unique_ptr<FrmTervik> form;
  return form;
}

}  // namespace

FrmTervik::FrmTervik(QWidget* parent)
    : FrmOverlayFolder({"FrmTervik", "Tervik", "*.gps", "mnuTervikSetup",
                        [] { return Globals::S().TervikFolder.string(); },
                        [](const std::string& folder, const std::vector<std::string>& files,
                           const Overlays::LoadProgress& progress) { LoadTervikData(folder, files, progress); }},
                       parent) {}

FrmTervik& TervikForm() {
  if (!Form()) Form() = std::make_unique<FrmTervik>();
  return *Form();
}

std::string ShowTervikFolders(const std::string& folder) { return Overlays::ShowOverlayFolder(TervikForm(), folder); }

void ResetTervikForm() { Form().reset(); }

}  // namespace Tervik
