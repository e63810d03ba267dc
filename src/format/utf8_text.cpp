/*
 * Steps through text one UTF-8 character at a time. A single decoder measures the character at the
 * front of a view, and the validator, the replacer and the terminal filter advance by that length.
 * They test for ASCII apart from it, since the decoder gives 0 for ASCII as well as for broken
 * bytes.
 */
#include "format/utf8_text.hpp"

#include <cstdint>
#include <cstring>

namespace format {

std::size_t utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // what the second byte may be at least and at most
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // 0xE0 0x9F 0xBF would spell U+07FF, which fits in two bytes, and 0xED 0xA0 starts the
    // surrogates.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so that a sequence cut off at the end is never read past.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool isValidUtf8(std::string_view text) {
  std::size_t at = 0;
  // ASCII eight bytes at a time: nearly every line of a batch is.
  constexpr std::uint64_t highBits = 0x8080808080808080;
  for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    // Leaves before the increment, so the byte loop below rescans this word from its start.
    if ((word & highBits) != 0) break;
  }
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8CharacterLength(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string withReplacements(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  while (!text.empty()) {
    std::size_t taken = 1;
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      valid += text.front();
    } else if ((taken = utf8CharacterLength(text)) > 0) {
      valid += text.substr(0, taken);
    } else {
      valid += replacementUtf8;
      // Steps over one byte only, as the next may start a valid character.
      taken = 1;
    }
    text.remove_prefix(taken);
  }
  return valid;
}

std::string terminalSafe(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t taken = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      shown += text.front();
    } else if ((taken = utf8CharacterLength(text)) > 0 &&
               !(byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0)) {
      // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
      shown += text.substr(0, taken);
    } else {
      shown += '?';
      // A C1 control gives one '?' for its two bytes, a broken byte one for itself.
      taken = taken > 0 ? taken : 1;
    }
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace format
