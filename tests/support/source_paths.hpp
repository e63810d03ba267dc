#pragma once

#include <filesystem>

namespace testing_support {

// Where the sources of this tree are. Only one file of the tests holds the
// path, so that a clone elsewhere finds every other test in the compiler
// cache.
std::filesystem::path sourceDirectory();
// The golden dumps of pages, under tests/golden/.
std::filesystem::path goldenDirectory();

}  // namespace testing_support
