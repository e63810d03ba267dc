#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch/byte_io.hpp"
#include "cli/case/case_failure.hpp"
#include "cli/case/fields.hpp"

namespace cli {

enum class OutputKind { Text, Json, Csv };

// The input cells of a case, one a column given to makeRowWriter (fewer when
// the row is short), and, from a CSV batch, the line they were read from.
struct InputRow {
  std::span<const std::string_view> cells;
  std::string_view text;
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
// one object a case, the echoed inputs and results by name, and "line" in a
// batch. Text: the result lines, a blank line between the cases of a batch.
std::unique_ptr<RowWriter> makeRowWriter(OutputKind kind, const FieldNames& names,
                                         std::vector<std::string> inputColumns, std::string textHeading);

void putCsvCell(Output& out, std::string_view cell);
void putJsonString(Output& out, std::string_view text);

// "distance: must be above 0" or, without a column, the reason alone.
std::string failureText(const CaseFailure& failure);

}  // namespace cli
