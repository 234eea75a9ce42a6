// The program's own pictures and texts: the icon (101), the splash pictures
// of the editions (102 to 105), the About picture (106) and the licence
// text, all drawn or written here.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

namespace AppResources {

QIcon ProgramIcon();
// 535 x 340 for the splash pictures, 320 x 200 for the About picture; a
// null picture for another id.
QPixmap Picture(int id);
std::string DisclaimerText();

// Hands the above to the main module.
void Install();

}  // namespace AppResources
