/*
 * Checks that a case has the options its command asks for, and gives a formula's failure the
 * column of the option it comes from. checkPresence looks at the required options first, then at
 * the two choice groups, and throws at the first fault it meets.
 */
#include "cli/command.hpp"

#include "cli/value_reading.hpp"

namespace cli {

bool isGiven(const CaseValues& values, Option option) { return !trimmed(values[slot(option)]).empty(); }

void checkPresence(const Command& command, const CaseValues& values) {
  for (const OptionUse& use : command.options()) {
    if (use.need == Need::Required && !isGiven(values, use.option))
      throw CaseFailure(optionName(use.option), "missing value");
  }
  for (const Need group : {Need::ChoiceA, Need::ChoiceB}) {
    std::string names;
    std::string_view first;
    std::string_view second;
    int given = 0;
    for (const OptionUse& use : command.options()) {
      if (use.need != group) continue;
      if (!names.empty()) names += " or ";
      names += optionName(use.option);
      // The first option given goes to first and a later one to second, so with three given the
      // message names the first and the third.
      if (isGiven(values, use.option)) (given++ == 0 ? first : second) = optionName(use.option);
    }
    if (names.empty()) continue;
    if (given == 0) throw CaseFailure(names, "missing value: give " + names);
    if (given > 1)
      throw CaseFailure(second, "give " + std::string(first) + " or " + std::string(second) + ", not both");
  }
}

void appendLine(std::string& text, std::string_view templateText,
                std::initializer_list<format::Value> values) {
  for (const std::string& piece : format::fillTemplate(templateText, values)) text += piece;
  text += '\n';
}

void raiseFormulaFailure(Option column, const optics::Failure& failure) {
  // A DataError's text stands alone as the message.
  if (dynamic_cast<const optics::DataError*>(&failure) != nullptr)
    throw CaseFailure(optionName(column), failure.what());
  throw CaseFailure(optionName(column), std::string("no finite result: ") + failure.what());
}

}  // namespace cli
