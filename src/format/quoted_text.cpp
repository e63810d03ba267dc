/*
 * Puts a text between double quotes, reserving the full length first.
 */
#include "format/quoted_text.hpp"

namespace format {

std::string quotedTextItem(std::string_view text) {
  std::string item;
  item.reserve(text.size() + 2);
  item += '"';
  item += text;
  item += '"';
  return item;
}

}  // namespace format
