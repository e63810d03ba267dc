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
//  - Any other complete escape sequence is one key that is no key, and is
//    passed over: CSI (ESC [ parameters, intermediates, final), with the X10
//    mouse report (ESC [ M and three bytes) and the Linux console's
//    ESC [ [ letter; SS3 (ESC O and one character); the strings that end in
//    BEL or ESC \ (OSC, DCS, SOS, PM, APC); ESC, intermediates and a final.
//  - ESC with nothing after it within the escape delay is Esc.
//  - Bytes beyond ASCII are read in the locale's encoding and give each
//    character as its UTF-8 bytes; bytes that make no character are dropped.
//  - Every other byte is the key that translate() gives it.
// A sequence still arriving is held until the escape delay has passed since
// its last byte; then what has come is decided as it stands.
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
  struct Decoded {
    std::size_t length = 0;  // 0: the bytes held are not yet complete
    KeyCode key;             // empty for a sequence passed over
  };
  Decoded decodeFront(bool final) const;
  Decoded decodeEscape(bool final) const;
  Decoded decodeBeyondAscii(bool final) const;

  std::vector<KnownSequence> known_;
  std::function<KeyCode(int)> translate_;
  Instant escapeDelay_;
  std::string bytes_;
  Instant lastArrival_{};
};

// How long the escape sequence at the start of bytes (which begins with ESC)
// is. complete is false when bytes end inside it; a sequence that breaks off
// (a control character inside a CSI, say) is complete at the break.
struct SequenceExtent {
  enum class Kind { NotASequence, Incomplete, Complete };
  Kind kind;
  std::size_t length = 0;
};
SequenceExtent escapeSequenceExtent(std::string_view bytes);

}  // namespace console
