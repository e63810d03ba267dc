#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One figure of a result: a number, a text, a yes/no flag, or nothing (a
// distance at infinity, a figure this case has not got).
struct FieldValue {
  enum class Kind { Null, Number, Text, Flag };
  Kind kind = Kind::Null;
  float number = 0;
  std::string_view text;  // a constant, or a view into the case's input
  bool flag = false;
};

// The figures of one case, in the order of the command's field names. No
// case has more than this many.
class Fields {
 public:
  static constexpr std::size_t capacity = 32;

  void clear() { count_ = 0; }
  void number(float x) { push({FieldValue::Kind::Number, x, {}, false}); }
  void text(std::string_view t) { push({FieldValue::Kind::Text, 0, t, false}); }
  void flag(bool f) { push({FieldValue::Kind::Flag, 0, {}, f}); }
  void null() { push({}); }
  void optionalNumber(const float* x) { x ? number(*x) : null(); }

  std::size_t size() const { return count_; }
  const FieldValue& operator[](std::size_t i) const { return values_[i]; }

 private:
  void push(const FieldValue& value) {
    if (count_ < capacity) values_[count_++] = value;
  }

  std::array<FieldValue, capacity> values_{};
  std::size_t count_ = 0;
};

// The names of a command's fields for one run (the units are in them). The
// first echoCount repeat the case's inputs; JSON has them, CSV has the input
// columns themselves instead.
struct FieldNames {
  std::vector<std::string> names;
  std::size_t echoCount = 0;

  void echo(std::string name) {
    names.push_back(std::move(name));
    echoCount = names.size();
  }
  void result(std::string name) { names.push_back(std::move(name)); }
};

}  // namespace cli
