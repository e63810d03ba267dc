#include "format/number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace format {
namespace {

constexpr int kSignificantDigits = 16;

// A field is part of a template, so it is never longer than one.
constexpr std::size_t kMaxFieldWidth = 255;

// |x| rounded to 16 significant digits: digits[0] (never '0') stands at
// 10^exponent, the next ones below it; trailing zeros are dropped. Zero has
// no digits.
struct Decimal16 {
  bool negative = false;  // -0 is not negative
  int count = 0;
  int exponent = 0;
  std::array<char, kSignificantDigits> digits{};
};

// Every float is exactly a double, and to_chars with a precision rounds the
// exact binary value correctly, ties to even, like glibc's "%.15e": 999.96 is
// stored as exactly 999.96002197265625 and is written 999.9600219726562, as
// the overflow form of 999.96 needs. to_chars is used rather than printf because it ignores the
// locale's decimal point.
Decimal16 decimal16(float x) {
  if (!std::isfinite(x)) {
    throw std::invalid_argument("format: cannot write a number that is not finite");
  }
  Decimal16 d;
  d.negative = x < 0;
  if (x == 0) {
    return d;
  }

  // "d.<15 digits>e±NN"; a carry out of the first digit is already in the
  // exponent (9.9999999999999995 comes out as 1.000000000000000e+01).
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::to_chars(std::begin(text), std::end(text), std::fabs(static_cast<double>(x)),
                                          std::chars_format::scientific, kSignificantDigits - 1);
  if (error != std::errc{}) {
    throw std::invalid_argument("format: number conversion failed");
  }
#else
  // Emscripten's library has no floating to_chars; the page's printf has
  // only the "C" locale and rounds the same.
  const int size =
      std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, std::fabs(static_cast<double>(x)));
  if (size < 0 || static_cast<std::size_t>(size) >= sizeof text) {
    throw std::invalid_argument("format: number conversion failed");
  }
  const char* end = text + size;
#endif
  d.digits[0] = text[0];
  std::copy_n(text + 2, kSignificantDigits - 1, d.digits.begin() + 1);
  const char* exponentText = text + 2 + (kSignificantDigits - 1) + 1;  // after the 'e'
  int exponent = 0;
  for (const char* c = exponentText + 1; c < end; ++c) {
    exponent = 10 * exponent + (*c - '0');
  }
  d.exponent = *exponentText == '-' ? -exponent : exponent;

  d.count = kSignificantDigits;
  while (d.digits[static_cast<std::size_t>(d.count - 1)] == '0') {
    --d.count;
  }
  return d;
}

// The plain number text after its sign position: digits, point or exponent,
// and the trailing blank.
void appendUnsignedText(std::string& out, const Decimal16& d) {
  const std::string_view digits(d.digits.data(), static_cast<std::size_t>(d.count));
  // The choice of form is made on the rounded value, so that no form ever
  // needs 17 digits; no float is near enough to 10^16 or 0.1 for it to matter.
  if (d.count == 0) {
    out += '0';
  } else if (d.exponent >= kSignificantDigits || d.exponent < -1) {
    out += digits[0];
    if (d.count > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += d.exponent < 0 ? '-' : '+';
    // Three digits always suffice for floats (E+038 to E-045).
    const int magnitude = std::abs(d.exponent);
    out += static_cast<char>('0' + magnitude / 100);
    out += static_cast<char>('0' + magnitude / 10 % 10);
    out += static_cast<char>('0' + magnitude % 10);
  } else if (d.exponent >= 0) {
    const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
    out += digits.substr(0, integerDigits);
    if (digits.size() < integerDigits) {
      out.append(integerDigits - digits.size(), '0');
    } else if (digits.size() > integerDigits) {
      out += '.';
      out += digits.substr(integerDigits);
    }
  } else {  // 0.1 <= |x| < 1: no "0" before the point
    out += '.';
    out += digits;
  }
  out += ' ';
}

struct FieldShape {
  int width = 0;
  int integerPositions = 0;
  int decimalPlaces = 0;
};

// A field is "#" characters with at most one "." among them. A second point
// has no meaning, so "##.#.#" is refused rather than guessed at.
FieldShape fieldShape(std::string_view field) {
  if (field.size() > kMaxFieldWidth) {
    throw std::invalid_argument("format: numeric field longer than 255 characters");
  }
  FieldShape shape;
  bool afterPoint = false;
  for (const char c : field) {
    if (c == '#') {
      ++(afterPoint ? shape.decimalPlaces : shape.integerPositions);
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      throw std::invalid_argument("format: not a numeric field: \"" + std::string(field) + "\"");
    }
  }
  if (shape.integerPositions + shape.decimalPlaces == 0) {
    throw std::invalid_argument("format: numeric field without a digit position");
  }
  shape.width = static_cast<int>(field.size());
  return shape;
}

// The digits of a Decimal16 by power of ten, cut after 10^lowest and rounded
// half away from zero there, carrying to the left as far as needed.
class RoundedDigits {
 public:
  RoundedDigits(const Decimal16& d, int lowest) : d_(d) {
    roundUp_ = exactDigit(lowest - 1) >= 5;
    carryTo_ = lowest;
    while (roundUp_ && exactDigit(carryTo_) == 9) {
      ++carryTo_;
    }
  }

  // The digit at 10^power, for power >= lowest.
  int digit(int power) const {
    if (!roundUp_ || power > carryTo_) {
      return exactDigit(power);
    }
    return power == carryTo_ ? exactDigit(power) + 1 : 0;
  }

  // The number of integer digits after rounding; 0 below 1.
  int integerDigitCount() const {
    int top = d_.count == 0 ? -1 : d_.exponent;
    if (roundUp_) {
      top = std::max(top, carryTo_);
    }
    return top >= 0 ? top + 1 : 0;
  }

 private:
  int exactDigit(int power) const {
    const int i = d_.exponent - power;
    return i >= 0 && i < d_.count ? d_.digits[static_cast<std::size_t>(i)] - '0' : 0;
  }

  const Decimal16& d_;
  bool roundUp_ = false;
  // With roundUp_: the power whose digit takes the 1; the 9s below it become 0.
  int carryTo_ = 0;
};

void appendPlainNumberText(std::string& out, float x) {
  const Decimal16 d = decimal16(x);
  out += d.negative ? '-' : ' ';
  appendUnsignedText(out, d);
}

}  // namespace

std::string plainNumberText(float x) {
  std::string text;
  appendPlainNumberText(text, x);
  return text;
}

// The sign is the value's, not the rounded digits': -1e-30 into "##.##" is
// "-0.00", and into "#.##" it overflows, as the minus finds no free position.
// Negative zero is not negative and gives "0.00".
void appendNumericField(std::string& out, std::string_view field, float x) {
  const FieldShape shape = fieldShape(field);
  const Decimal16 d = decimal16(x);
  const RoundedDigits digits(d, -shape.decimalPlaces);

  // Built from the right, in place: decimal places, point, integer digits,
  // minus; the positions left over stay blank.
  const std::size_t start = out.size();
  out.append(static_cast<std::size_t>(shape.width), ' ');
  char* const first = out.data() + start;
  char* cell = first + shape.width;
  for (int power = -shape.decimalPlaces; power < 0; ++power) {
    *--cell = static_cast<char>('0' + digits.digit(power));
  }
  if (shape.decimalPlaces > 0) {
    *--cell = '.';
  }
  const int integerDigits = digits.integerDigitCount();
  // Below 1, a single "0" stands before the point when there is room for it.
  const int written = integerDigits > 0 ? integerDigits : std::min(shape.integerPositions, 1);
  const int needed = written + (d.negative ? 1 : 0);
  if (integerDigits > shape.integerPositions || needed > cell - first) {
    out.resize(start);
    out += '%';
    if (d.negative) {
      out += '-';
    }
    appendUnsignedText(out, d);
    return;
  }
  for (int power = 0; power < written; ++power) {
    *--cell = static_cast<char>('0' + digits.digit(power));
  }
  if (d.negative) {
    *--cell = '-';
  }
}

std::string fillNumericField(std::string_view field, float x) {
  std::string text;
  appendNumericField(text, field, x);
  return text;
}

}  // namespace format
