#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

// What one key read gives: nothing, one character (letters as typed, Space,
// Enter as 13, Esc as 27, Backspace as 8, a character beyond ASCII as its
// UTF-8 bytes), or a zero character followed by the scan code of a key that
// gives no character (function and cursor keys). A two-character code never
// equals a one-character choice, nor does a character beyond ASCII.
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
  // One character given by its UTF-8 bytes (at most 4; more are cut off).
  static constexpr KeyCode character(std::string_view utf8) {
    KeyCode code(utf8.empty() ? '\0' : utf8[0], 0, 1);
    code.size_ =
        static_cast<unsigned char>(utf8.size() < code.bytes_.size() ? utf8.size() : code.bytes_.size());
    for (std::size_t i = 1; i < code.size_; ++i) code.bytes_[i] = utf8[i];
    return code;
  }

  constexpr bool empty() const { return length_ == 0; }
  constexpr bool isCharacter() const { return length_ == 1; }
  constexpr bool isExtended() const { return length_ == 2; }
  // True when this is the one-character code c.
  constexpr bool is(char c) const { return isSingleByte() && bytes_[0] == c; }
  // True when this is the letter in either case. A letter test never
  // matches a key, or names a choice, that is not a letter.
  constexpr bool isLetter(char letter) const {
    const char lower = lowerCase(letter);
    return isSingleByte() && lower >= 'a' && lower <= 'z' && lowerCase(bytes_[0]) == lower;
  }
  // The character, or its first byte when it is beyond ASCII.
  constexpr char asCharacter() const { return bytes_[0]; }
  // A character's bytes: one, or the UTF-8 form of a character beyond ASCII.
  constexpr std::string_view characterBytes() const {
    return length_ == 1 ? std::string_view(bytes_.data(), size_) : std::string_view{};
  }
  constexpr unsigned char scan() const { return scan_; }

  friend constexpr bool operator==(const KeyCode&, const KeyCode&) = default;

 private:
  static constexpr char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }

  constexpr KeyCode(char first, unsigned char scan, unsigned char length)
      : bytes_{first, 0, 0, 0}, size_(length == 1 ? 1 : 0), scan_(scan), length_(length) {}
  constexpr bool isSingleByte() const { return length_ == 1 && size_ == 1; }

  std::array<char, 4> bytes_{};
  unsigned char size_ = 0;  // bytes of a character
  unsigned char scan_ = 0;
  unsigned char length_ = 0;
};

}  // namespace console
