/*
 * Asks for the image format and records the answer for the calculation in progress. The pressed
 * key is mapped to a format key, that key looks up the format's data, and the context then
 * receives its key and size. Callers get the same format back as a reference, so they need no
 * second lookup.
 */
#include "calc/image_format.hpp"

#include <array>
#include <string_view>

#include "console/key_choice.hpp"

namespace calc {

namespace {

constexpr std::array<std::string_view, 4> formatChoices{
    "            Select image format (a) 1/3 inch (4.8mm * 3.6mm)",
    "                            or  (b) 1/2 inch (6.4mm * 4.8mm)",
    "                            or  (c) 2/3 inch (8.8mm * 6.6mm)",
    "                            or  (d) 1.0 inch (12.7mm * 9.525mm)",
};
// Both wordings name 1/2 inch, while Enter really selects optics::defaultFormatKey. A new default
// means changing these two texts as well.
constexpr std::string_view standardSelection = "            Enter selection: ( 1/2 inch is default )";
constexpr std::string_view depthOfFieldSelection = "            Enter selection: ( 1/2 is default )";

// The format keys, and Enter for the default.
constexpr std::array<console::KeyChoice<char>, 5> formatKeys{{
    {'a', 'a'},
    {'b', 'b'},
    {'c', 'c'},
    {'d', 'd'},
    {console::KeyCode::enter, optics::defaultFormatKey},
}};

}  // namespace

const optics::ImageFormat& selectImageFormat(console::Console& console, CalculationContext& context,
                                             FormatPage page) {
  console.clearScreen();
  console.setColour(console::LightRed);
  console.writeLine();
  console.writeLine();
  for (std::string_view choice : formatChoices) console.writeLine(choice);
  console.writeLine(page == FormatPage::DepthOfField ? depthOfFieldSelection : standardSelection);

  // Enter has already become the default's key here, so the lookup only sees a to d.
  const optics::ImageFormat& format = optics::imageFormat(console::waitForChoice(console, formatKeys));
  context.formatKey = format.key;
  context.formatInches = format.formatInches;
  return format;
}

}  // namespace calc
