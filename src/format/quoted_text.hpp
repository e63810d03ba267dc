#pragma once

#include <string>
#include <string_view>

namespace format {

// A text between two double quotes; nothing inside is doubled or escaped.
std::string quotedTextItem(std::string_view text);

}  // namespace format
