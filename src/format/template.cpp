/*
 * Fills "#" and "&" fields in a line template with numbers and texts, and returns the line as one
 * piece per value. Both fillTemplate forms pass a view of their values to fill, which finds the
 * fields from left to right with nextField and leaves number layout to appendNumericField. The
 * number of fields is checked before any piece is built, the kind of each value only when its turn
 * comes. joinPieces turns the result into one line.
 */
#include "format/template.hpp"

#include <span>
#include <stdexcept>

#include "format/number_text.hpp"

namespace format {
namespace {

constexpr std::size_t kMaxTemplateLength = 255;
// Limits only how much of a text value is copied; the literal text after it can still take a piece
// past 255.
constexpr std::size_t kPieceLimit = 255;

enum class FieldKind { None, Numeric, Text };

struct Field {
  FieldKind kind = FieldKind::None;
  std::size_t begin = 0;  // None: both at the end of the template
  std::size_t end = 0;
};

// The first field at or after from. A numeric field starts at "#" or at a "."
// directly followed by "#" (so "1.82" stays literal) and takes every "#" and
// "." after that without a gap; "&" is a text field of its own.
Field nextField(std::string_view text, std::size_t from) {
  // Every point in the run is taken, so "#.#.#" is one field here, and appendNumericField then
  // refuses it.
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '&') {
      return {FieldKind::Text, i, i + 1};
    }
    if (text[i] == '#' || (text[i] == '.' && i + 1 < text.size() && text[i + 1] == '#')) {
      std::size_t end = i + 1;
      while (end < text.size() && (text[end] == '#' || text[end] == '.')) {
        ++end;
      }
      return {FieldKind::Numeric, i, end};
    }
  }
  return {FieldKind::None, text.size(), text.size()};
}

std::size_t fieldCount(std::string_view text) {
  std::size_t count = 0;
  // Each search starts where the last field ended, so "##&" counts as two fields.
  for (Field field = nextField(text, 0); field.kind != FieldKind::None; field = nextField(text, field.end)) {
    ++count;
  }
  return count;
}

// The index counts from 0, the message from 1.
std::string valueError(std::size_t index, const char* what) {
  return "format: value " + std::to_string(index + 1) + " " + what;
}

std::vector<std::string> fill(std::string_view templateText, std::span<const Value> values) {
  if (templateText.size() > kMaxTemplateLength) {
    throw std::invalid_argument("format: template longer than 255 characters");
  }
  // Equal counts keep values[i] in range in the loop below.
  const std::size_t fields = fieldCount(templateText);
  if (fields != values.size()) {
    throw std::invalid_argument("format: template has " + std::to_string(fields) + " fields but " +
                                std::to_string(values.size()) + " values were given");
  }
  if (fields == 0) {
    return {std::string(templateText)};  // all literal text, one piece
  }

  std::vector<std::string> pieces;
  pieces.reserve(fields);
  Field field = nextField(templateText, 0);
  for (std::size_t i = 0; i < fields; ++i) {
    // The next field is needed now, because the literal text of this piece runs up to it. After
    // the last field, next begins at the end of the template, so the rest of the line is taken.
    const Field next = nextField(templateText, field.end);
    const std::string_view fieldText = templateText.substr(field.begin, field.end - field.begin);
    const std::string_view literalAfter = templateText.substr(field.end, next.begin - field.end);

    std::string piece;
    // "x # & y" with 5 and "mm" gives the pieces "x 5 " and "mm y".
    if (i == 0) {
      piece = templateText.substr(0, field.begin);
    }
    if (field.kind == FieldKind::Numeric) {
      const float* number = std::get_if<float>(&values[i]);
      if (number == nullptr) {
        throw std::invalid_argument(valueError(i, "is a text for a numeric field"));
      }
      // Enough for a number that fits; the overflow form may be longer and makes the string grow.
      piece.reserve(piece.size() + fieldText.size() + literalAfter.size());
      appendNumericField(piece, fieldText, *number);
    } else {
      const std::string_view* text = std::get_if<std::string_view>(&values[i]);
      if (text == nullptr) {
        throw std::invalid_argument(valueError(i, "is a number for a text field"));
      }
      // The text is copied only until its piece has reached 255 characters.
      const std::size_t room = piece.size() < kPieceLimit ? kPieceLimit - piece.size() : 0;
      const std::string_view copied = text->substr(0, room);
      piece.reserve(piece.size() + copied.size() + literalAfter.size());
      piece += copied;
    }
    piece += literalAfter;
    pieces.push_back(std::move(piece));
    field = next;
  }
  return pieces;
}

}  // namespace

std::vector<std::string> fillTemplate(std::string_view templateText, std::initializer_list<Value> values) {
  // The values are viewed, not copied, so the texts they point to must last until the call
  // returns; the pieces own their characters.
  return fill(templateText, std::span<const Value>(values.begin(), values.size()));
}

std::vector<std::string> fillTemplate(std::string_view templateText, const std::vector<Value>& values) {
  return fill(templateText, values);
}

std::string joinPieces(const std::vector<std::string>& pieces) {
  // Adding up the sizes first lets the line be allocated once.
  std::size_t size = 0;
  for (const std::string& piece : pieces) {
    size += piece.size();
  }
  std::string line;
  line.reserve(size);
  for (const std::string& piece : pieces) {
    line += piece;
  }
  return line;
}

}  // namespace format
