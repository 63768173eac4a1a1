/*
 * Starts the program: it readies the user-interface thread, makes the Qt application object, then
 * makes the system platform and the main window, shows the window as the start asked, and runs the
 * event loop. A failure while making the platform or the window is shown and ends the program with
 * 1; otherwise the loop's exit code is returned after the application's hints are switched off.
 */
#include <exception>
#include <memory>

#include "platform/platform.h"
#include "ui/qt/about_box.h"
#include "ui/qt/application.h"
#include "ui/qt/balloon_hint.h"
#include "ui/qt/main_window.h"

namespace {

// Steps 1 to 6 of start-up after the application object: everything up to the first show.
std::unique_ptr<tarnwick::ui::MainWindow> StartUp(tarnwick::platform::Platform& platform) {
  auto mainWindow = std::make_unique<tarnwick::ui::MainWindow>(platform);
  mainWindow->logic().recordSurveys();
  tarnwick::ui::CreateAboutBox(*mainWindow);
  // A start asked for maximised or minimised (without activation) opens so; else normal.
  switch (tarnwick::platform::startupShowCommand()) {
    case tarnwick::platform::ShowCommand::Maximized:
      mainWindow->showMaximized();
      break;
    case tarnwick::platform::ShowCommand::Minimized:
      mainWindow->setAttribute(Qt::WA_ShowWithoutActivating);
      mainWindow->showMinimized();
      break;
    default:
      mainWindow->show();
  }
  return mainWindow;
}

}  // namespace

int main(int argc, char** argv) {
  tarnwick::platform::initialiseUserInterfaceThread();
  tarnwick::ui::Application app(argc, argv);
  std::unique_ptr<tarnwick::platform::Platform> platform;
  // Declared after `platform`, so it is destroyed first and never outlives the platform it holds a
  // reference to.
  std::unique_ptr<tarnwick::ui::MainWindow> mainWindow;
  try {
    platform = tarnwick::platform::makeSystemPlatform();
    mainWindow = StartUp(*platform);
  } catch (const std::exception& failure) {
    tarnwick::ui::ShowStartupFailure(failure, reinterpret_cast<const void*>(&StartUp));
    return 1;
  }
  const int code = app.exec();
  tarnwick::ui::SwitchApplicationHintsOff();
  return code;
}
