// The terminal's bytes, as any bytes: the decoder never crashes, hangs or
// keeps bytes once the escape delay has passed; every key it gives is a key;
// and bytes that come in pieces at one instant give the same keys as the
// whole at once. The first byte chooses where the pieces break.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/ncurses/ncurses_parts.hpp"
#include "console/utf8.hpp"

namespace {

using console::Instant;
using console::KeyCode;
using console::KeyDecoder;

constexpr Instant delay = std::chrono::milliseconds(25);

// A terminal's keys, with sequences that begin other sequences.
KeyDecoder decoder() {
  return KeyDecoder({{"\033[A", KeyCode::extended(KeyCode::Up)},
                     {"\033OA", KeyCode::extended(KeyCode::Up)},
                     {"\033OP", KeyCode::extended(KeyCode::F1)},
                     {"\033[[A", KeyCode::extended(KeyCode::F1)},
                     {"\033[2~", KeyCode::extended(KeyCode::Insert)},
                     {"\033[20~", KeyCode::extended(KeyCode::F9)},
                     {"\033[1;5A", KeyCode::extended(KeyCode::Up)},
                     {"\033Ow", KeyCode::character('7')}},
                    console::translateKey, delay);
}

void checkKey(const KeyCode& key) {
  if (key.empty()) std::abort();
  if (!key.isCharacter()) return;
  const std::string_view bytes = key.characterBytes();
  if (bytes.empty()) std::abort();
  if (static_cast<unsigned char>(bytes[0]) < 0x80) {
    if (bytes.size() != 1) std::abort();
    return;
  }
  // Beyond ASCII: one whole UTF-8 character, and no C1 control.
  if (console::characterLength(bytes) != bytes.size()) std::abort();
  std::size_t at = 0;
  if (console::nextCharacter(bytes, at) < 0xA0) std::abort();
}

// Every key there is at the time now; a key for each byte at most.
void drain(KeyDecoder& keys, Instant now, std::vector<KeyCode>& out, std::size_t fed) {
  for (KeyCode key = keys.next(now); !key.empty(); key = keys.next(now)) {
    checkKey(key);
    out.push_back(key);
    if (out.size() > fed) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The program reads bytes beyond ASCII in the locale's encoding.
  (void)std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned breaks = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Instant final = delay;

  KeyDecoder whole = decoder();
  whole.feed(bytes, Instant{});
  std::vector<KeyCode> expected;
  drain(whole, final, expected, bytes.size());
  if (whole.held() != 0 || whole.decidedAt().has_value()) std::abort();

  // In pieces of 1 to 8 bytes, asked for keys after each before the delay.
  KeyDecoder pieces = decoder();
  std::vector<KeyCode> got;
  std::size_t at = 0;
  for (unsigned step = 0; at < bytes.size(); ++step) {
    const std::size_t length = 1 + ((breaks >> (step % 6)) + step) % 8;
    pieces.feed(bytes.substr(at, length), Instant{});
    at += std::min(length, bytes.size() - at);
    drain(pieces, Instant{}, got, at);
    if (pieces.held() > 0 && pieces.decidedAt() != Instant{} + delay) std::abort();
  }
  drain(pieces, final, got, bytes.size());
  if (pieces.held() != 0) std::abort();
  // A control string cut off at its length limit may break elsewhere in
  // pieces than whole; short input has no such string.
  if (bytes.size() < 4096 && got != expected) std::abort();
  return 0;
}
