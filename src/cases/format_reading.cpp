/*
 * Reads a sensor format typed as a key, a classic name, an optical fraction or a size in
 * millimetres. withoutInchMark, classicFormat and isSize sort the text, readFormat builds the
 * choice and applies an aspect, and FormatReader keeps choices so that repeated text need not be
 * parsed again. A choice carries its sides twice, in the sensor and as widthMm and heightMm in
 * double, and both have to follow a change of aspect.
 */
#include "cases/format_reading.hpp"

#include <array>
#include <cmath>

#include "cases/case_failure.hpp"
#include "cases/value_reading.hpp"
#include "optics/image_format.hpp"

namespace cases {

namespace {

// The labels of the program's rows as typed on a command line.
struct ClassicName {
  std::string_view name;
  char key;
};
constexpr std::array<ClassicName, 5> classicNames{{
    {"1/3", 'a'},
    {"1/2", 'b'},
    {"2/3", 'c'},
    {"1", 'd'},
    {"1.0", 'd'},
}};

constexpr std::string_view formatHelp =
    "not a format (a-d, 1/3, 1/2, 2/3, 1, 1/N such as 1/2.8, or WxH in mm such as 5.6x3.1): ";

// "1/2\"", "1/2 inch" and "1/2in" name 1/2 as well.
std::string_view withoutInchMark(std::string_view text) {
  for (const std::string_view mark : {"\"", "inch", "in"}) {
    // The text must be longer than the mark, so a lone "in" stays as it is and is refused later as
    // an unknown format.
    if (text.size() > mark.size() && text.substr(text.size() - mark.size()) == mark) {
      return trimmed(text.substr(0, text.size() - mark.size()));
    }
  }
  return text;
}

const optics::ImageFormat* classicFormat(std::string_view name) {
  // A single character is tried as a key first. One that finds no format goes on to the table,
  // where "1" is a name.
  if (name.size() == 1) {
    if (const optics::ImageFormat* format = optics::findImageFormat(name.front())) return format;
  }
  for (const ClassicName& classic : classicNames) {
    if (classic.name == name) return &optics::imageFormat(classic.key);
  }
  return nullptr;
}

bool isSize(std::string_view name) { return name.find_first_of("xX") != std::string_view::npos; }

// Every real sensor lies within these: a side of 0.5 to 100 mm, a 1/N
// format from 1/10 to 1/0.5 inch.
constexpr float smallestSideMm = 0.5f;
constexpr float largestSideMm = 100;
constexpr float largestDenominator = 10;
constexpr float smallestDenominator = 0.5f;

FormatChoice readFormat(std::string_view formatText, std::string_view aspectText, Option option) {
  const std::string_view text = trimmed(formatText);
  if (text.empty()) throw CaseFailure(optionName(option), "missing value");
  FormatChoice choice{};
  const std::string_view name = withoutInchMark(text);
  // Classic names go first because 1/2 and 1/3 also begin with "1/". The next branch would work
  // out their sides from the diagonal instead of taking them from the program's rows.
  if (const optics::ImageFormat* format = classicFormat(name)) {
    choice = {optics::classicSensor(*format), FormatKind::Classic, exactly(format->sensorWidthMm),
              exactly(format->sensorHeightMm)};
  } else if (name.starts_with("1/")) {
    const float denominator = readPositive(name.substr(2), option);
    if (denominator < smallestDenominator || denominator > largestDenominator)
      throw CaseFailure(optionName(option), "an optical format is 1/10 to 1/0.5 inch: " + shownValue(text));
    const double exactDenominator = exactly(denominator);
    // A denominator of exactly 2, which "1/2.0" brings here, still takes the large format figure,
    // while 2.8 takes the small one.
    const double diagonal =
        (exactDenominator > 2 ? optics::smallFormatMmPerInch : optics::largeFormatMmPerInch) /
        exactDenominator;
    const double across = std::hypot(double{optics::defaultAspectWidth}, double{optics::defaultAspectHeight});
    choice = {optics::opticalFormatSensor(denominator), FormatKind::Optical,
              diagonal * optics::defaultAspectWidth / across,
              diagonal * optics::defaultAspectHeight / across};
  } else if (isSize(text)) {
    const SizePair size = readSizePair(text, option);
    for (const float side : {size.width, size.height}) {
      if (side < smallestSideMm || side > largestSideMm)
        throw CaseFailure(optionName(option), "a sensor side is 0.5 to 100 mm: " + shownValue(text));
    }
    choice = {optics::sensorOfSize(size.width, size.height), FormatKind::Size, exactly(size.width),
              exactly(size.height)};
  } else {
    throw CaseFailure(optionName(option), std::string(formatHelp) + shownValue(text));
  }

  if (!trimmed(aspectText).empty()) {
    if (choice.kind == FormatKind::Size)
      throw CaseFailure(optionName(Option::Aspect), "an aspect goes with a named format, not with WxH");
    const SizePair aspect = readAspect(aspectText, Option::Aspect);
    choice.sensor = optics::withAspect(choice.sensor, aspect.width, aspect.height);
    // The diagonal stays and is shared out anew. Sides of 4 and 3 have a diagonal of 5, so an
    // aspect of 1:1 makes both 5 / 1.414 = 3.54.
    const double diagonal = std::hypot(choice.widthMm, choice.heightMm);
    const double across = std::hypot(exactly(aspect.width), exactly(aspect.height));
    choice.widthMm = diagonal * exactly(aspect.width) / across;
    choice.heightMm = diagonal * exactly(aspect.height) / across;
  }
  return choice;
}

}  // namespace

std::string formatLabel(std::string_view formatText, std::string_view aspectText,
                        const FormatChoice& choice) {
  const std::string_view text = trimmed(formatText);
  std::string label;
  switch (choice.kind) {
    // The classic label does not depend on the spelling, so b and 1/2 inch read the same. The
    // sensor's classic pointer must be set for this kind.
    case FormatKind::Classic: label = choice.sensor.classic->label; break;
    case FormatKind::Optical: label = std::string(withoutInchMark(text)) + " inch"; break;
    case FormatKind::Size: label = std::string(text) + " mm"; break;
  }
  if (choice.sensor.aspectChanged) label += " " + std::string(trimmed(aspectText));
  return label;
}

const FormatChoice& FormatReader::read(std::string_view formatText, std::string_view aspectText,
                                       Option option) {
  const auto holds = [&](const Entry& entry) {
    // The texts are compared as typed, so "1/2" with a blank in front gets an entry of its own.
    // The option is not compared, as it only names the column of a failure and failures are not
    // kept.
    return entry.held && entry.formatText == formatText && entry.aspectText == aspectText;
  };
  if (holds(entries_[last_])) return entries_[last_].choice;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (holds(entries_[i])) {
      last_ = i;
      return entries_[i].choice;
    }
  }
  // Oldest out; one that fails to read is not kept.
  last_ = next_;
  Entry& entry = entries_[next_];
  // Cleared first, so that an exception part way cannot leave a new choice under the old texts.
  entry.held = false;
  entry.choice = readFormat(formatText, aspectText, option);
  entry.formatText.assign(formatText);
  entry.aspectText.assign(aspectText);
  entry.held = true;
  // Reached only after a successful read, so a slot whose read failed is the next one to be
  // filled. The returned reference is good until its slot comes round again; a caller that needs
  // the choice for longer has to copy it.
  next_ = (next_ + 1) % entries_.size();
  return entry.choice;
}

}  // namespace cases
