#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_code.hpp"
#include "console/terminal.hpp"

namespace console {

// A sequence that a terminal sends for one key, and the key it stands for.
struct KnownSequence {
  std::string bytes;
  KeyCode key;
};

// Turns the bytes a terminal sends into key codes, in order.
//  - A known sequence is its key.
//  - Any other escape sequence that has the shape of a key or a report a
//    terminal sends is one key that is no key, and is passed over: CSI with
//    parameters (ESC [ 1 ; 5 D, ESC [ ? 62 c), or without them ending in a
//    capital letter (ESC [ Q); the X10 mouse report (ESC [ M and three
//    bytes); the Linux console's ESC [ [ A to E; SS3 and a letter (ESC O z);
//    the strings that end in BEL or ESC \ (OSC, DCS, SOS, PM, APC).
//  - ESC followed by anything else is Esc, and what follows is decoded on
//    its own: the program has no Alt keys. ESC [ x, ESC O 5 and ESC [ Enter
//    are each Esc and two keys typed after it. So is ESC with nothing after
//    it within the escape delay, a string that breaks off or never ends,
//    and an ESC [ or ESC O that nothing completes; a control sequence cut
//    off after its parameters is dropped.
//  - Between the bracketed paste markers (ESC [ 200 ~ and ESC [ 201 ~) only
//    text is typed; a line break ends it, and the rest of the paste is
//    dropped.
//  - Bytes beyond ASCII are read in the locale's encoding and give each
//    character as its UTF-8 bytes; bytes that make no character are dropped.
//  - Every other byte is the key that translate() gives it.
// A sequence still arriving is held until the escape delay has passed since
// its last byte; then what has come is decided as it stands. Bytes that came
// more than the delay apart never make one sequence.
class KeyDecoder {
 public:
  KeyDecoder(std::vector<KnownSequence> known, std::function<KeyCode(int)> translate, Instant escapeDelay);

  void feed(std::string_view bytes, Instant arrived);
  // The next key at the time now, or an empty code while none is complete.
  KeyCode next(Instant now);
  // While the bytes held wait for the rest of a sequence: when they stop.
  std::optional<Instant> decidedAt() const;

  std::size_t held() const { return bytes_.size(); }
  bool holds(char byte) const { return bytes_.find(byte) != std::string::npos; }

 private:
  enum class Effect { None, PasteEnds, LineBreakInPaste };
  struct Decoded {
    std::size_t length = 0;  // 0: the bytes held are not yet complete
    KeyCode key;             // empty for a sequence passed over
    Effect effect = Effect::None;
  };
  Decoded decodeFront(std::string_view held, bool final) const;
  Decoded decodeEscape(std::string_view held, bool final) const;
  Decoded decodePasted(std::string_view held, bool final) const;
  Decoded decodeBeyondAscii(std::string_view held, bool final) const;

  std::vector<KnownSequence> known_;
  std::function<KeyCode(int)> translate_;
  Instant escapeDelay_;
  std::string bytes_;
  std::size_t settled_ = 0;  // bytes at the front that nothing can continue
  Instant lastArrival_{};
  bool pasting_ = false;
  bool pasteCut_ = false;  // a line break came: the rest of the paste is dropped
};

}  // namespace console
