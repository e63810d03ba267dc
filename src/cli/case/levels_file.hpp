#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "optics/detail_levels.hpp"

namespace cli {

// A client's own ladder of detail levels, or the figures of a standard's
// text: a CSV of name, pixels per metre and optionally max_angle (the
// steepest view of the target in degrees, or none), one level a line, an
// optional header line (words, no figure). Without max_angle a level judges
// and allows what the level of the default set its figure reaches does. A
// name is asked for in any case, and named in lower case. The levels are kept
// ascending; the set is named after the
// file ("site-rules" for site-rules.csv).
class LevelSet {
 public:
  LevelSet() = default;
  LevelSet(const LevelSet&) = delete;
  LevelSet& operator=(const LevelSet&) = delete;

  // Raises LevelsFileError naming the file, and the line where one is
  // at fault.
  void readFile(const std::string& path);
  void read(std::string_view text, std::string_view fileName);
  const optics::DetailStandard& standard() const { return standard_; }

 private:
  std::string name_;
  std::vector<std::string> names_;
  std::vector<optics::DetailLevel> levels_;
  optics::DetailStandard standard_{};
};

class LevelsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cli
