/*
 * Opens a map window over a small fixed four-file map and checks its title, breadcrumb, picture
 * size, the line naming the tile under the mouse, and the colouring choice with and without
 * earlier sizes. It also covers navigation by click, Backspace, double-click, arrow keys and
 * Enter. A fake POSIX platform records each folder opening in `shellRequests`. Helpers find a
 * depth-1 tile's centre by name and strip markup from the breadcrumb.
 */
#include "ui/qt/map_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "platform/fake/fake_platform.h"

namespace tarnwick::ui::testing {
namespace {

// /f: a/ with a.png 3000 and a/in/ with deep.txt 1000, b/ with b.mp3 2000, and big.iso 4000.
std::shared_ptr<const FolderMap> SmallMap() {
  FolderMap::Builder builder("/f", '/');
  builder.add(0, "", 4000, 1);
  builder.addFile("big.iso", 4000);
  // a's index is kept so that the next folder nests under it.
  const std::uint32_t a = builder.add(0, "a", 3000, 1);
  builder.addFile("a.png", 3000);
  builder.add(a, "in", 1000, 1);
  builder.addFile("deep.txt", 1000);
  builder.add(0, "b", 2000, 1);
  builder.addFile("b.mp3", 2000);
  return std::make_shared<const FolderMap>(std::move(builder).finish());
}

class MapWindowTest : public ::testing::Test {
 public:
  // Leaving out earlier sizes means no earlier survey, which fixes the colouring to kind.
  MapWindow& open(std::optional<EarlierSizes> earlier = std::nullopt) {
    // "Personal" reappears in the title as "Map: Personal".
    window_ = std::make_unique<MapWindow>(3, "Personal", SmallMap(), std::move(earlier), '.', *fake,
                                          launcher, nullptr);
    window_->show();
    // Waits for exposure so the canvas has its real size before tiles are looked up.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }
  QPoint centreOf(const std::string& name) {
    MapView& view = window_->view();
    // Only depth-1 tiles are searched, so only direct entries of /f can be named; "deep.txt" would
    // not be found.
    for (const MapTile& tile : view.layout().tiles)
      if (tile.depth == 1 && TileName(view.map(), tile) == name) {
        const Rect r = tile.rect.pixels();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      }
    // Records a failure but returns the origin, so the test carries on.
    ADD_FAILURE() << "no tile " << name;
    return {};
  }
  std::string breadcrumb() {
    QString text = window_->breadcrumb()->text();
    // Strips the label's HTML tags, then turns the separator entity into ">", giving for example
    // "/f > a".
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.replace(QStringLiteral("&rsaquo;"), QStringLiteral(">")).toStdString();
  }
  std::string pointed() { return window_->pointed()->text().toStdString(); }
  // Waits past the double-click time, plus 100 ms, so a pending single click has been settled one
  // way or the other.
  void waitForClick() { QTest::qWait(QApplication::doubleClickInterval() + 100); }

  std::shared_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  Launcher launcher{*fake};
  // Held by the fixture so the window outlives `open` and dies with the test.
  std::unique_ptr<MapWindow> window_;
};

TEST_F(MapWindowTest, ShowsTheMapAndTellsTheTileUnderTheMouse) {
  MapWindow& window = open();
  EXPECT_EQ(window.windowTitle(), "Map: Personal");
  EXPECT_EQ(breadcrumb(), "/f");
  MapCanvas* canvas = window.canvas();
  // The picture is the canvas's size, and follows it.
  EXPECT_EQ(window.view().picture().width(), canvas->width());
  window.resize(700, 500);
  QApplication::processEvents();
  // Forces a paint so the picture is rebuilt at the new canvas size before it is measured.
  canvas->repaint();
  EXPECT_EQ(window.view().picture().width(), canvas->width());
  EXPECT_EQ(window.view().picture().height(), canvas->height());
  QTest::mouseMove(canvas, centreOf("big.iso"));
  // 4000 bytes / 1024 = 3.906, shown as 3.91 KB.
  EXPECT_EQ(pointed(), "/f/big.iso  (3.91 KB)");
  // Without an earlier survey the map is coloured by kind, and that cannot be changed.
  auto* colouring = window.findChild<QComboBox*>(QStringLiteral("colouring"));
  ASSERT_NE(colouring, nullptr);
  EXPECT_FALSE(colouring->isEnabled());
  EXPECT_EQ(colouring->currentText(), "Colour by kind");
  // Colouring by kind shows seven legend labels; colouring by change shows four.
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("legend"))->findChildren<QLabel*>().size(),
            7);
}

TEST_F(MapWindowTest, AClickGoesInBackspaceComesBackADoubleClickOpensTheFolder) {
  // Lists the folders on the fake so they can be opened.
  fake->directories = {"/f", "/f/a", "/f/b"};
  MapWindow& window = open();
  MapCanvas* canvas = window.canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf("a"));
  // The click takes effect once the double-click time has passed, later on a busy machine.
  QTRY_VERIFY_WITH_TIMEOUT(breadcrumb() == "/f > a", 5000);
  // The single click only moved into a; it asked the shell for nothing.
  EXPECT_TRUE(fake->shellRequests.empty());
  QTest::keyClick(canvas, Qt::Key_Backspace);
  EXPECT_EQ(breadcrumb(), "/f");
  // The double-click opens b's folder and goes nowhere.
  const QPoint b = centreOf("b");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, b);
  // A real double-click begins with a click, so both are sent.
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, b);
  waitForClick();
  // The breadcrumb is unchanged, because the double-click overrode the pending single click.
  EXPECT_EQ(breadcrumb(), "/f");
  ASSERT_EQ(fake->shellRequests.size(), 1u);
  EXPECT_EQ(fake->shellRequests[0].file, "/f/b");
  // The keys: an arrow selects, Enter opens the selected tile's folder.
  QTest::keyClick(canvas, Qt::Key_Right);
  // The arrow moved the selection off the first tile and filled the pointed line.
  ASSERT_GT(window.view().selected(), 0);
  EXPECT_NE(pointed(), "");
  QTest::keyClick(canvas, Qt::Key_Return);
  // Enter makes a second shell request, for the selected tile's folder.
  EXPECT_EQ(fake->shellRequests.size(), 2u);
}

TEST_F(MapWindowTest, WithAnEarlierSurveyColoursByChangeAndCanSwitchToKind) {
  // Earlier sizes are given for the root and for a, which switches on colouring by change.
  MapWindow& window = open(EarlierSizes{{{"", 5000}, {"a", 4000}}});
  auto* colouring = window.findChild<QComboBox*>(QStringLiteral("colouring"));
  ASSERT_TRUE(colouring->isEnabled());
  EXPECT_EQ(colouring->currentText(), "Colour by change");
  auto* legend = window.findChild<QWidget*>(QStringLiteral("legend"));
  EXPECT_EQ(legend->findChildren<QLabel*>().size(), 4);
  // Entry 0 is colouring by kind, as the view's setting checked next confirms.
  colouring->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(window.view().colouring(), MapColouring::ByKind);
  EXPECT_EQ(legend->findChildren<QLabel*>().size(), 7);
}

}  // namespace
}  // namespace tarnwick::ui::testing
