#include "cli/case/levels_file.hpp"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <system_error>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "sys/file.hpp"
#include "sys/system_failure.hpp"

namespace cli {

namespace {

// A levels file is a few lines: anything much larger is not one.
constexpr std::size_t largestFile = std::size_t{1} << 16;

// Far beyond any level a standard names; "1000000" in the message below.
constexpr double maxPixelsPerMetre = 1e6;

// A level's name becomes part of field names (identify_m): letters, digits,
// '-' and '_'.
bool goodName(std::string_view name) {
  // The ranges are spelled out so that the answer does not depend on the locale, and letters
  // outside ASCII are refused.
  if (name.empty() || name.size() > 40) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// A level is asked for as it is typed, in any case and with -ize for -ise:
// two names that one typed word would both select cannot both be levels.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string askedAs(std::string_view name) {
  std::string key = lowerCase(name);
  std::replace(key.begin(), key.end(), 'z', 's');
  return key;
}

// A header names its columns in words; a figure with a slip in it
// ("25O") is a figure still, and refused.
bool isHeading(std::string_view figure) {
  if (figure.empty() ||
      std::any_of(figure.begin(), figure.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const std::string key = lowerCase(figure);
  return key != "inf" && key != "infinity" && key != "nan";
}

// Takes off one pair of quotes at most, and blanks inside them stay. The line is already split by
// then, so a comma within quotes still separates.
std::string_view withoutQuotes(std::string_view cell) {
  cell = trimmed(cell);
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
  return cell;
}

double readFigure(std::string_view figure, const std::string& at) {
  double value = 0;
  const auto [stop, error] = std::from_chars(figure.data(), figure.data() + figure.size(), value);
  if (error == std::errc::invalid_argument || stop != figure.data() + figure.size() || std::isnan(value))
    throw LevelsFileError(at + ": px/m must be a number: " + shownValue(figure));
  if (error != std::errc{} || value <= 0 || value > maxPixelsPerMetre)
    throw LevelsFileError(at + ": px/m must be above 0 and at most 1000000: " + shownValue(figure));
  return value;
}

// What a level of no standard judges goes by its figure; its own steepest
// angle, when given, over the default of that figure.
optics::DetailLevel readViewRules(double pixelsPerMetre, std::string_view angle, const std::string& at) {
  optics::DetailLevel level = optics::viewRulesOf(pixelsPerMetre);
  if (angle == "none") {
    level.maxViewAngleDeg = 0;
  } else if (!angle.empty()) {
    double limit = 0;
    const auto [end, bad] = std::from_chars(angle.data(), angle.data() + angle.size(), limit);
    if (bad != std::errc{} || end != angle.data() + angle.size() || !(limit > 0 && limit <= 90))
      throw LevelsFileError(
          at + ": max_angle must be above 0 and at most 90 degrees, or none: " + shownValue(angle));
    level.maxViewAngleDeg = limit;
  }
  return level;
}

struct ReadLevel {
  std::string name;
  optics::DetailLevel level;
  double pixelsPerMetre = level.pixelsPerMetre;
};

// One line's level into read, after those before it; none from a header.
void readLevel(std::string_view line, const std::string& at, bool first, std::vector<ReadLevel>& read) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) throw LevelsFileError(at + ": not name,px/m");
  const std::string_view name = withoutQuotes(line.substr(0, comma));
  const std::string_view rest = line.substr(comma + 1);
  const std::size_t second = rest.find(',');
  const std::string_view figure = withoutQuotes(rest.substr(0, second));
  const std::string_view angle =
      second == std::string_view::npos ? std::string_view{} : withoutQuotes(rest.substr(second + 1));
  if (first && isHeading(figure)) return;
  const double value = readFigure(figure, at);
  if (!goodName(name))
    throw LevelsFileError(at + ": a level's name is letters, digits, - and _: " + shownValue(name));
  // Asked for in lower case, so named in lower case in every output too.
  const std::string lower = lowerCase(name);
  for (const ReadLevel& other : read) {
    if (askedAs(other.name) == askedAs(lower))
      throw LevelsFileError(at + ": a second level named " + shownValue(name) +
                            " (a name is read in any case, -ize as -ise)");
    if (other.pixelsPerMetre == value)
      throw LevelsFileError(at + ": a second level of " + shownValue(figure) + " px/m");
  }
  read.push_back({lower, readViewRules(value, angle, at)});
}

}  // namespace

void LevelSet::readFile(const std::string& path) {
  std::string text(largestFile + 1, '\0');
  try {
    const sys::File file = sys::File::open(path, O_RDONLY);
    text.resize(file.readFull(text));
  } catch (const sys::SystemFailure& failure) {
    throw LevelsFileError(failure.what());
  }
  if (text.size() > largestFile) throw LevelsFileError(path + " is larger than a levels file");
  read(text, path);
}

void LevelSet::read(std::string_view text, std::string_view fileName) {
  const std::string where = std::string(fileName) + ", line ";
  std::string_view base = fileName.substr(fileName.find_last_of('/') + 1);
  name_ = std::string(base.substr(0, base.find('.')));
  if (name_.empty()) name_ = "levels";
  names_.clear();
  std::vector<ReadLevel> read;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (trimmed(line).empty()) continue;
    readLevel(line, where + std::to_string(lineNumber), lineNumber == 1, read);
  }
  if (read.empty()) throw LevelsFileError(std::string(fileName) + ": no levels in it");
  std::sort(read.begin(), read.end(),
            [](const ReadLevel& a, const ReadLevel& b) { return a.pixelsPerMetre < b.pixelsPerMetre; });
  // Names first, all of them, so that the views into them stay put.
  names_.reserve(read.size());
  for (const ReadLevel& level : read) names_.push_back(level.name);
  levels_.clear();
  for (std::size_t i = 0; i < read.size(); ++i) {
    levels_.push_back(read[i].level);
    levels_.back().name = names_[i];
  }
  standard_ = {name_, levels_};
}

}  // namespace cli
