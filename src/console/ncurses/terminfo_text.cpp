#include "console/ncurses/terminfo_text.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "console/ncurses/ncurses_parts.hpp"
#include "sys/file.hpp"
#include "sys/system_failure.hpp"

// Last: curses defines many short macros.
#include <curses.h>
#include <term.h>

namespace console {

namespace {

// The palette numbers follow the PC text attribute (blue 1, red 4); ANSI and
// curses put red at 1 and blue at 4.
constexpr std::array<int, 8> ansiOfPalette = {0, 4, 2, 6, 1, 5, 3, 7};

// tputs has no context argument; output goes to this while it runs.
std::string* tputsSink = nullptr;

int appendToSink(int c) {
  tputsSink->push_back(static_cast<char>(c));
  return c;
}

// A terminfo string with its padding worked out, or nothing.
std::string terminalText(const char* capability) {
  std::string text;
  if (capability == nullptr) return text;
  tputsSink = &text;
  tputs(capability, 1, appendToSink);
  tputsSink = nullptr;
  return text;
}

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr's way of saying "cancelled" is the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

}  // namespace

CellStyle cellStyle(int colour, int terminalColours) {
  const int clamped = std::clamp(colour, 0, 31);
  const int palette = clamped % 16;
  const bool bright = palette >= 8;
  CellStyle style;
  style.blink = clamped >= 16;
  if (terminalColours >= 16) {
    style.colour = ansiOfPalette[palette % 8] + (bright ? 8 : 0);
  } else {
    style.colour = ansiOfPalette[palette % 8];
    style.bold = bright;
  }
  return style;
}

std::string capabilityText(const char* name) { return terminalText(capability(name)); }

bool hasCapability(const char* name) { return capability(name) != nullptr; }

bool terminfoEntryInstalled(const char* type) {
  int status = 0;
  if (setupterm(type, STDOUT_FILENO, &status) != OK) return status == 1;
  del_curterm(cur_term);
  return true;
}

std::string pasteModeText(bool on) {
  if (const char* own = capability(on ? "BE" : "BD")) return terminalText(own);
  // Older descriptions of these lack the strings, though the terminals
  // (and the multiplexers that stand in for one) know the mode.
  constexpr std::array<std::string_view, 10> xtermKinds = {"xterm", "screen",  "tmux",      "rxvt",  "vte",
                                                           "gnome", "konsole", "alacritty", "kitty", "foot"};
  const char* type = std::getenv("TERM");
  const std::string_view named = type == nullptr ? std::string_view{} : std::string_view(type);
  for (const std::string_view kind : xtermKinds) {
    if (named.starts_with(kind)) return on ? "\033[?2004h" : "\033[?2004l";
  }
  return {};
}

std::string scrollRegionText(int top, int bottom) {
  const char* region = capability("csr");
  return region == nullptr ? std::string{} : terminalText(tiparm(region, top, bottom));
}

std::string cursorText(int row, int column) {
  const char* move = capability("cup");
  return move == nullptr ? std::string{} : terminalText(tiparm(move, row, column));
}

namespace {

// Attributes for a run of text in one of the program's colours.
std::string styleText(int colour, int terminalColours) {
  const CellStyle style = cellStyle(colour, terminalColours);
  std::string text = capabilityText("sgr0");
  if (terminalColours >= 8) {
    if (const char* foreground = capability("setaf")) text += terminalText(tiparm(foreground, style.colour));
  }
  if (style.bold) text += capabilityText("bold");
  if (style.blink) text += capabilityText("blink");
  return text;
}

// The character a cell shows as, in the locale's encoding: a printable
// character as itself, anything the terminal cannot show in one column as ?.
// A wide one (followed by its right half) as itself where the terminal shows
// it in two columns, else as ??.
std::string shownText(char32_t character, bool wide) {
  if (character >= 32 && character < 127) return std::string(1, static_cast<char>(character));
  // The columns the page gives it exactly, or the grid of 80 would shift.
  const int cellsTaken = wide ? 2 : 1;
  const auto shown = static_cast<wchar_t>(character);
  std::array<char, MB_LEN_MAX> bytes{};
  std::mbstate_t state{};
  const std::size_t length = character >= 0xA0 && wcwidth(shown) == cellsTaken
                                 ? wcrtomb(bytes.data(), shown, &state)
                                 : static_cast<std::size_t>(-1);
  if (length == static_cast<std::size_t>(-1)) return std::string(static_cast<std::size_t>(cellsTaken), '?');
  return std::string(bytes.data(), length);
}

}  // namespace

std::string keptPageText(const Screen& page, int terminalColours) {
  int lastRow = page.cursorRow();
  for (int row = screenRows; row > lastRow; --row) {
    if (page.rowText(row).find_first_not_of(' ') != std::string_view::npos) {
      lastRow = row;
      break;
    }
  }
  std::string out = capabilityText("sgr0") + capabilityText("clear");
  for (int row = 1; row <= lastRow; ++row) {
    int used = screenColumns;
    while (used > 0 && page.at(row, used).character == U' ') --used;
    if (used == 0) continue;
    out += cursorText(row - 1, 0);
    int runColour = -1;
    for (int column = 1; column <= used; ++column) {
      const Cell& cell = page.at(row, column);
      if (cell.colour != runColour) {
        runColour = cell.colour;
        out += styleText(runColour, terminalColours);
      }
      if (cell.character == rightHalf) continue;  // shown with its character
      out += shownText(cell.character, column < used && page.at(row, column + 1).character == rightHalf);
    }
    out += capabilityText("sgr0");
  }
  out += cursorText(page.cursorRow() - 1, page.cursorColumn() - 1);
  return out;
}

void writeAll(std::string_view bytes) {
  const sys::File terminal = sys::File::borrowed(STDOUT_FILENO, "the terminal");
  try {
    for (int stalls = 0; !bytes.empty() && stalls < 100;) {
      const std::size_t written = terminal.writeSome(bytes);
      bytes.remove_prefix(written);
      if (written == 0) ++stalls;
    }
  } catch (const sys::SystemFailure&) {
    // A terminal that is gone takes nothing more.
  }
}

}  // namespace console
