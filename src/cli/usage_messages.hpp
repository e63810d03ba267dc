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

// "unknown command 'fo'; did you mean fov?" when the first word that is no
// option names no command; nothing when it names one or there is none.
std::optional<std::string> unknownCommand(int argc, const char* const* argv,
                                          const std::vector<std::unique_ptr<Command>>& commands);

// CLI11's messages, as the program's own: one prefix, the unexpected
// arguments in the order typed, a missing command with the commands.
std::string parseFailureText(const CLI::ParseError& error, const CLI::App& app,
                             const std::vector<std::unique_ptr<Command>>& commands);

}  // namespace cli
