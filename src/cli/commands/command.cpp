/*
 * Checks that a case gives the options its command's table calls for, and splits a case with a
 * lens range into one case for each end. checkPresence tallies the given options by need;
 * raiseChoiceFailure walks the table again only after a failure, to build the message. Values stay
 * text throughout: nothing here turns them into numbers.
 */
#include "cli/commands/command.hpp"

#include <array>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"

namespace cli {

namespace {

[[noreturn]] void raiseChoiceFailure(const Command& command, const CaseValues& values, Need group) {
  std::string names;
  std::string_view first;
  std::string_view second;
  int given = 0;
  for (const OptionUse& use : command.options()) {
    if (use.need != group) continue;
    if (!names.empty()) names += " or ";
    names += optionName(use.option);
    // The first option given stays in first and each later one overwrites second, so with three
    // given the message names the first and the last.
    if (isGiven(values, use.option)) (given++ == 0 ? first : second) = optionName(use.option);
  }
  if (given == 0) throw CaseFailure(names, "missing value: give " + names);
  throw CaseFailure(second, "give " + std::string(first) + " or " + std::string(second) + ", not both");
}

}  // namespace

void checkPresence(const Command& command, const CaseValues& values) {
  // The three arrays are indexed by the value of Need, so their size has to cover all its
  // enumerators.
  std::array<int, 4> chosen{};
  std::array<int, 4> joining{};
  std::array<bool, 4> hasGroup{};
  for (const OptionUse& use : command.options()) {
    const bool given = isGiven(values, use.option);
    const bool replaced = use.unless.has_value() && isGiven(values, *use.unless);
    if (use.need == Need::Required && !given && !replaced)
      throw CaseFailure(optionName(use.option), "missing value");
    const auto group = static_cast<std::size_t>(use.need);
    hasGroup[group] = true;
    if (given) ++(use.joinsChoice ? joining[group] : chosen[group]);
  }
  for (const Need group : {Need::ChoiceA, Need::ChoiceB}) {
    const auto i = static_cast<std::size_t>(group);
    // One plain choice passes with any number of joining ones beside it; without a plain choice
    // exactly one joining option must stand alone. So 1 chosen and 1 joining passes, 0 and 2
    // fails. hasGroup spares commands whose table has no such group.
    if (hasGroup[i] && !(chosen[i] == 1 || (chosen[i] == 0 && joining[i] == 1)))
      raiseChoiceFailure(command, values, group);
  }
}

bool Command::varifocalEnds(const CaseValues& values, CaseValues& wide, CaseValues& tele) const {
  if (!info_.takesVarifocalLens) return false;
  const std::size_t dash = rangeDash(values[slot(Option::Lens)]);
  if (dash == std::string_view::npos) return false;
  // A datasheet's angles of a varifocal lens are a pair too; one that is
  // not is refused whole, with its reason, when the case is read.
  for (const Option option : {Option::Hfov, Option::Vfov}) {
    if (isGiven(values, option) && !isRange(values[slot(option)])) return false;
  }
  // Both outputs are written only from here on, so a false return leaves them untouched. Options
  // other than the three below stay the same at both ends.
  wide = values;
  tele = values;
  for (const Option option : {Option::Lens, Option::Hfov, Option::Vfov}) {
    if (!isGiven(values, option)) continue;
    const std::string_view text = trimmed(values[slot(option)]);
    const std::size_t at = option == Option::Lens ? dash : rangeDash(text);
    // Ends pair up by position: lens 2.8-12 with hfov 100-30 gives wide 2.8 and 100, tele 12 and
    // 30.
    wide[slot(option)] = trimmed(text.substr(0, at));
    tele[slot(option)] = trimmed(text.substr(at + 1));
  }
  return true;
}

}  // namespace cli
