// geoconv's run, for the program and for the fuzzing program that feeds it
// options and points.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Geoconv {

// Gives the input whole; receives a piece of output.
using Reader = std::function<std::string()>;
using Writer = std::function<void(std::string_view)>;

// Runs geoconv with `args` (its command line without the program's name):
// once the options are taken it reads its input through `read` (standard
// input, whole) and converts it line by line. The answers and --help and
// --list go to `write`, a refusal of the options with the usage to
// `complain`. Returns the exit status: 0, or 2 when the options are refused.
int Run(const std::vector<std::string>& args, const Reader& read, const Writer& write, const Writer& complain);

}  // namespace Geoconv
