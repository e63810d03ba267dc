/*
 * Checks which paths open as regular files, directly or through a symbolic link, and that each
 * answer comes within a second. A table pairs each name with its expected outcome, and one loop
 * either reads the content back or expects a throw.
 */
#include "sys/regular_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "sys_fixture.hpp"

namespace fs = std::filesystem;

namespace {

struct RegularFileTest : sys_testing::DirectoryTest {};

TEST_F(RegularFileTest, OpensOnlyARegularFileAndNeverWaitsToRefuse) {
  // Nothing ever writes to this fifo, so an ordinary blocking open for reading would wait here.
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", at("link to a fifo"));
  fs::create_symlink("/dev/zero", at("link to dev zero"));
  fs::create_directory(at("directory"));
  sys_testing::writeBytes(at("plain"), "\"d/\"\r\n");
  fs::create_symlink("plain", at("link to a plain file"));
  const struct {
    std::string name;
    bool opens;
  } cases[] = {
      {"fifo", false},    {"link to a fifo", false}, {"link to dev zero", false},    {"directory", false},
      {"missing", false}, {"plain", true},           {"link to a plain file", true},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    if (c.opens) {
      const sys::File file = sys::openRegularFile(at(c.name).string());
      std::array<char, 64> buffer{};
      // The content is 6 bytes: two quotes, d, slash, carriage return and newline.
      EXPECT_EQ(file.readSome(buffer), 6U) << c.name;
      EXPECT_EQ(std::string(buffer.data(), 6), "\"d/\"\r\n") << c.name;
    } else {
      EXPECT_THROW(sys::openRegularFile(at(c.name).string()), std::system_error) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
}

}  // namespace
