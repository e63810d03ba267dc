#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "cli/batch/byte_io.hpp"

namespace testing_support {

// A start, then one byte for ever: an input whose record never ends. A
// reader that never reports it would never end the test either, so the
// source gives up after 64 MiB and says so.
class EndlessSource : public cli::ByteSource {
 public:
  EndlessSource(std::string start, char filler) : start_(std::move(start)), filler_(filler) {}
  std::size_t read(std::span<char> into) override {
    if (given_ > (std::size_t{64} << 20)) {
      ADD_FAILURE() << "read on for 64 MiB without reporting";
      return 0;
    }
    for (char& byte : into) {
      byte = given_ < start_.size() ? start_[given_] : filler_;
      ++given_;
    }
    return into.size();
  }

 private:
  std::string start_;
  char filler_;
  std::size_t given_ = 0;
};

}  // namespace testing_support
