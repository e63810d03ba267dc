#include "cli/io/row_writer.hpp"

#include <cstddef>

#include "cases/option.hpp"
#include "cli/case/case_names.hpp"
#include "format/utf8_text.hpp"

namespace cli {

namespace {

// Bytes that are not UTF-8 become U+FFFD, as in every writer.
void putCsvCell(Output& out, std::string_view cell) {
  if (!format::isValidUtf8(cell)) return putCsvCell(out, format::withReplacements(cell));
  bool plain = true;
  for (const char c : cell) plain = plain && c != ',' && c != '"' && c != '\r' && c != '\n';
  if (plain) return out.put(cell);
  out.put('"');
  for (const char c : cell) {
    if (c == '"') out.put('"');
    out.put(c);
  }
  out.put('"');
}

// JSON text must be UTF-8: a byte that is not part of a valid character (a
// cell from a file in another encoding) is written as U+FFFD.
void putJsonString(Output& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.put('"');
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    std::size_t taken = 1;
    if (c == '"' || c == '\\') {
      out.put('\\');
      out.put(c);
    } else if (byte < 0x20) {
      out.put("\\u00");
      out.put(hex[byte >> 4]);
      out.put(hex[byte & 15]);
    } else if (byte < 0x80) {
      out.put(c);
    } else if ((taken = format::utf8CharacterLength(text)) > 0) {
      out.put(text.substr(0, taken));
    } else {
      out.put("\\ufffd");
      taken = 1;
    }
    text.remove_prefix(taken);
  }
  out.put('"');
}

// "distance: must be above 0" or, without a column, the reason alone.
std::string failureText(const CaseFailure& failure) {
  if (failure.column().empty()) return failure.what();
  return failure.column() + ": " + failure.what();
}

void putNumber(Output& out, const FieldValue& value) {
  if (value.wide) {
    out.number(value.number);
  } else {
    out.number(static_cast<float>(value.number));
  }
}

void putCsvValue(Output& out, const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::Null: break;
    case FieldValue::Kind::Number: putNumber(out, value); break;
    case FieldValue::Kind::Text: putCsvCell(out, value.text); break;
    case FieldValue::Kind::Flag: out.put(value.flag ? "true" : "false"); break;
  }
}

void putJsonValue(Output& out, const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::Null: out.put("null"); break;
    case FieldValue::Kind::Number: putNumber(out, value); break;
    case FieldValue::Kind::Text: putJsonString(out, value.text); break;
    case FieldValue::Kind::Flag: out.put(value.flag ? "true" : "false"); break;
  }
}

class CsvWriter : public RowWriter {
 public:
  CsvWriter(const FieldNames& names, std::vector<std::string> inputColumns)
      : names_(names), inputColumns_(std::move(inputColumns)) {}

  void begin(Output& out) override {
    bool first = true;
    const auto cell = [&](std::string_view text) {
      if (!first) out.put(',');
      first = false;
      putCsvCell(out, text);
    };
    for (const std::string& column : inputColumns_) cell(column);
    for (std::size_t i = names_.echoCount; i < names_.names.size(); ++i) cell(names_.names[i]);
    cell("error");
    out.put('\n');
  }

  void row(Output& out, long, const InputRow& inputs, const Fields& fields, std::string_view) override {
    putInputs(out, inputs);
    for (std::size_t i = names_.echoCount; i < fields.size(); ++i) {
      putCsvValue(out, fields[i]);
      out.put(',');
    }
    out.put('\n');
  }

  void errorRow(Output& out, long, const InputRow& inputs, const CaseFailure& failure) override {
    putInputs(out, inputs);
    for (std::size_t i = names_.echoCount; i < names_.names.size(); ++i) out.put(',');
    putCsvCell(out, failureText(failure));
    out.put('\n');
  }

 private:
  void putInputs(Output& out, const InputRow& inputs) const {
    // A whole CSV line of UTF-8 is valid CSV as it stands: the cheap way for
    // a batch.
    if (!inputs.text.empty() && inputs.cells.size() == inputColumns_.size() &&
        format::isValidUtf8(inputs.text)) {
      out.put(inputs.text);
      out.put(',');
      return;
    }
    for (std::size_t i = 0; i < inputColumns_.size(); ++i) {
      if (i < inputs.cells.size()) putCsvCell(out, inputs.cells[i]);
      out.put(',');
    }
  }

  const FieldNames& names_;
  std::vector<std::string> inputColumns_;
};

class JsonWriter : public RowWriter {
 public:
  explicit JsonWriter(const FieldNames& names) {
    for (const std::string& name : names.names) {
      std::string key = "\"";
      key += name;  // field names are plain words
      key += "\":";
      keys_.push_back(std::move(key));
    }
  }

  void row(Output& out, long line, const InputRow& inputs, const Fields& fields, std::string_view) override {
    out.put('{');
    bool first = start(out, line, inputs);
    for (std::size_t i = 0; i < fields.size() && i < keys_.size(); ++i) {
      if (!first) out.put(',');
      first = false;
      out.put(keys_[i]);
      putJsonValue(out, fields[i]);
    }
    out.put("}\n");
  }

  void errorRow(Output& out, long line, const InputRow& inputs, const CaseFailure& failure) override {
    out.put('{');
    if (!start(out, line, inputs)) out.put(',');
    if (!failure.column().empty()) {
      out.put("\"column\":");
      putJsonString(out, failure.column());
      out.put(',');
    }
    out.put("\"error\":");
    putJsonString(out, failure.what());
    out.put("}\n");
  }

 private:
  // The line and the passed-through cells; true when nothing was written.
  static bool start(Output& out, long line, const InputRow& inputs) {
    bool first = true;
    if (line > 0) {
      out.put("\"line\":");
      out.number(line);
      first = false;
    }
    for (const auto& [name, cell] : inputs.passed) {
      if (!first) out.put(',');
      first = false;
      putJsonString(out, name);
      out.put(':');
      putJsonString(out, cell);
    }
    return first;
  }

  std::vector<std::string> keys_;
};

class TextWriter : public RowWriter {
 public:
  explicit TextWriter(std::string heading) : heading_(std::move(heading)) {}

  bool wantsText() const override { return true; }
  void begin(Output& out) override { out.put(heading_); }

  void row(Output& out, long line, const InputRow& inputs, const Fields&, std::string_view text) override {
    separate(out, line);
    // Under its name: on a line of its own, or, one line a case under a
    // heading, in a column of its own at the start of that line, as an
    // error row is.
    if (line > 0) {
      const std::string name = format::terminalSafe(caseName(line, inputs));
      if (heading_.empty()) {
        out.put(name);
        out.put(":\n");
      } else {
        putNameColumn(out, name);
      }
    }
    out.put(text);
  }

  void errorRow(Output& out, long line, const InputRow& inputs, const CaseFailure& failure) override {
    // A single case says what failed on standard error only.
    if (line == 0) return;
    separate(out, line);
    const std::string name = format::terminalSafe(caseName(line, inputs));
    if (heading_.empty()) {
      out.put(name);
      out.put(": ");
    } else {
      putNameColumn(out, name);
    }
    out.put(format::terminalSafe(failureText(failure)));
    out.put('\n');
  }

 private:
  // Cases of a batch apart by a blank line, as results stand apart on screen;
  // a listing of one line a case keeps them together.
  // The names of one line a case take a column this wide, so that the lines
  // stay aligned whatever the names' lengths: a longer name has a line of
  // its own and its case starts in the column below.
  static constexpr std::size_t nameColumn = 16;
  static void putNameColumn(Output& out, const std::string& name) {
    std::string label = name + ": ";
    if (label.size() > nameColumn) {
      out.put(name);
      out.put(":\n");
      label.clear();
    }
    label.resize(nameColumn, ' ');
    out.put(label);
  }

  void separate(Output& out, long line) {
    if (line > 0 && written_ && heading_.empty()) out.put('\n');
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
  return std::make_unique<TextWriter>(std::move(textHeading));
}

bool isOutputName(const FieldNames& names, std::string_view column) {
  const std::string key = optionKey(column);
  if (key == "error" || key == "line" || key == "column") return true;
  for (const std::string& name : names.names) {
    if (optionKey(name) == key) return true;
  }
  return false;
}

std::string caseName(long line, const InputRow& inputs, std::string_view alone) {
  if (!inputs.passed.empty() && !inputs.passed.front().second.empty())
    return std::string(inputs.passed.front().second);
  return line > 0 ? "line-" + std::to_string(line) : std::string(alone);
}

}  // namespace cli
