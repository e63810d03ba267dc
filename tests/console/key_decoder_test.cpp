/*
 * Byte strings go into a KeyDecoder at made-up times, and the keys that come out are compared with
 * the expected ones. Most tests use tables of cases run through keysOf, which asks for keys at the
 * moment the escape delay runs out. The tests about timing call feed and next themselves, because
 * there the gap between two feeds decides the result. No test sleeps, since the decoder learns the
 * time from its caller. The Utf8 tests at the end check character length, column width and
 * encoding, and need no decoder.
 */
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include "console/ncurses/ncurses_parts.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

using std::chrono::milliseconds;

// Both the delay given to the decoder and the time at which keysOf asks. Bytes fed at zero are
// therefore just old enough for a lone Esc to be decided.
constexpr Instant delay = milliseconds(25);

KeyCode key(char c) { return KeyCode::character(c); }
// Double quotes choose this overload, so a character of several bytes, such as é, is one key.
KeyCode key(const char* utf8) { return KeyCode::character(std::string_view(utf8)); }

// Characters beyond ASCII are read in the locale's encoding: UTF-8 here.
class KeyDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called with null, setlocale only reports the current locale. Its result may be overwritten
    // by the next call, so it is copied into a string before the locale is changed.
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  // The locale belongs to the whole process, so tests run later would otherwise inherit this one.
  void TearDown() override { (void)std::setlocale(LC_CTYPE, saved_.c_str()); }

  // A new decoder per call, so no held bytes pass from one case to the next. Insert and F9 both
  // begin with Esc [ 2, which makes the decoder read on before it can choose. The last two entries
  // show that a sequence may also stand for a plain character.
  static KeyDecoder decoder() {
    return KeyDecoder({{"\033[A", KeyCode::extended(KeyCode::Up)},
                       {"\033OP", KeyCode::extended(KeyCode::F1)},
                       {"\033[2~", KeyCode::extended(KeyCode::Insert)},
                       {"\033[20~", KeyCode::extended(KeyCode::F9)},
                       {"\033[12~", KeyCode::extended(KeyCode::F2)},
                       {"\033Ow", KeyCode::character('7')},
                       {"\033Ok", KeyCode::character('+')}},
                      translateKey, delay);
  }

  // Every key the bytes make once nothing more is coming.
  static std::vector<KeyCode> keysOf(std::string_view bytes) {
    KeyDecoder keys = decoder();
    keys.feed(bytes, Instant{});
    std::vector<KeyCode> out;
    // An empty code means there is no key to give at this time, and ends the loop.
    for (KeyCode code = keys.next(delay); !code.empty(); code = keys.next(delay)) out.push_back(code);
    // Catches bytes that were neither turned into keys nor dropped, which the list of keys alone
    // would not show.
    EXPECT_EQ(keys.held(), 0u) << bytes;
    return out;
  }

 private:
  std::string saved_;
};

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<KeyCode> keys;
};

TEST_F(KeyDecoderTest, KnownKeysAndPlainBytes) {
  const std::vector<DecodeCase> cases = {
      {"letters and Enter", "aZ\r", {key('a'), key('Z'), key('\r')}},
      {"line feed is Enter, 127 is Backspace", "\n\x7F", {key('\r'), key('\b')}},
      {"a known sequence", "1\033[A2", {key('1'), KeyCode::extended(KeyCode::Up), key('2')}},
      {"the longer of two known",
       "\033[20~\033[2~",
       {KeyCode::extended(KeyCode::F9), KeyCode::extended(KeyCode::Insert)}},
      {"the keypad 7 in application mode", "\033Ow", {key('7')}},
      {"SS3 known", "\033OP", {KeyCode::extended(KeyCode::F1)}},
      {"Tab and Ctrl-C are keys of their own", "\t\x03", {key('\t'), key('\x03')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// Each case ends in plain keys that must survive, which shows where the ignored sequence stops.
// X10 mouse reports have no final byte: three bytes after Esc [ M belong to them, so C3 A9 21 is
// swallowed without being read as é, and y is the next key. The "5" after the strings is a
// separate literal because \x075 would be read as one escape.
TEST_F(KeyDecoderTest, UnknownCompleteSequencesAreOneIgnoredKey) {
  const std::vector<DecodeCase> cases = {
      {"SGR mouse press and release", "1\033[<0;10;5M\033[<0;10;5m2", {key('1'), key('2')}},
      {"X10 mouse, its bytes taken whole", "\033[M !!x\033[M\xC3\xA9\x21y", {key('x'), key('y')}},
      {"CSI with parameters and an intermediate", "\033[1;5D\033[2 q\033[?62;22cz", {key('z')}},
      {"an unknown SS3", "\033Oz5", {key('5')}},
      {"OSC ended by BEL", "\033]11;rgb:0000/0000/0000\x07z", {key('z')}},
      {"OSC ended by ESC \\", "\033]0;title\033\\z", {key('z')}},
      {"DCS, APC, PM and SOS",
       "\033P1$r0m\033\\\033_x\x07\033^y\x07\033Xz\x07"
       "5",
       {key('5')}},
      {"Linux console F1", "\033[[A5", {key('5')}},
      {"a capital after CSI", "\033[Q5", {key('5')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

TEST_F(KeyDecoderTest, EscIsEscWhenNothingThatMakesASequenceFollows) {
  const KeyCode esc = key('\033');
  const std::vector<DecodeCase> cases = {
      {"alone", "\033", {esc}},
      {"before a known key", "\033\033[A", {esc, KeyCode::extended(KeyCode::Up)}},
      {"before Enter", "\033\r", {esc, key('\r')}},
      {"before a character beyond ASCII", "\033é", {esc, key("é")}},
      // No Alt keys: Esc and the key typed after it are both kept.
      {"before a digit, typed ahead", "12\0335\r", {key('1'), key('2'), esc, key('5'), key('\r')}},
      {"before a letter and a Space", "\033x\033 ", {esc, key('x'), esc, key(' ')}},
      {"before what would be a character set choice", "\033(B", {esc, key('('), key('B')}},
      {"before a letter that opens a terminal's string", "\033Pa\r", {esc, key('P'), key('a'), key('\r')}},
      {"before a string that never ends", "\033]7", {esc, key(']'), key('7')}},
      {"before a string broken by another Esc", "\033_a\033b", {esc, key('_'), key('a'), esc, key('b')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// Esc typed quickly before [ or O and a key: in one read, but no key's bytes.
TEST_F(KeyDecoderTest, EscBracketOrOThatFormNoKeyAreEscAndTheKeysTyped) {
  const KeyCode esc = key('\033');
  const std::vector<DecodeCase> cases = {
      {"CSI and a small letter", "\033[x", {esc, key('['), key('x')}},
      {"SS3 and a digit", "\033O5", {esc, key('O'), key('5')}},
      {"CSI and Enter", "\033[\r", {esc, key('['), key('\r')}},
      {"a control byte breaks a CSI off", "\033[12\r", {esc, key('['), key('1'), key('2'), key('\r')}},
      {"CSI and a tilde", "\033[~", {esc, key('['), key('~')}},
      {"SS3 and a Space", "\033O ", {esc, key('O'), key(' ')}},
      {"a Linux console F key that is none", "\033[[x", {esc, key('['), key('['), key('x')}},
      {"CSI and SS3 that nothing completes", "\033[", {esc, key('[')}},
      {"SS3 that nothing completes", "\033O", {esc, key('O')}},
      {"then a known key", "\033[\033[A", {esc, key('['), KeyCode::extended(KeyCode::Up)}},
      {"Up still", "\033[A", {KeyCode::extended(KeyCode::Up)}},
      {"F2 still", "\033[12~", {KeyCode::extended(KeyCode::F2)}},
      {"the keypad + in application mode", "\033Ok", {key('+')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// A broken character costs only its own bytes: in C3 followed by z, the z is still a key. C2 9B is
// well-formed UTF-8 for a control character, yet gives no key.
TEST_F(KeyDecoderTest, CharactersBeyondAsciiComeWholeAndStrayBytesAreDropped) {
  const std::vector<DecodeCase> cases = {
      {"two, three and four bytes", "é€😀", {key("é"), key("€"), key("😀")}},
      {"a lead byte without the rest", "\xC3z", {key('z')}},
      {"bytes that start nothing", "\xFF\x80z", {key('z')}},
      {"a C1 control", "\xC2\x9Bz", {key('z')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

TEST_F(KeyDecoderTest, ASequenceStillArrivingIsWaitedForUntilTheDelayPasses) {
  KeyDecoder keys = decoder();
  // A lone Esc is held until the delay after it has passed.
  keys.feed("\033", Instant{});
  EXPECT_TRUE(keys.next(milliseconds(10)).empty());
  // The time at which the held Esc will be settled: fed at 0, plus 25 ms. It has to be asked
  // before the next call takes the key, after which there is nothing left to decide.
  EXPECT_EQ(keys.decidedAt(), delay);
  EXPECT_EQ(keys.next(delay), key('\033'));
  EXPECT_FALSE(keys.decidedAt().has_value());

  // The rest of a sequence within the delay completes it, byte by byte.
  keys.feed("\033[", milliseconds(100));
  EXPECT_TRUE(keys.next(milliseconds(110)).empty());
  keys.feed("2", milliseconds(120));
  EXPECT_TRUE(keys.next(milliseconds(130)).empty());
  // This comes 40 ms after the Esc but 20 ms after the previous byte. The sequence still
  // completes, so the delay counts from the latest byte and not from the first.
  keys.feed("~", milliseconds(140));
  EXPECT_EQ(keys.next(milliseconds(140)), KeyCode::extended(KeyCode::Insert));

  // So does the second byte of a character.
  keys.feed("\xC3", milliseconds(200));
  EXPECT_TRUE(keys.next(milliseconds(210)).empty());
  keys.feed("\xA9", milliseconds(215));
  EXPECT_EQ(keys.next(milliseconds(215)), key("é"));

  // A sequence that never completes is dropped; what follows is typed.
  keys.feed("\033[<0;1", milliseconds(300));
  EXPECT_TRUE(keys.next(milliseconds(310)).empty());
  EXPECT_TRUE(keys.next(milliseconds(330)).empty());
  EXPECT_EQ(keys.held(), 0u);
  keys.feed("5", milliseconds(400));
  EXPECT_EQ(keys.next(milliseconds(400)), key('5'));
}

TEST_F(KeyDecoderTest, AStringThatNeverEndsIsGivenUpAsTypedKeys) {
  const std::vector<KeyCode> keys = keysOf("\033]" + std::string(5000, 'x'));
  // Esc, the bracket and 5000 letters. A fatal check, because the lines below index into the
  // vector.
  ASSERT_EQ(keys.size(), 5002u);
  EXPECT_EQ(keys[0], key('\033'));
  EXPECT_EQ(keys[1], key(']'));
  EXPECT_EQ(keys[5001], key('x'));
}

// In the first case a and b are typed, the carriage return stops the typing, q6 is dropped, and
// the slash counts again because it follows the end marker. The last Esc of the third case is
// likewise a key only because the paste is over.
TEST_F(KeyDecoderTest, APasteTypesTextOnlyUpToItsFirstLineBreak) {
  const KeyCode esc = key('\033');
  const std::vector<DecodeCase> cases = {
      {"a carriage return ends the typing, the rest of the paste is dropped",
       "\033[200~ab\rq6\033[201~/",
       {key('a'), key('b'), key('/')}},
      {"so does a line feed; Enter after the paste is Enter",
       "\033[200~1\n2\r\n3\033[201~\r",
       {key('1'), key('\r')}},
      {"Esc, Backspace, Ctrl-C and cursor keys in a paste type nothing; Tab and é do",
       "\033[200~a\033\x7F\x03\033[A\tb\xC3\xA9\033[201~\033",
       {key('a'), key('\t'), key('b'), key("é"), esc}},
      {"an end marker alone is passed over", "\033[201~x", {key('x')}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

TEST_F(KeyDecoderTest, BytesThatCameTheDelayApartAreNeverOneSequence) {
  KeyDecoder keys = decoder();
  // Esc, then [ and A half a second later, during a pause: nothing read yet.
  keys.feed("\033", Instant{});
  // Fed 500 ms after the Esc, far beyond 25 ms. Both are read only at 600, so the decoder must go
  // by when bytes were fed, not by when keys are asked for.
  keys.feed("[A", milliseconds(500));
  keys.feed("\0332", milliseconds(510));
  std::vector<KeyCode> out;
  for (KeyCode code = keys.next(milliseconds(600)); !code.empty(); code = keys.next(milliseconds(600))) {
    out.push_back(code);
  }
  EXPECT_EQ(out, (std::vector<KeyCode>{key('\033'), key('['), key('A'), key('\033'), key('2')}));

  // Within the delay the same bytes are the cursor key.
  keys.feed("\033", milliseconds(1000));
  keys.feed("[A", milliseconds(1010));
  EXPECT_EQ(keys.next(milliseconds(1010)), KeyCode::extended(KeyCode::Up));

  // A paste marker split between reads still starts the paste.
  keys.feed("\033[20", milliseconds(2000));
  // Five milliseconds after the first half, so the marker is joined. The a is typed, the b after
  // the line break is not, and c follows the end marker. Asking as late as 2100 does not split the
  // marker.
  keys.feed("0~a\rb", milliseconds(2005));
  keys.feed("\033[201~c", milliseconds(2010));
  EXPECT_EQ(keys.next(milliseconds(2100)), key('a'));
  EXPECT_EQ(keys.next(milliseconds(2100)), key('c'));
}

// The length is that of the first character alone, so é followed by an exclamation mark gives 2.
// Zero stands both for a character cut short and for bytes that can never be one.
TEST(Utf8, CharacterLengthsAndWhatIsNoCharacter) {
  struct Case {
    std::string bytes;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"a", 1},
      {"é!", 2},
      {"€", 3},
      {"😀", 4},
      {"\xC3", 0},
      {"\x80", 0},
      {"\xC0\xAF", 0},          // an overlong slash
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond Unicode
      {"\xE2\x82", 0},
      {"\xE2(\xAC", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(characterLength(c.bytes), c.length) << c.bytes;
}

// Several values sit on either side of an edge: U+10FF is narrow and U+1100 wide, U+115F wide and
// U+1160 narrow, U+D7A3 wide and U+D7A4 narrow.
TEST(Utf8, WideCharactersTakeTwoColumns) {
  struct Case {
    char32_t character;
    int columns;
  };
  const std::vector<Case> cases = {
      {U'a', 1},      {U'\u00E9', 1},     {U'\u20AC', 1},     {U'\u10FF', 1},     {U'\u1100', 2},
      {U'\u115F', 2}, {U'\u1160', 1},     {U'\u3042', 2},     {U'\u6F22', 2},     {U'\uAC00', 2},
      {U'\uD7A3', 2}, {U'\uD7A4', 1},     {U'\uFF21', 2},     {U'\uFF61', 1},     {U'\U0001F600', 2},
      {U'\u2601', 1}, {U'\U00020000', 2}, {U'\U00030000', 2}, {U'\U0004FFFD', 1},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the code point as a hexadecimal number.
    EXPECT_EQ(columnWidth(c.character), c.columns) << std::hex << static_cast<unsigned>(c.character);
  }
}

TEST(Utf8, EncodingAndDecodingAgree) {
  // U+07FF is the last character of two bytes, U+0800 the first of three and U+FFFF the last of
  // three.
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\u07FF', U'\u0800', U'\uFFFF'}) {
    const std::string bytes = encodeCharacter(c);
    std::size_t at = 0;
    // The position is passed in and moved past the character read, so it must end at the size of
    // the encoding.
    EXPECT_EQ(nextCharacter(bytes, at), c);
    EXPECT_EQ(at, bytes.size());
  }
  EXPECT_TRUE(encodeCharacter(0xD800).empty());
  EXPECT_TRUE(encodeCharacter(0x110000).empty());
  std::size_t at = 0;
  EXPECT_EQ(nextCharacter("\xFFz", at), replacementCharacter);
  // A byte that starts no character still moves the position by one, so a loop over bad text keeps
  // advancing and reaches the z.
  EXPECT_EQ(at, 1u);
}

}  // namespace
}  // namespace console
