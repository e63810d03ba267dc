#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// An environment variable as a test sets it, put back as it was afterwards.
class EnvironmentVariable {
 public:
  explicit EnvironmentVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) previous_ = value;
  }
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : EnvironmentVariable(name) {
    set(value);
  }
  ~EnvironmentVariable() { set(previous_); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  // Nothing unsets the variable.
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  void set(const char* value) { set(value ? std::optional<std::string>(value) : std::nullopt); }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

}  // namespace testing_support
