#include "cli/help_text.hpp"

#include <utility>

#include "version.hpp"

namespace cli {

const std::string_view programDescription =
    "teleopt-calc: CCTV lens calculations from the command line, one case or many";

const std::string_view programFooter =
    "Distances and object sizes are in metres, or feet with --units feet; lenses and\n"
    "sensors in mm. Every command but planner takes --json or --csv for its output and\n"
    "--batch FILE for many cases; COMMAND --help explains its options, which follow the\n"
    "command.\n"
    "\n"
    "Exit status:\n"
    "  0  every case succeeded\n"
    "  1  some case, batch row or camera failed (the others were still written), or\n"
    "     output could not be written; for planner, its page was not found or opened\n"
    "  2  a bad command line, whatever is wrong with it: an unknown option, a value\n"
    "     that cannot be read, a missing option, a batch that cannot be opened\n"
    "\n"
    "Examples:\n"
    "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
    "  teleopt-calc fov --batch site.csv --csv > site-fov.csv\n"
    "  teleopt-calc dori --format 1/2.8 --resolution 3840x2160 --lens 6 --standard 2014\n"
    "  teleopt-calc planner depot-grid.geojson --open";

std::string helpFooter() {
  std::string footer(programFooter);
  if (!teleopt::bugAddress.empty()) footer += "\n\nReport bugs to " + std::string(teleopt::bugAddress) + ".";
  return footer;
}

std::string versionText() {
  std::string text = std::string(programName) + " " + std::string(teleopt::version) + "\n";
  if (!teleopt::copyright.empty()) text += std::string(teleopt::copyright) + ".\n";
  return text +
         "License MIT (Expat): /usr/share/doc/teleopt/copyright holds its terms.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.";
}

std::string wrapped(std::string_view text, std::size_t width) {
  constexpr std::string_view exampleMark = " Example: ";
  // The blank before the mark is dropped, so the second part starts with "Example:" and cannot
  // match at its own start; each call gets a shorter text and the recursion ends.
  if (const std::size_t example = text.find(exampleMark); example != std::string_view::npos)
    return wrapped(text.substr(0, example), width) + "\n" + wrapped(text.substr(example + 1), width);
  std::string out;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // The 1 is the blank before the word: at width 48, a line of 40 takes a word of 7 but not one
    // of 8. A word longer than the width is never split and overruns its line.
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return out;
}

namespace {

// The name in a column of the given width, the summary beside it, as CLI11
// lays out the rows of its own lists.
std::string listedCommand(const std::string& name, const std::string& summary, std::size_t width) {
  std::string row = "  " + name;
  // A name that fills the column would touch its summary, so the summary moves to the next line,
  // indented to the same column.
  if (!summary.empty() && row.size() >= width) {
    row += '\n';
    row.append(width, ' ');
  } else if (row.size() < width) {
    row.resize(width, ' ');
  }
  for (const char c : summary) {
    row += c;
    // Later lines of a summary start under its first.
    if (c == '\n') row.append(width, ' ');
  }
  return row + '\n';
}

}  // namespace

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  const auto summary = summaries_.find(sub->get_name());
  // A command without a summary keeps CLI11's own row.
  if (summary == summaries_.end()) return CLI::Formatter::make_subcommand(sub);
  return listedCommand(sub->get_display_name(true), summary->second, get_column_width());
}

}  // namespace cli
