/*
 * Turns the cases of a run into CSV, JSON lines or plain text, appended to a string the caller
 * owns. makeRowWriter picks one of three writers, and the caller works through the RowWriter
 * interface. begin has to come before the first row, since it puts out the CSV header or the text
 * heading. The CSV and JSON writers build a row from the field values and ignore the ready text;
 * the text writer does the reverse. CSV and text share failureText, so a failure reads the same in
 * both.
 */
#include "cli/row_writer.hpp"

#include <charconv>

#include "cli/shortest_number.hpp"

namespace cli {

namespace {

void appendLineNumber(std::string& out, long line) {
  char digits[24];
  // A 64-bit long takes at most 20 characters with its sign, so the buffer suffices and the error
  // code needs no look.
  const auto result = std::to_chars(digits, digits + sizeof digits, line);
  out.append(digits, result.ptr);
}

void appendCsvValue(std::string& out, const FieldValue& value) {
  switch (value.kind) {
    // Null leaves the cell empty; the caller still writes its comma, so the column counts.
    case FieldValue::Kind::Null: break;
    case FieldValue::Kind::Number: appendShortestNumber(out, value.number); break;
    case FieldValue::Kind::Text: appendCsvCell(out, value.text); break;
    case FieldValue::Kind::Flag: out += value.flag ? "true" : "false"; break;
  }
}

void appendJsonValue(std::string& out, const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::Null: out += "null"; break;
    case FieldValue::Kind::Number: appendShortestNumber(out, value.number); break;
    case FieldValue::Kind::Text: appendJsonString(out, value.text); break;
    case FieldValue::Kind::Flag: out += value.flag ? "true" : "false"; break;
  }
}

// Header, rows and error rows have the same number of cells as long as the fields match the names
// in number. With 2 input columns, 5 names and an echoCount of 2, that is 2 + 3 + 1 = 6.
class CsvWriter : public RowWriter {
 public:
  CsvWriter(const FieldNames& names, std::vector<std::string> inputColumns)
      : names_(names), inputColumns_(std::move(inputColumns)) {}

  void begin(std::string& out) override {
    bool first = true;
    const auto cell = [&](std::string_view text) {
      if (!first) out += ',';
      first = false;
      appendCsvCell(out, text);
    };
    for (const std::string& column : inputColumns_) cell(column);
    // row starts at the same index; if the two differed, values would stand under the wrong
    // headings.
    for (std::size_t i = names_.echoCount; i < names_.names.size(); ++i) cell(names_.names[i]);
    cell("error");
    out += '\n';
  }

  void row(std::string& out, long, std::span<const std::string_view> inputs, const Fields& fields,
           std::string_view) override {
    appendInputs(out, inputs);
    for (std::size_t i = names_.echoCount; i < fields.size(); ++i) {
      appendCsvValue(out, fields[i]);
      out += ',';
    }
    // The last comma already opens the error column, which stays empty here.
    out += '\n';
  }

  void errorRow(std::string& out, long, std::span<const std::string_view> inputs,
                const CaseFailure& failure) override {
    appendInputs(out, inputs);
    // One comma for each computed field left empty, so the message lands under "error". The
    // subtraction is unsigned: echoCount must not exceed the number of names.
    out.append(names_.names.size() - names_.echoCount, ',');
    appendCsvCell(out, failureText(failure));
    out += '\n';
  }

 private:
  void appendInputs(std::string& out, std::span<const std::string_view> inputs) const {
    for (std::size_t i = 0; i < inputColumns_.size(); ++i) {
      // A short record gets empty cells for its missing inputs, and surplus inputs are dropped, so
      // the columns after them keep their place.
      if (i < inputs.size()) appendCsvCell(out, inputs[i]);
      out += ',';
    }
  }

  // Held by reference and read again for each error row, so the names must outlive the writer.
  const FieldNames& names_;
  std::vector<std::string> inputColumns_;
};

class JsonWriter : public RowWriter {
 public:
  // The keys are quoted and escaped once here, colon included, and then copied into every row.
  explicit JsonWriter(const FieldNames& names) : names_(names) {
    for (const std::string& name : names_.names) {
      std::string key;
      appendJsonString(key, name);
      key += ':';
      keys_.push_back(std::move(key));
    }
  }

  void row(std::string& out, long line, std::span<const std::string_view>, const Fields& fields,
           std::string_view) override {
    out += '{';
    bool first = true;
    // Without a positive line number the object opens with its first field, which then takes no
    // comma.
    if (line > 0) {
      out += "\"line\":";
      appendLineNumber(out, line);
      first = false;
    }
    for (std::size_t i = 0; i < fields.size() && i < keys_.size(); ++i) {
      if (!first) out += ',';
      first = false;
      out += keys_[i];
      appendJsonValue(out, fields[i]);
    }
    out += "}\n";
  }

  void errorRow(std::string& out, long line, std::span<const std::string_view>,
                const CaseFailure& failure) override {
    out += '{';
    if (line > 0) {
      out += "\"line\":";
      appendLineNumber(out, line);
      out += ',';
    }
    if (!failure.column().empty()) {
      out += "\"column\":";
      appendJsonString(out, failure.column());
      out += ',';
    }
    // The error member comes last and is never left out, so each optional member before it can end
    // in a comma.
    out += "\"error\":";
    appendJsonString(out, failure.what());
    out += "}\n";
  }

 private:
  const FieldNames& names_;
  std::vector<std::string> keys_;
};

class TextWriter : public RowWriter {
 public:
  explicit TextWriter(std::string heading) : heading_(std::move(heading)) {}

  bool wantsText() const override { return true; }
  void begin(std::string& out) override { out += heading_; }

  void row(std::string& out, long line, std::span<const std::string_view>, const Fields&,
           std::string_view text) override {
    separate(out, line);
    out += text;
  }

  void errorRow(std::string& out, long line, std::span<const std::string_view>,
                const CaseFailure& failure) override {
    // A single case says what failed on standard error only.
    if (line == 0) return;
    separate(out, line);
    out += "line ";
    appendLineNumber(out, line);
    out += ": ";
    out += failureText(failure);
    out += '\n';
  }

 private:
  // Cases of a batch apart by a blank line, as results stand apart on screen;
  // a listing of one line a case keeps them together.
  void separate(std::string& out, long line) {
    // Without a heading, two cases come out as case, blank line, case. The first gets no blank
    // because written_ is still false; error lines count as cases too.
    if (line > 0 && written_ && heading_.empty()) out += '\n';
    written_ = true;
  }

  std::string heading_;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> makeRowWriter(OutputKind kind, const FieldNames& names,
                                         std::vector<std::string> inputColumns, std::string textHeading) {
  switch (kind) {
    case OutputKind::Csv: return std::make_unique<CsvWriter>(names, std::move(inputColumns));
    case OutputKind::Json: return std::make_unique<JsonWriter>(names);
    case OutputKind::Text: break;
  }
  // Text leaves the switch and ends here, so every path returns a writer.
  return std::make_unique<TextWriter>(std::move(textHeading));
}

void appendCsvCell(std::string& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass for a control
    // character below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string failureText(const CaseFailure& failure) {
  if (failure.column().empty()) return failure.what();
  return failure.column() + ": " + failure.what();
}

}  // namespace cli
