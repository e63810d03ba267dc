#include "console/ncurses/ncurses_keys.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/ncurses/ncurses_parts.hpp"

// Last: curses defines many short macros.
#include <curses.h>
#include <term.h>

namespace console {

namespace {

// Keys that give no character reach the program as a zero followed by the
// scan code of the PC keyboard (F1 is 59, Left 75: see KeyCode). Curses
// numbers those keys from KEY_MIN up; this table gives each its scan code.
// A few character keys arrive in more than one form and are listed too.
// Curses keys not listed still come as a two-character code (unknownScan),
// so that no one-character choice ever takes them.
struct KeyTranslation {
  int cursesKey;
  KeyCode code;
};

constexpr unsigned char unknownScan = 0;
constexpr unsigned char keypadCentreScan = 76;
constexpr unsigned char shiftTabScan = 15;
constexpr unsigned char ctrlAtScan = 3;  // Ctrl-@ (Ctrl-Space) on a PC

constexpr std::array keyTranslations = {
    KeyTranslation{'\r', KeyCode::character(KeyCode::enter)},
    KeyTranslation{'\n', KeyCode::character(KeyCode::enter)},
    KeyTranslation{KEY_ENTER, KeyCode::character(KeyCode::enter)},
    KeyTranslation{'\b', KeyCode::character(KeyCode::backspace)},
    KeyTranslation{127, KeyCode::character(KeyCode::backspace)},
    KeyTranslation{KEY_BACKSPACE, KeyCode::character(KeyCode::backspace)},
    KeyTranslation{0, KeyCode::extended(ctrlAtScan)},
    KeyTranslation{KEY_F(1), KeyCode::extended(KeyCode::F1)},
    KeyTranslation{KEY_F(2), KeyCode::extended(KeyCode::F2)},
    KeyTranslation{KEY_F(3), KeyCode::extended(KeyCode::F3)},
    KeyTranslation{KEY_F(4), KeyCode::extended(KeyCode::F4)},
    KeyTranslation{KEY_F(5), KeyCode::extended(KeyCode::F5)},
    KeyTranslation{KEY_F(6), KeyCode::extended(KeyCode::F6)},
    KeyTranslation{KEY_F(7), KeyCode::extended(KeyCode::F7)},
    KeyTranslation{KEY_F(8), KeyCode::extended(KeyCode::F8)},
    KeyTranslation{KEY_F(9), KeyCode::extended(KeyCode::F9)},
    KeyTranslation{KEY_F(10), KeyCode::extended(KeyCode::F10)},
    KeyTranslation{KEY_F(11), KeyCode::extended(KeyCode::F11)},
    KeyTranslation{KEY_F(12), KeyCode::extended(KeyCode::F12)},
    KeyTranslation{KEY_UP, KeyCode::extended(KeyCode::Up)},
    KeyTranslation{KEY_DOWN, KeyCode::extended(KeyCode::Down)},
    KeyTranslation{KEY_LEFT, KeyCode::extended(KeyCode::Left)},
    KeyTranslation{KEY_RIGHT, KeyCode::extended(KeyCode::Right)},
    KeyTranslation{KEY_HOME, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_END, KeyCode::extended(KeyCode::End)},
    KeyTranslation{KEY_PPAGE, KeyCode::extended(KeyCode::PageUp)},
    KeyTranslation{KEY_NPAGE, KeyCode::extended(KeyCode::PageDown)},
    KeyTranslation{KEY_IC, KeyCode::extended(KeyCode::Insert)},
    KeyTranslation{KEY_DC, KeyCode::extended(KeyCode::Delete)},
    // Some terminals send Home and End under the names of old DEC keys.
    KeyTranslation{KEY_FIND, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_SELECT, KeyCode::extended(KeyCode::End)},
    // The keypad's corners and centre, when the terminal tells them apart.
    KeyTranslation{KEY_A1, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_A3, KeyCode::extended(KeyCode::PageUp)},
    KeyTranslation{KEY_B2, KeyCode::extended(keypadCentreScan)},
    KeyTranslation{KEY_C1, KeyCode::extended(KeyCode::End)},
    KeyTranslation{KEY_C3, KeyCode::extended(KeyCode::PageDown)},
    KeyTranslation{KEY_BTAB, KeyCode::extended(shiftTabScan)},
    // Not keys at all.
    KeyTranslation{KEY_RESIZE, KeyCode{}},
    KeyTranslation{KEY_MOUSE, KeyCode{}},
};

// Sequences known besides the terminal's description.
struct KeySequence {
  const char* sequence;
  int key;  // a curses key, or the character the key carries
};

// Keypad keys in application mode, which curses' keypad() switches on: the
// terminal then sends these instead of the digits and signs on the keys.
// Terminfo rarely lists them all (and calls the 7 "A1"), so they always mean
// the characters on the keys: numbers are typed on the keypad.
constexpr std::array keypadSequences = {
    KeySequence{"\033Op", '0'}, KeySequence{"\033Oq", '1'}, KeySequence{"\033Or", '2'},
    KeySequence{"\033Os", '3'}, KeySequence{"\033Ot", '4'}, KeySequence{"\033Ou", '5'},
    KeySequence{"\033Ov", '6'}, KeySequence{"\033Ow", '7'}, KeySequence{"\033Ox", '8'},
    KeySequence{"\033Oy", '9'}, KeySequence{"\033On", '.'}, KeySequence{"\033Ol", ','},
    KeySequence{"\033Ok", '+'}, KeySequence{"\033Om", '-'}, KeySequence{"\033Oj", '*'},
    KeySequence{"\033Oo", '/'}, KeySequence{"\033OX", '='}, KeySequence{"\033OM", KEY_ENTER},
};

// What common terminals send for the keys the program knows, in both cursor
// modes and in the VT220, rxvt and Linux console styles. A TERM that does not
// match the terminal (xterm inside tmux, say) would otherwise deliver them as
// Esc and stray characters, which a typed number would take in. Only used
// where the terminal's own description does not say otherwise.
constexpr std::array commonSequences = {
    KeySequence{"\033[A", KEY_UP},      KeySequence{"\033OA", KEY_UP},
    KeySequence{"\033[B", KEY_DOWN},    KeySequence{"\033OB", KEY_DOWN},
    KeySequence{"\033[C", KEY_RIGHT},   KeySequence{"\033OC", KEY_RIGHT},
    KeySequence{"\033[D", KEY_LEFT},    KeySequence{"\033OD", KEY_LEFT},
    KeySequence{"\033[H", KEY_HOME},    KeySequence{"\033OH", KEY_HOME},
    KeySequence{"\033[1~", KEY_HOME},   KeySequence{"\033[7~", KEY_HOME},
    KeySequence{"\033[F", KEY_END},     KeySequence{"\033OF", KEY_END},
    KeySequence{"\033[4~", KEY_END},    KeySequence{"\033[8~", KEY_END},
    KeySequence{"\033[2~", KEY_IC},     KeySequence{"\033[3~", KEY_DC},
    KeySequence{"\033[5~", KEY_PPAGE},  KeySequence{"\033[6~", KEY_NPAGE},
    KeySequence{"\033OP", KEY_F(1)},    KeySequence{"\033[11~", KEY_F(1)},
    KeySequence{"\033[[A", KEY_F(1)},   KeySequence{"\033OQ", KEY_F(2)},
    KeySequence{"\033[12~", KEY_F(2)},  KeySequence{"\033[[B", KEY_F(2)},
    KeySequence{"\033OR", KEY_F(3)},    KeySequence{"\033[13~", KEY_F(3)},
    KeySequence{"\033[[C", KEY_F(3)},   KeySequence{"\033OS", KEY_F(4)},
    KeySequence{"\033[14~", KEY_F(4)},  KeySequence{"\033[[D", KEY_F(4)},
    KeySequence{"\033[15~", KEY_F(5)},  KeySequence{"\033[[E", KEY_F(5)},
    KeySequence{"\033[17~", KEY_F(6)},  KeySequence{"\033[18~", KEY_F(7)},
    KeySequence{"\033[19~", KEY_F(8)},  KeySequence{"\033[20~", KEY_F(9)},
    KeySequence{"\033[21~", KEY_F(10)}, KeySequence{"\033[23~", KEY_F(11)},
    KeySequence{"\033[24~", KEY_F(12)}, KeySequence{"\033[Z", KEY_BTAB},
};

const char* keyCapability(int index) {
  const char* name = strnames[index];
  if (name == nullptr || name[0] != 'k') return nullptr;
  const char* value = tigetstr(name);
  // tigetstr's way of saying "cancelled" is the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

}  // namespace

KeyCode translateKey(int cursesKey) {
  for (const KeyTranslation& entry : keyTranslations) {
    if (entry.cursesKey == cursesKey) return entry.code;
  }
  if (cursesKey > 0 && cursesKey < 128) return KeyCode::character(static_cast<char>(cursesKey));
  if (cursesKey >= KEY_MIN) return KeyCode::extended(unknownScan);
  return {};  // ERR, or a byte of a character beyond ASCII
}

std::vector<KnownSequence> knownKeySequences() {
  std::vector<KnownSequence> known;
  const auto add = [&known](std::string_view bytes, int cursesKey) {
    // Only sequences: single bytes are keys of their own. A mouse report
    // is longer than its prefix, so the general rules take it whole.
    if (bytes.size() < 2 || bytes[0] != '\033') return;
    const KeyCode code = translateKey(cursesKey);
    if (code.empty()) return;
    const bool taken = std::any_of(known.begin(), known.end(),
                                   [bytes](const KnownSequence& entry) { return entry.bytes == bytes; });
    if (!taken) known.push_back({std::string(bytes), code});
  };
  for (const KeySequence& entry : keypadSequences) add(entry.sequence, entry.key);
  // Curses knows which key each of the terminal's strings names.
  for (int index = 0; index < STRCOUNT; ++index) {
    if (const char* sequence = keyCapability(index)) add(sequence, key_defined(sequence));
  }
  for (const KeySequence& entry : commonSequences) add(entry.sequence, entry.key);
  return known;
}

}  // namespace console
