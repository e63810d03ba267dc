#include "console/key_decoder.hpp"

#include <cwchar>
#include <utility>

#include "console/utf8.hpp"

namespace console {

namespace {

constexpr char escape = 0x1B;
constexpr char bell = 0x07;
// A string (OSC and the like) that never ends is given up after this much.
constexpr std::size_t longestString = 4096;
constexpr std::string_view pasteStart = "\033[200~";
constexpr std::string_view pasteEnd = "\033[201~";

bool inRange(char c, int low, int high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}
bool isParameter(char c) { return inRange(c, 0x30, 0x3F); }
bool isIntermediate(char c) { return inRange(c, 0x20, 0x2F); }
bool isCsiFinal(char c) { return inRange(c, 0x40, 0x7E); }

// How long an escape sequence is: Incomplete when the bytes end inside it.
struct SequenceExtent {
  enum class Kind { NotASequence, Incomplete, Complete };
  Kind kind;
  std::size_t length = 0;
};

SequenceExtent incomplete() { return {SequenceExtent::Kind::Incomplete}; }
SequenceExtent complete(std::size_t length) { return {SequenceExtent::Kind::Complete, length}; }
SequenceExtent notASequence() { return {SequenceExtent::Kind::NotASequence}; }

bool isLetter(char c) { return inRange(c, 'A', 'Z') || inRange(c, 'a', 'z'); }

// ESC [ ...: parameters, intermediates, one final byte. A terminal sends
// these for keys and reports; what does not have that shape was typed.
SequenceExtent controlSequence(std::string_view bytes) {
  constexpr std::size_t x10MouseLength = 6;  // ESC [ M button column row
  if (bytes.size() > 2 && bytes[2] == 'M') {
    return bytes.size() >= x10MouseLength ? complete(x10MouseLength) : incomplete();
  }
  // The Linux console's F1 to F5: ESC [ [ A to E.
  if (bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() < 4) return incomplete();
    return inRange(bytes[3], 'A', 'E') ? complete(4) : notASequence();
  }
  std::size_t at = 2;
  while (at < bytes.size() && isParameter(bytes[at])) ++at;
  const bool parameters = at > 2;
  while (at < bytes.size() && isIntermediate(bytes[at])) ++at;
  if (at == bytes.size()) return incomplete();
  // Without parameters a terminal's key ends in a capital (ESC [ A, ESC [ Z);
  // ESC [ x or ESC [ ~ are Esc and two typed keys.
  const bool keyShape = parameters ? isCsiFinal(bytes[at]) : inRange(bytes[at], 'A', 'Z');
  return keyShape ? complete(at + 1) : notASequence();
}

// OSC, DCS, SOS, PM, APC: printable text up to BEL or ESC \, as terminals
// reply. Anything else after the introducer makes it no string: an Esc typed
// before a key.
SequenceExtent controlString(std::string_view bytes) {
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    if (bytes[at] == bell) return complete(at + 1);
    if (bytes[at] == escape) {
      if (at + 1 == bytes.size()) return incomplete();
      return bytes[at + 1] == '\\' ? complete(at + 2) : notASequence();
    }
    if (!inRange(bytes[at], 0x20, 0x7E)) return notASequence();
  }
  return bytes.size() >= longestString ? notASequence() : incomplete();
}

// The extent of the escape sequence at the start of bytes (which begins
// with ESC). ESC before anything that starts no key or report a terminal
// sends (a CSI broken off by a control character, say) is NotASequence.
SequenceExtent escapeSequenceExtent(std::string_view bytes) {
  if (bytes.size() < 2) return incomplete();
  const char introducer = bytes[1];
  switch (introducer) {
    case '[': return controlSequence(bytes);
    case 'O':
      // SS3 keys end in a letter (ESC O P, the keypad's ESC O k); ESC O 5 was typed.
      if (bytes.size() < 3) return incomplete();
      return isLetter(bytes[2]) ? complete(3) : notASequence();
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_': return controlString(bytes);
    default: break;
  }
  // The program has no Alt keys: Esc and a key typed after it are two keys.
  return notASequence();
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KnownSequence> known, std::function<KeyCode(int)> translate,
                       Instant escapeDelay)
    : known_(std::move(known)), translate_(std::move(translate)), escapeDelay_(escapeDelay) {}

void KeyDecoder::feed(std::string_view bytes, Instant arrived) {
  if (bytes.empty()) return;
  // What came more than the delay before is decided as it stands: an Esc
  // pressed, then a key half a second later, are two keys.
  if (!bytes_.empty() && arrived >= lastArrival_ + escapeDelay_) settled_ = bytes_.size();
  bytes_ += bytes;
  lastArrival_ = arrived;
}

KeyCode KeyDecoder::next(Instant now) {
  while (!bytes_.empty()) {
    const bool settled = settled_ > 0;
    const std::string_view held = settled ? std::string_view(bytes_).substr(0, settled_) : bytes_;
    // Nothing more can complete what is held once the delay has passed.
    const bool final = settled || now >= lastArrival_ + escapeDelay_;
    const Decoded decoded = pasting_ ? decodePasted(held, final) : decodeFront(held, final);
    if (decoded.length == 0) return {};
    const bool startsPaste = !pasting_ && held.substr(0, decoded.length) == pasteStart;
    bytes_.erase(0, decoded.length);
    settled_ = settled_ > decoded.length ? settled_ - decoded.length : 0;
    if (startsPaste) {
      pasting_ = true;
      pasteCut_ = false;
    }
    if (decoded.effect == Effect::PasteEnds) pasting_ = false;
    if (decoded.effect == Effect::LineBreakInPaste) pasteCut_ = true;
    if (!decoded.key.empty()) return decoded.key;
  }
  return {};
}

std::optional<Instant> KeyDecoder::decidedAt() const {
  if (bytes_.empty()) return std::nullopt;
  return lastArrival_ + escapeDelay_;
}

KeyDecoder::Decoded KeyDecoder::decodeFront(std::string_view held, bool final) const {
  const auto first = static_cast<unsigned char>(held[0]);
  if (first == escape) return decodeEscape(held, final);
  if (first >= 0x80) return decodeBeyondAscii(held, final);
  return {1, translate_(first)};
}

KeyDecoder::Decoded KeyDecoder::decodeEscape(std::string_view held, bool final) const {
  // The longest known sequence that the bytes start with; none while the
  // bytes might still grow into a longer one.
  const KnownSequence* match = nullptr;
  bool longerPossible = false;
  for (const KnownSequence& sequence : known_) {
    if (held.starts_with(sequence.bytes)) {
      if (match == nullptr || sequence.bytes.size() > match->bytes.size()) match = &sequence;
    } else if (std::string_view(sequence.bytes).starts_with(held)) {
      longerPossible = true;
    }
  }
  if (longerPossible && !final) return {};
  if (match != nullptr) return {match->bytes.size(), match->key};

  const SequenceExtent extent = escapeSequenceExtent(held);
  switch (extent.kind) {
    case SequenceExtent::Kind::Complete: return {extent.length, KeyCode{}};
    case SequenceExtent::Kind::Incomplete:
      if (!final) return {};
      // A control sequence cut off after its parameters came from the
      // terminal (a report split up): dropped. Anything shorter, and a
      // string that never came to its end, was Esc before typed keys.
      if (held.size() > 2 && held[1] == '[' && isParameter(held[2])) return {held.size(), KeyCode{}};
      return {1, KeyCode::character(KeyCode::escape)};
    case SequenceExtent::Kind::NotASequence: break;
  }
  return {1, KeyCode::character(KeyCode::escape)};
}

// Between the paste markers only text is typed: no Enter, Esc, Backspace or
// cursor key. A line break ends what the paste types, and the rest of it is
// dropped, so that a paste of two lines never gives a value joined from both.
KeyDecoder::Decoded KeyDecoder::decodePasted(std::string_view held, bool final) const {
  const auto first = static_cast<unsigned char>(held[0]);
  if (first == escape) {
    if (held.starts_with(pasteEnd)) return {pasteEnd.size(), KeyCode{}, Effect::PasteEnds};
    if (pasteEnd.starts_with(held) && !final) return {};
    const SequenceExtent extent = escapeSequenceExtent(held);
    if (extent.kind == SequenceExtent::Kind::Incomplete && !final) return {};
    return {extent.kind == SequenceExtent::Kind::Complete ? extent.length : 1, KeyCode{}};
  }
  if (first == '\r' || first == '\n') return {1, KeyCode{}, Effect::LineBreakInPaste};
  if (pasteCut_) return {1, KeyCode{}};
  if (first >= 0x80) return decodeBeyondAscii(held, final);
  if ((first < 0x20 && first != '\t') || first == 0x7F) return {1, KeyCode{}};
  return {1, translate_(first)};
}

KeyDecoder::Decoded KeyDecoder::decodeBeyondAscii(std::string_view held, bool final) const {
  std::mbstate_t state{};
  wchar_t character = 0;
  const std::size_t length = std::mbrtowc(&character, held.data(), held.size(), &state);
  if (length == static_cast<std::size_t>(-2)) {
    if (!final) return {};
    return {1, KeyCode{}};
  }
  if (length == static_cast<std::size_t>(-1) || length == 0) return {1, KeyCode{}};
  const auto value = static_cast<char32_t>(character);
  // C1 control characters are not typed.
  if (value < 0xA0) return {length, KeyCode{}};
  const std::string utf8 = encodeCharacter(value);
  if (utf8.empty()) return {length, KeyCode{}};
  return {length, KeyCode::character(utf8)};
}

}  // namespace console
