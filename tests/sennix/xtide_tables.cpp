/*
 * Loads the tables in two passes: comment lines are dropped first, then the rest is read as
 * whitespace-separated tokens, so line breaks carry no meaning. The speed list fixes the order of
 * names that both yearly tables must repeat.
 */
#include "xtide_tables.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace SennixTest {

std::string UpperName(std::string name) {
  // toupper needs a value in unsigned char range; a negative char would be undefined behaviour.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

XtideTables ReadXtideTables(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::ostringstream body;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '#') continue;
    body << line << '\n';
  }
  std::istringstream tokens(body.str());
  auto next = [&]() {
    std::string t;
    if (!(tokens >> t)) throw std::runtime_error("table ends early");
    return t;
  };
  XtideTables tables;
  const int count = std::stoi(next());
  for (int i = 0; i < count; ++i) {
    const std::string name = next();
    tables.order.push_back(name);
    tables.byName[name].speed = std::stod(next());
  }
  tables.firstYear = std::stoi(next());
  // Equilibrium arguments come first, then node factors, each with its own year count and end
  // mark.
  for (int table = 0; table < 2; ++table) {
    const int years = std::stoi(next());
    tables.years = years;
    for (const std::string& name : tables.order) {
      // A wrong number of values shifts the tokens, so this check or the end mark catches it.
      if (next() != name) throw std::runtime_error("constituent order differs at " + name);
      auto& values = table == 0 ? tables.byName[name].equilibrium : tables.byName[name].nodeFactor;
      for (int y = 0; y < years; ++y) values.push_back(std::stod(next()));
    }
    if (next() != "*END*") throw std::runtime_error("no *END* after a table");
  }
  return tables;
}

}  // namespace SennixTest
