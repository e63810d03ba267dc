#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/case_failure.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/io/byte_io.hpp"

namespace cli {

enum class OutputKind { Text, Json, Csv };

// A column no option reads, by its name as given, and its cell.
using PassedCell = std::pair<std::string_view, std::string_view>;

// The input cells of a case, one a column given to makeRowWriter (fewer when
// the row is short), from a CSV batch the line they were read from, and the
// cells that pass through, in the order of their columns.
struct InputRow {
  std::span<const std::string_view> cells;
  std::string_view text;
  std::span<const PassedCell> passed;
};

// Writes the cases of a run, good and bad, in one of the output forms.
class RowWriter {
 public:
  virtual ~RowWriter() = default;

  // The text output is the only one that needs the result lines.
  virtual bool wantsText() const { return false; }
  // Once, before the first row.
  virtual void begin(Output&) {}
  // line is 0 for a case from the command line.
  virtual void row(Output& out, long line, const InputRow& inputs, const Fields& fields,
                   std::string_view text) = 0;
  virtual void errorRow(Output& out, long line, const InputRow& inputs, const CaseFailure& failure) = 0;
};

// CSV: a header of the input columns, the result fields and "error". JSON:
// one object a case, "line" in a batch, the passed-through cells as texts,
// then the echoed inputs and results by name. Text: the result lines; in a
// batch each case under its name (its first passed-through cell, else its
// line) and a blank line between cases.
std::unique_ptr<RowWriter> makeRowWriter(OutputKind kind, const FieldNames& names,
                                         std::vector<std::string> inputColumns, std::string textHeading);

// Names no input column may take, as the output has them already: the
// fields, "error", and "line" and "column" of JSON.
bool isOutputName(const FieldNames& names, std::string_view column);

// What a case is called, in its text heading, its pictures' files and a
// summary: its first passed-through cell, else "line-N", else (the case of
// the command line) `alone`.
std::string caseName(long line, const InputRow& inputs, std::string_view alone = "the case");

}  // namespace cli
