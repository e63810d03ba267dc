#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "chart/calculation_chart.hpp"

namespace chart_testing {

// The two example results, 1/2 inch in feet and 2/3 inch in metres.
inline void recordFeetExample(chart::CalculationChart& chart) {
  chart.recordCalculation({0.5F, 25.0F, 50.0F, 12.8F, 9.6F, "feet"});
}
inline void recordMetresExample(chart::CalculationChart& chart) {
  chart.recordCalculation({0.666667F, 50.0F, 20.0F, 3.52F, 2.64F, "metres"});
}

// A chart with n results; result i has a lens of i mm, so rows tell apart.
inline chart::CalculationChart chartWith(int results) {
  chart::CalculationChart chart;
  for (int i = 1; i <= results; ++i) {
    chart.recordCalculation({0.5F, static_cast<float>(i), 10.0F, 2.0F, 1.5F, "feet"});
  }
  return chart;
}

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory that is the current directory while the test runs.
class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "teleopt-chart-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    directory_ = name;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// An environment variable set (or unset) for one test and put back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

}  // namespace chart_testing
