#pragma once

namespace console {

// What one key read gives: nothing, one character (letters as typed, Space,
// Enter as 13, Esc as 27, Backspace as 8), or a zero character followed by
// the scan code of a key that gives no character (function and cursor keys).
// A two-character code never equals a one-character choice.
class KeyCode {
 public:
  static constexpr char enter = 13;
  static constexpr char escape = 27;
  static constexpr char backspace = 8;

  // Scan codes of the keys that give no character.
  enum Scan : unsigned char {
    F1 = 59,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F11 = 133,
    F12 = 134,
  };

  constexpr KeyCode() = default;
  static constexpr KeyCode character(char c) { return KeyCode(c, 0, 1); }
  static constexpr KeyCode extended(unsigned char scan) { return KeyCode(0, scan, 2); }

  constexpr bool empty() const { return length_ == 0; }
  constexpr bool isCharacter() const { return length_ == 1; }
  constexpr bool isExtended() const { return length_ == 2; }
  // True when this is the one-character code c.
  constexpr bool is(char c) const { return length_ == 1 && first_ == c; }
  // True when this is the letter in either case. A letter test never
  // matches a key, or names a choice, that is not a letter.
  constexpr bool isLetter(char letter) const {
    const char lower = lowerCase(letter);
    return length_ == 1 && lower >= 'a' && lower <= 'z' && lowerCase(first_) == lower;
  }
  constexpr char asCharacter() const { return first_; }
  constexpr unsigned char scan() const { return scan_; }

  friend constexpr bool operator==(const KeyCode&, const KeyCode&) = default;

 private:
  static constexpr char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }

  constexpr KeyCode(char first, unsigned char scan, unsigned char length)
      : first_(first), scan_(scan), length_(length) {}

  char first_ = 0;
  unsigned char scan_ = 0;
  unsigned char length_ = 0;
};

}  // namespace console
