#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "format/template.hpp"
#include "optics/detail_levels.hpp"
#include "optics/units.hpp"

namespace cli {

// What a field repeats: an input of the case (JSON echoes it, CSV has the
// input column itself) or a figure of the result.
enum class Role { Echo, Result };

// What a field name ends with: "distance" and Length is "distance_m" or
// "distance_ft" as the run's units say.
enum class Unit { None, Length, Millimetre, Degree, Inch, Centimetre, Micrometre };

// How many fields one row of a table gives in a run.
enum class Repeat {
  Once,
  Imperial,     // once with feet, not at all with metres
  PerLevel,     // one a level of the run's set, named by the level and the unit
  PerStandard,  // one a set of levels (the run's, if it names one), the name and "_" and the set's year
};

// The set of levels of a PerStandard row's index.
inline const optics::DetailStandard& judgedStandard(const RunOptions& run, std::size_t index) {
  return run.standardChosen ? *run.standard : optics::detailStandards[index];
}

// One row of a command's result table: the field's name, its unit and where
// its value comes from, side by side, so that a name cannot lose its value.
// index counts the fields of a repeated row.
template <typename Result>
struct FieldRow {
  Role role;
  std::string_view name;
  Unit unit;
  FieldValue (*value)(const Result& result, std::size_t index);
  Repeat repeat = Repeat::Once;
};

// The values one line of text is filled with, and room for texts made for
// it (a label, a level's name padded): the values may view them.
struct LineValues {
  std::vector<format::Value> values;

  void set(std::initializer_list<format::Value> line) { values.assign(line); }
  // Empty again for the next line, its room kept.
  void reset() {
    values.clear();
    kept_ = 0;
  }
  std::string_view keep(std::string text) {
    std::string& kept = texts_.at(kept_++);
    kept = std::move(text);
    return kept;
  }

 private:
  std::array<std::string, 2> texts_;
  std::size_t kept_ = 0;
};

// One line of a command's text output: its template and where its values
// come from; values says false for a line this case leaves out. index
// counts the lines of a repeated row.
template <typename Result>
struct TextLine {
  std::string_view templateText;
  bool (*values)(const Result& result, const RunOptions& run, LineValues& line, std::size_t index);
  Repeat repeat = Repeat::Once;
};

// The whole description of a command: what the help and the parser know,
// its result fields and its text lines.
template <typename Result, typename Info, std::size_t FieldCount, std::size_t LineCount>
struct CommandTable {
  using ResultType = Result;
  Info info;
  std::array<FieldRow<Result>, FieldCount> fields;
  std::array<TextLine<Result>, LineCount> lines;
};

template <typename Info, typename Result, std::size_t FieldCount, std::size_t LineCount>
constexpr auto commandTable(const Info& info, const std::array<FieldRow<Result>, FieldCount>& fields,
                            const std::array<TextLine<Result>, LineCount>& lines) {
  return CommandTable<Result, Info, FieldCount, LineCount>{info, fields, lines};
}

// Tables of rows one after the other: the rows every command of a kind
// shares, then its own.
template <typename Row, std::size_t... Sizes>
constexpr auto joinedRows(const std::array<Row, Sizes>&... tables) {
  std::array<Row, (Sizes + ...)> rows{};
  std::size_t at = 0;
  ((std::copy(tables.begin(), tables.end(), rows.begin() + static_cast<std::ptrdiff_t>(at)),
    at += tables.size()),
   ...);
  return rows;
}

// A table whose echoed inputs all come first, as the writers take them, and
// whose every row has its value: a row left over in an array sized too
// large has none.
template <typename Row, std::size_t Size>
constexpr bool wellFormed(const std::array<Row, Size>& rows) {
  bool results = false;
  for (const Row& row : rows) {
    if (row.value == nullptr || (row.name.empty() && row.repeat != Repeat::PerLevel)) return false;
    if (row.role == Role::Result) results = true;
    if (row.role == Role::Echo && results) return false;
  }
  return true;
}

// A table of lines each with a template and its values.
template <typename Line, std::size_t Size>
constexpr bool linesComplete(const std::array<Line, Size>& lines) {
  for (const Line& line : lines) {
    if (line.values == nullptr || line.templateText.empty()) return false;
  }
  return true;
}

// Inline: a batch asks it for every row of every case.
inline std::size_t repeatCount(Repeat repeat, const RunOptions& run) {
  switch (repeat) {
    case Repeat::Once: break;
    case Repeat::Imperial: return run.units == optics::UnitsMode::Imperial ? 1 : 0;
    case Repeat::PerLevel: return run.standard->levels.size();
    case Repeat::PerStandard: return run.standardChosen ? 1 : optics::detailStandards.size();
  }
  return 1;
}
std::string repeatedName(std::string_view name, Unit unit, Repeat repeat, std::size_t index,
                         const RunOptions& run);

// The names of a run's fields, from the table.
template <typename Result>
void describeFields(std::span<const FieldRow<Result>> rows, const RunOptions& run, FieldNames& names) {
  for (const FieldRow<Result>& row : rows) {
    for (std::size_t i = 0; i < repeatCount(row.repeat, run); ++i) {
      std::string name = repeatedName(row.name, row.unit, row.repeat, i, run);
      row.role == Role::Echo ? names.echo(std::move(name)) : names.result(std::move(name));
    }
  }
}

// The values of one case, in the order of those names.
template <typename Result>
void addFields(std::span<const FieldRow<Result>> rows, const Result& result, const RunOptions& run,
               Fields& fields) {
  for (const FieldRow<Result>& row : rows) {
    const std::size_t count = repeatCount(row.repeat, run);
    for (std::size_t i = 0; i < count; ++i) fields.push(row.value(result, i));
  }
}

// The text of one case, line by line from the table.
template <typename Result>
void writeLines(std::span<const TextLine<Result>> lines, const Result& result, const RunOptions& run,
                std::string& text) {
  LineValues values;
  for (const TextLine<Result>& line : lines) {
    for (std::size_t i = 0; i < repeatCount(line.repeat, run); ++i) {
      values.reset();
      if (!line.values(result, run, values, i)) continue;
      for (const std::string& piece : format::fillTemplate(line.templateText, values.values)) text += piece;
      text += '\n';
    }
  }
}

}  // namespace cli
