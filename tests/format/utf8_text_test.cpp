/*
 * Checks how UTF-8 text is measured, validated, repaired and made fit for a terminal. The tables
 * mix whole characters with cut, overlong and out-of-range ones.
 */
#include "format/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A length of 0 also stands for plain ASCII, as "a" shows, not just for broken bytes.
// "\xED\xA0\x80" encodes a surrogate and "\xF4\x90\x80\x80" lies beyond U+10FFFF, so both give 0
// despite their well-formed pattern.
TEST(Utf8Text, ACharacterIsWholeAndValidOrNone) {
  const struct {
    const char* bytes;
    std::size_t length;
  } cases[] = {
      {"a", 0},
      {"\xC3\xA9x", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x93\xB7", 4},
      {"\xC3", 0},
      {"\xC0\xAF", 0},
      {"\xE0\x80\xAF", 0},
      {"\xED\xA0\x80", 0},
      {"\xF4\x90\x80\x80", 0},
      {"\xE2\x82x", 0},
      {"\xFF", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(format::utf8CharacterLength(c.bytes), c.length);
  }
}

// "\xE2\x82" lacks its third byte, so it becomes two replacements, not one, and the blank after it
// survives.
TEST(Utf8Text, EachByteOfABrokenCharacterBecomesOneReplacement) {
  const struct {
    const char* bytes;
    bool valid;
    const char* replaced;
  } cases[] = {
      {"", true, ""},
      {"a long line of ASCII, more than eight bytes", true, "a long line of ASCII, more than eight bytes"},
      {"twelve bytes\xC3\xA9 then \xE2\x82\xAC", true, "twelve bytes\xC3\xA9 then \xE2\x82\xAC"},
      {"sixteen bytes in\xFF", false, "sixteen bytes in\xEF\xBF\xBD"},
      {"\xE2\x82 cut", false, "\xEF\xBF\xBD\xEF\xBF\xBD cut"},
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(format::isValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(format::withReplacements(c.bytes), c.replaced);
  }
}

// "\xC2\x9B" is valid UTF-8 for a control character and becomes a single mark. Its literal is
// split because "31" would otherwise be read as more hex digits.
TEST(Utf8Text, ATerminalIsShownControlBytesAndBrokenCharactersAsQuestionMarks) {
  const struct {
    const char* bytes;
    const char* shown;
  } cases[] = {
      {"gate 1", "gate 1"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"\x1B[2J\x1B]0;title\x07", "?[2J?]0;title?"},
      {"tab\there\r\n", "tab?here??"},
      {"del\x7F", "del?"},
      {"c1 \xC2\x9B"
       "31m",
       "c1 ?31m"},
      {"bad\xFF\xFE", "bad??"},
      {"cut \xE2\x82", "cut ??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(format::terminalSafe(c.bytes), c.shown);
  }
}

}  // namespace
