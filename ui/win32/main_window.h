// The main window: the toolbar of seven picture buttons, the folder list and the status line.
// It turns the window's messages into calls of the window's logic and draws what the logic tells
// it; one C++ object per window, whose window procedure hands each message to a named member.
#pragma once

#include <windows.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/main_window_logic.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/folder_list_view.h"
#include "ui/win32/handles.h"
#include "ui/win32/window_base.h"
#include "ui/win32/window_services.h"

namespace tarnwick::ui::win32 {

// A control of the window and the hint it explains itself with.
struct HintedControl {
  HWND control;
  const char* hint;
};

class MainWindow : public WindowBase, private MainWindowView {
 public:
  static constexpr const wchar_t* ClassName = L"TarnwickMainWindow";

  explicit MainWindow(platform::Platform& platform);
  // Stops a run and waits for it; the window, if it still exists, goes without ending the loop.
  ~MainWindow() override;

  // The first show: centred on the whole desktop, in the state the program was started with,
  // the focus on "Get Data".
  void show(platform::ShowCommand command);

  MainWindowLogic& logic() { return *logic_; }
  FolderList& folderList() { return logic_->folderList(); }
  bool surveyRunning() const { return logic_ && logic_->surveyRunning(); }

  // The controls that carry hints, for the hint machinery.
  std::vector<HintedControl> hintedControls() const;

  // Control identifiers, for WM_COMMAND and for tests that look the controls up.
  enum ControlId : int {
    btn1Id = 101,
    btn2Id,
    btn3Id,
    btn4Id,
    btn5Id,
    btn6Id,
    btn7Id,
    lv1Id = 110,
    stat1Id,
    progress1Id,
    // The context menu's commands, in the logic's order from here.
    mnuFirstId = 120,
  };
  // Posted to the window whenever the survey's thread has handed something back.
  static constexpr UINT SurveyWakeMessage = WM_APP + 1;

 private:
  struct Button {
    const ToolbarButton& entry;
    int id;
    HWND hwnd = nullptr;
    OwnedIcon icon;
  };

  // MainWindowView
  void showStatus(const std::string& text) override;
  void showProgress(const std::string& text) override;
  void showNewRows() override;
  void showRows(std::size_t first, std::size_t last) override;
  std::optional<std::size_t> selectedRow() const override;
  void closeWindow() override;
  void showFailure(const std::exception& failure) override;
  std::unique_ptr<RowWindow> openRowWindow(RowWindowKind kind, std::size_t row) override;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void createControls();
  // Gives the controls the window's fonts and the buttons their pictures at its resolution.
  void applyFonts();
  // The window moved to a monitor of another resolution: its sizes, fonts and pictures are made
  // again from their sizes at 96 dpi, and it takes the rectangle the system suggests.
  void onDpiChanged(int dpi, const RECT& suggested);
  void layout();
  void paintPanels();
  void onCommand(int id, int code);
  LRESULT onNotify(const NMHDR& header);
  void onDrawItem(const DRAWITEMSTRUCT& item);
  void onClose();
  void onSettingChange(const wchar_t* area);
  // The list's context menu, from a right-click on a row or from the keyboard on the selected row
  // (`place` is -1 then).
  void lv1ContextPopup(LPARAM place);
  Button* buttonById(int id);

  WindowFont font_;
  OwnedFont statusFont_;
  DisplayScale scale_{DesignTextHeight};
  std::array<Button, 7> buttons_;
  std::unique_ptr<FolderListView> lv1_;
  HWND stat1_ = nullptr;
  HWND progress1_ = nullptr;
  std::string progressText_;  // what progress1_ shows
  std::unique_ptr<Win32WindowThread> windowThread_;
  std::unique_ptr<Win32RepeatingTimer> sampler_;
  // Made once the window can take posted tasks; gone before them.
  std::unique_ptr<MainWindowLogic> logic_;
  HWND lastFocus_ = nullptr;
  bool updatingList_ = false;  // the window itself is setting check boxes
};

}  // namespace tarnwick::ui::win32
