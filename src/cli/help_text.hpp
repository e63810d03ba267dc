#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view programName = "teleopt-calc";

// Descriptions are wrapped to this width beside the option names.
inline constexpr std::size_t helpWidth = 48;

// What the program's own --help and --version say besides the commands.
extern const std::string_view programDescription;
extern const std::string_view programFooter;
// The footer with the address for bug reports, where the build names one.
std::string helpFooter();
std::string versionText();

// Words to lines of at most width characters; an example starts a line of
// its own, so that it can be read and copied whole.
std::string wrapped(std::string_view text, std::size_t width = helpWidth);

// The list of commands gives each its one-line summary, where CLI11 would
// give its whole description; the manual page is made from these lines.
class HelpFormatter : public CLI::Formatter {
 public:
  void summarise(std::string_view name, std::string_view summary) {
    summaries_.emplace(std::string(name), std::string(summary));
  }
  std::string make_subcommand(const CLI::App* sub) const override;

 private:
  std::map<std::string, std::string> summaries_;
};

}  // namespace cli
