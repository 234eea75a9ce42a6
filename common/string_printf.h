// printf-style formatting into a std::string of any length (the C locale's
// decimal point: numbers in files and reports never follow the user's locale).
#pragma once

#include <string>

std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
