#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>
#include <string_view>

#include "support/temporary_directory.hpp"

namespace testing_support {

// Why a check cannot run here: "xmllint is missing (Debian libxml2-utils)";
// empty when the program is installed.
inline std::string missingProgram(const std::string& program, std::string_view package) {
  if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0) return {};
  return program + " is missing (Debian " + std::string(package) + ")";
}

inline std::string missingXmllint() { return missingProgram("xmllint", "libxml2-utils"); }

// What xmllint says of a document that is not well-formed XML (an SVG
// picture, say); empty when it is. Needs xmllint (missingXmllint).
inline std::string xmlProblems(std::string_view document) {
  const TemporaryDirectory directory("teleopt-xml");
  const std::filesystem::path file = directory / "document.xml";
  const std::filesystem::path said = directory / "xmllint.txt";
  std::ofstream(file, std::ios::binary) << document;
  if (std::system(("xmllint --noout '" + file.string() + "' 2>'" + said.string() + "'").c_str()) == 0)
    return {};
  std::ifstream in(said);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.empty() ? "xmllint failed" : text;
}

}  // namespace testing_support
