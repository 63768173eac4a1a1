/*
 * Builds the tree-widget lists of the row windows. MakeFigureList makes a list whose first column
 * stretches and whose other columns are right-aligned and share one fixed width. AddFigureLine
 * appends lines to it, and KeepFirstColumnWhole then sets its minimum width from the texts its
 * first column must show.
 */
#include "ui/qt/figure_list.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace tarnwick::ui {

void SetUpRowList(QAbstractItemView* list, QHeaderView* header) {
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  header->setSectionsMovable(false);
  header->setStretchLastSection(false);
}

QTreeWidget* MakeFigureList(const char* name, std::initializer_list<const char*> columns,
                            QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  QStringList labels;
  for (const char* column : columns) labels << QString::fromLatin1(column);
  list->setColumnCount(static_cast<int>(labels.size()));
  list->setHeaderLabels(labels);
  // Column 0, the name, keeps the header's default alignment.
  for (int column = 1; column < labels.size(); ++column)
    list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSortingEnabled(false);  // the order the window is given is the point: largest first
  list->setAllColumnsShowFocus(true);
  // A long path keeps its start and its last name, which say most about it.
  list->setTextElideMode(Qt::ElideMiddle);
  QHeaderView* header = list->header();
  SetUpRowList(list, header);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Measured with the list's own font, with 16 pixels more beyond the text.
  const int figure = list->fontMetrics().horizontalAdvance(QStringLiteral("+1023.99 MB")) + 16;
  for (int column = 1; column < labels.size(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(column, figure);
  }
  return list;
}

// Example: a widest text of 120, a focus-frame margin of 1 giving 10, three figure columns of 90
// giving 270, a frame of 1 and a scroll bar 15 wide give 120 + 10 + 270 + 2 + 15 = 417. With no
// texts, only the figures, margins, frame and scroll bar count.
void KeepFirstColumnWhole(QTreeWidget* list, const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts)
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
  const QHeaderView* header = list->header();
  int figures = 0;
  for (int column = 1; column < header->count(); ++column) figures += header->sectionSize(column);
  // Beside the text: the cell's margins, the list's frame and its scroll bar, should one show.
  const int margins =
      2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
  list->setMinimumWidth(widest + margins + figures + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width());
}

void AddFigureLine(QTreeWidget* list, const QStringList& texts) {
  // Giving the list as parent appends the item after the last line.
  auto* item = new QTreeWidgetItem(list, texts);
  for (int column = 1; column < texts.size(); ++column)
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace tarnwick::ui
