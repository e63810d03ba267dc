/*
 * Turns a command's tables of options into a CLI11 parser, and what was parsed back into the
 * values a case is computed from. commandLineOptions makes one flat list of both tables;
 * describeProgram registers that list on one subcommand per command, binding each option to a slot
 * of that command's ParsedCommandLine. The member functions then read those slots through the
 * stored option pointers, so they mean something only after the app has parsed.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/usage_failure.hpp"
#include "cli/help_text.hpp"

namespace cli {

namespace {

// Every and Planner split the commands by computesCases(), so a run option marked Every is still
// left out of a command that computes no cases.
bool takes(const Command& command, Takes kind) {
  switch (kind) {
    case Takes::Every: return command.computesCases();
    case Takes::Planner: return !command.computesCases();
    case Takes::Levels: return command.usesStandard();
    case Takes::Pictures: return command.drawsCoverage();
    case Takes::Summary: return command.sumsUp();
  }
  return false;
}

std::string caseOptionHelp(const OptionUse& use) {
  std::string help;
  if (use.need == Need::Required)
    help = use.unless ? "Required unless --" + std::string(optionName(*use.unless)) + ". " : "Required. ";
  help += use.help;
  if (use.oldName) {
    // Before the example, which ends the help.
    const std::string note = " --" + std::string(optionName(*use.oldName)) + ", its old name, is read too.";
    // "Required. Width. Example: 3" gets the note after "Width."; with no example in the help, the
    // note goes at the end.
    const std::size_t example = help.find(" Example: ");
    help.insert(example == std::string::npos ? help.size() : example, note);
  }
  return help;
}

}  // namespace

std::vector<CommandLineOption> commandLineOptions(const Command& command) {
  std::vector<CommandLineOption> options;
  for (const OptionUse& use : command.options()) {
    const OptionInfo& info = optionInfos[slot(use.option)];
    options.push_back({std::string(info.name),
                       std::string(info.placeholder),
                       caseOptionHelp(use),
                       use.option,
                       std::nullopt,
                       {}});
  }
  for (const RunOptionRow& row : runOptionRows) {
    if (!takes(command, row.takes)) continue;
    options.push_back({std::string(row.name),
                       std::string(row.placeholder),
                       runOptionHelp(row),
                       std::nullopt,
                       row.option,
                       {},
                       row.shortName});
  }
  // An old name has a slot of its own, so a value typed under it stays apart until caseValues
  // moves it.
  for (const OptionUse& use : command.options()) {
    if (!use.oldName) continue;
    const OptionInfo& old = optionInfos[slot(*use.oldName)];
    options.push_back({std::string(old.name),
                       std::string(old.placeholder),
                       {},
                       *use.oldName,
                       std::nullopt,
                       std::string(optionName(use.option))});
  }
  return options;
}

void ParsedCommandLine::collectRunOptions() {
  // A null pointer marks a run option this command does not take; it counts as not given.
  for (std::size_t i = 0; i < runOptionCount; ++i)
    run.given[i] = runFlags[i] != nullptr && runFlags[i]->count() > 0;
}

CaseValues ParsedCommandLine::caseValues(const Command& command) const {
  CaseValues given{};
  for (std::size_t i = 0; i < optionCount; ++i) {
    if (caseFlags[i] == nullptr || caseFlags[i]->count() == 0) continue;
    given[i] = trimmed(caseText[i]);
    // Left out, the option would take its default: an empty one is a slip.
    if (given[i].empty()) throw UsageFailure("--" + std::string(optionInfos[i].name) + ": an empty value");
  }
  // Runs once the slots are filled, so both names together are refused whichever was typed first.
  for (const OptionUse& use : command.options()) {
    if (!use.oldName || given[slot(*use.oldName)].empty()) continue;
    if (!given[slot(use.option)].empty()) {
      throw UsageFailure("--" + std::string(optionName(use.option)) + " and --" +
                         std::string(optionName(*use.oldName)) +
                         " are one option under its new and old name: give one");
    }
    // Moved, not copied: the old slot ends up empty, and the command need look only at the new
    // name.
    given[slot(use.option)] = std::exchange(given[slot(*use.oldName)], {});
  }
  return given;
}

void describeProgram(CLI::App& app, const std::vector<std::unique_ptr<Command>>& commands,
                     std::vector<ParsedCommandLine>& parsed) {
  app.description(wrapped(programDescription, 78));
  app.name(std::string(programName));
  app.set_version_flag("--version", versionText());
  app.require_subcommand(1);
  const auto formatter = std::make_shared<HelpFormatter>();
  formatter->label("SUBCOMMAND", "COMMAND");
  for (const auto& command : commands) formatter->summarise(command->name(), command->summary());
  // Set before the subcommands are added, because CLI11 copies the parent's formatter into a
  // subcommand as it is created.
  app.formatter(formatter);
  app.footer(helpFooter());

  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& command = *commands[i];
    // CLI11 keeps references to these strings and writes to them while parsing. So parsed must
    // already hold an element for each command, and must not be resized or destroyed before the
    // parse is over.
    ParsedCommandLine& into = parsed[i];
    CLI::App* sub = app.add_subcommand(std::string(command.name()), wrapped(command.description(), 78));
    sub->group("Commands");
    sub->footer(std::string(command.examples()));
    for (const CommandLineOption& option : commandLineOptions(command)) {
      // A short name 'o' with the name "out" gives "-o,--out", which CLI11 splits at the comma;
      // without a short name it is just "--out".
      const std::string flag =
          (option.shortName != 0 ? std::string{'-', option.shortName, ','} : std::string()) + "--" +
          option.name;
      CLI::Option* added = nullptr;
      if (option.caseOption) {
        added = sub->add_option(flag, into.caseText[slot(*option.caseOption)], wrapped(option.help));
        into.caseFlags[slot(*option.caseOption)] = added;
      } else if (option.placeholder.empty()) {
        const std::string help = wrapped(option.help);
        // A flag has no text to bind, so its count is the one trace that it was given.
        added = sub->add_flag(flag, help);
        into.runFlags[slot(*option.runOption)] = added;
      } else {
        added = sub->add_option(flag, into.run.text[slot(*option.runOption)], wrapped(option.help));
        into.runFlags[slot(*option.runOption)] = added;
      }
      if (!option.placeholder.empty()) added->type_name(option.placeholder);
      // CLI11 leaves an option with an empty group out of the help but still parses it.
      if (!option.oldNameOf.empty()) added->group("");
    }
    if (!command.operand().empty()) {
      // A name without dashes makes CLI11 read the option by position.
      into.operandFlag =
          sub->add_option(std::string(command.operand()), into.operand, wrapped(command.operandHelp()));
      into.operandFlag->type_name("");
    }
  }
}

}  // namespace cli
