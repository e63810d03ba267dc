#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Typed lines and screen cells hold characters as UTF-8, whatever the
// terminal's own encoding.

// Stands in for bytes that are not UTF-8.
constexpr char32_t replacementCharacter = 0xFFFD;

// The character that starts at text[at], and moves at past it. A byte that
// does not start a whole, valid UTF-8 character gives replacementCharacter
// and moves on by one.
char32_t nextCharacter(std::string_view text, std::size_t& at);

// The length of the whole UTF-8 character at the start of text, or 0 when
// text does not start with one.
std::size_t characterLength(std::string_view text);

// The UTF-8 bytes of a character; nothing for a value beyond Unicode or a
// surrogate.
std::string encodeCharacter(char32_t character);

// The columns a character takes on a terminal, by the C library's Unicode
// tables: 2 for the wide characters of East Asian scripts and the wide
// pictographs, 1 for every other (a cell holds at least one).
int columnWidth(char32_t character);

}  // namespace console
