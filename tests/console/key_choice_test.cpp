/*
 * Checks how a pressed key is matched to a choice, and how the waiting functions use that match.
 * KeyCode::isLetter decides on letters in either case, KeyChoice::takes adds the exact form and
 * the keys that are no letters, and waitForChoice reads keys until a choice in its list takes one.
 * The matching tests need no terminal; the waiting tests script one and measure virtual time.
 */
#include "console/key_choice.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "console/failure.hpp"
#include "support/scripted_terminal.hpp"

using console::Case;
using console::KeyChoice;
using console::KeyCode;
using console::ScriptedTerminal;
using namespace std::chrono_literals;

namespace {

TEST(KeyCodeLetters, ALetterTestTakesBothCasesAndNothingThatIsNoLetter) {
  // Subtracting 32 makes an upper-case letter only from a lower-case one. Applied to '1' (49) it
  // gives 17, and to '{' (123) it gives '[' (91), so the test must first know that it has a
  // letter. The extended q has the same number but is a scan code, and the empty key matches
  // nothing.
  const struct {
    KeyCode key;
    char letter;
    bool taken;
  } cases[] = {
      {KeyCode::character('q'), 'q', true},
      {KeyCode::character('Q'), 'q', true},
      {KeyCode::character('q'), 'Q', true},
      {KeyCode::character('w'), 'q', false},
      // What "lower - 'a' + 'A'" makes of these would match another byte.
      {KeyCode::character(17), '1', false},
      {KeyCode::character('1'), '1', false},
      {KeyCode::character(static_cast<char>(13 - 'a' + 'A')), KeyCode::enter, false},
      {KeyCode::character('['), '{', false},
      {KeyCode::character('{'), '[', false},
      {KeyCode::character(static_cast<char>(0xf1)), 'q', false},
      {KeyCode::extended('q'), 'q', false},
      {KeyCode(), 'q', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.isLetter(c.letter), c.taken)
        << "key " << static_cast<int>(c.key.asCharacter()) << (c.key.isExtended() ? " (scan)" : "") << " for "
        << c.letter;
  }
}

TEST(KeyChoices, LettersInEitherCaseUnlessExactAndOtherKeysInTheirOneForm) {
  constexpr KeyChoice<int> eitherQ{'q', 1};
  constexpr KeyChoice<int> exactP{'p', 2, Case::Exact};
  constexpr KeyChoice<int> enter{KeyCode::enter, 3};
  constexpr KeyChoice<int> one{'1', 4};
  EXPECT_TRUE(eitherQ.takes(KeyCode::character('Q')));
  EXPECT_TRUE(exactP.takes(KeyCode::character('p')));
  EXPECT_FALSE(exactP.takes(KeyCode::character('P')));
  EXPECT_TRUE(enter.takes(KeyCode::character(KeyCode::enter)));
  // 13 - 32 is -19, the byte 237, which must not pass for an upper-case Enter.
  EXPECT_FALSE(enter.takes(KeyCode::character(static_cast<char>(13 - 'a' + 'A'))));
  EXPECT_FALSE(enter.takes(KeyCode::extended(KeyCode::enter)));
  EXPECT_TRUE(one.takes(KeyCode::character('1')));
  EXPECT_FALSE(one.takes(KeyCode::character(17)));
}

struct KeyWaitTest : ::testing::Test {
  ScriptedTerminal terminal;
  console::Console console{terminal};
};

TEST_F(KeyWaitTest, TheFirstChoiceThatTakesTheKeyWinsAndEverythingElseIsIgnored) {
  // The second 'a' can never win, because the list is searched in order.
  constexpr std::array<KeyChoice<char>, 3> choices{{{'a', 'A'}, {' ', 'S'}, {'a', 'X'}}};
  // z, q, Enter and F1 match no choice; A is taken by 'a' in either case. b and q stay queued for
  // the second wait below.
  terminal.type("zq\r").press(KeyCode::extended(KeyCode::F1)).type("Abq");
  EXPECT_EQ(console::waitForChoice(console, choices), 'A');
  std::size_t keyWaits = 0;
  for (const auto& snapshot : terminal.snapshots())
    keyWaits += snapshot.kind == ScriptedTerminal::WaitKind::Key;
  EXPECT_EQ(keyWaits, 5U);  // four ignored keys, then A
  EXPECT_EQ(console::waitForChoice(console, console::continueOrQuit), false);
}

TEST_F(KeyWaitTest, ThePauseComesBeforeEveryPoll) {
  terminal.type("xy ");
  const auto before = terminal.now();
  console::waitForSpace(console, 0.2);
  // Three keys are polled, x, y and the Space, with 0.2 seconds before each: 600 ms.
  EXPECT_EQ(terminal.now() - before, 600ms);
  // With the script used up, the wait ends in ProgramEnd instead of polling forever.
  EXPECT_THROW(console::waitForSpace(console), console::ProgramEnd);
}

}  // namespace
