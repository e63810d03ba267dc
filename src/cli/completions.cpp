/*
 * Builds the completion scripts of bash, zsh and fish as text from the commands' own names,
 * options and operands. completionScript picks one of three builders; each walks the commands in
 * the order given, takes their options from shownOptions and sorts what an option expects with
 * valueKind, while zsh and fish also show descriptions cut down by shortHelp. No state is kept
 * between calls. Names and value words go into the shell source as they are, so they have to be
 * free of characters the shells treat as syntax.
 */
#include "cli/completions.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <type_traits>
#include <utility>

#include "cli/command_line.hpp"

namespace cli {

namespace {

// What follows an option, as a shell can offer it.
struct ValueKind {
  // At most one of the three flags is set, and words is filled only when none is.
  bool file = false;
  bool directory = false;
  bool free = false;               // a number or a name: nothing to offer
  std::vector<std::string> words;  // one of a few
};

ValueKind valueKind(std::string_view placeholder) {
  ValueKind kind;
  // FILE and DIR must match whole: a placeholder such as FILE|DIR would be taken as a choice of
  // two words.
  if (placeholder == "FILE") {
    kind.file = true;
  } else if (placeholder == "DIR") {
    kind.directory = true;
  } else if (placeholder.find('|') != std::string_view::npos) {
    // For a|b|c this takes a, then b; then no bar is left, substr with npos takes the rest, c, and
    // the loop ends. A bar at the very end adds no empty word.
    while (!placeholder.empty()) {
      const std::size_t bar = placeholder.find('|');
      kind.words.emplace_back(placeholder.substr(0, bar));
      if (bar == std::string_view::npos) break;
      placeholder.remove_prefix(bar + 1);
    }
  } else {
    kind.free = true;
  }
  return kind;
}

// The help's first words, for a shell that shows one beside each option:
// "Required." left out, up to the first pause, without the characters the
// shells' own syntax takes (quotes, brackets, colons, backslashes).
std::string shortHelp(std::string_view help) {
  // "Required. The focal length, in mm" loses its first 10 characters here, and the cut at the
  // first pause then leaves "The focal length".
  if (help.starts_with("Required")) help.remove_prefix(std::min(help.size(), help.find(". ") + 2));
  std::size_t end = help.size();
  // A pause that does not occur gives npos, the largest value, and so never shortens the text.
  // Each pause contains a space, which keeps a figure such as 2.8 whole.
  for (const std::string_view pause : {": ", ". ", "; ", ", ", " ("}) end = std::min(end, help.find(pause));
  std::string text;
  for (const char c : help.substr(0, end)) {
    if (c == '\'' || c == '"' || c == '[' || c == ']' || c == ':' || c == '\\' || c == '`' || c == '$')
      continue;
    text += c;
  }
  // A help of one sentence has no space after its full stop, so the pauses above do not catch it.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::vector<CommandLineOption> shownOptions(const Command& command) {
  std::vector<CommandLineOption> shown;
  for (CommandLineOption& option : commandLineOptions(command)) {
    // An option that is the old name of another is left out, so the scripts offer current names
    // alone.
    if (option.oldNameOf.empty()) shown.push_back(std::move(option));
  }
  return shown;
}

// A line starting with # is a comment in all three shells, so each script can carry the same text.
constexpr std::string_view madeFrom =
    "# Made by teleopt-completions from teleopt-calc's own tables of commands and options.\n";

std::string bashScript(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string names;
  for (const auto& command : commands) names += (names.empty() ? "" : " ") + std::string(command->name());
  // An option's values are the same in every command that takes it.
  std::map<std::string, ValueKind> values;
  std::string perCommand;
  for (const auto& command : commands) {
    std::string options = "--help";
    for (const CommandLineOption& option : shownOptions(*command)) {
      options += " --" + option.name;
      // An option without a placeholder takes no value, so the word after it is completed as if
      // the option were not there.
      if (option.placeholder.empty()) continue;
      // The key is used as a case pattern: output with the short name o becomes --output|-o and
      // matches either. emplace keeps the first entry, so an option shared by several commands
      // gives one case.
      values.emplace(
          "--" + option.name + (option.shortName != 0 ? std::string{'|', '-', option.shortName} : ""),
          valueKind(option.placeholder));
    }
    perCommand += "    " + std::string(command->name()) + ") options=\"" + options + "\"";
    if (!command->operand().empty()) perCommand += "; operand=file";
    perCommand += " ;;\n";
  }
  std::string valueCases;
  // Inside this loop names is the pattern of one option and hides the list of commands, which the
  // script below uses again. Each case returns at once, so after an option that takes a value
  // neither other options nor operand files are offered.
  for (const auto& [names, kind] : values) {
    valueCases += "    " + names + ") ";
    if (kind.file) {
      valueCases += "COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    } else if (kind.directory) {
      valueCases += "COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    } else if (!kind.words.empty()) {
      std::string words;
      for (const std::string& word : kind.words) words += (words.empty() ? "" : " ") + word;
      valueCases += "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\")); return ;;\n";
    } else {
      valueCases += "COMPREPLY=(); return ;;\n";
    }
  }
  // The script looks for the command among the words before the cursor. The spaces around both
  // list and word make it match whole names, so plan is not found inside planner. The case on the
  // previous word comes before the operand and the options, since a value being typed goes before
  // both.
  return "# bash completion for teleopt-calc\n" + std::string(madeFrom) +
         "_teleopt_calc() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= options operand= "
         "i\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case \" " +
         names +
         " \" in *\" ${COMP_WORDS[i]} \"*) command=${COMP_WORDS[i]}; break ;; esac\n"
         "  done\n"
         "  if [[ -z $command ]]; then\n"
         "    COMPREPLY=($(compgen -W \"" +
         names +
         " --help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $prev in\n" +
         valueCases +
         "    *) ;;\n"
         "  esac\n"
         "  case $command in\n" +
         perCommand +
         "  esac\n"
         "  # A command's one word that is no option (planner's SITE) is a file.\n"
         "  if [[ -n $operand && $cur != -* ]]; then\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "}\n"
         "complete -F _teleopt_calc teleopt-calc\n";
}

std::string zshValue(const ValueKind& kind, const std::string& placeholder) {
  if (kind.file) return ":" + placeholder + ":_files";
  if (kind.directory) return ":" + placeholder + ":_files -/";
  if (!kind.words.empty()) {
    std::string words;
    for (const std::string& word : kind.words) words += (words.empty() ? "" : " ") + word;
    return ":" + placeholder + ":(" + words + ")";
  }
  // In zsh's _arguments a single space as the action offers nothing and shows the placeholder as a
  // message.
  return ":" + placeholder + ": ";
}

std::string zshScript(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string list;
  std::string perCommand;
  for (const auto& command : commands) {
    list += "    '" + std::string(command->name()) + ":" + shortHelp(command->summary()) + "'\n";
    perCommand += "        " + std::string(command->name()) + ")\n          _arguments \\\n";
    // The list (- *) tells zsh to offer no other option or argument once --help is there.
    perCommand += "            '(- *)--help[show the help of " + std::string(command->name()) + "]'";
    for (const CommandLineOption& option : shownOptions(*command)) {
      // -o and --output as one, either taken once.
      const std::string shortName = option.shortName != 0 ? std::string{'-', option.shortName} : "";
      perCommand += " \\\n            ";
      // Both branches leave a single quote open, which is closed after the value part. With a
      // short name the quotes stop around {-o,--output}, so that zsh expands the braces into two
      // specs, each excluding both names.
      if (shortName.empty()) {
        perCommand += "'--" + option.name;
      } else {
        perCommand += "'(" + shortName + " --" + option.name + ")'";
        perCommand += "{" + shortName + ",--" + option.name + "}'";
      }
      perCommand += "[" + shortHelp(option.help) + "]";
      if (!option.placeholder.empty()) {
        // A colon separates the parts of a spec, so the shown copy has it replaced, and bars too:
        // text|json reads text-json. valueKind still needs the original, as it splits at the bars.
        std::string placeholder = option.placeholder;
        for (char& c : placeholder) {
          if (c == ':' || c == '|') c = '-';
        }
        perCommand += zshValue(valueKind(option.placeholder), placeholder);
      }
      perCommand += "'";
    }
    if (!command->operand().empty())
      perCommand += " \\\n            ':" + std::string(command->operand()) + ":_files'";
    perCommand += "\n          ;;\n";
  }
  // The outer _arguments sets state to command for the first word and to option after it. The *::
  // form narrows words to the remaining arguments, which makes words[1] the command's name in the
  // inner case.
  return "#compdef teleopt-calc\n" + std::string(madeFrom) +
         "_teleopt_calc() {\n"
         "  local -a commands\n"
         "  commands=(\n" +
         list +
         "  )\n"
         "  local curcontext=$curcontext state line\n"
         "  _arguments -C '(- *)--help[show the help]' '(- *)--version[show the version]' \\\n"
         "    '1: :->command' '*:: :->option'\n"
         "  case $state in\n"
         "    command) _describe -t commands 'teleopt-calc command' commands ;;\n"
         "    option)\n"
         "      case $words[1] in\n" +
         perCommand +
         "      esac\n"
         "      ;;\n"
         "  esac\n"
         "}\n"
         "_teleopt_calc \"$@\"\n";
}

std::string fishScript(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string names;
  for (const auto& command : commands) names += (names.empty() ? "" : " ") + std::string(command->name());
  // The -f on its own turns file names off for the whole program; -F turns them on again for a
  // command with an operand and for options that take a file.
  std::string script = "# fish completion for teleopt-calc\n" + std::string(madeFrom) +
                       "complete -c teleopt-calc -f\n"
                       "complete -c teleopt-calc -n 'not __fish_seen_subcommand_from " +
                       names +
                       "' -l help -d 'show the help'\n"
                       "complete -c teleopt-calc -n 'not __fish_seen_subcommand_from " +
                       names + "' -l version -d 'show the version'\n";
  for (const auto& command : commands) {
    const std::string name(command->name());
    // The condition stops command names from being offered once one of them has been typed.
    script += "complete -c teleopt-calc -n 'not __fish_seen_subcommand_from " + names;
    script += "' -a " + name;
    script += " -d '" + shortHelp(command->summary()) + "'\n";
    const std::string when = "complete -c teleopt-calc -n '__fish_seen_subcommand_from " + name + "'";
    script += when;
    script += " -l help -d 'show the help of " + name + "'\n";
    if (!command->operand().empty()) script += when + " -F\n";
    for (const CommandLineOption& option : shownOptions(*command)) {
      script += when;
      if (option.shortName != 0) script += std::string(" -s ") + option.shortName;
      script += " -l " + option.name;
      if (!option.placeholder.empty()) {
        const ValueKind kind = valueKind(option.placeholder);
        if (kind.file) {
          // -r demands a value and -F lets files through. The other kinds use -x, which is -r and
          // -f together, so no file names mix with the directories or words.
          script += " -r -F";
        } else if (kind.directory) {
          script += " -x -a '(__fish_complete_directories)'";
        } else if (!kind.words.empty()) {
          std::string words;
          for (const std::string& word : kind.words) words += (words.empty() ? "" : " ") + word;
          script += " -x -a '" + words + "'";
        } else {
          script += " -x";
        }
      }
      script += " -d '" + shortHelp(option.help) + "'\n";
    }
  }
  return script;
}

}  // namespace

// The match is exact and case-sensitive: "Bash" gives no shell.
std::optional<Shell> shellNamed(std::string_view name) {
  if (name == "bash") return Shell::Bash;
  if (name == "zsh") return Shell::Zsh;
  if (name == "fish") return Shell::Fish;
  return std::nullopt;
}

std::string completionScript(Shell shell, const std::vector<std::unique_ptr<Command>>& commands) {
  // Without a default label a compiler can warn when a Shell has no case here; the empty text
  // after the switch covers a value outside the enumerators.
  switch (shell) {
    case Shell::Bash: return bashScript(commands);
    case Shell::Zsh: return zshScript(commands);
    case Shell::Fish: return fishScript(commands);
  }
  return {};
}

}  // namespace cli
