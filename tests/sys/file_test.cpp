/*
 * Exercises files over real descriptors: the errors they report, partial and complete transfers,
 * and who closes what. Pipes supply the states a disk file rarely shows, such as empty, full and
 * ended. Non-blocking pipes let one thread see those states, while the large transfer needs a
 * second thread to drain the blocking pipe.
 */
#include "sys/file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>

#include "sys/system_failure.hpp"
#include "sys_fixture.hpp"

namespace {

struct FileTest : sys_testing::DirectoryTest {};

// Both ends of a pipe, as Files.
struct Pipe {
  // Both members start without a descriptor because pipe2 yields the two ends together, in the
  // constructor body.
  sys::File read{sys::FileDescriptor(), "read end"};
  sys::File write{sys::FileDescriptor(), "write end"};
  explicit Pipe(int flags = 0) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC | flags), 0);
    read = sys::File(sys::FileDescriptor(ends[0]), "read end");
    write = sys::File(sys::FileDescriptor(ends[1]), "write end");
  }
};

TEST_F(FileTest, FailuresNameTheOperationTheFileAndTheError) {
  // Turns a call's outcome into a comparable pair: operation and message, then the errno value. A
  // call that throws nothing gives "no failure" and 0, so a missing error fails the comparison.
  const auto failureOf = [](auto call) -> std::pair<std::string, int> {
    try {
      call();
    } catch (const sys::SystemFailure& failure) {
      return {failure.operation() + ": " + failure.what(), failure.error()};
    }
    return {"no failure", 0};
  };
  const std::string missing = at("missing").string();
  EXPECT_EQ(failureOf([&] { (void)sys::File::open(missing, O_RDONLY); }),
            std::pair(std::string("open: cannot open ") + missing + ": No such file or directory", ENOENT));
  EXPECT_EQ(failureOf([] { sys::File::open("/dev/full", O_WRONLY).writeAll("x"); }),
            std::pair(std::string("write: cannot write /dev/full: No space left on device"), ENOSPC));
  // The explicit length 3 keeps the zero byte in the name; a C string would stop at "a".
  EXPECT_EQ(failureOf([] { (void)sys::File::open(std::string("a\0b", 3), O_RDONLY); }).second, EINVAL);
  const sys::File folder = sys::File::open(directory().string(), O_RDONLY);
  std::array<char, 4> buffer{};
  EXPECT_EQ(failureOf([&] { (void)folder.readSome(buffer); }).second, EISDIR);
}

TEST_F(FileTest, ReadsWhatIsThereAndSaysWhenNothingIsYet) {
  Pipe pipe(O_NONBLOCK);
  std::array<char, 16> buffer{};
  EXPECT_EQ(pipe.read.readSome(buffer), std::nullopt);  // would block
  pipe.write.writeAll("abc");
  EXPECT_EQ(pipe.read.readSome(buffer), 3U);  // a partial read: what is there
  EXPECT_EQ(std::string(buffer.data(), 3), "abc");
  // With the only write end closed, an empty pipe reads as ended, 0, where it gave nullopt before.
  pipe.write.close();
  EXPECT_EQ(pipe.read.readSome(buffer), 0U);  // the end
}

TEST_F(FileTest, WritesSomeToAFullPipeAndAllOfALargeWrite) {
  Pipe full(O_NONBLOCK);
  const std::string block(1 << 16, 'b');
  // The loop stops at the first 0, which needs O_NONBLOCK: on a blocking pipe, the write would
  // wait for a reader.
  std::size_t taken = 0;
  while (const std::size_t written = full.write.writeSome(block)) taken += written;
  EXPECT_GT(taken, 0U);
  EXPECT_EQ(full.write.writeSome("x"), 0U);  // takes nothing now

  // 32 MB through a blocking pipe, read on the other side as it comes.
  Pipe pipe;
  const std::string large(32 << 20, 'L');
  std::string received;
  // The reader must run before writeAll, since a pipe holds far less than 32 MB and the writer
  // would block. Closing the write end then gives readFull its 0, without which join would never
  // return.
  std::thread reader([&] {
    std::array<char, 4096> buffer{};
    while (const std::size_t got = pipe.read.readFull(buffer)) received.append(buffer.data(), got);
  });
  pipe.write.writeAll(large);
  pipe.write.close();
  reader.join();
  EXPECT_EQ(received.size(), large.size());
  EXPECT_EQ(received, large);
}

TEST_F(FileTest, ClosesWhatItOwnsAndNotWhatItBorrows) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  { const sys::File borrowed = sys::File::borrowed(ends[1], "borrowed"); }
  EXPECT_EQ(::fcntl(ends[1], F_GETFD), FD_CLOEXEC);  // still open
  {
    sys::File replaced = sys::File::borrowed(ends[1], "borrowed");
    replaced = sys::File(sys::FileDescriptor(), "none");
  }
  EXPECT_EQ(::fcntl(ends[1], F_GETFD), FD_CLOEXEC);  // let go, not closed, when replaced
  { const sys::File owned(sys::FileDescriptor(ends[1]), "owned"); }
  // F_GETFD gives the flags of an open descriptor and -1 for a closed one.
  EXPECT_EQ(::fcntl(ends[1], F_GETFD), -1);
  ::close(ends[0]);
}

}  // namespace
