/*
 * Hands out TELEOPT_SOURCE_DIR as a path and derives the golden directory from it.
 */
#include "support/source_paths.hpp"

namespace testing_support {

std::filesystem::path sourceDirectory() { return TELEOPT_SOURCE_DIR; }

std::filesystem::path goldenDirectory() { return sourceDirectory() / "tests" / "golden"; }

}  // namespace testing_support
