// Writes the main program's magnetic model files from the IAGA IGRF
// coefficient table (igrf14coeffs.txt):
//   DGRFyy.DAT  the main field at each five-year epoch from 1995 on (nT);
//   IGRFyy.DAT  the yearly rates of change after the last epoch (nT/year).
// Layout of each file: a title line naming the model; the degree N, the
// reference radius (km) and the epoch; then for n = 1..N, m = 0..n one line
// "n m g h" (h is 0 for m = 0).
//
// Usage: magmodel <igrf coefficient table> <output folder> [first epoch]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace {

struct Column {
  std::string type;   // "IGRF", "DGRF" or "SV"
  std::string label;  // "1995.0", "2025-30"
};

struct Term {
  std::string g = "0", h = "0";
  bool hasG = false, hasH = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "magmodel: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

bool IsZero(const std::string& text) { return std::stod(text) == 0.0; }

void WriteModel(const fs::path& file, const std::string& title, int epoch,
                const std::map<std::pair<int, int>, Term>& terms, int degree) {
  std::ostringstream out;
  out << title << "\r\n";
  out << degree << " 6371.2 " << epoch << "\r\n";
  for (int n = 1; n <= degree; ++n) {
    for (int m = 0; m <= n; ++m) {
      auto it = terms.find({n, m});
      if (it == terms.end() || !it->second.hasG || (m > 0 && !it->second.hasH))
        Fail("the table lacks term n=" + std::to_string(n) + " m=" + std::to_string(m));
      out << n << ' ' << m << ' ' << it->second.g << ' ' << (m > 0 ? it->second.h : "0")
          << "\r\n";
    }
  }
  try {
    Platform::Fs::AtomicWrite(file, out.str());
  } catch (const Platform::VbError& e) {
    Fail("cannot write " + file.string() + ": " + e.description);
  }
}

// The degree of a column: the highest n with a term that is not zero.
int DegreeOf(const std::map<std::pair<int, int>, Term>& terms) {
  int degree = 0;
  for (const auto& [nm, term] : terms)
    if ((term.hasG && !IsZero(term.g)) || (term.hasH && !IsZero(term.h)))
      degree = std::max(degree, nm.first);
  return degree;
}

std::string TwoDigits(int year) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", year % 100);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: magmodel <igrf coefficient table> <output folder> [first epoch]");
  const fs::path tableFile = argv[1];
  const fs::path outFolder = argv[2];
  const int firstEpoch = argc > 3 ? std::atoi(argv[3]) : 1995;

  std::ifstream in(tableFile);
  if (!in) Fail("cannot read " + tableFile.string());
  std::string generation = "IGRF";
  std::vector<std::string> types;
  std::vector<Column> columns;
  // One map of terms per column.
  std::vector<std::map<std::pair<int, int>, Term>> models;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '#') {
      // "# 14th Generation International Geomagnetic Reference Field ..."
      std::vector<std::string> words = Split(line.substr(1));
      if (!words.empty() && words[0].find("th") != std::string::npos &&
          line.find("Generation") != std::string::npos)
        generation = "IGRF-" + words[0].substr(0, words[0].find_first_not_of("0123456789"));
      continue;
    }
    std::vector<std::string> fields = Split(line);
    if (fields.size() >= 3 && fields[0] == "c/s") {
      types.assign(fields.begin() + 3, fields.end());
      continue;
    }
    if (fields.size() >= 3 && fields[0] == "g/h") {
      if (types.size() != fields.size() - 3) Fail("header lines of different lengths");
      for (size_t i = 3; i < fields.size(); ++i) columns.push_back({types[i - 3], fields[i]});
      models.resize(columns.size());
      continue;
    }
    if (fields.empty() || (fields[0] != "g" && fields[0] != "h")) continue;
    if (columns.empty()) Fail("coefficients before the header, line " + std::to_string(lineNo));
    if (fields.size() != columns.size() + 3) Fail("wrong number of fields, line " + std::to_string(lineNo));
    int n = 0, m = 0;
    try {
      n = std::stoi(fields[1]);
      m = std::stoi(fields[2]);
      for (size_t i = 3; i < fields.size(); ++i) (void)std::stod(fields[i]);
    } catch (const std::exception&) {
      Fail("bad number, line " + std::to_string(lineNo));
    }
    if (n < 1 || n > 60 || m < 0 || m > n) Fail("bad degree or order, line " + std::to_string(lineNo));
    for (size_t c = 0; c < columns.size(); ++c) {
      Term& t = models[c][{n, m}];
      if (fields[0] == "g") {
        t.g = fields[c + 3];
        t.hasG = true;
      } else {
        t.h = fields[c + 3];
        t.hasH = true;
      }
    }
  }
  if (columns.empty()) Fail("no coefficient header in " + tableFile.string());

  std::error_code ec;
  fs::create_directories(outFolder, ec);
  int lastEpoch = 0;
  int written = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    const Column& col = columns[c];
    if (col.type == "SV") continue;
    const int epoch = static_cast<int>(std::stod(col.label));
    if (epoch < firstEpoch) continue;
    const int degree = DegreeOf(models[c]);
    const std::string title = generation + " " + col.type + " " + col.label +
                              " main field, Schmidt quasi-normalised coefficients (nT)";
    WriteModel(outFolder / ("DGRF" + TwoDigits(epoch) + ".DAT"), title, epoch, models[c], degree);
    lastEpoch = std::max(lastEpoch, epoch);
    ++written;
  }
  // The rates run from the last main-field epoch written: without one there
  // is nothing to name them after.
  if (written == 0) Fail("no model at or after " + std::to_string(firstEpoch));
  for (size_t c = 0; c < columns.size(); ++c) {
    const Column& col = columns[c];
    if (col.type != "SV") continue;
    const int degree = DegreeOf(models[c]);
    const std::string title = generation + " secular variation " + col.label +
                              " from epoch " + std::to_string(lastEpoch) + ".0 (nT/year)";
    WriteModel(outFolder / ("IGRF" + TwoDigits(lastEpoch) + ".DAT"), title, lastEpoch, models[c],
               degree);
    ++written;
  }
  return 0;
}
