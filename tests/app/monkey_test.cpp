// A seeded monkey: random keys and typed lines of every shape, from start-up,
// through every page, with the invariants checked at every wait.
//
// TELEOPT_MONKEY_SEED=<number> repeats one run with another seed.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/program_flow.hpp"
#include "support/screen_dump.hpp"
#include "support/temporary_directory.hpp"

using console::KeyCode;
using testing_support::ProgramFlow;
using testing_support::rowText;
using Kind = console::ScriptedTerminal::WaitKind;

namespace {

constexpr std::uint64_t defaultSeed = 0x7e1e0e7;
constexpr long keysPerRun = 200000;
// Waits in a row without a key taken: a page that pauses for ever.
constexpr int mostWaitsWithoutKey = 10000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
// Wall-clock bound of one run; a hang with no wait at all trips the watchdog.
constexpr auto runLimit = sanitized ? std::chrono::seconds(60) : std::chrono::seconds(5);
constexpr auto watchdogLimit = std::chrono::seconds(300);

// splitmix64: the same stream for a seed on every compiler and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& among(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

// Any printable character but '/': a typed export directory stays inside the
// working directory unless a line below chooses "sub/" on purpose.
char printable(Random& random) {
  for (;;) {
    const char c = static_cast<char>(32 + random.below(95));
    if (c != '/') return c;
  }
}

std::string digits(Random& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
  return text;
}

std::string ordinaryNumber(Random& random) {
  std::string text = std::to_string(1 + random.below(random.chance(50) ? 50 : 2000));
  if (random.chance(50)) text += "." + digits(random, 1 + random.below(3));
  return text;
}

// Answers for the directory page: one to export into, one that does not
// exist, one whose export file cannot be put in place, odd quoting.
constexpr std::array<std::string_view, 8> exportDirectories{"sub/",    "\"sub/\"",  "missing/", "blocked",
                                                            "\"a,b\"", "  sub/ ,x", "\"",       "sub"};

// One typed line, without its Enter.
std::string typedLine(Random& random) {
  static constexpr std::array<std::string_view, 22> lenses{
      "2.8", "3.5", "4",   "4.8", "6",   "8",   "12",  "16", "25",    "35",    "50",
      "75",  "100", "150", "300", "400", "401", "0.9", "1",  "399.9", "400.1", "1000"};
  static constexpr std::array<std::string_view, 9> zeros{"0",  "0.0", "-0", "+0", "0e0",
                                                         ".0", "0.",  "",   "000"};
  static constexpr std::array<std::string_view, 14> huge{
      "1e38",  "-1e38", "3.4e38", "3.4028235e38", "3.4028236e38", "3.5e38", "1e39",
      "-1e39", "1D39",  "1e308",  "1e309",        "9e99999",      "1.7e38", "99999999999"};
  static constexpr std::array<std::string_view, 10> tiny{
      "1e-40", "1e-45", "-1e-45", "1.4e-45", "1e-46", "1e-38", "1.2e-38", "1e-300", "1e-99999", "0.000001"};
  static constexpr std::array<std::string_view, 17> odd{"12abc", "5e",  "5e+",   "5e-",  "1,5", "2.5E1",
                                                        "  7",   "7 8", "1e1e1", "1..2", "-.5", "+.5",
                                                        ".",     "-",   "e5",    "\t9",  "2d-1"};
  const int roll = random.below(100);
  if (roll < 35) return ordinaryNumber(random);
  if (roll < 50) return std::string(random.among(lenses));
  if (roll < 58) return std::string(random.among(zeros));
  if (roll < 65) return "-" + ordinaryNumber(random);
  if (roll < 72) return std::string(random.among(huge));
  if (roll < 79) return std::string(random.among(tiny));
  if (roll < 83) {
    std::string text = (random.chance(20) ? "-" : "") + digits(random, 20 + random.below(280));
    if (random.chance(50)) text.insert(1 + static_cast<std::size_t>(random.below(15)), ".");
    return text;
  }
  if (roll < 90) {
    if (random.chance(50)) {
      return ordinaryNumber(random) +
             std::string(1 + random.below(5), static_cast<char>('a' + random.below(26)));
    }
    return std::string(random.among(odd));
  }
  if (roll < 93) {
    // One past the longest line the editor takes.
    return std::string(256, random.chance(50) ? '9' : printable(random));
  }
  if (random.chance(40)) return std::string(random.among(exportDirectories));
  std::string text;
  for (int i = random.below(20); i >= 0; --i) text += printable(random);
  return text;
}

char eitherCase(Random& random, char lower) {
  return lower >= 'a' && lower <= 'z' && random.chance(50) ? static_cast<char>(lower - 'a' + 'A') : lower;
}

KeyCode singleKey(Random& random) {
  // The keys the pages offer, so the monkey gets everywhere.
  static constexpr std::string_view programKeys = "123456cxhidfmswab    ";
  static constexpr std::array<unsigned char, 22> scans{
      KeyCode::F1,   KeyCode::F2,   KeyCode::F3,       KeyCode::F4,    KeyCode::F5,     KeyCode::F6,
      KeyCode::F7,   KeyCode::F8,   KeyCode::F9,       KeyCode::F10,   KeyCode::F11,    KeyCode::F12,
      KeyCode::Home, KeyCode::Up,   KeyCode::Left,     KeyCode::Left,  KeyCode::PageUp, KeyCode::Right,
      KeyCode::End,  KeyCode::Down, KeyCode::PageDown, KeyCode::Delete};
  // Per ten thousand. q and p end the program from the menu, so they are
  // rare enough that a run records well over 15 results.
  const int roll = random.below(10000);
  if (roll < 5800) {
    return KeyCode::character(eitherCase(
        random, programKeys[static_cast<std::size_t>(random.below(static_cast<int>(programKeys.size())))]));
  }
  if (roll < 6400) return KeyCode::character(KeyCode::enter);
  if (roll < 6440) return KeyCode::character(eitherCase(random, 'q'));
  if (roll < 6445) return KeyCode::character(random.chance(80) ? 'p' : 'P');
  if (roll < 7400) return KeyCode::character(printable(random));
  if (roll < 8000) return KeyCode::character(static_cast<char>('0' + random.below(10)));
  if (roll < 8600) {
    static constexpr std::array<char, 3> editing{KeyCode::escape, KeyCode::backspace, 127};
    return KeyCode::character(random.among(editing));
  }
  if (roll < 9800) return KeyCode::extended(random.among(scans));
  // Control characters and bytes above 127.
  return KeyCode::character(
      static_cast<char>(random.chance(50) ? 1 + random.below(31) : 128 + random.below(128)));
}

// The screen waits for a typed line: "? " just before the cursor.
bool atQuestion(const console::Screen& screen) {
  const int column = screen.cursorColumn();
  return column >= 3 &&
         screen.rowText(screen.cursorRow()).substr(static_cast<std::size_t>(column - 3), 2) == "? ";
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "inf" or "nan" as a word of its own (as printf writes them), in any case.
// Words such as INFORMATION, and the page text "to infinity", do not count.
bool holdsNonNumber(std::string_view text) {
  const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const char first = lower(text[i]);
    if (first != 'i' && first != 'n') continue;
    const bool word = first == 'i' ? lower(text[i + 1]) == 'n' && lower(text[i + 2]) == 'f'
                                   : lower(text[i + 1]) == 'a' && lower(text[i + 2]) == 'n';
    const bool startsWord = i == 0 || !isLetter(text[i - 1]);
    const bool endsWord = i + 3 == text.size() || !isLetter(text[i + 3]);
    if (word && startsWord && endsWord) return true;
  }
  return false;
}

std::optional<int> nonNumberRow(const console::Screen& screen) {
  for (int row = 1; row <= console::screenRows; ++row) {
    if (holdsNonNumber(screen.rowText(row))) return row;
  }
  return std::nullopt;
}

// The name the atomic replace gives a file until it is renamed over its target.
bool temporaryName(std::string_view name) {
  constexpr std::size_t suffix = 7;  // ".XXXXXX"
  if (name.size() <= suffix || name[name.size() - suffix] != '.') return false;
  name.remove_suffix(suffix);
  return name.ends_with("lenses.dat") || name.ends_with("lensdir.cfg");
}

enum class Shown { Other, Welcome, Menu };

Shown shown(const console::Screen& screen) {
  const std::string row19 = rowText(screen, 19);
  if (row19.find("Enter your Selection (H for Help):") != std::string::npos) return Shown::Menu;
  if (row19.find("Enter (Q) to quit or Spacebar to acknowledge") != std::string::npos) return Shown::Welcome;
  return Shown::Other;
}

std::string keyName(const KeyCode& key) {
  if (key.isExtended()) return "<scan " + std::to_string(key.scan()) + ">";
  const auto c = static_cast<unsigned char>(key.asCharacter());
  if (c == 13) return "<Enter>";
  if (c == 27) return "<Esc>";
  if (c >= 32 && c < 127) return std::string(1, static_cast<char>(c));
  return "<" + std::to_string(c) + ">";
}

// Ends the process when a run takes far too long: a loop that never waits
// cannot be caught from inside a wait.
class Watchdog {
 public:
  Watchdog(std::uint64_t seed, const std::atomic<long>& keyIndex)
      : thread_([this, seed, &keyIndex] {
          std::unique_lock lock(mutex_);
          if (!doneSignal_.wait_for(lock, watchdogLimit, [this] { return done_; })) {
            (void)std::fprintf(stderr, "monkey hung: seed %llu, key %ld\n",
                               static_cast<unsigned long long>(seed), keyIndex.load());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    doneSignal_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable doneSignal_;
  bool done_ = false;
  std::thread thread_;
};

struct Stop {};  // thrown out of a wait to end a run at its first fault

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : seed_(seed), random_(seed) {}

  void run() {
    // The chart page writes lensdir.cfg and the export file here. "sub/" is a
    // directory to export into; "blocked" names an export file that cannot
    // replace the directory standing in its place.
    const testing_support::InTemporaryDirectory here;
    std::filesystem::create_directory(here.directory() / "sub");
    std::filesystem::create_directory(here.directory() / "blockedlenses.dat");
    const Watchdog watchdog(seed_, keyIndex_);
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
      flow_ = std::make_unique<ProgramFlow>();
      flow_->terminal.keepSnapshots(false);
      flow_->terminal.onWait = [this](const console::Screen& screen, Kind kind) { atWait(screen, kind); };
      flow_->services.reportProgrammingError = [this](const std::exception& fault) {
        fail(std::string("a programming error ended on the error page: ") + fault.what());
      };
      tail_ = random_.chance(50) ? "" : "/m/t";
      lastShown_ = Shown::Other;
      lastNextChartRow_ = 1;
      lastListed_ = 1;
      fullSeen_ = false;
      checkedVersion_ = ~std::uint64_t{0};
      ++runs_;
      bool more = false;
      try {
        checkEnding(app::runProgram(flow_->session, tail_));
        more = keyIndex_ < keysPerRun;
      } catch (const console::ProgramEnd&) {
        if (keyIndex_ < keysPerRun) record("the program ended before the script ran out");
      } catch (const Stop&) {
      }
      if (holdsNonNumber(flow_->printed)) record("inf or nan sent to the printer");
      if (!more || !failure_.empty()) break;
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (failure_.empty()) {
      EXPECT_EQ(keyIndex_.load(), keysPerRun) << where();
    }
    EXPECT_LT(elapsed, runLimit) << where();
    checkFilesLeft(here.directory());
    std::printf("[ monkey   ] seed %llu: %ld keys, %d runs, %ld results, %d full charts, %.2f s\n",
                static_cast<unsigned long long>(seed_), keyIndex_.load(), runs_, results_, fullCharts_,
                std::chrono::duration<double>(elapsed).count());
  }

 private:
  std::string where() const {
    std::ostringstream out;
    out << "seed " << seed_ << " (again: TELEOPT_MONKEY_SEED=" << seed_ << "), key " << keyIndex_ << " of "
        << keysPerRun << ", run " << runs_ << " (tail \"" << tail_ << "\"); last keys:";
    for (const std::string& key : lastKeys_) out << ' ' << key;
    return out.str();
  }

  void record(const std::string& what) {
    std::ostringstream out;
    out << what << "\n" << where() << "\nscreen:\n";
    for (int row = 1; row <= console::screenRows; ++row) out << '|' << rowText(flow_->screen(), row) << '\n';
    failure_ = out.str();
    ADD_FAILURE() << failure_;
  }

  [[noreturn]] void fail(const std::string& what) {
    record(what);
    throw Stop{};
  }

  void atWait(const console::Screen& screen, Kind kind) {
    checkState(screen);
    if (++waitsWithoutKey_ > mostWaitsWithoutKey) fail("no key taken for many waits: a page that never ends");
    if (kind != Kind::Key) return;
    lastShown_ = shown(screen);
    // One step at a time, so the key taken at each wait is known; a stretch of
    // idle time is still pending when the script is not empty.
    if (!flow_->terminal.scriptDone() || keyIndex_ >= keysPerRun) return;
    if (pending_.empty()) plan(screen);
    const KeyCode key = echoSafe(pending_.front());
    pending_.pop_front();
    if (random_.chance(1)) flow_->terminal.idle(std::chrono::milliseconds(100 + random_.below(3000)));
    flow_->terminal.press(key);
    lastKey_ = key;
    ++keyIndex_;
    waitsWithoutKey_ = 0;
    lastKeys_.push_back(keyName(key));
    if (lastKeys_.size() > 40) lastKeys_.pop_front();
  }

  // The next keys: mostly a number where a question waits, else one key.
  void plan(const console::Screen& screen) {
    if (random_.chance(atQuestion(screen) ? 80 : 4)) {
      const bool directoryPage = rowText(screen, 3).starts_with("Enter Drive and Directory");
      const std::string line = directoryPage && random_.chance(60)
                                   ? std::string(random_.among(exportDirectories))
                                   : typedLine(random_);
      for (char c : line) pending_.push_back(KeyCode::character(c));
      pending_.push_back(KeyCode::character(KeyCode::enter));
    } else {
      pending_.push_back(singleKey(random_));
    }
  }

  // The typed line as the editor would echo it (Backspace and Left take one
  // back, Esc and Enter clear it), so the monkey never spells inf or nan
  // itself. Keys outside a typed line only make this stricter.
  KeyCode echoSafe(KeyCode key) {
    if (key.is(KeyCode::enter) || key.is(KeyCode::escape)) {
      echo_.clear();
    } else if (key.is(KeyCode::backspace) || key == KeyCode::extended(KeyCode::Left)) {
      if (!echo_.empty()) echo_.pop_back();
    } else if (key.isCharacter() && static_cast<unsigned char>(key.asCharacter()) >= 32 &&
               key.asCharacter() != 127) {
      std::string tail = echo_.substr(echo_.size() < 2 ? 0 : echo_.size() - 2) + key.asCharacter();
      for (char& c : tail) c = static_cast<char>(c | 0x20);
      if (tail == "inf" || tail == "nan") key = KeyCode::character('7');
      echo_ += key.asCharacter();
    }
    return key;
  }

  void checkState(const console::Screen& screen) {
    // Most waits show the screen of the wait before (a typed line's echo aside).
    if (screen.version() != checkedVersion_) {
      checkedVersion_ = screen.version();
      if (const auto row = nonNumberRow(screen)) fail("inf or nan on row " + std::to_string(*row));
    }
    const app::Session& session = flow_->session;
    const int listed = session.chart.listedRowCount();
    if (listed < 1 || listed > chart::chartRows) fail("chart lists " + std::to_string(listed) + " rows");
    const calc::CalculationContext& c = session.context;
    for (float value : {c.formatInches, c.distance, c.distanceMm, c.lensMm, c.fieldWidth, c.fieldHeight,
                        c.lastFieldWidthMm, c.lastFieldHeightMm}) {
      if (!std::isfinite(value)) fail("the calculation context holds " + std::to_string(value));
    }
    for (int row = 1; row <= chart::chartRows; ++row) {
      const chart::ChartRow& r = session.chart.chartRow(row);
      for (float value : {r.formatInches, r.lensMm, r.distance, r.fieldWidth, r.fieldHeight}) {
        if (!std::isfinite(value))
          fail("chart row " + std::to_string(row) + " holds " + std::to_string(value));
      }
    }
    // Results are kept through every failure: the listing never shrinks, and
    // a result takes the next row of the ring, one between two waits.
    if (listed < lastListed_)
      fail("the chart lost rows: " + std::to_string(lastListed_) + " to " + std::to_string(listed));
    lastListed_ = listed;
    if (listed == chart::chartRows && !fullSeen_) {
      fullSeen_ = true;
      ++fullCharts_;
    }
    const int next = session.chart.nextChartRow();
    if (next != lastNextChartRow_) {
      if (next != lastNextChartRow_ % chart::chartRows + 1) {
        fail("the next chart row went from " + std::to_string(lastNextChartRow_) + " to " +
             std::to_string(next));
      }
      lastNextChartRow_ = next;
      ++results_;
    }
  }

  // The three ways out: p on the menu, Q on the menu by the quit screen, Q on
  // the welcome screen.
  void checkEnding(app::Ending ending) {
    if (!flow_->terminal.scriptDone()) fail("the program ended without taking the last key");
    const bool menuP = lastShown_ == Shown::Menu && lastKey_.is('p');
    const bool menuQ = lastShown_ == Shown::Menu && lastKey_.isLetter('q');
    const bool welcomeQ = lastShown_ == Shown::Welcome && lastKey_.isLetter('q');
    if (ending == app::Ending::Cleared) {
      if (!menuP && !welcomeQ) fail("ended with a cleared screen after " + keyName(lastKey_));
      for (int row = 1; row <= console::screenRows; ++row) {
        if (!rowText(flow_->screen(), row).empty()) fail("ended cleared, but the screen is not blank");
      }
    } else if (!menuQ) {
      fail("ended on the quit screen after " + keyName(lastKey_));
    }
  }

  // Every replaced file was renamed into place or removed again, and no
  // export holds inf or nan.
  void checkFilesLeft(const std::filesystem::path& directory) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(temporaryName(name)) << "temporary file left: " << entry.path();
      if (entry.is_regular_file() && name.ends_with("lenses.dat")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(holdsNonNumber(bytes)) << entry.path() << ":\n" << bytes;
      }
    }
  }

  std::uint64_t seed_;
  Random random_;
  std::unique_ptr<ProgramFlow> flow_;
  std::string tail_;
  std::deque<KeyCode> pending_;
  std::string echo_;
  std::atomic<long> keyIndex_{0};
  KeyCode lastKey_;
  Shown lastShown_ = Shown::Other;
  std::deque<std::string> lastKeys_;
  int waitsWithoutKey_ = 0;
  int runs_ = 0;
  long results_ = 0;
  int fullCharts_ = 0;  // runs that filled all 15 rows
  bool fullSeen_ = false;
  int lastNextChartRow_ = 1;
  int lastListed_ = 1;
  std::uint64_t checkedVersion_ = ~std::uint64_t{0};
  std::string failure_;
};

std::uint64_t seedFromEnvironment() {
  const char* text = std::getenv("TELEOPT_MONKEY_SEED");
  return text && *text ? std::strtoull(text, nullptr, 0) : defaultSeed;
}

}  // namespace

TEST(Monkey, RandomKeysFromStartUpBreakNothing) { Monkey(seedFromEnvironment()).run(); }

TEST(Monkey, TwoMoreSeeds) {
  for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{0xc0ffee}}) Monkey(seed).run();
}
