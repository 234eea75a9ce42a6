// The Seafish loader dialog and the Tervik one: the overlay's folder, its
// "*.kis" or "*.gps" files and "&Apply".
#pragma once

#include "velkar/overlays/frm_overlay_folder.h"

namespace Seafish {

class FrmSeafish : public Overlays::FrmOverlayFolder {
 public:
  explicit FrmSeafish(QWidget* parent = nullptr);
};
// The one form of the run, made on first use.
FrmSeafish& SeafishForm();
// The Seafish menu's "&Select Directory": the dialog on `folder`, the folder it holds afterwards.
std::string ShowSeafishFolders(const std::string& folder);
void ResetSeafishForm();

}  // namespace Seafish

namespace Tervik {

class FrmTervik : public Overlays::FrmOverlayFolder {
 public:
  explicit FrmTervik(QWidget* parent = nullptr);
};
FrmTervik& TervikForm();
std::string ShowTervikFolders(const std::string& folder);
void ResetTervikForm();

}  // namespace Tervik
