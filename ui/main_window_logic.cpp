#include "ui/main_window_logic.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "core/regional_settings.h"
#include "history/recording.h"
#include "history/time_text.h"
#include "report/report.h"
#include "ui/double_click.h"
#include "ui/map_history.h"

namespace tarnwick::ui {

Command CommandOf(const ToolbarButton& button) {
  static constexpr std::pair<std::string_view, Command> ByName[] = {
      {"btn1", Command::GetData}, {"btn2", Command::SelectAll}, {"btn3", Command::SelectNone},
      {"btn4", Command::Exit},    {"btn5", Command::About},     {"btn6", Command::Export},
      {"btn7", Command::Clear}};
  for (const auto& [name, command] : ByName)
    if (name == button.name) return command;
  return Command::OpenFolder;
}

MainWindowLogic::MainWindowLogic(platform::Platform& platform, MainWindowView& view,
                                 WindowThread& windowThread, RepeatingTimer& sampler)
    : platform_(platform),
      view_(view),
      computerInfo_(platform),
      list_(platform, computerInfo_),
      launcher_(platform) {
  launcher_.Action = "Explore";
  SurveyRunner::Events events;
  events.status = [this](const std::string& text) { view_.showStatus(text); };
  events.rowsHandedBack = [this](std::size_t first, std::size_t last) {
    view_.showRows(first, last);
  };
  events.progress = [this](const std::string& text) { view_.showProgress(text); };
  events.finished = [this](std::exception_ptr failure) { runEnded(failure); };
  runner_ = std::make_unique<SurveyRunner>(list_, windowThread, sampler, std::move(events));
  runner_->pathDelimiter = platform_.pathStyle().delimiter;
}

void MainWindowLogic::recordSurveys() {
  // On the run's thread, where the store is opened too, so that a slow disk holds up no painting;
  // the window's commands wait for the run, so nothing else asks for the computer's name then.
  runner_->recordSurvey = [this](history::RecordedSurvey& survey) {
    history::RecordedSurvey record = history::NewSurveyRecord(
        platform_, computerInfo_.Identification().LocalComputerName(), history::Measure{});
    record.folders = std::move(survey.folders);
    const std::string error = history::RecordSurvey(platform_, record).error;
    // What the store held before this survey colours its maps by change.
    std::map<std::string, EarlierSizes> earlier = EarlierSizesBefore(platform_, record);
    const std::lock_guard lock(earlierMutex_);
    earlier_ = std::move(earlier);
    return error;
  };
}

bool IsRow(const FolderList& list, std::size_t row) { return row < list.rows().size(); }

HistorySource MainWindowLogic::historySource() {
  return {platform_, computerInfo_.Identification().LocalComputerName()};
}

HistoryView MainWindowLogic::historyView(std::size_t row) {
  return ReadHistoryView(historySource(), list_.rows()[row].Caption, list_.regionalSettings(),
                         history::NowUtc());
}

LargestItemsView MainWindowLogic::largestItemsView(std::size_t row) {
  LargestItemsView view = ViewOfLargestItems(list_, row, platform_.pathStyle());
  // The same earlier survey the map colours by: what the store held before this run's survey.
  if (const std::optional<EarlierSizes> earlier = earlierSizes(row))
    ShowChangesSince(view, SurveyTimeText(platform_, earlier->time, list_.regionalSettings()),
                     *earlier, list_.largestItems(row).directories,
                     list_.regionalSettings().decimalSeparator);
  return view;
}

MainWindowLogic::~MainWindowLogic() { runner_.reset(); }

ShownRow MainWindowLogic::shownRow(std::size_t row) const {
  return runner_ ? runner_->shownRow(row) : ShownRowOf(list_.rows()[row]);
}

std::optional<EarlierSizes> MainWindowLogic::earlierSizes(std::size_t row) const {
  if (row >= list_.rows().size()) return std::nullopt;
  const std::lock_guard lock(earlierMutex_);
  const auto found = earlier_.find(list_.rows()[row].Caption);
  if (found == earlier_.end()) return std::nullopt;
  return found->second;
}

RowWindow* MainWindowLogic::rowWindow(RowWindowKind kind, std::size_t row) const {
  const auto found = rowWindows_.find({kind, row});
  if (found == rowWindows_.end() || !found->second->isOpen()) return nullptr;
  return found->second.get();
}

void MainWindowLogic::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    view_.showFailure(failure);
  }
}

bool MainWindowLogic::takes(Command command) const {
  // "Exit" closes, which stops the run; the rest would read or write the rows the run writes.
  return !surveyRunning() || command == Command::Exit;
}

void MainWindowLogic::run(Command command) {
  static constexpr std::pair<Command, void (MainWindowLogic::*)()> Handlers[] = {
      {Command::GetData, &MainWindowLogic::btn1Click},
      {Command::SelectAll, &MainWindowLogic::btn2Click},
      {Command::SelectNone, &MainWindowLogic::btn3Click},
      {Command::Exit, &MainWindowLogic::btn4Click},
      {Command::About, &MainWindowLogic::btn5Click},
      {Command::Export, &MainWindowLogic::btn6Click},
      {Command::Clear, &MainWindowLogic::btn7Click},
      {Command::OpenFolder, &MainWindowLogic::lv1DblClick}};
  if (!takes(command)) return;
  for (const auto& [which, handler] : Handlers)
    if (which == command) guarded([this, handler = handler] { (this->*handler)(); });
}

bool MainWindowLogic::escape() {
  if (!surveyRunning()) return false;
  runner_->stop();
  return true;
}

bool MainWindowLogic::tick(std::size_t row, bool ticked) {
  if (surveyRunning() || row >= list_.rows().size()) return false;
  list_.rows()[row].Checked = ticked;
  return true;
}

bool MainWindowLogic::closeAsked() {
  if (surveyRunning()) {
    closeAfterRun_ = true;
    runner_->stop();
    return false;
  }
  for (auto& [key, window] : rowWindows_)
    if (window->isOpen()) window->close();
  return true;
}

void MainWindowLogic::regionalSettingsChanged() { readRegionalSettings(); }

void MainWindowLogic::readRegionalSettings() {
  // The run's thread reads the settings; a change announced meanwhile waits for its end.
  settingsChangedDuringRun_ = surveyRunning();
  if (!settingsChangedDuringRun_) list_.setRegionalSettings(ReadRegionalSettings(platform_));
}

void MainWindowLogic::ownerMinimised(bool minimised) {
  for (auto& [key, window] : rowWindows_)
    if (window->isOpen()) window->followOwner(minimised);
}

std::vector<MenuEntry> MainWindowLogic::contextMenu(std::size_t row) {
  std::vector<MenuEntry> entries;
  std::optional<std::vector<std::string>> recorded;  // read once, for the first command needing it
  // Greyed rather than left out, so that a row not surveyed yet still shows what a survey will
  // offer on it; while a run writes the rows, they are not read.
  for (const RowCommand& command : RowCommands) {
    bool enabled = !surveyRunning() && row < list_.rows().size() && command.offered(list_, row);
    if (enabled && command.needsRecordings) {
      if (!recorded) recorded = RecordedCaptions(historySource());
      enabled = std::find(recorded->begin(), recorded->end(), list_.rows()[row].Caption) !=
                recorded->end();
    }
    entries.push_back({command.text, enabled});
  }
  return entries;
}

void MainWindowLogic::contextCommand(std::size_t index, std::size_t row) {
  // The menu may have been open while a run began or ended: its state is looked at again.
  if (index >= RowCommands.size() || row >= list_.rows().size() || surveyRunning()) return;
  const RowCommand& command = RowCommands[index];
  if (!command.offered(list_, row)) return;
  guarded([&] {
    std::unique_ptr<RowWindow>& window = rowWindows_[{command.window, row}];
    if (window && window->isOpen()) {
      window->bringToFront();
      return;
    }
    window.reset();
    window = view_.openRowWindow(command.window, row);
    // A shell that has no such window opens none; nothing is kept for it.
    if (!window) rowWindows_.erase({command.window, row});
  });
}

void MainWindowLogic::endSession() { runner_.reset(); }

void MainWindowLogic::runEnded(std::exception_ptr failure) {
  if (settingsChangedDuringRun_) readRegionalSettings();
  // Guarded: a failure there must not keep a close asked for during the run from happening.
  guarded([this] { refreshRowWindows(); });
  if (failure) guarded([failure] { std::rethrow_exception(failure); });
  view_.runFinished();
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    view_.closeWindow();
  }
}

void MainWindowLogic::refreshRowWindows() {
  for (auto entry = rowWindows_.begin(); entry != rowWindows_.end();) {
    RowWindow& window = *entry->second;
    const auto& [kind, row] = entry->first;
    if (!window.isOpen()) {
      entry = rowWindows_.erase(entry);
      continue;
    }
    bool offered = false;
    for (const RowCommand& command : RowCommands)
      if (command.window == kind) offered = command.offered(list_, row);
    if (offered)
      window.refresh();
    else
      window.close();
    ++entry;
  }
}

void MainWindowLogic::showAllRows() {
  if (!list_.rows().empty()) view_.showRows(0, list_.rows().size() - 1);
}

// ---- Handlers ----------------------------------------------------------------------------

void MainWindowLogic::FormCreate() {
  readRegionalSettings();
  list_.CreateBasicList();
  view_.showNewRows();
}

void MainWindowLogic::btn1Click() { runner_->start(SurveyRunner::Job::Survey); }

void MainWindowLogic::btn2Click() {
  list_.SelectAll();
  showAllRows();
}

void MainWindowLogic::btn3Click() {
  list_.SelectNone();
  showAllRows();
}

void MainWindowLogic::btn4Click() { view_.closeWindow(); }

void MainWindowLogic::btn5Click() {
  if (showAbout) showAbout();
}

void MainWindowLogic::btn6Click() { ExportReport(platform_, list_, computerInfo_); }

void MainWindowLogic::btn7Click() { runner_->start(SurveyRunner::Job::Clear); }

void MainWindowLogic::lv1DblClick() {
  OpenDoubleClickedFolder(list_.rows(), view_.selectedRow(), platform_, launcher_);
}

}  // namespace tarnwick::ui
