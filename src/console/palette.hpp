#pragma once

namespace console {

// The program's colours by name: the numbers of the standard 16-colour text
// palette (blue at 1, red at 4), which the terminals map to their own.
enum Colour : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

// The same colour, blinking.
constexpr int blinking(Colour colour) { return colour + 16; }

}  // namespace console
