// "fleet import": survey lines, survey documents and CSV reports gathered from a fleet, loaded into
// the store in batches; what cannot be read is told, file and line, and the rest is loaded.
#include <algorithm>

#include "cli/command_support.h"
#include "cli/fleet_input.h"
#include "history/open_store.h"

namespace tarnwick::cli {

namespace {

// Surveys recorded per transaction: few enough that a failure loses little work, many enough
// that the server's round trips do not set the pace.
constexpr std::size_t kBatch = 2000;
// Far beyond any file of lines a collector gathers in one go; a file this long is split first.
constexpr std::size_t kFileLimit = std::size_t{1} << 30;

// The regular files of a folder and of the folders inside it, by name; hidden ones (a shared
// folder's lock and temporary files) left out, links to folders not followed.
void FilesBelow(platform::Platform& platform, const std::string& folder,
                std::vector<std::string>& files, int depth = 0) {
  platform::OpenResult opened = platform.openDirectory(folder, true);
  if (opened.status != platform::OpenStatus::Opened || depth > 32) return;
  std::vector<platform::DirectoryEntry> entries;
  while (opened.directory->read(entries)) {
  }
  std::vector<std::string> names;
  for (const platform::DirectoryEntry& entry : entries)
    if (!entry.name.starts_with('.')) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  const char delimiter = platform.pathStyle().delimiter;
  for (const std::string& name : names) {
    const std::string path =
        folder.ends_with(delimiter) ? folder + name : folder + delimiter + name;
    switch (platform.fileKind(path)) {
      case platform::FileKind::File:
        files.push_back(path);
        break;
      case platform::FileKind::Directory:
        FilesBelow(platform, path, files, depth + 1);
        break;
      default:
        break;
    }
  }
}

class Importer {
 public:
  Importer(Context& context, history::SurveyStore& store) : context_(context), store_(store) {}

  void add(history::RecordedSurvey&& survey) {
    batch_.push_back(std::move(survey));
    if (batch_.size() >= kBatch) flush();
  }

  void skip(const std::string& file, std::size_t line, const std::string& reason) {
    context_.err << context_.program << " fleet import: " << file;
    if (line != 0) context_.err << ":" << line;
    context_.err << ": " << reason << "; skipped\n";
    ++skipped_;
  }

  // False once the store failed: nothing more is loaded.
  bool flush() {
    if (!failure_.empty() || batch_.empty()) return failure_.empty();
    std::size_t added = 0;
    if (history::StoreStatus done = store_.importSurveys(batch_, added); !done.ok()) {
      failure_ = done.error;
    } else {
      loaded_ += added;
      known_ += batch_.size() - added;
    }
    batch_.clear();
    return failure_.empty();
  }

  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  std::size_t loaded() const { return loaded_; }
  std::size_t known() const { return known_; }
  std::size_t skipped() const { return skipped_; }

 private:
  Context& context_;
  history::SurveyStore& store_;
  std::vector<history::RecordedSurvey> batch_;
  std::string failure_;
  std::size_t loaded_ = 0, known_ = 0, skipped_ = 0;
};

}  // namespace

int RunFleetImport(Context& context, const Arguments& arguments) {
  const std::vector<std::string> inputs(arguments.operands.begin() + 1, arguments.operands.end());
  if (inputs.empty()) return UsageError(context, "fleet", "name the files or folders to import");
  for (const char* option : {"--since", "--folder", "--json", "--csv"})
    if (arguments.has(option))
      return UsageError(context, "fleet", std::string(option) + " does not go with \"import\"");
  RegionalSettings settings = ReadRegionalSettings(context.platform);
  if (const auto pattern = arguments.value("--date-format")) {
    if (pattern->empty()) return UsageError(context, "fleet", "--date-format needs a pattern");
    settings.shortDatePattern = *pattern;
  }

  history::OpenedStore opened =
      history::OpenSurveyStore(context.platform, history::StoreUse::Record);
  if (opened.off) {
    context.err << context.program
                << " fleet import: TARNWICK_HISTORY is off; there is no store to load into\n";
    return ExitStoreFailed;
  }
  if (!opened.store) {
    context.err << context.program << " fleet import: " << opened.status.error << "\n";
    return ExitStoreFailed;
  }

  Importer importer(context, *opened.store);
  std::size_t files = 0;
  for (const std::string& input : inputs) {
    std::vector<std::string> paths;
    switch (context.platform.fileKind(input)) {
      case platform::FileKind::Directory:
        FilesBelow(context.platform, input, paths);
        break;
      case platform::FileKind::Missing:
        importer.skip(input, 0, "no such file or folder");
        continue;
      default:
        paths.push_back(input);
    }
    for (const std::string& path : paths) {
      const platform::FileReadResult read = context.platform.readFile(path, kFileLimit);
      if (read.error != 0 || read.tooLong) {
        importer.skip(path, 0,
                      read.tooLong ? "longer than 1 GiB; split it"
                                   : "cannot be read: " + WithFullStop(IoErrorMessage(read.error)));
        continue;
      }
      ++files;
      ReadFleetInput(
          context.platform, read.bytes, settings,
          {[&](std::size_t, history::RecordedSurvey&& survey) { importer.add(std::move(survey)); },
           [&](std::size_t line, const std::string& reason) {
             importer.skip(path, line, reason);
           }});
      if (importer.failed()) break;
    }
    if (importer.failed()) break;
  }
  if (!importer.flush()) {
    context.err << context.program << " fleet import: " << importer.failure()
                << "; the surveys of the batch in hand were not loaded\n";
    context.out << importer.loaded() << " surveys loaded before the failure\n";
    return ExitStoreFailed;
  }
  context.out << importer.loaded() << " surveys loaded, " << importer.known()
              << " already in the store, " << importer.skipped() << " skipped, from " << files
              << (files == 1 ? " file" : " files") << " into " << opened.store->name() << "\n";
  return importer.skipped() == 0 ? ExitSuccess : ExitSkipped;
}

}  // namespace tarnwick::cli
