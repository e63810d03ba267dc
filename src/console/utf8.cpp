/*
 * Decodes and encodes UTF-8 without using the user's locale, and tells how many columns a
 * character takes. characterLength does all the validation, and nextCharacter decodes without
 * further checks once it has a length. encodeCharacter refuses the same surrogates and
 * out-of-range values, so what it writes can be read back.
 */
#include "console/utf8.hpp"

#include <clocale>
#include <cwchar>

namespace console {

namespace {

constexpr char32_t lastCharacter = 0x10FFFF;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::size_t characterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t value = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past Unicode.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return 0;  // a continuation byte, or a lead that UTF-8 never uses
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes E0 80 AF decode to 0x2F, which is below 0x800 and so too small for three bytes.
  if (value < smallest[length] || value > lastCharacter || isSurrogate(value)) return 0;
  return length;
}

char32_t nextCharacter(std::string_view text, std::size_t& at) {
  // at must be below text.size(): at the end itself it would still move on by one, and substr
  // throws beyond that.
  const std::size_t length = characterLength(text.substr(at));
  if (length == 0) {
    ++at;
    return replacementCharacter;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  // The shift leaves the lead's value bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  at += length;
  return value;
}

std::string encodeCharacter(char32_t c) {
  std::string bytes;
  if (c > lastCharacter || isSurrogate(c)) return bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    // 0xE9 becomes C3 A9: the top bits give 3, the low six 0x29.
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

int columnWidth(char32_t character) {
  // The C library's Unicode width table, read in a UTF-8 locale of our own,
  // so that the page model is the same whatever locale the user runs in.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (utf8 == nullptr || character < 0x80) return 1;
  // uselocale switches the calling thread only, and the previous locale must be back before
  // returning.
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(character));
  uselocale(previous);
  // wcwidth gives 0 for combining marks and -1 for unprintable characters; both count as one
  // column here.
  return width == 2 ? 2 : 1;
}

}  // namespace console
