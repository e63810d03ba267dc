/*
 * Checks on real files that a replacement happens whole or not at all, and that no temporary file
 * stays behind. The first group of tests calls sys::replaceFile, which follows links to the file
 * they lead to; the second uses sys::DirectoryFiles, which takes names inside one directory and
 * puts its file in place of a link. There put hands over the bytes, and finish brings the last
 * files to their names. Most tests list the directory as well as reading the file, so a stray
 * entry fails them. Whatever changes the user or the limits of a process runs in a child.
 */
#include "sys/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "sys/signal_action.hpp"
#include "sys/system_failure.hpp"
#include "sys_fixture.hpp"

using sys_testing::fileBytes;
using sys_testing::inChild;
using sys_testing::writeBytes;
namespace fs = std::filesystem;

namespace {

// Eight bytes with quotes, a slash and a CR LF pair; the comparisons are exact, so a changed line
// ending would show.
const std::string newBytes = "\"new/\"\r\n";

struct ReplaceFileTest : sys_testing::DirectoryTest {};

TEST_F(ReplaceFileTest, ReplacesTheFileANameLeadsToAndKeepsTheLinks) {
  // given is the name passed to replaceFile and replaced the file that must end up with the bytes,
  // both relative to the case's root.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    const char* existing;                                    // a file there before, or null
    const char* given;
    const char* replaced;
  };
  // Has to name the same place as root in the loop below, since the absolute link holds this path.
  const std::string absolute = (directory() / "case" / "data" / "real.dat").string();
  const Case cases[] = {
      {"a new file", {}, nullptr, "lenses.dat", "lenses.dat"},
      {"an earlier file", {}, "lenses.dat", "lenses.dat", "lenses.dat"},
      {"a link beside its target", {{"lenses.dat", "real.dat"}}, "real.dat", "lenses.dat", "real.dat"},
      {"a relative link is relative to its own directory",
       {{"links/lenses.dat", "../data/real.dat"}},
       "data/real.dat",
       "links/lenses.dat",
       "data/real.dat"},
      {"a chain of links",
       {{"lenses.dat", "links/one"}, {"links/one", "two"}, {"links/two", "../data/real.dat"}},
       "data/real.dat",
       "lenses.dat",
       "data/real.dat"},
      {"an absolute link", {{"lenses.dat", absolute}}, "data/real.dat", "lenses.dat", "data/real.dat"},
      {"a link to nothing yet gets its target",
       {{"lenses.dat", "data/new.dat"}},
       nullptr,
       "lenses.dat",
       "data/new.dat"},
  };
  for (const Case& c : cases) {
    const fs::path root = directory() / "case";
    fs::remove_all(root);
    fs::create_directories(root / "links");
    fs::create_directories(root / "data");
    // A link holds its text unresolved, so each step counts from the link's own directory:
    // lenses.dat leads to links/one, that to links/two, and ../data/real.dat from there is
    // data/real.dat.
    for (const auto& [link, holds] : c.links) fs::create_symlink(holds, root / link);
    // The old text is longer than the eight new bytes, so writing over it without cutting it off
    // would leave a tail behind.
    if (c.existing != nullptr) writeBytes(root / c.existing, "old bytes, more of them than the new");
    const auto before = std::pair(entriesIn(root / "links"), entriesIn(root / "data"));
    const auto topBefore = entriesIn(root);

    sys::replaceFile((root / c.given).string(), newBytes);

    EXPECT_EQ(fileBytes(root / c.replaced), newBytes) << c.name;
    // symlink_status does not follow links, so this fails if the target itself has turned into
    // one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / c.replaced))) << c.name;
    for (const auto& [link, holds] : c.links) {
      EXPECT_TRUE(fs::is_symlink(root / link)) << c.name << ": " << link;
      EXPECT_EQ(fs::read_symlink(root / link), holds) << c.name << ": " << link;
    }
    // Nothing else came or went, and no temporary file is left.
    auto after = std::pair(entriesIn(root / "links"), entriesIn(root / "data"));
    auto topAfter = entriesIn(root);
    const std::string created = fs::path(c.replaced).filename().string();
    // A file that was not there before is the one allowed difference: it is taken out of the later
    // listing of its directory, data for data/new.dat and the root for lenses.dat, so that both
    // listings must then match.
    if (c.existing == nullptr) {
      (fs::path(c.replaced).parent_path() == "data" ? after.second : topAfter).erase(created);
    }
    EXPECT_EQ(after, before) << c.name;
    EXPECT_EQ(topAfter, topBefore) << c.name;
  }
}

TEST_F(ReplaceFileTest, KeepsTheModeOwnerAndGroupOfTheFileItReplaces) {
  const fs::path file = at("lenses.dat");
  // Under this mask an ordinary create with 0666 gives 0640, the mode expected below. The mask
  // belongs to the whole process, so it is put back straight after the call.
  const mode_t previousMask = ::umask(027);
  sys::replaceFile(file.string(), "first");
  ::umask(previousMask);
  // A new file gets what an ordinary create gives.
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // 0604 and 0750: the first replacement must not widen or narrow the odd mode, the second must
  // keep the execute bits.
  const struct {
    fs::perms mode;
  } modes[] = {{fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
               {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec}};
  for (const auto& m : modes) {
    fs::permissions(file, m.mode);
    sys::replaceFile(file.string(), newBytes);
    EXPECT_EQ(fileBytes(file), newBytes);
    EXPECT_EQ(fs::status(file).permissions(), m.mode);
  }
  if (::geteuid() != 0) return;  // only root can give a file away to try the rest
  // The process stays root here, so a newly made file would belong to root unless replaceFile
  // hands it over to the earlier owner and group.
  ASSERT_EQ(::chown(file.c_str(), sys_testing::nobodyUser, sys_testing::nobodyGroup), 0);
  sys::replaceFile(file.string(), "again");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, sys_testing::nobodyUser);
  EXPECT_EQ(status.st_gid, sys_testing::nobodyGroup);
}

TEST_F(ReplaceFileTest, AnyNameTheFileSystemTakesWorks) {
  // The temporary name must never be the one that is too long.
  for (const std::size_t length : {1, 2, 7, 8, 10, 249, 254, 255}) {
    const std::string name(length, 'n');
    // The first round creates the file and the second replaces it, so both paths meet each length.
    for (const char* bytes : {"created", "replaced"}) {
      EXPECT_NO_THROW(sys::replaceFile(at(name).string(), bytes)) << length;
      EXPECT_EQ(fileBytes(at(name)), bytes) << length;
      EXPECT_EQ(entriesIn(directory()), std::set<std::string>{name}) << length;
    }
    fs::remove(at(name));
  }
  // One byte beyond the 255 that the longest accepted name has: the call must throw and leave no
  // entry, not even a temporary one.
  EXPECT_THROW(sys::replaceFile(at(std::string(256, 'n')).string(), "x"), std::system_error);
  EXPECT_TRUE(entriesIn(directory()).empty());
}

// The cases are tried as an unprivileged user: root may write anything.
TEST_F(ReplaceFileTest, RefusesWhatTheUserMayNotReplaceAndChangesNothing) {
  struct Case {
    const char* name;
    // Plants the case's file at the given path, together with a target beside it where the case
    // needs a link.
    void (*make)(const fs::path& at);
    bool replaced;
  };
  const Case cases[] = {
      {"a writable file", [](const fs::path& at) { writeBytes(at, "old"); }, true},
      {"a write-protected file",
       [](const fs::path& at) {
         writeBytes(at, "old");
         fs::permissions(at, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       false},
      {"a link to a write-protected file",
       [](const fs::path& at) {
         writeBytes(at.string() + ".real", "old");
         fs::permissions(at.string() + ".real", fs::perms::owner_read);
         // The link holds a bare file name, which is looked up in the link's own directory.
         fs::create_symlink(at.filename().string() + ".real", at);
       },
       false},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }, false},
      {"a link to a FIFO",
       [](const fs::path& at) {
         ASSERT_EQ(::mkfifo((at.string() + ".fifo").c_str(), 0666), 0);
         fs::create_symlink(at.filename().string() + ".fifo", at);
       },
       false},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }, false},
  };
  // Nobody has to get through the test's directory to the case's own.
  fs::permissions(directory(), fs::perms::others_exec, fs::perm_options::add);
  for (const Case& c : cases) {
    const fs::path root = at("case");
    fs::remove_all(root);
    fs::create_directory(root);
    c.make(root / "lenses.dat");
    // As root the test gives the files and their directory to the user the child will become. That
    // user may then add and rename entries there, so a refusal has to come from the file itself
    // and not from the directory. lchown changes a link and not its target; the target is an entry
    // of its own in this loop.
    if (::geteuid() == 0) {
      for (const auto& entry : fs::directory_iterator(root)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), sys_testing::nobodyUser, sys_testing::nobodyGroup), 0);
      }
      ASSERT_EQ(::chown(root.c_str(), sys_testing::nobodyUser, sys_testing::nobodyGroup), 0);
    }
    const auto entriesBefore = entriesIn(root);
    const fs::file_type typeBefore = fs::symlink_status(root / "lenses.dat").type();
    // Giving up root applies to the whole process, so it happens in a child. The outcome is 0 for
    // replaced, 1 for a system error and 3 when the user could not be changed, which matches no
    // case.
    const int outcome = inChild([&] {
      if (!sys_testing::becomeUnprivileged()) return 3;
      try {
        sys::replaceFile((root / "lenses.dat").string(), newBytes);
        return 0;
      } catch (const std::system_error&) {
        return 1;
      }
    });
    EXPECT_EQ(outcome, c.replaced ? 0 : 1) << c.name;
    EXPECT_EQ(entriesIn(root), entriesBefore) << c.name;
    // Follows a link to its target, and only a regular file is read: opening a FIFO without a
    // writer would block the test.
    const fs::path real = fs::canonical(root / "lenses.dat");
    if (fs::is_regular_file(real)) {
      EXPECT_EQ(fileBytes(real), c.replaced ? newBytes : "old") << c.name;
    }
    // The type of the entry itself, without following: a link must still be a link and a FIFO
    // still a FIFO.
    EXPECT_EQ(fs::symlink_status(root / "lenses.dat").type(), typeBefore) << c.name;
  }
}

TEST_F(ReplaceFileTest, AWriteBeyondTheSizeLimitFailsAndLeavesTheEarlierFile) {
  const fs::path file = at("lenses.dat");
  writeBytes(file, "earlier");
  // The limit is set in a child so that it does not bind the test program's own writes.
  const int outcome = inChild([&] {
    // As the program starts: SIGXFSZ would otherwise end the process.
    sys::setProgramSignalDispositions();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The 100 bytes written below cross this limit of 16. Only the soft limit is lowered.
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      sys::replaceFile(file.string(), std::string(100, 'x'));
      return 0;
    } catch (const std::system_error& failure) {
      // Only EFBIG counts as the expected failure; another system error gives 2 and a write that
      // went through gives 0, and both fail the check.
      return failure.code().value() == EFBIG ? 1 : 2;
    }
  });
  EXPECT_EQ(outcome, 1);
  EXPECT_EQ(fileBytes(file), "earlier");
  EXPECT_EQ(entriesIn(directory()), std::set<std::string>{"lenses.dat"});
}

}  // namespace

namespace {

// Each test starts with an empty views directory and a file next to it that must keep its bytes.
struct DirectoryFilesTest : sys_testing::DirectoryTest {
  DirectoryFilesTest() {
    fs::create_directory(at("views"));
    writeBytes(at("outside.txt"), "outside");
  }
};

// Whatever is planted in the directory under a file's name, the new file
// takes that name there, and nothing outside the directory changes.
TEST_F(DirectoryFilesTest, AFileTakesItsNameInTheDirectoryAndNeverFollowsALink) {
  struct Case {
    const char* name;
    const char* link;  // what a symbolic link planted as views/pic.svg holds, or null
  };
  const std::string absolute = at("outside.txt").string();
  const Case cases[] = {
      {"no file there", nullptr},
      {"a link to a file outside", "../outside.txt"},
      {"an absolute link outside", absolute.c_str()},
      {"a link to nothing yet outside", "../made.txt"},
      {"a link inside", "other.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new directory, so the file put by the case before cannot pass for
    // this one's.
    fs::remove_all(at("views"));
    fs::create_directory(at("views"));
    writeBytes(at("views/other.svg"), "other");
    if (c.link != nullptr) fs::create_symlink(c.link, at("views/pic.svg"));
    {
      // The object is gone before the checks, so they see what remains after its destructor too.
      sys::DirectoryFiles files(at("views").string());
      files.put("pic.svg", newBytes);
      EXPECT_TRUE(files.finish().empty());
    }
    // Unlike replaceFile, which keeps the link and writes its target, the new file stands where
    // the link stood.
    EXPECT_FALSE(fs::is_symlink(at("views/pic.svg")));
    EXPECT_EQ(fileBytes(at("views/pic.svg")), newBytes);
    EXPECT_EQ(fileBytes(at("views/other.svg")), "other");
    EXPECT_EQ(fileBytes(at("outside.txt")), "outside");
    // Following the link to ../made.txt would have created this file.
    EXPECT_FALSE(fs::exists(at("made.txt")));
    EXPECT_EQ(entriesIn(at("views")), (std::set<std::string>{"other.svg", "pic.svg"}));
  }
}

TEST_F(DirectoryFilesTest, NothingIsReplacedBeforeItsGroupIsFlushedAndAnUnfinishedRunLeavesTheOldFiles) {
  writeBytes(at("views/pic.svg"), "old");
  fs::permissions(at("views/pic.svg"), fs::perms(0640));
  {
    // The block ends without finish, so the destructor has to drop both files that were put.
    sys::DirectoryFiles files(at("views").string());
    files.put("pic.svg", newBytes);
    files.put("new.svg", newBytes);
    // Two files do not fill a group, so the old bytes must still be readable and the new name
    // absent.
    EXPECT_EQ(fileBytes(at("views/pic.svg")), "old");
    EXPECT_FALSE(fs::exists(at("views/new.svg")));
  }
  EXPECT_EQ(entriesIn(at("views")), std::set<std::string>{"pic.svg"});
  EXPECT_EQ(fileBytes(at("views/pic.svg")), "old");

  // The same put, now finished: the bytes change, and the mode 0640 set above carries over to the
  // new file.
  sys::DirectoryFiles files(at("views").string());
  files.put("pic.svg", newBytes);
  EXPECT_TRUE(files.finish().empty());
  EXPECT_EQ(fileBytes(at("views/pic.svg")), newBytes);
  EXPECT_EQ(fs::status(at("views/pic.svg")).permissions(), fs::perms(0640));
}

TEST_F(DirectoryFilesTest, AFullGroupTakesItsPlaceWithoutWaitingForTheEnd) {
  sys::DirectoryFiles files(at("views").string());
  // Puts one file more than a group holds. With a group of 4 the names would be 0 to 4: 0 to 3
  // fill the group, and 4 is left waiting for finish.
  for (std::size_t i = 0; i <= sys::DirectoryFiles::groupSize; ++i) files.put(std::to_string(i), "x");
  EXPECT_EQ(fileBytes(at("views/0")), "x");
  EXPECT_FALSE(fs::exists(at("views/" + std::to_string(sys::DirectoryFiles::groupSize))));
  EXPECT_TRUE(files.finish().empty());
  EXPECT_EQ(entriesIn(at("views")).size(), sys::DirectoryFiles::groupSize + 1);
}

TEST_F(DirectoryFilesTest, RefusesANameItMayNotTakeAndChangesNothing) {
  fs::create_directory(at("views/dir.svg"));
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"dir.svg", "cannot replace views/dir.svg: Is a directory"},
      {"../outside.txt", "cannot replace views/../outside.txt: Invalid argument"},
      {"", "cannot replace views/: Invalid argument"},
      {"..", "cannot replace views/..: Invalid argument"},
  };
  // The path is relative because the expected messages repeat it as given; this needs the test's
  // directory to be the current one.
  sys::DirectoryFiles files("views");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // A bad name must fail here, at put, and not later in finish. The same object takes all the
      // cases, so one refusal must not spoil the next call.
      files.put(c.name, newBytes);
      ADD_FAILURE() << "no failure";
    } catch (const sys::SystemFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
  // After nothing but refusals there is nothing left to put in place, so finish must return an
  // empty result and the directory keep its one entry.
  EXPECT_TRUE(files.finish().empty());
  EXPECT_EQ(entriesIn(at("views")), std::set<std::string>{"dir.svg"});
  EXPECT_EQ(fileBytes(at("outside.txt")), "outside");
}

}  // namespace
