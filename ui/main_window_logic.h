// How the main window behaves, with no toolkit: the handlers of its commands, which commands wait
// while a run lasts, Esc, a close asked for during a run, a change of regional settings during a
// run, what follows a run, and the list's context menu with the windows it opens for one row.
// Each system's window turns its events into calls here and draws what its view is told; a new
// window of a row is one line of `RowCommands` and one case of the shells' `openRowWindow`.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/folder_list.h"
#include "core/system_folders.h"
#include "platform/platform.h"
#include "history/survey_record.h"
#include "ui/history_view.h"
#include "ui/largest_items_view.h"
#include "ui/launcher.h"
#include "ui/main_window_layout.h"
#include "ui/map_view.h"
#include "ui/survey_runner.h"
#include "ui/window_thread.h"

namespace tarnwick::ui {

// The toolbar's commands and the list's double-click.
enum class Command { GetData, SelectAll, SelectNone, Exit, About, Export, Clear, OpenFolder };

// The command of a toolbar button ("btn1" is "Get Data").
Command CommandOf(const ToolbarButton& button);

// True for every row of the list.
bool IsRow(const FolderList& list, std::size_t row);

// The windows that the list's context menu opens for one row.
enum class RowWindowKind { LargestItems, Map, History };

// A command of the list's context menu: its text, the window it opens for the row, and when the
// row offers it. Greyed where the row does not offer it, and on every row while a run lasts.
struct RowCommand {
  const char* text;
  RowWindowKind window;
  bool (*offered)(const FolderList& list, std::size_t row);
  // Offered only where the history store holds a survey of the row's folder besides.
  bool needsRecordings = false;
};

inline constexpr std::array<RowCommand, 3> RowCommands{{
    {LargestItemsCommand, RowWindowKind::LargestItems, &OffersLargestItems},
    {MapCommand, RowWindowKind::Map, &OffersMap},
    {HistoryCommand, RowWindowKind::History, &IsRow, true},
}};

// A window of one row, made by a shell. The logic keeps one per row and kind: the command on a
// row whose window is open brings that window back, and a window of another row opens beside it,
// so that two folders can be compared side by side.
class RowWindow {
 public:
  virtual ~RowWindow() = default;
  // False once the user has closed it.
  virtual bool isOpen() const = 0;
  virtual void bringToFront() = 0;
  // Shows what the last run found for its row, neither showing nor activating the window: the
  // user is at the main window.
  virtual void refresh() = 0;
  virtual void close() = 0;
  // The main window was minimised, or shown again: a window the system leaves on screen hides
  // and comes back with it.
  virtual void followOwner(bool /*ownerMinimised*/) {}
};

// What the logic asks of the window of a system.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual void showStatus(const std::string& text) = 0;
  // What a run is doing, or what the last one could not read.
  virtual void showProgress(const std::string& text) = 0;
  // The list holds its 29 rows, freshly made.
  virtual void showNewRows() = 0;
  // Rows `first` to `last` show what `MainWindowLogic::shownRow` gives now.
  virtual void showRows(std::size_t first, std::size_t last) = 0;
  virtual std::optional<std::size_t> selectedRow() const = 0;
  // Closes the window as its close box does; the window then asks `closeAsked`.
  virtual void closeWindow() = 0;
  // The default failure handler; returns once the user has seen the failure.
  virtual void showFailure(const std::exception& failure) = 0;
  // A new window of `kind` for `row`, shown and active.
  virtual std::unique_ptr<RowWindow> openRowWindow(RowWindowKind kind, std::size_t row) = 0;
  // A run has ended and what follows it is done, just before a close asked for meanwhile.
  virtual void runFinished() {}
};

// An entry of the context menu as the window shows it.
struct MenuEntry {
  std::string text;
  bool enabled = false;
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

class MainWindowLogic {
 public:
  // Construct it on the window's thread, once the window can take posted tasks and timers.
  MainWindowLogic(platform::Platform& platform, MainWindowView& view, WindowThread& windowThread,
                  RepeatingTimer& sampler);
  MainWindowLogic(const MainWindowLogic&) = delete;
  MainWindowLogic& operator=(const MainWindowLogic&) = delete;
  ~MainWindowLogic();  // stops a run and waits for it

  // Every "Get Data" that is not stopped is recorded in the history store from now on; the
  // program asks for it, tests that choose their store do.
  void recordSurveys();

  // Shows the About window modally; set by whoever builds it. Until then "About..." does nothing.
  std::function<void()> showAbout;

  FolderList& folderList() { return list_; }
  const FolderList& folderList() const { return list_; }
  Launcher& launcher() { return launcher_; }
  platform::Platform& platform() { return platform_; }
  SurveyRunner& runner() { return *runner_; }
  bool surveyRunning() const { return runner_ && runner_->running(); }
  // What the list shows of a row now.
  ShownRow shownRow(std::size_t row) const;
  // The sizes an earlier survey recorded inside the row's folder, for the map's colours by
  // change; nothing where the store holds none.
  std::optional<EarlierSizes> earlierSizes(std::size_t row) const;

  // The "Largest items..." window's view of a row, with each folder's change since the survey
  // the store held before the last recorded survey (`earlierSizes`).
  LargestItemsView largestItemsView(std::size_t row);
  // The "History..." window's view of a row, read from the store now.
  HistoryView historyView(std::size_t row);
  // Where the windows read the store: this computer's recordings.
  HistorySource historySource();

  // The rows' windows that are open, by kind and row.
  RowWindow* rowWindow(RowWindowKind kind, std::size_t row) const;

  // ---- What the window's events become ----
  // True when the command is taken now: while a run lasts only "Exit" is, which stops the run.
  bool takes(Command command) const;
  // A command from the toolbar or the list: its handler when it is taken, a failure shown.
  void run(Command command);
  // Esc: stops a run; true when there was one to stop.
  bool escape();
  // The user's tick of a row; refused (false) while a run writes the rows.
  bool tick(std::size_t row, bool ticked);
  // The window is asked to close: true when it may. During a run it stops the run first and
  // closes once the run has ended.
  bool closeAsked();
  // The system announced a change of regional settings; read at once, or after the run.
  void regionalSettingsChanged();
  void ownerMinimised(bool minimised);
  // The context menu of a row, in `RowCommands`' order; entry `index` of it chosen.
  std::vector<MenuEntry> contextMenu(std::size_t row);
  void contextCommand(std::size_t index, std::size_t row);
  // The session ends: a run stops and is waited for, nothing else happens.
  void endSession();

  // ---- Handlers, named after the control and the event ----
  void FormCreate();
  void btn1Click();  // Get Data
  void btn2Click();  // Select All
  void btn3Click();  // Select None
  void btn4Click();  // Exit
  void btn5Click();  // About...
  void btn6Click();  // Export
  void btn7Click();  // Clear
  void lv1DblClick();

 private:
  void guarded(const std::function<void()>& handler);
  void readRegionalSettings();
  void runEnded(std::exception_ptr failure);
  // After a run the open windows of rows show what it found, or close when their row no longer
  // offers them.
  void refreshRowWindows();
  void showAllRows();

  platform::Platform& platform_;
  MainWindowView& view_;
  ComputerInfo computerInfo_;
  FolderList list_;
  Launcher launcher_;
  std::map<std::pair<RowWindowKind, std::size_t>, std::unique_ptr<RowWindow>> rowWindows_;
  // By caption, what the store held before the last recorded survey; written on the run's thread.
  mutable std::mutex earlierMutex_;
  std::map<std::string, EarlierSizes> earlier_;
  bool closeAfterRun_ = false;
  bool settingsChangedDuringRun_ = false;
  // Last, so that a run stops before anything it reaches goes.
  std::unique_ptr<SurveyRunner> runner_;
};

}  // namespace tarnwick::ui
