// The "History..." window and the change column of "Largest items..." on the real window over a
// fake system, with a store of its own that the window's Get Data records into.
#include "ui/qt/history_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>

#include "tests/support/next_second.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/qt/window_fixture.h"
#include "ui/qt/largest_items_window.h"

namespace tarnwick::ui::testing {
namespace {

constexpr std::size_t Row = 7;  // /t/r07

class HistoryWindowTest : public WindowTest {
 public:
  HistoryWindowTest() {
    fake->environment["TARNWICK_HISTORY"] = folder + "/history.sqlite3";
    fake->tree->children["r07"].children["music"].files["a.ogg"] = 6000;
    fake->tree->children["r07"].children["mail"].files["inbox"] = 2000;
    window().logic().recordSurveys();
  }
  ~HistoryWindowTest() override {
    window_.reset();
    std::filesystem::remove_all(folder);
  }

  // Each in a second of its own, so that the store tells which came first.
  void survey() {
    window().folderList().rows()[Row].Checked = true;
    tarnwick::testing::WaitForTheNextSecond();
    clickAndWait("btn1");
  }
  template <typename Window>
  Window* rowWindow() {
    for (auto* found : window().findChildren<Window*>())
      if (found->isVisible()) return found;
    return nullptr;
  }
  static QStringList column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      texts << list->topLevelItem(i)->text(column);
    return texts;
  }

  std::string folder = tarnwick::testing::MakeTemporaryFolder("tarnwick-qt-history-");
};

TEST_F(HistoryWindowTest, ShowsTheSurveysTheirChartAndWhatGrew) {
  survey();
  fake->tree->children["r07"].children["music"].files["b.ogg"] = 4000;
  survey();
  const std::vector<MenuEntry> menu = window().logic().contextMenu(Row);
  ASSERT_EQ(menu.size(), RowCommands.size());
  ASSERT_EQ(menu[2], (MenuEntry{HistoryCommand, true}));
  window().logic().contextCommand(2, Row);

  auto* history = rowWindow<HistoryWindow>();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
  EXPECT_EQ(history->windowTitle(),
            QStringLiteral("History: ") + QString::fromStdString(rows()[Row].Caption));
  const auto* surveys = history->findChild<QTreeWidget*>(QStringLiteral("surveys"));
  ASSERT_NE(surveys, nullptr);
  EXPECT_EQ(column(surveys, 1), QStringList({"11.73 KB", "7.82 KB"}));
  EXPECT_EQ(column(surveys, 2), QStringList({"+3.91 KB", ""}));
  // The times show whole at the window's first size, not cut in their middle.
  const QString time = surveys->topLevelItem(0)->text(0);
  EXPECT_GT(surveys->header()->sectionSize(0), surveys->fontMetrics().horizontalAdvance(time))
      << time.toStdString();

  auto* chart = history->findChild<HistoryChartWidget*>(QStringLiteral("chart"));
  ASSERT_NE(chart, nullptr);
  const HistoryChart drawn = chart->chart();
  EXPECT_EQ(drawn.points.size(), 2u);
  EXPECT_FALSE(drawn.sizeTicks.empty());
  EXPECT_FALSE(drawn.dateTicks.empty());
  EXPECT_FALSE(chart->grab().isNull());

  auto* growth = history->findChild<QTreeWidget*>(QStringLiteral("growth"));
  ASSERT_NE(growth, nullptr);
  EXPECT_EQ(column(growth, 0).mid(0, 2),
            QStringList({QString::fromStdString(rows()[Row].Caption), QStringLiteral("music")}));
  EXPECT_EQ(column(growth, 3).mid(0, 2), QStringList({"+3.91 KB", "+3.91 KB"}));
  // Another period gives that period's comparison; both surveys lie within the past year.
  auto* period = history->findChild<QComboBox*>(QStringLiteral("period"));
  ASSERT_NE(period, nullptr);
  period->setCurrentIndex(static_cast<int>(GrowthPeriods.size()) - 1);
  EXPECT_EQ(column(growth, 3).mid(0, 2), QStringList({"+3.91 KB", "+3.91 KB"}));

  // A run refreshes it, keeping the period chosen.
  survey();
  EXPECT_EQ(surveys->topLevelItemCount(), 3);
  EXPECT_EQ(period->currentIndex(), static_cast<int>(GrowthPeriods.size()) - 1);
}

TEST_F(HistoryWindowTest, LargestItemsShowEachFoldersChangeOnceASurveyCameBefore) {
  survey();
  window().logic().contextCommand(0, Row);
  auto* largest = rowWindow<LargestItemsWindow>();
  ASSERT_NE(largest, nullptr);
  auto* folders = largest->findChild<QTreeWidget*>(QStringLiteral("folders"));
  ASSERT_NE(folders, nullptr);
  EXPECT_TRUE(folders->isColumnHidden(3)) << "nothing recorded before";

  fake->tree->children["r07"].children["mail"].files["sent"] = 2048;
  survey();
  EXPECT_FALSE(folders->isColumnHidden(3));
  EXPECT_EQ(folders->headerItem()->text(3), QString::fromLatin1(LargestChangeColumn));
  EXPECT_EQ(column(folders, 0), QStringList({"music", "mail"}));
  EXPECT_EQ(column(folders, 3), QStringList({"0 bytes", "+2 KB"}));
  // The files' list keeps the column's room, blank, so that the figures line up.
  auto* files = largest->findChild<QTreeWidget*>(QStringLiteral("files"));
  EXPECT_FALSE(files->isColumnHidden(3));
  EXPECT_EQ(files->headerItem()->text(3), QString());
  EXPECT_EQ(files->header()->sectionPosition(1), folders->header()->sectionPosition(1));
}

}  // namespace
}  // namespace tarnwick::ui::testing
