#pragma once

#include <filesystem>

namespace rv::test {

// The process's own temporary folder, made before any test runs and removed
// when the process ends.
const std::filesystem::path& isolatedRoot();

// Makes `root` the home of what runs from now on: an empty home folder with
// its own config, data and runtime folders under it, and TEMBRIO_TEST_ROOT
// pointing at it.
void useHomeIn(const std::filesystem::path& root);

} // namespace rv::test
