#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace format {

// One value for a template: a number for a "#" field, a text for an "&" field.
using Value = std::variant<float, std::string_view>;

// The filled line as pieces, one per value: the literal text before the first
// field goes with the first value, the literal text after each field with the
// value of that field. Their concatenation is the line, without a line end.
// Throws std::invalid_argument when the template is longer than 255 characters
// or does not match its values in number or kind.
std::vector<std::string> fillTemplate(std::string_view templateText, std::initializer_list<Value> values);
std::vector<std::string> fillTemplate(std::string_view templateText, const std::vector<Value>& values);

// The pieces of a line joined.
std::string joinPieces(const std::vector<std::string>& pieces);

}  // namespace format
