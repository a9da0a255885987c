#pragma once

#include "model/Song.h"

namespace rv {

// The checks a command makes before it changes anything: a number that is not
// finite would be saved into a document that cannot be read back. Each throws
// std::invalid_argument naming what is wrong.
void requireFinite(double value, const char* what);
void requireFinite(const Project& project);

} // namespace rv
