// Presenting the screen model through curses.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/ncurses/ncurses_backend.hpp"
#include "console/ncurses/terminfo_text.hpp"

namespace console {

void NcursesTerminal::Impl::setUpColours() {
  if (has_colors() && start_color() == OK) {
    colours_ = COLORS >= 16 && COLOR_PAIRS > 16 ? 16 : 8;
    // Pair n + 1 is ANSI colour n on black.
    for (int colour = 0; colour < colours_; ++colour) {
      init_pair(static_cast<short>(colour + 1), static_cast<short>(colour), COLOR_BLACK);
    }
  }
  for (std::size_t number = 0; number < attributes_.size(); ++number) {
    const CellStyle style = cellStyle(static_cast<int>(number), colours_);
    chtype attribute = A_NORMAL;
    if (colours_ > 0) attribute |= static_cast<chtype>(COLOR_PAIR(style.colour + 1));
    if (style.bold) attribute |= A_BOLD;
    if (style.blink) attribute |= A_BLINK;
    attributes_[number] = attribute;
  }
  wbkgd(stdscr, ' ' | attributes_[7]);
}

// What a crash writes before it dies: plain attributes, the whole screen as
// scroll region, a visible cursor, the keypad in normal mode, bracketed
// paste off, the normal screen.
void NcursesTerminal::Impl::armCrashRestore() {
  signals_.armCrashRestore(capabilityText("sgr0") + scrollRegionText(0, LINES - 1) + capabilityText("cnorm") +
                           capabilityText("rmkx") + pasteOff_ + capabilityText("rmcup"));
}

// Follows a size change that a signal reported; true when there was one.
bool NcursesTerminal::Impl::takeResize() {
  if (!signals_.takeResize()) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      is_term_resized(size.ws_row, size.ws_col)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  relayout_ = true;
  armCrashRestore();
  return true;
}

void NcursesTerminal::Impl::draw() {
  if (!shown_ || suspended_) return;
  if (relayout_) {
    werase(stdscr);
    relayout_ = false;
  }
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < screenRows || columns < screenColumns) {
    werase(stdscr);
    relayout_ = true;  // the page comes back on a clean window
    wattrset(stdscr, static_cast<int>(attributes_[7]));
    const std::vector<std::string> lines = smallTerminalMessage(columns, rows);
    const int shownLines = std::min(static_cast<int>(lines.size()), rows);
    for (int i = 0; i < shownLines; ++i) mvwaddnstr(stdscr, i, 0, lines[i].c_str(), columns);
    wmove(stdscr, std::min(shownLines, rows - 1), 0);
    wrefresh(stdscr);
    return;
  }
  const Screen& screen = *shown_;
  std::array<chtype, screenColumns> line{};
  for (int row = 1; row <= screenRows; ++row) {
    bool beyondAscii = false;
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      const bool printable = cell.character >= 32 && cell.character < 127;
      beyondAscii = beyondAscii || cell.character >= 0x80;
      line[column - 1] = static_cast<chtype>(printable ? cell.character : U'?') |
                         attributes_[cell.colour % attributes_.size()];
    }
    // Copies cells without moving the cursor, so the last cell cannot scroll.
    mvwaddchnstr(stdscr, row - 1, 0, line.data(), screenColumns);
    if (beyondAscii) drawCharactersBeyondAscii(row);
  }
  // A due scroll leaves the cursor on row 24, column 1, as the model has it.
  wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

// Over the ? that stands for them: the characters the terminal shows in the
// columns the page gives them, one, or two for a wide one with its right
// half. A character the terminal would show wider or narrower stays a ?, so
// the columns after it stay in place.
void NcursesTerminal::Impl::drawCharactersBeyondAscii(int row) {
  for (int column = 1; column <= screenColumns; ++column) {
    const Cell& cell = shown_->at(row, column);
    if (cell.character < 0xA0 || cell.character == rightHalf) continue;
    const bool wide = column < screenColumns && shown_->at(row, column + 1).character == rightHalf;
    const auto character = static_cast<wchar_t>(cell.character);
    if (wcwidth(character) != (wide ? 2 : 1)) continue;
    const chtype attribute = attributes_[cell.colour % attributes_.size()];
    const std::array<wchar_t, 2> text{character, L'\0'};
    cchar_t shown{};
    if (setcchar(&shown, text.data(), static_cast<attr_t>(attribute & ~A_COLOR),
                 static_cast<short>(PAIR_NUMBER(attribute)), nullptr) == OK) {
      // Copying a cell moves no cursor, so the last cell cannot scroll; a
      // wide character needs curses to mark its right half, as adding does.
      if (wide) {
        mvwadd_wch(stdscr, row - 1, column - 1, &shown);
      } else {
        mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown, 1);
      }
    }
  }
}

void NcursesTerminal::Impl::present(const Screen& screen) {
  takeResize();
  // An unchanged page costs a comparison and writes nothing.
  if (!relayout_ && shown_ && *shown_ == screen) return;
  shown_ = screen;
  draw();
}

}  // namespace console
