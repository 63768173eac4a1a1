/*
 * Reads the walk and measure options from the parsed arguments into the structures a walk uses,
 * and afterwards reports on standard error what the walk could not count. Both readers return
 * nothing on success and a usage error's text otherwise, and leave the defaults in place when an
 * option is absent. TellLeftOut reads a report that the walk has filled.
 */
#include "cli/left_out.h"

#include <charconv>

namespace tarnwick::cli {

namespace {

// Picks the singular only for exactly one: 1 directory, but 0 or 2 directories.
std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A whole number of 1 or more, or nothing.
template <typename Count>
std::optional<Count> PositiveCount(const std::string& text) {
  Count count = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, count);
  // from_chars must consume the whole text, so "", "+3", "8x" and "0" all give nothing.
  if (error != std::errc() || stop != end || count == 0) return std::nullopt;
  return count;
}

}  // namespace

std::optional<std::string> ReadWalkArguments(const Arguments& arguments, WalkOptions& options,
                                             WalkReport& report) {
  // The errors flag goes to both the walk options and the report, so the report knows whether to
  // suggest --errors.
  report.keepPaths = options.keepPaths = arguments.has(ErrorsOption.name);
  const std::optional<std::string> threads = arguments.value(ThreadsOption.name);
  // Without --threads the thread count already in the options is kept.
  if (!threads) return std::nullopt;
  const std::optional<unsigned> count = PositiveCount<unsigned>(*threads);
  if (!count) return "--threads takes a whole number of 1 or more, not \"" + *threads + "\"";
  options.threads = *count;
  return std::nullopt;
}

std::optional<std::string> ReadMeasureArguments(const Arguments& arguments, MeasureChoice& choice) {
  choice.diskUsage = arguments.has(DiskUsageOption.name);
  choice.countLinksOnce = arguments.has(CountLinksOnceOption.name);
  choice.counts = arguments.has(CountsOption.name);
  const std::optional<std::string> top = arguments.value(TopOption.name);
  if (!top) return std::nullopt;
  // An empty value is --top given without N, which takes DefaultTop, 10.
  if (top->empty()) {
    choice.top = DefaultTop;
    return std::nullopt;
  }
  const std::optional<std::size_t> count = PositiveCount<std::size_t>(*top);
  if (!count) return "--top takes a whole number of 1 or more, not \"" + *top + "\"";
  choice.top = *count;
  return std::nullopt;
}

void TellLeftOut(Context& context, const WalkReport& report) {
  std::string counts;
  // Each nonzero count adds its phrase after a comma. For example, 2 unreadable directories and 1
  // vanished entry give "2 directories could not be read, 1 entry vanished during the walk".
  auto add = [&counts](std::uint64_t count, const char* one, const char* many) {
    if (count == 0) return;
    counts += (counts.empty() ? "" : ", ") + Counted(count, one, many);
  };
  add(report.unreadableDirectories, "directory could not be read", "directories could not be read");
  add(report.pseudoFileSystems, "pseudo file system was not entered",
      "pseudo file systems were not entered");
  add(report.loops, "directory inside itself was not entered",
      "directories inside themselves were not entered");
  add(report.changedDirectories, "directory moved away during the walk",
      "directories moved away during the walk");
  add(report.vanishedEntries, "entry vanished during the walk", "entries vanished during the walk");
  if (counts.empty()) return;
  // The --errors hint is added only when paths were not kept; the path lists follow, one line
  // each.
  context.err << context.program << ": not counted: " << counts
              << (report.keepPaths ? "" : " (--errors lists them)") << "\n";
  for (const std::string& path : report.unreadablePaths)
    context.err << "  unreadable: " << path << "\n";
  for (const std::string& path : report.notEnteredPaths)
    context.err << "  not entered: " << path << "\n";
  for (const std::string& path : report.changedPaths) context.err << "  moved: " << path << "\n";
  for (const std::string& path : report.vanishedPaths)
    context.err << "  vanished: " << path << "\n";
}

}  // namespace tarnwick::cli
