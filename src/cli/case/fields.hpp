#pragma once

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
  // A float figure is written as the float it is, a double one (wide) as
  // the double: each its own shortest round-trip text.
  double number = 0;
  std::string_view text;  // a constant, or a view into the case's input
  bool flag = false;
  bool wide = false;

  static constexpr FieldValue none() { return {}; }
  static constexpr FieldValue of(float x) { return {Kind::Number, x, {}, false, false}; }
  static constexpr FieldValue of(double x) { return {Kind::Number, x, {}, false, true}; }
  static constexpr FieldValue of(std::string_view t) { return {Kind::Text, 0, t, false, false}; }
  static constexpr FieldValue flagOf(bool f) { return {Kind::Flag, 0, {}, f, false}; }
  // A number this case may not have.
  static constexpr FieldValue of(const float* x) { return x != nullptr ? of(*x) : none(); }
  static constexpr FieldValue of(const double* x) { return x != nullptr ? of(*x) : none(); }
};

// The figures of one case, in the order of the command's field names. The
// room grows to the widest case and is reused from case to case.
class Fields {
 public:
  void clear() { count_ = 0; }
  // Room for count more figures at the end, to be set through the pointer.
  FieldValue* append(std::size_t count) {
    if (values_.size() < count_ + count) values_.resize(count_ + count);
    FieldValue* at = values_.data() + count_;
    count_ += count;
    return at;
  }
  void push(const FieldValue& value) { *append(1) = value; }

  std::size_t size() const { return count_; }
  const FieldValue& operator[](std::size_t i) const { return values_[i]; }

 private:
  std::vector<FieldValue> values_;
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
