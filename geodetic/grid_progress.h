// What the background loaders of the shift grids report while they read.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

// Called on the loader thread after each node or sub-grid read, with the
// count and total so far. A wait inside it ends when `stop` asks for it.
using GridLoadProgress = std::function<void(std::stop_token stop, int32_t count, int32_t total)>;
