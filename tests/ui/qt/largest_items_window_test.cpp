/*
 * Tests the "Largest items..." window and the "Map..." command, both opened from a row's context
 * menu in the real main window over a fake file tree. LargestItemsTest adds files under the row's
 * folder, surveys with "btn1", then drives the folder list as the system would: a right-click
 * press followed by a context-menu event, then a click on the menu's command. Each window is found
 * among the main window's children by its row and its visibility. Opening an entry is checked
 * through the fake's recorded shell requests, which launched() takes and clears, so each check
 * sees only the requests made since the last one.
 */
#include "ui/qt/largest_items_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "core/size_text.h"
#include "tests/ui/qt/window_fixture.h"
#include "ui/qt/map_window.h"

namespace tarnwick::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// "Personal", whose folder /t/r07 holds 10008 bytes: a folder within a folder, and four files.
constexpr int Row = 7;

class LargestItemsTest : public WindowTest {
 public:
  // The sizes add up to the row's 10008 bytes: 6000 + 1000 + 3000, plus the tree's 8-byte "data".
  // So "music" is 7000 bytes, 69.9% of the total.
  LargestItemsTest() {
    platform::FakeNode& folder = fake->tree->children["r07"];
    folder.children["music"].children["album"].files["song.ogg"] = 6000;
    folder.children["music"].files["cover.jpg"] = 1000;
    folder.files["notes.txt"] = 3000;  // beside the tree's own "data" of 8 bytes
  }

  void surveyRow(int row) {
    rows();  // the window first, then the tick
    // The row is ticked only after rows() has run, so the flag is set on rows that already exist.
    // The survey then measures that row.
    window().folderList().rows()[static_cast<std::size_t>(row)].Checked = true;
    clickAndWait("btn1");
  }
  QPoint cellCentre(int row) { return list()->visualRect(list()->model()->index(row, 1)).center(); }

  // Right-clicks as the system does it: the press, then the context-menu event. The menu, if
  // one opened.
  QMenu* rightClick(QPoint at) {
    // A right-button click alone opens no menu here, so the context-menu event is sent straight
    // after it, at the same point. sendEvent delivers it synchronously, so the menu is already
    // open when openMenu() looks for it.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list()->viewport(), &event);
    return openMenu();
  }
  QMenu* openMenu() {
    for (QMenu* menu : window().findChildren<QMenu*>(QStringLiteral("lv1Menu")))
      if (menu->isVisible()) return menu;
    return nullptr;
  }
  // The menu's command of that text, the menu checked to hold every command of a row.
  QAction* command(QMenu* menu, const char* text = LargestItemsCommand) {
    // The action count is checked first, so a menu that lacks some row command fails here, not as
    // a missing command further on.
    EXPECT_EQ(menu->actions().size(), static_cast<qsizetype>(RowCommands.size()));
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromLatin1(text)) return action;
    ADD_FAILURE() << "no " << text;
    return nullptr;
  }
  LargestItemsWindow* openLargestItems(int row) {
    QMenu* menu = rightClick(cellCentre(row));
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command(menu)).center());
    LargestItemsWindow* shown = largestWindow(row);
    EXPECT_NE(shown, nullptr);
    if (shown) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
    }
    return shown;
  }
  LargestItemsWindow* largestWindow(int row) {
    for (auto* found : window().findChildren<LargestItemsWindow*>())
      if (found->row() == static_cast<std::size_t>(row) && found->isVisible()) return found;
    return nullptr;
  }
  static QTreeWidget* entries(LargestItemsWindow* shown, const char* name) {
    return shown->findChild<QTreeWidget*>(QString::fromLatin1(name));
  }
  // Each entry as "name | size | share".
  static Lines linesOf(QTreeWidget* entryList) {
    Lines lines;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = entryList->topLevelItem(i);
      lines.push_back(
          (item->text(0) + " | " + item->text(1) + " | " + item->text(2)).toStdString());
    }
    return lines;
  }
  std::vector<std::string> launched() {
    std::vector<std::string> files;
    // Every request is expected to be an "Explore". Clearing the list means the next call returns
    // only what happened in between.
    for (const auto& request : fake->shellRequests) {
      EXPECT_EQ(request.verb, "Explore");
      files.push_back(request.file);
    }
    fake->shellRequests.clear();
    return files;
  }
  static void doubleClick(QTreeWidget* entryList, int index) {
    const QPoint at = entryList->visualItemRect(entryList->topLevelItem(index)).center();
    // The single click comes before the double click, as with a real mouse, so the item is current
    // when the double click arrives.
    QTest::mouseClick(entryList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(entryList->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(LargestItemsTest, TheRowsMenuOpensAWindowListingItsLargestFoldersAndFiles) {
  surveyRow(Row);
  const std::vector<FolderRow> before = rows();
  LargestItemsWindow* shown = openLargestItems(Row);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), "Largest items: Personal");
  EXPECT_EQ(shown->findChild<QLabel*>("heading")->text().toStdString(),
            RowFolder(Row) + "  (" + SizeToText(10008) + ")");

  QTreeWidget* folders = entries(shown, "folders");
  QTreeWidget* files = entries(shown, "files");
  ASSERT_TRUE(folders && files);
  EXPECT_THAT(linesOf(folders), ElementsAre("music | " + SizeToText(7000) + " | 69.9%",
                                            "music/album | " + SizeToText(6000) + " | 60.0%"));
  EXPECT_THAT(linesOf(files), ElementsAre("music/album/song.ogg | " + SizeToText(6000) + " | 60.0%",
                                          "notes.txt | " + SizeToText(3000) + " | 30.0%",
                                          "music/cover.jpg | " + SizeToText(1000) + " | 10.0%",
                                          "data | 8 bytes | 0.1%"));
  for (QTreeWidget* entryList : {folders, files}) {
    SCOPED_TRACE(entryList->objectName().toStdString());
    const QTreeWidgetItem* header = entryList->headerItem();
    EXPECT_EQ(header->text(0) + "," + header->text(1) + "," + header->text(2), "Name,Size,Share");
    for (int column : {1, 2}) {
      EXPECT_EQ(header->textAlignment(column) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
      EXPECT_EQ(entryList->topLevelItem(0)->textAlignment(column) & Qt::AlignHorizontal_Mask,
                Qt::AlignRight);
    }
  }
  EXPECT_EQ(shown->findChild<QLabel*>("foldersHeading")->text(), "Largest folders");
  EXPECT_EQ(shown->findChild<QLabel*>("filesHeading")->text(), "Largest files");

  // A window of the program's own, above the main window and not blocking it.
  EXPECT_TRUE(shown->isWindow());
  EXPECT_EQ(shown->parentWidget(), &window());
  EXPECT_FALSE(shown->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  click("btn3");
  EXPECT_EQ(status(), "All System Folders are Unselected") << "the main window still works";
  shown->resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(shown->size(), QSize(700, 500)) << "resizable";

  QPointer<LargestItemsWindow> closing = shown;
  QTest::keyClick(files, Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 2000);
  EXPECT_TRUE(window().isVisible()) << "Escape closes only the list's window";
  EXPECT_EQ(status(), "All System Folders are Unselected");
  EXPECT_EQ(rows()[Row].SubItems, before[Row].SubItems);
}

TEST_F(LargestItemsTest, AnEntryOpensInTheFileManagerByDoubleClickOrEnter) {
  surveyRow(Row);
  LargestItemsWindow* shown = openLargestItems(Row);
  ASSERT_NE(shown, nullptr);
  QTreeWidget* folders = entries(shown, "folders");
  QTreeWidget* files = entries(shown, "files");
  ASSERT_EQ(folders->topLevelItemCount(), 2);
  ASSERT_EQ(files->topLevelItemCount(), 4);
  // Requests made while opening the window are dropped, so the first launched() sees only the
  // double click.
  fake->shellRequests.clear();

  doubleClick(folders, 1);
  EXPECT_THAT(launched(), ElementsAre(RowFolder(Row) + "/music/album"));
  doubleClick(files, 1);
  // Index 1 is notes.txt, which lies directly in the row's folder, so the folder itself opens.
  // Index 2, music/cover.jpg, opens "music".
  EXPECT_THAT(launched(), ElementsAre(RowFolder(Row))) << "a file opens its folder";
  files->setFocus();
  files->setCurrentItem(files->topLevelItem(2));
  QTest::keyClick(files, Qt::Key_Return);
  EXPECT_THAT(launched(), ElementsAre(RowFolder(Row) + "/music"));
  EXPECT_TRUE(shown->isVisible()) << "Enter is no default button's";

  // Gone since the survey: nothing opens, and nothing complains.
  fake->tree->children["r07"].children.erase("music");
  doubleClick(folders, 0);
  doubleClick(files, 0);
  EXPECT_THAT(launched(), IsEmpty());
  EXPECT_EQ(status(), "Done");
}

TEST_F(LargestItemsTest, TheCommandIsGreyedOnARowWithNothingToShowAndNoMenuOpensBelowTheRows) {
  surveyRow(Row);
  // The window is made tall enough that blank viewport lies below row 28, the last row.
  window().resize(600, 1000);  // room below the last row
  QApplication::processEvents();

  QMenu* menu = rightClick(cellCentre(Row + 1));
  ASSERT_NE(menu, nullptr) << "an unticked row";
  EXPECT_FALSE(command(menu)->isEnabled());
  EXPECT_FALSE(command(menu, MapCommand)->isEnabled());
  menu->close();

  window().folderList().rows()[Row + 2].Checked = true;
  menu = rightClick(cellCentre(Row + 2));
  ASSERT_NE(menu, nullptr) << "ticked after the survey";
  EXPECT_FALSE(command(menu)->isEnabled());
  EXPECT_FALSE(command(menu, MapCommand)->isEnabled());
  menu->close();

  menu = rightClick(cellCentre(Row));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(command(menu)->isEnabled());
  EXPECT_TRUE(command(menu, MapCommand)->isEnabled());
  menu->close();

  const QRect last = list()->visualRect(list()->model()->index(28, 1));
  // Without this room, the point 20 pixels below the last row would fall outside the viewport, and
  // the null menu would prove nothing.
  ASSERT_LT(last.bottom() + 20, list()->viewport()->height());
  EXPECT_EQ(rightClick({last.center().x(), last.bottom() + 20}), nullptr);

  // A row cleared by "Clear" has nothing left to show either.
  clickAndWait("btn7");
  menu = rightClick(cellCentre(Row));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(command(menu)->isEnabled());
  EXPECT_FALSE(command(menu, MapCommand)->isEnabled());
  menu->close();
}

TEST_F(LargestItemsTest, TheCommandIsGreyedWhileARunLasts) {
  surveyRow(Row);
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  // The hook runs on the survey's worker thread. It blocks the listing of the row's folder until
  // release is set, which keeps the run open while the menu is checked. Both flags are atomic
  // because the test thread polls them.
  fake->onList = [&](const std::string& path) {
    if (path != RowFolder(Row)) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  click("btn1");
  QTRY_VERIFY_WITH_TIMEOUT(held.load(), 5000);
  QMenu* menu = rightClick(cellCentre(Row));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(command(menu)->isEnabled());
  EXPECT_FALSE(command(menu, MapCommand)->isEnabled());
  menu->close();
  // The spy is created before release, so a finish that comes at once is still caught.
  QSignalSpy finished(&window(), &MainWindow::surveyFinished);
  release = true;
  ASSERT_TRUE(finished.wait(5000));
  // The hook is cleared before the next run, which would otherwise call it again.
  fake->onList = nullptr;
  EXPECT_NE(openLargestItems(Row), nullptr) << "and offered again once the run has ended";
}

TEST_F(LargestItemsTest, TheKeyboardOpensTheMenuOfTheSelectedRow) {
  surveyRow(Row);
  for (const auto& [name, key, modifiers] :
       {std::tuple{"context-menu key", Qt::Key_Menu, Qt::KeyboardModifiers()},
        std::tuple{"Shift+F10", Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    SCOPED_TRACE(name);
    list()->setFocus();
    list()->clearSelection();
    QTest::keyClick(list(), key, modifiers);
    // With no row selected, neither key opens a menu.
    EXPECT_EQ(openMenu(), nullptr) << "no row selected";

    list()->selectRow(Row);
    QTest::keyClick(list(), key, modifiers);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The menu's top-left corner, mapped into the viewport, must lie inside it, which places the
    // menu at the selected row.
    EXPECT_TRUE(list()->viewport()->rect().contains(list()->viewport()->mapFromGlobal(menu->pos())))
        << "the menu opens at the row";
    // Down lights the menu's first entry and Return picks it. The test expects that entry to open
    // the largest items window.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    LargestItemsWindow* shown = largestWindow(Row);
    ASSERT_NE(shown, nullptr);
    // Events are processed after the close, so the next round starts with no visible window for
    // this row.
    shown->close();
    QApplication::processEvents();
  }
}

TEST_F(LargestItemsTest, EachRowHasOneWindowWhichFollowsLaterRunsAndClosesWithTheMainWindow) {
  // The next row is ticked before the survey, so both rows get measured.
  window().folderList().rows()[Row + 1].Checked = true;
  surveyRow(Row);
  LargestItemsWindow* first = openLargestItems(Row);
  ASSERT_NE(first, nullptr);
  // Opening the same row again returns the same object.
  EXPECT_EQ(openLargestItems(Row), first) << "the row's window is brought back, not doubled";
  LargestItemsWindow* other = openLargestItems(Row + 1);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(window().findChildren<LargestItemsWindow*>().size(), 2);

  // Row 8 holds one file and no folder: its folders' list says so instead.
  EXPECT_TRUE(entries(other, "folders")->isHidden());
  const auto* empty = other->findChild<QLabel*>("foldersEmpty");
  EXPECT_FALSE(empty->isHidden());
  EXPECT_EQ(empty->text(), "No folder in this folder takes any space.");
  EXPECT_THAT(linesOf(entries(other, "files")), ElementsAre("data | 9 bytes | 100%"));

  // Another run shows what it found in the open windows; a row it no longer measures closes its
  // window.
  fake->tree->children["r07"].files["notes.txt"] = 9000;
  // Unticking row 8 stops the next run from measuring it. The QPointer turns null once that row's
  // window is deleted.
  window().folderList().rows()[Row + 1].Checked = false;
  QPointer<LargestItemsWindow> closing = other;
  clickAndWait("btn1");
  EXPECT_THAT(
      linesOf(entries(first, "files")),
      ElementsAre("notes.txt | " + SizeToText(9000) + " | 56.2%",
                  "music/album/song.ogg | " + SizeToText(6000) + " | 37.5%",
                  "music/cover.jpg | " + SizeToText(1000) + " | 6.2%", "data | 8 bytes | <0.1%"));
  QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 2000);

  closing = first;
  window().close();
  // Closing the main window must either delete the child window or leave it hidden.
  QTRY_VERIFY_WITH_TIMEOUT(closing.isNull() || !closing->isVisible(), 2000);
}

// "Map..." on the same menu opens the row's map beside its largest items, and the next run shows
// the map it made there, the user's place in it kept.
TEST_F(LargestItemsTest, TheRowsMenuOpensItsMapWhichFollowsTheRuns) {
  surveyRow(Row);
  QMenu* menu = rightClick(cellCentre(Row));
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {},
                    menu->actionGeometry(command(menu, MapCommand)).center());
  // Exactly one map window appears. The check at 845 shows that "Map..." opens no largest items
  // window.
  const QList<MapWindow*> maps = window().findChildren<MapWindow*>();
  ASSERT_EQ(maps.size(), 1);
  QPointer<MapWindow> map = maps.front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(map.data()));
  EXPECT_EQ(map->windowTitle(), "Map: Personal");
  EXPECT_EQ(map->row(), static_cast<std::size_t>(Row));
  EXPECT_EQ(map->view().map().directory(0).bytes, 10008u);
  EXPECT_TRUE(window().findChildren<LargestItemsWindow*>().isEmpty());

  // Directory 0 is the root, so the search starts at 1 and 0 still means "not found".
  std::uint32_t music = 0;
  for (std::uint32_t d = 1; d < map->view().map().directories().size(); ++d)
    if (map->view().map().name(map->view().map().directory(d)) == "music") music = d;
  ASSERT_NE(music, 0u);
  map->view().goTo(music);
  // Adding 5000 bytes raises the root from 10008 to 15008, which shows that the later run's map
  // replaced the first one.
  fake->tree->children["r07"].children["music"].files["more.ogg"] = 5000;
  clickAndWait("btn1");
  ASSERT_FALSE(map.isNull());
  EXPECT_EQ(map->view().map().directory(0).bytes, 15008u) << "the later run's map";
  // A breadcrumb of root then "music" shows the view kept the place set by goTo after the map was
  // replaced.
  ASSERT_EQ(map->view().breadcrumb().size(), 2u);
  EXPECT_EQ(map->view().breadcrumb()[1].text, "music");

  window().close();
  QTRY_VERIFY_WITH_TIMEOUT(map.isNull() || !map->isVisible(), 2000);
}

}  // namespace
}  // namespace tarnwick::ui::testing
