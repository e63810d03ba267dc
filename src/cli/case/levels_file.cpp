#include "cli/case/levels_file.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/case/value_reading.hpp"

namespace cli {

namespace {

// A level's name becomes part of field names (identify_m): letters, digits,
// '-' and '_'.
bool goodName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::string_view withoutQuotes(std::string_view cell) {
  cell = trimmed(cell);
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
  return cell;
}

}  // namespace

void LevelSet::read(std::string_view text, std::string_view fileName) {
  const std::string where = std::string(fileName) + ", line ";
  std::string_view base = fileName.substr(fileName.find_last_of('/') + 1);
  name_ = std::string(base.substr(0, base.find('.')));
  if (name_.empty()) name_ = "levels";
  names_.clear();
  struct Read {
    std::string name;
    optics::DetailLevel level;
    double pixelsPerMetre = level.pixelsPerMetre;
  };
  std::vector<Read> read;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (trimmed(line).empty()) continue;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
      throw LevelsFileError(where + std::to_string(lineNumber) + ": not name,px/m");
    const std::string_view name = withoutQuotes(line.substr(0, comma));
    std::string_view rest = line.substr(comma + 1);
    const std::size_t second = rest.find(',');
    const std::string_view figure = withoutQuotes(rest.substr(0, second));
    const std::string_view angle =
        second == std::string_view::npos ? std::string_view{} : withoutQuotes(rest.substr(second + 1));
    double value = 0;
    const auto [at, error] = std::from_chars(figure.data(), figure.data() + figure.size(), value);
    const bool number = error == std::errc{} && at == figure.data() + figure.size();
    if (!number && read.empty() && lineNumber == 1) continue;  // a header
    if (!number || !std::isfinite(value) || value <= 0 || value > 1e6)
      throw LevelsFileError(where + std::to_string(lineNumber) +
                            ": px/m must be a number above 0: " + shownValue(figure));
    if (!goodName(name))
      throw LevelsFileError(where + std::to_string(lineNumber) +
                            ": a level's name is letters, digits, - and _: " + shownValue(name));
    for (const auto& other : read) {
      if (other.name == name || other.pixelsPerMetre == value)
        throw LevelsFileError(where + std::to_string(lineNumber) + ": a second level of that name or figure");
    }
    // What a level of no standard judges goes by its figure; its own
    // steepest angle, when given, over the default of that figure.
    optics::DetailLevel level = optics::viewRulesOf(value);
    if (angle == "none") {
      level.maxViewAngleDeg = 0;
    } else if (!angle.empty()) {
      double limit = 0;
      const auto [end, bad] = std::from_chars(angle.data(), angle.data() + angle.size(), limit);
      if (bad != std::errc{} || end != angle.data() + angle.size() || !(limit > 0 && limit <= 90))
        throw LevelsFileError(
            where + std::to_string(lineNumber) +
            ": max_angle must be above 0 and at most 90 degrees, or none: " + shownValue(angle));
      level.maxViewAngleDeg = limit;
    }
    read.push_back({std::string(name), level});
  }
  if (read.empty()) throw LevelsFileError(std::string(fileName) + ": no levels in it");
  std::sort(read.begin(), read.end(),
            [](const Read& a, const Read& b) { return a.pixelsPerMetre < b.pixelsPerMetre; });
  // Names first, all of them, so that the views into them stay put.
  names_.reserve(read.size());
  for (const Read& level : read) names_.push_back(level.name);
  levels_.clear();
  for (std::size_t i = 0; i < read.size(); ++i) {
    levels_.push_back(read[i].level);
    levels_.back().name = names_[i];
  }
  standard_ = {name_, levels_};
}

}  // namespace cli
