#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch/byte_io.hpp"
#include "cli/commands/command.hpp"

namespace cli {

// Standard error that cannot be written loses its messages, never the run:
// the rows of a batch and the exit status still tell.
class ErrorsThatMayBeLost : public ByteSink {
 public:
  explicit ErrorsThatMayBeLost(ByteSink& errors) : errors_(errors) {}
  void write(std::string_view bytes) override;

 private:
  ByteSink& errors_;
};

// What is wrong with a command line before it is parsed, in the program's
// words: an option before the command ("options follow the command"), an
// unknown command or option with the nearest name ("did you mean fov?",
// "did you mean --distance?"), an option without its value or given twice,
// a flag given a value. Nothing when the parser may take it.
std::optional<std::string> commandLineSlip(int argc, const char* const* argv,
                                           const std::vector<std::unique_ptr<Command>>& commands);

// CLI11's messages, as the program's own: the unexpected arguments in the
// order typed, a missing command with the commands; never the parser's text.
std::string parseFailureText(const CLI::ParseError& error, const CLI::App& app,
                             const std::vector<std::unique_ptr<Command>>& commands);

}  // namespace cli
