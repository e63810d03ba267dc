/*
 * Turns numbers and raw text into the strings the SVG writers put between and inside their tags.
 * Both number functions share one fixed-notation helper and differ afterwards: one trims zeros for
 * coordinates, the other keeps a set number of decimals for readers. The escaper walks the text
 * from the front, copying whole characters or deciding on single bytes.
 */
#include "report/markup_text.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <system_error>

#include "format/utf8_text.hpp"
#include "optics/safe_figures.hpp"

namespace report {
namespace {

std::string toFixed(double x, int decimals) {
  // The largest double has 309 digits before the point, which leaves room for a sign and some 80
  // decimals; a result that does not fit comes back as "0".
  std::array<char, 400> buffer{};
#if defined(__cpp_lib_to_chars)
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return "0";
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
#else
  // Emscripten's library has no floating to_chars; its printf rounds the same.
  const int size = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, x);
  if (size < 0 || static_cast<std::size_t>(size) >= buffer.size()) return "0";
  return {buffer.data(), static_cast<std::size_t>(size)};
#endif
}

bool negativeZero(std::string_view text) { return text.find_first_not_of("-0.") == std::string_view::npos; }

}  // namespace

std::string fixedNumber(double x, int decimals) {
  std::string text = toFixed(x, decimals);
  if (text.find('.') != std::string::npos) {
    const std::size_t last = text.find_last_not_of('0');
    // For 2.50 the erase starts after the 5, giving 2.5; for 3.00 it starts at the point itself,
    // giving 3.
    text.erase(text[last] == '.' ? last : last + 1);
  }
  return negativeZero(text) ? std::string("0") : text;
}

std::string figureText(double x, int decimals, Rounding rounding) {
  const double shown = rounding == Rounding::Up     ? optics::roundedUp(x, decimals)
                       : rounding == Rounding::Down ? optics::roundedDown(x, decimals)
                                                    : x;
  std::string text = toFixed(shown, decimals);
  // A small negative such as -0.001 at two decimals is formatted as -0.00; only the sign goes, so
  // the decimals asked for remain.
  if (text.front() == '-' && negativeZero(text)) text.erase(0, 1);
  return text;
}

std::string escapedMarkup(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = format::utf8CharacterLength(text);
    // A non-zero length copies that many bytes unchanged; only a length of zero brings a byte to
    // the switch below.
    if (length > 0) {
      result += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    text.remove_prefix(1);
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      // &apos; is not HTML 4; the number is read the same everywhere.
      case '\'': result += "&#39;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x80) {
          result += format::replacementUtf8;
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
          result += c;
        }
    }
  }
  return result;
}

}  // namespace report
