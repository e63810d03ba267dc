/*
 * Words the complaints about a command line that cannot be run, and keeps a failed write to the
 * error stream from ending the program. unknownCommand looks at the raw arguments alone, while
 * parseFailureText works from the error CLI11 threw and the state the app was left in. The typed
 * words that either quotes go through printable first.
 */
#include "cli/usage_messages.hpp"

#include <algorithm>

namespace cli {

void ErrorsThatMayBeLost::write(std::string_view bytes) {
  try {
    // Only IoFailure is dropped; any other exception still reaches the caller.
    errors_.write(bytes);
  } catch (const IoFailure&) {
  }
}

namespace {

// A word as typed, its control characters shown as '?'.
std::string printable(std::string_view word) {
  std::string text(word);
  for (char& c : text) {
    // The cast keeps UTF-8 bytes, which a signed char would place below the blank.
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  }
  return text;
}

// Edits from a to b, letters compared without case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // One row of the table is enough: after round i, row[j] holds the edits from the first i letters
  // of a to the first j of b. diagonal keeps the value of the round before that the loop has just
  // overwritten.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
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

// CLI11 alone would only say that a command is required.
std::optional<std::string> unknownCommand(int argc, const char* const* argv,
                                          const std::vector<std::unique_ptr<Command>>& commands) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with('-')) continue;
    const Command* nearest = nullptr;
    std::size_t nearestDistance = 3;  // more edits than this is another word
    for (const auto& command : commands) {
      if (command->name() == word) return std::nullopt;
      const std::size_t distance = editDistance(word, command->name());
      // Strictly less, so a suggestion is at most two edits away and the earlier command wins a
      // tie.
      if (distance < nearestDistance) {
        nearest = command.get();
        nearestDistance = distance;
      }
    }
    std::string message = "unknown command '" + printable(word) + "'";
    // A two-letter word two edits away could have been replaced whole, so it gets the list instead
    // of a guess.
    if (nearest != nullptr && nearestDistance < word.size()) {
      message += "; did you mean " + std::string(nearest->name()) + "?";
    } else {
      message += "; the commands are";
      for (const auto& command : commands)
        message += (&command == &commands.front() ? " " : ", ") + std::string(command->name());
    }
    return message;
  }
  return std::nullopt;
}

std::string parseFailureText(const CLI::ParseError& error, const CLI::App& app,
                             const std::vector<std::unique_ptr<Command>>& commands) {
  // Once a command was parsed, a RequiredError concerns something missing inside it, and CLI11's
  // own text is kept.
  if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    std::string text = "a command is required:";
    for (const auto& command : commands)
      text += (&command == &commands.front() ? " " : ", ") + std::string(command->name());
    return text;
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr) return error.what();
  // true also collects what the subcommands left over.
  const std::vector<std::string> extras = app.remaining(true);
  std::string text = extras.size() > 1 ? "unexpected arguments:" : "unexpected argument:";
  for (const std::string& extra : extras) text += " " + printable(extra);
  return text;
}

}  // namespace cli
