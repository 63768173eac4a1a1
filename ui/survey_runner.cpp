/*
 * Runs a survey or a clear on a worker thread while the window keeps working. `start` copies what
 * the list shows of each row, starts the thread and starts a timer that reports progress. The
 * walk's row callbacks post `handBack` to the window's thread, so rows switch from the copy back
 * to the live list as they finish. `threadDone` joins the thread, builds the after-run text and
 * hands back every row. Every post goes through `postToWindow`, whose task does nothing once the
 * runner is destroyed.
 */
#include "ui/survey_runner.h"

#include "core/folder_catalogue.h"
#include "history/recording.h"
#include "ui/largest_items_view.h"

namespace tarnwick::ui {

// A row with no entries keeps an empty location and size; a row with one entry has a location but
// no size.
ShownRow ShownRowOf(const FolderRow& row) {
  ShownRow shown;
  shown.checked = row.Checked;
  if (!row.SubItems.empty()) shown.location = row.SubItems[0];
  if (row.SubItems.size() > 1) shown.size = row.SubItems[1];
  return shown;
}

// One folder gets a fixed singular text rather than `countText`; a count of 3 with a `countText`
// of "3" gives "3 folders could not be read".
std::string UnreadableText(std::uint64_t count, const std::string& countText) {
  if (count == 0) return {};
  if (count == 1) return "1 folder could not be read";
  return countText + " folders could not be read";
}

std::string EntriesText(const std::string& caption, const std::string& entries) {
  if (caption.empty()) return entries + " entries";
  return caption + ": " + entries + " entries";
}

// `windowThreadId_` is taken from the constructing thread, which is why the runner must be built
// on the window's thread; the status sink compares against it.
SurveyRunner::SurveyRunner(FolderList& list, WindowThread& windowThread, RepeatingTimer& sampler,
                           Events events)
    : list_(list),
      windowThread_(windowThread),
      sampler_(sampler),
      events_(std::move(events)),
      windowThreadId_(std::this_thread::get_id()),
      self_(std::make_shared<SurveyRunner*>(this)) {
  // A run sets its texts on its own thread; they reach the window behind everything the run
  // handed back before them.
  list_.setStatusSink([this](const std::string& text) {
    // On the window's thread the text is passed on at once. From the run's thread it is posted, so
    // it queues behind the rows posted before it.
    if (std::this_thread::get_id() == windowThreadId_) {
      if (events_.status) events_.status(text);
      return;
    }
    postToWindow([this, text] {
      if (events_.status) events_.status(text);
    });
  });
}

// The run is stopped and joined first, so its thread no longer touches the list or this runner.
// Then the timer and the sink, which both capture `this`, are cleared. Resetting `self_` makes
// tasks that were already posted do nothing.
SurveyRunner::~SurveyRunner() {
  stop();
  if (thread_.joinable()) thread_.join();
  sampler_.stop();
  list_.setStatusSink({});
  self_.reset();
}

// The task holds only a weak pointer, which is checked when the window's thread runs the task, not
// when it is posted.
void SurveyRunner::postToWindow(std::function<void()> task) {
  std::weak_ptr<SurveyRunner*> self = self_;
  windowThread_.post([self, task = std::move(task)] {
    if (self.lock()) task();
  });
}

// Does nothing while a run lasts. All per-run state is reset before the thread exists, because the
// thread writes to `progress_`, `report_` and `notRecorded_`.
void SurveyRunner::start(Job job) {
  if (running()) return;
  stop_ = false;
  rowInHand_ = -1;
  progress_.entries = 0;
  report_ = WalkReport();
  notRecorded_.clear();
  afterRun_.clear();
  before_.clear();
  // The copy must be taken before the thread starts, since the run rewrites the rows.
  for (const FolderRow& row : list_.rows()) before_.push_back(ShownRowOf(row));
  handedBack_ = 0;
  // From here `thread_` is joinable, so `running()` is true until `threadDone` joins it.
  thread_ = std::thread([this, job] { runOnThread(job); });
  sampler_.start(SampleMilliseconds, [this] {
    if (events_.progress) events_.progress(progressText());
  });
  // Shows the progress at once rather than waiting for the first tick, 250 ms later.
  if (events_.progress) events_.progress(progressText());
}

void SurveyRunner::stop() { stop_ = true; }

// Runs on the worker thread. The callbacks capture this frame's locals by reference, which holds
// because they are only called during `ClearList` or `RunSurvey` below.
void SurveyRunner::runOnThread(Job job) {
  SurveyOptions options;
  options.walk.progress = &progress_;
  options.walk.stop = &stop_;
  // "Get Data" keeps what the "Largest items..." and "Map..." windows show; "Clear" measures
  // nothing.
  if (job == Job::Survey) {
    options.largest = LargestItemsKept;
    options.map = true;
  }
  // A survey is recorded only when it is a "Get Data" and `recordSurvey` is set; a clear never is.
  const bool recording = job == Job::Survey && recordSurvey;
  if (recording) options.largeDirectories = history::RecordedDirectoryCount;
  history::RecordedSurvey survey;
  std::size_t valuesBefore = 0;
  std::uint64_t unreadableBefore = 0;
  // Notes how many entries and unreadable directories there were before this row, so that
  // `rowFinished` can tell what this row added. A row's start also hands back the row before it;
  // `handBack` ignores rows it has already handed back.
  options.observer.rowStarted = [&, this](std::size_t row) {
    rowInHand_ = static_cast<int>(row);
    valuesBefore = list_.rows()[row].SubItems.size();
    unreadableBefore = list_.walkReport().unreadableDirectories;
    if (row > 0) postToWindow([this, row] { handBack(row - 1); });
  };
  options.observer.rowFinished = [&, this](std::size_t row) {
    const FolderRow& done = list_.rows()[row];
    // Only a ticked row that gained entries during this run is recorded, and its location is the
    // first entry it gained.
    if (recording && done.Checked && done.SubItems.size() > valuesBefore) {
      history::RecordedFolder& folder = survey.folders.emplace_back();
      folder.caption = done.Caption;
      folder.location = done.SubItems[valuesBefore];
      const FolderMeasure& rowMeasure = list_.measureOf(row);
      folder.bytes = rowMeasure.bytes;
      folder.files = rowMeasure.files;
      folder.directories = rowMeasure.directories;
      folder.onlineOnlyBytes = rowMeasure.onlineOnly;
      // This row's own count: 5 unreadable before the row and 7 after gives 2.
      folder.unreadable = list_.walkReport().unreadableDirectories - unreadableBefore;
      const LargestItems& largest = list_.largestItems(row);
      folder.largeDirectories = history::LargeDirectoriesOf(
          largest.folder, folder.bytes, list_.largeDirectories(row), pathDelimiter);
    }
    postToWindow([this, row] { handBack(row); });
  };
  // Everything the run throws is caught and passed on, because an exception leaving a
  // `std::thread` ends the program, and so that `threadDone` is always posted.
  std::exception_ptr failure;
  bool finished = false;
  try {
    if (job == Job::Clear)
      list_.ClearList(options);
    else
      finished = list_.RunSurvey(options);
    report_ = list_.walkReport();
    // Recording is skipped when `RunSurvey` returns false.
    if (finished && recording) notRecorded_ = recordSurvey(survey);
  } catch (...) {
    failure = std::current_exception();
  }
  // Posted last, so it runs after every row and status text the run posted before it.
  postToWindow([this, failure] { threadDone(failure); });
}

// Hands back the range from the first row not yet handed back up to `row`. With `handedBack_` at 2
// and `row` at 4, it reports rows 2 to 4 and sets `handedBack_` to 5.
void SurveyRunner::handBack(std::size_t row) {
  if (!running() || row + 1 <= handedBack_) return;
  const std::size_t first = handedBack_;
  handedBack_ = row + 1;
  if (events_.rowsHandedBack) events_.rowsHandedBack(first, row);
}

void SurveyRunner::threadDone(std::exception_ptr failure) {
  // The thread has already made its last post, so this join waits only briefly. After it
  // `running()` is false, and `report_` and `notRecorded_` are safe to read.
  thread_.join();
  sampler_.stop();
  rowInHand_ = -1;
  // What moved away or vanished before the walk could enter or measure it could not be read
  // either.
  const std::uint64_t unread =
      report_.unreadableDirectories + report_.changedDirectories + report_.vanishedEntries;
  afterRun_ = UnreadableText(unread, countText(unread));
  // `toldNotRecorded_` is never cleared here, so the reason is added only after the first run that
  // produced one, as in "3 folders could not be read; not recorded: ...".
  if (!notRecorded_.empty() && !toldNotRecorded_) {
    toldNotRecorded_ = true;
    afterRun_ += (afterRun_.empty() ? "" : "; ") + ("not recorded: " + notRecorded_);
  }
  before_.clear();
  // The copy is gone and no run lasts, so every row now shows the list; they are all reported
  // together.
  if (events_.rowsHandedBack && !list_.rows().empty())
    events_.rowsHandedBack(0, list_.rows().size() - 1);
  if (events_.progress) events_.progress(progressText());
  if (events_.finished) events_.finished(failure);
}

ShownRow SurveyRunner::shownRow(std::size_t row) const {
  // Rows beyond the copy, such as rows added since the run began, show the list even while the run
  // lasts.
  if (running() && row >= handedBack_ && row < before_.size()) return before_[row];
  return ShownRowOf(list_.rows()[row]);
}

std::string SurveyRunner::progressText() const {
  if (!running()) return afterRun_;
  // `rowInHand_` is -1 until the first row starts; otherwise it indexes both the list and
  // `FolderCatalogue`.
  const int row = rowInHand_;
  const std::string entries = countText(progress_.entries.load());
  if (row < 0) return EntriesText("", entries);
  return EntriesText(std::string(FolderCatalogue[static_cast<std::size_t>(row)].Caption), entries);
}

}  // namespace tarnwick::ui
