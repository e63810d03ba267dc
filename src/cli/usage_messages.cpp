/*
 * Words the messages for a command line that cannot be used. The slips are looked for in the raw
 * arguments before CLI11 parses them: first the words before the command, then the command's name,
 * then its options from left to right, and the first slip found is the one told. What passes here
 * may still fail in the parser, and that failure is worded from the parsed app. The commands' own
 * option tables drive the checks, so both follow the same names.
 */
#include "cli/usage_messages.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "cli/command_line.hpp"

namespace cli {

// Only a failed write is swallowed; any other exception still reaches the caller.
void ErrorsThatMayBeLost::write(std::string_view bytes) {
  try {
    errors_.write(bytes);
  } catch (const IoFailure&) {
  }
}

namespace {

// A word as typed, its control characters shown as '?'.
std::string printable(std::string_view word) {
  std::string text(word);
  for (char& c : text) {
    // The cast keeps bytes from 128 up, so UTF-8 letters pass unchanged where a signed char would
    // compare below the blank.
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  }
  return text;
}

// Edits from a to b, letters compared without case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // One row of the edit table is enough: before round i it holds the distances from the first i -
  // 1 letters of a to each beginning of b. Two swapped letters count as two edits, so "fvo" is 2
  // from "fov".
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left, saved because the row is overwritten as it is read.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] =
          std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

namespace {

// The name the word is a slip of: fewer edits than three, and fewer than the
// word has letters. Empty when none is near.
std::string nearestName(std::string_view word, const std::vector<std::string>& names) {
  std::string nearest;
  std::size_t nearestDistance = 3;
  for (const std::string& name : names) {
    const std::size_t distance = editDistance(word, name);
    // Strictly less, so of two names equally near the first listed wins.
    if (distance < nearestDistance) {
      nearest = name;
      nearestDistance = distance;
    }
  }
  // A two-letter word at distance 2 shares nothing with the name, so it gets no suggestion; at
  // distance 1 it does.
  return nearestDistance < word.size() ? nearest : std::string();
}

std::string commandList(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string list;
  // The list begins with a blank, so the text before it ends without one.
  for (const auto& command : commands) list += (list.empty() ? " " : ", ") + std::string(command->name());
  return list;
}

bool isHelp(std::string_view word) { return word == "-h" || word == "--help"; }

// "--lens=8" is --lens.
std::string_view optionWord(std::string_view word) { return word.substr(0, word.find('=')); }

std::string unknownCommandText(std::string_view word, const std::vector<std::unique_ptr<Command>>& commands) {
  std::vector<std::string> names;
  names.reserve(commands.size());
  for (const auto& command : commands) names.emplace_back(command->name());
  std::string message = "unknown command '" + printable(word) + "'";
  const std::string nearest = nearestName(word, names);
  if (!nearest.empty()) return message + "; did you mean " + nearest + "?";
  return message + "; the commands are" + commandList(commands);
}

// Before the command only the program's own options are taken; before is
// what was typed there.
std::string misplacedText(std::string_view word, std::string_view before, const Command* command,
                          const std::vector<std::unique_ptr<Command>>& commands) {
  const std::string_view name = optionWord(word);
  // The options of all commands are searched, not just those of the command typed, since the aim
  // here is to tell a misplaced option from an unknown one. Short names are not looked up.
  for (const auto& each : commands) {
    for (const CommandLineOption& option : commandLineOptions(*each)) {
      if (name == "--" + option.name) {
        return "options follow the command: teleopt-calc " +
               (command != nullptr ? std::string(command->name()) : std::string("COMMAND")) + " " +
               printable(before);
      }
    }
  }
  std::string message = "unknown option " + printable(name);
  const std::string nearest = nearestName(name, {"--help", "--version"});
  if (!nearest.empty()) return message + "; did you mean " + nearest + "?";
  return message + "; options follow the command, and before it only --help and --version are taken";
}

// The options of one command, after its name.
std::optional<std::string> optionSlip(const Command& command, int from, int argc, const char* const* argv) {
  // Walks the words after the command as the parser would, stepping over each option's value, and
  // returns the first slip. Old names are accepted but left out of the suggestions.
  const std::vector<CommandLineOption> options = commandLineOptions(command);
  std::vector<std::string> shown{"--help"};
  for (const CommandLineOption& option : options) {
    if (option.oldNameOf.empty()) shown.push_back("--" + option.name);
  }
  std::vector<std::pair<std::string, std::string_view>> seen;  // each option meant, as first typed
  for (int i = from; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;  // what follows is the parser's to refuse
    if (!word.starts_with('-') || word == "-" || isHelp(word)) continue;  // the parser's to take or refuse
    const std::string_view name = optionWord(word);
    const CommandLineOption* found = nullptr;
    for (const CommandLineOption& option : options) {
      if (name == "--" + option.name || (option.shortName != 0 && name == std::string{'-', option.shortName}))
        found = &option;
    }
    if (found == nullptr) {
      std::string message = "unknown option " + printable(name);
      const std::string nearest = nearestName(name, shown);
      if (!nearest.empty()) {
        message += "; did you mean ";
        return message + nearest + "?";
      }
      message += "; teleopt-calc ";
      message += command.name();
      return message + " --help lists its options";
    }
    // An old name and its present one count as the same option, so giving both is giving it twice.
    const std::string& meant = found->oldNameOf.empty() ? found->name : found->oldNameOf;
    const auto before =
        std::find_if(seen.begin(), seen.end(), [&](const auto& each) { return each.first == meant; });
    if (before != seen.end()) {
      if (before->second == name) return printable(name) + " is given twice";
      if (found->shortName != 0) return "--" + meant + " is given twice, once as -" + found->shortName;
      // One of the two words is the present name; the other is the old one to point out.
      const std::string_view old = before->second == "--" + meant ? name : before->second;
      return "--" + meant + " is given twice: " + printable(old) + " is its old name";
    }
    seen.emplace_back(meant, name);
    // The name is shorter than the word only when an '=' was cut off: "--lens=8" leaves 6 of 8
    // characters.
    const bool inline_value = name.size() < word.size();
    if (found->placeholder.empty()) {
      if (inline_value) return printable(name) + " takes no value";
      continue;
    }
    if (inline_value) continue;
    // A value may start with a dash (--tilt -5, --batch -), not with two.
    if (i + 1 == argc || (std::string_view(argv[i + 1]).starts_with("--") && argv[i + 1][2] != '\0'))
      return printable(name) + " needs its value (" + found->placeholder + ")";
    // Steps over the value, so that the -5 of "--tilt -5" is not taken for an option.
    ++i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> commandLineSlip(int argc, const char* const* argv,
                                           const std::vector<std::unique_ptr<Command>>& commands) {
  // Starts after the program's name and stops at the first word that is not an option. A lone "-"
  // counts as such a word.
  int at = 1;
  std::string_view misplaced;
  for (; at < argc; ++at) {
    const std::string_view word = argv[at];
    if (!word.starts_with('-') || word == "-") break;
    if (!isHelp(word) && word != "--version" && misplaced.empty()) misplaced = word;
  }
  const auto named = [&commands](std::string_view word) -> const Command* {
    for (const auto& each : commands) {
      if (each->name() == word) return each.get();
    }
    return nullptr;
  };
  if (!misplaced.empty()) {
    const Command* command = nullptr;
    std::string before;
    // Gathers everything typed before the command, values too, so the message can show the line
    // put right: "--lens 8 fov" gives "teleopt-calc fov --lens 8". If no command is found, all the
    // words are gathered.
    for (int i = 1; i < argc && command == nullptr; ++i) {
      command = named(argv[i]);
      if (command == nullptr) before += (before.empty() ? "" : " ") + std::string(argv[i]);
    }
    return misplacedText(misplaced, before, command, commands);
  }
  // Nothing but help or version options, or no words at all: left to the parser.
  if (at == argc) return std::nullopt;
  const Command* command = named(argv[at]);
  if (command == nullptr) return unknownCommandText(argv[at], commands);
  return optionSlip(*command, at + 1, argc, argv);
}

std::string parseFailureText(const CLI::ParseError& error, const CLI::App& app,
                             const std::vector<std::unique_ptr<Command>>& commands) {
  // Tested first, because the last line takes the front of this list and needs one to be there.
  if (app.get_subcommands().empty()) return "a command is required:" + commandList(commands);
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // True makes CLI11 gather the leftovers of the subcommands as well as the app's own.
    const std::vector<std::string> extras = app.remaining(true);
    std::string text = extras.size() > 1 ? "unexpected arguments:" : "unexpected argument:";
    for (const std::string& extra : extras) text += " " + printable(extra);
    return text;
  }
  const std::string name = app.get_subcommands().front()->get_name();
  return "the command line cannot be read; teleopt-calc " + name + " --help lists its options";
}

}  // namespace cli
