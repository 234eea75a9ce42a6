// What the single-document programs share of the class library's
// application: the document template's resource and strings, and the
// standard profile's recent file list.
#pragma once

#include <string>
#include <vector>

// The document template: which resources and strings make a window.
struct CSingleDocTemplate {
  int resourceId = 0;
  std::string templateString;  // "window title\n...\nfile type name"
  // The window title: the template string's first part.
  std::string WindowTitle() const { return templateString.substr(0, templateString.find('\n')); }
};

// The recent file list of the standard profile ("Recent File List" /
// "File1" ...), at most `count` files, empty entries left out.
std::vector<std::string> LoadRecentFileList(int count);
