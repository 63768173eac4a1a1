/*
 * Reads a date-and-time text back into a LocalTime by the regional settings. ReadDate walks the
 * parts that SplitDatePattern gives and takes each from a Scanner. If text remains after one
 * blank, ReadTime reads the clock. Any leftover text or an impossible day fails the whole read.
 * The Scanner's position moves only when a piece matches. Day and month start at 1, so a pattern
 * lacking them reads as the first.
 */
#include "report/date_time_reader.h"

#include <array>
#include <cctype>
#include <chrono>

#include "report/date_pattern.h"

namespace tarnwick {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool done() const { return at_ == text_.size(); }

  bool take(std::string_view literal) {
    // An empty literal matches without moving, so an empty separator or literal from the settings
    // demands nothing.
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }

  // Between `least` and `most` digits.
  std::optional<int> number(std::size_t least, std::size_t most) {
    std::size_t end = at_;
    int value = 0;
    // Digits are taken greedily up to `most`, and the position moves only when at least `least`
    // were read: number(1, 2) on "123" gives 12 and leaves "3".
    while (end < text_.size() && end - at_ < most &&
           std::isdigit(static_cast<unsigned char>(text_[end])))
      value = value * 10 + (text_[end++] - '0');
    if (end - at_ < least) return std::nullopt;
    at_ = end;
    return value;
  }

  // The name among `names` (whole, or its first three letters when `abbreviated`) the text
  // goes on with; its position.
  template <std::size_t N>
  std::optional<int> name(const std::array<std::string_view, N>& names, bool abbreviated) {
    // Names are tried in order, ignoring case, and the first that the text goes on with wins; near
    // the end, the shorter substring fails on size.
    for (std::size_t i = 0; i < N; ++i) {
      const std::string_view wanted = abbreviated ? names[i].substr(0, 3) : names[i];
      if (SameLetters(text_.substr(at_, wanted.size()), wanted)) {
        at_ += wanted.size();
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }

  // One of the texts, in any case; which.
  std::optional<std::size_t> oneOf(std::initializer_list<std::string_view> texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string_view wanted = texts.begin()[i];
      // An empty text is skipped, since it would match anywhere and hide the others.
      if (!wanted.empty() && SameLetters(text_.substr(at_, wanted.size()), wanted)) {
        at_ += wanted.size();
        return i;
      }
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads the date by the pattern, as DateTimeText's date part writes it.
bool ReadDate(const platform::Platform& platform, Scanner& scanner,
              const RegionalSettings& settings, platform::LocalTime& time) {
  for (const DatePatternPart& part : SplitDatePattern(platform, settings.shortDatePattern)) {
    if (part.kind == DatePatternPart::Kind::DateSeparator) {
      if (!scanner.take(settings.dateSeparator)) return false;
      continue;
    }
    if (part.kind == DatePatternPart::Kind::Literal) {
      if (!scanner.take(part.text)) return false;
      continue;
    }
    std::optional<int> value;
    switch (part.letter) {
      case 'g':
        // The era is read only as the text "A.D.", whatever the count of g.
        if (!scanner.take("A.D.")) return false;
        continue;
      case 'y':
        // One or two y read exactly two digits, taken as 2000 to 2099, so "24" gives 2024; three
        // or more y read exactly four digits.
        value = part.count <= 2 ? scanner.number(2, 2) : scanner.number(4, 4);
        if (!value) return false;
        time.year = part.count <= 2 ? 2000 + *value : *value;
        continue;
      case 'm':
        // m and mm read one or two digits, mmm a month's first three letters, and longer runs its
        // whole name; a name's position is zero-based, so "Mar" gives 2, then month 3.
        value = part.count <= 2 ? scanner.number(part.count, 2)
                                : scanner.name(kMonthNames, part.count == 3);
        if (!value) return false;
        time.month = part.count <= 2 ? *value : *value + 1;
        continue;
      default:  // 'd': the day, or its weekday's name, which the date itself tells
        if (part.count > 2) {
          // The weekday is only consumed, never checked against the day.
          if (!scanner.name(kDayNames, part.count == 3)) return false;
          continue;
        }
        value = scanner.number(part.count, 2);
        if (!value) return false;
        time.day = *value;
    }
  }
  return true;
}

bool ReadTime(Scanner& scanner, const RegionalSettings& settings, platform::LocalTime& time) {
  const auto marker = [&]() {
    // Indexes 0 and 2 are the morning texts and 1 and 3 the afternoon texts, which the odd test
    // below relies on.
    return scanner.oneOf({settings.amText, settings.pmText, "AM", "PM"});
  };
  std::optional<std::size_t> before = marker();
  if (before && !scanner.take(" ")) return false;
  const std::optional<int> hour = scanner.number(1, 2);
  if (!hour || !scanner.take(settings.timeSeparator)) return false;
  const std::optional<int> minute = scanner.number(2, 2);
  if (!minute || !scanner.take(settings.timeSeparator)) return false;
  const std::optional<int> second = scanner.number(2, 2);
  if (!second) return false;
  std::optional<std::size_t> after;
  // A marker after the seconds needs a blank before it and is looked for only when none came
  // first; a blank with no marker after it fails.
  if (!before && scanner.take(" ")) {
    after = marker();
    if (!after) return false;
  }
  time.hour = *hour;
  time.minute = *minute;
  time.second = *second;
  if (const std::optional<std::size_t> which = before ? before : after) {
    if (*hour < 1 || *hour > 12) return false;
    const bool pm = *which % 2 == 1;  // the settings' PM text, or "PM"
    // "12:05:00 AM" gives hour 0, "12:05:00 PM" gives 12, and "3:05:00 PM" gives 15.
    time.hour = *hour % 12 + (pm ? 12 : 0);
  }
  // In the 24-hour form, only this catches "25:00:00"; "3:60:00" fails in either form.
  return time.hour < 24 && time.minute < 60 && time.second < 60;
}

bool RealDay(const platform::LocalTime& time) {
  using namespace std::chrono;
  return year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                        day{static_cast<unsigned>(time.day)}}
      .ok();
}

}  // namespace

std::optional<platform::LocalTime> ReadDateTimeText(const platform::Platform& platform,
                                                    std::string_view text,
                                                    const RegionalSettings& settings) {
  platform::LocalTime time;
  time.day = time.month = 1;
  Scanner scanner(text);
  if (!ReadDate(platform, scanner, settings, time)) return std::nullopt;
  // Midnight to the second is the date alone.
  if (!scanner.done() && (!scanner.take(" ") || !ReadTime(scanner, settings, time)))
    return std::nullopt;
  // RealDay rejects a day the calendar lacks, such as day 31 of month 4, or day 29 of month 2 in
  // 2023.
  if (!scanner.done() || !RealDay(time)) return std::nullopt;
  return time;
}

}  // namespace tarnwick
