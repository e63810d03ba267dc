#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace format {

// Where a writer meets bytes that are not UTF-8 (a cell from a file in
// another encoding), each such byte becomes U+FFFD, whatever the writer.
inline constexpr std::string_view replacementUtf8 = "\xEF\xBF\xBD";

// The length of the whole, valid UTF-8 character of two to four bytes at the
// start of text, or 0 where there is none: ASCII, an overlong form, a
// surrogate, a value past U+10FFFF or a broken sequence.
std::size_t utf8CharacterLength(std::string_view text);

// Whether every byte of text is part of a valid UTF-8 character.
bool isValidUtf8(std::string_view text);
// The text with each byte that is not part of a valid character as U+FFFD.
std::string withReplacements(std::string_view text);

// Text for a terminal: valid UTF-8 kept, every control byte (C0, DEL), C1
// control and byte that is not part of a valid character shown as '?', so
// that an escape sequence in a name is seen, never obeyed.
std::string terminalSafe(std::string_view text);

}  // namespace format
