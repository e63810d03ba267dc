#pragma once

#include <string>

namespace cli {

// The shortest text that reads back to the same float ("0.1", "12.8",
// "1e+20"), appended to out. The value is finite: every stored value is.
void appendShortestNumber(std::string& out, float x);
std::string shortestNumberText(float x);
// The same for a double.
void appendShortestNumber(std::string& out, double x);

}  // namespace cli
