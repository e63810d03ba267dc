#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands/command.hpp"

namespace cli {

// The shells teleopt-calc's completions are written for.
enum class Shell { Bash, Zsh, Fish };

std::optional<Shell> shellNamed(std::string_view name);

// The completion script of one shell, made from the commands' tables: the
// commands with their summaries, each command's options (old names left
// out) with the first words of their help, and the values an option takes
// where there are few (metres|feet), or a file or a directory.
std::string completionScript(Shell shell, const std::vector<std::unique_ptr<Command>>& commands);

}  // namespace cli
