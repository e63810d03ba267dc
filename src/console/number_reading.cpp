/*
 * Turns a typed line into a float or a text answer; both functions keep no state and ignore
 * whatever follows the part they take.
 */
#include "console/number_reading.hpp"

#include <cmath>
#include <cstdlib>

#include "console/failure.hpp"

namespace console {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Half a unit beyond the largest float rounds to infinity.
constexpr double floatLimit = 0x1.ffffffp+127;

}  // namespace

float readNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n')) ++i;

  // Copy the longest prefix that makes a number, in the form strtod reads.
  std::string number;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) number += line[i++];
  bool digits = false;
  bool point = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (isDigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  // A lone sign or point has no digit and reads as 0, so strtod below gets at least one.
  if (!digits) return 0.0F;

  // strtod takes no D exponent, so the letter is rewritten as e: 1.5D2 becomes 1.5e2 and gives
  // 150.
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e' || line[i] == 'D' || line[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) exponent += line[j++];
    const std::size_t firstDigit = j;
    while (j < line.size() && isDigit(line[j])) exponent += line[j++];
    if (j > firstDigit) number += exponent;  // an exponent letter without digits is ignored
  }

  const double value = std::strtod(number.c_str(), nullptr);
  // The negated test also catches the infinity strtod returns for 1e999.
  if (!(std::fabs(value) < floatLimit)) throw EntryFailure("a number beyond the 32-bit range");
  return static_cast<float>(value);
}

std::string readText(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    // Commas survive inside quotes: "A,B",C gives A,B. Without a closing quote, find returns npos
    // and substr takes the rest.
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace console
