#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cases/option.hpp"
#include "cli/case/case_names.hpp"
#include "cli/commands/command.hpp"
#include "cli/run_option_table.hpp"

namespace cli {

// One option a command takes on the command line, as the parser, the checks
// of a command line and the shell completions know it: a case option or a
// run option, or an old name of one.
struct CommandLineOption {
  std::string name;         // without the dashes
  std::string placeholder;  // empty: a flag
  std::string help;         // unwrapped, with an example
  std::optional<Option> caseOption;
  std::optional<RunOption> runOption;
  // For an old name, still read: the name it is read as. Hidden from the help.
  std::string oldNameOf;
  char shortName = 0;  // its one-letter name (-o), or none
};

// Every option of a command: its case options, then the run options it
// takes, in the order of the help; old names last.
std::vector<CommandLineOption> commandLineOptions(const Command& command);

// What the command line of one command holds once parsed.
struct ParsedCommandLine {
  std::array<std::string, optionCount> caseText;
  std::array<CLI::Option*, optionCount> caseFlags{};
  std::array<CLI::Option*, runOptionCount> runFlags{};
  RunValues run;
  // The command's one word that is no option (planner's SITE), as typed.
  std::string operand;
  CLI::Option* operandFlag = nullptr;

  // After parsing: which run options were given.
  void collectRunOptions();
  // The case options given, each old name read as its new one. Raises
  // UsageFailure for an empty value, or an option given under both names.
  CaseValues caseValues(const Command& command) const;
};

// The whole program's parser: its help and version, then one subcommand a
// command with its options, parsed into parsed[i] for commands[i].
void describeProgram(CLI::App& app, const std::vector<std::unique_ptr<Command>>& commands,
                     std::vector<ParsedCommandLine>& parsed);

}  // namespace cli
