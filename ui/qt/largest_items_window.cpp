/*
 * Shows the largest folders and files inside a row. Each section has a bold heading, a figure
 * list, and a label that stands in for the list when the section is empty. showView keeps the view
 * in view_, fills both sections, and then gives the figure columns of both lists one set of widths
 * so that they line up. A double-click or Enter on an entry reaches entryActivated with the list
 * and the line's index, which finds the entry in view_ and opens it, so view_ must match what the
 * lists show.
 */
#include "ui/qt/largest_items_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/application.h"
#include "ui/qt/elided_label.h"
#include "ui/qt/figure_list.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

// Positions follow the titles that addSection passes, and alignFigureColumns picks its sample text
// by column minus SizeColumn.
enum Column { NameColumn, SizeColumn, ShareColumn, ChangeColumn };

}  // namespace

LargestItemsWindow::LargestItemsWindow(std::size_t row, platform::Platform& platform,
                                       Launcher& launcher, QWidget* owner)
    : RowDialog(row, "largestItems", {DefaultWidth, DefaultHeight}, owner),
      platform_(platform),
      launcher_(launcher) {
  // Made first: addSection takes this layout back from the widget to add its own widgets.
  auto* layout = new QVBoxLayout(this);
  heading_ = new ElidedLabel(this);
  heading_->setObjectName(QStringLiteral("heading"));
  heading_->setTextFormat(Qt::PlainText);
  layout->addWidget(heading_);
  layout->addSpacing(4);
  directories_ = addSection("folders");
  files_ = addSection("files");
}

LargestItemsWindow::SectionWidgets LargestItemsWindow::addSection(const char* name) {
  const QString prefix = QString::fromLatin1(name);
  SectionWidgets widgets;
  widgets.heading = new QLabel(this);
  widgets.heading->setObjectName(prefix + QStringLiteral("Heading"));
  widgets.heading->setTextFormat(Qt::PlainText);
  QFont bold = font();
  bold.setBold(true);
  widgets.heading->setFont(bold);
  widgets.list = MakeFigureList(
      name, {LargestNameColumn, LargestSizeColumn, LargestShareColumn, LargestChangeColumn}, this);
  // Sends the list's events through eventFilter before the list handles them.
  widgets.list->installEventFilter(this);
  widgets.empty = new QLabel(this);
  widgets.empty->setObjectName(prefix + QStringLiteral("Empty"));
  widgets.empty->setTextFormat(Qt::PlainText);
  widgets.empty->setWordWrap(true);
  widgets.empty->setContentsMargins(8, 2, 0, 6);
  widgets.empty->hide();
  widgets.heading->setBuddy(widgets.list);

  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addWidget(widgets.heading);
  layout->addWidget(widgets.list, 1);
  layout->addWidget(widgets.empty);

  // The double-click alone: a style that activates on a single click must not launch on one.
  QTreeWidget* list = widgets.list;
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem* item) {
    entryActivated(list, list->indexOfTopLevelItem(item));
  });
  return widgets;
}

void LargestItemsWindow::showView(const LargestItemsView& view) {
  view_ = view;
  setWindowTitle(ToQString(view.caption));
  heading_->setText(ToQString(view.heading));
  heading_->setToolTip(heading_->text());
  showSection(directories_, view.directories);
  showSection(files_, view.files);
  directories_.list->headerItem()->setToolTip(ChangeColumn, ToQString(view.changeSince));
  alignFigureColumns();
}

void LargestItemsWindow::alignFigureColumns() {
  // Room for a wide size such as "1023.99 MB" whatever this view holds, so that a later run's
  // figures do not shift the columns.
  const QFontMetrics metrics = directories_.list->fontMetrics();
  // The cell's space beside its text: the focus-frame margin on each side and 12 pixels more.
  const int gap = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
  const QString widest[] = {QStringLiteral("1023.99 MB"), QStringLiteral("100.0%"),
                            QStringLiteral("+1023.99 MB")};
  // Each figure column becomes as wide as the widest of the sample, the header's title and every
  // line in both lists, plus the gap, and both lists take that width. Example: a 70-pixel sample,
  // a 64-pixel title hint less a 14-pixel gap, and a widest line of 72 pixels give 72 + 14 = 86.
  for (const int column : {SizeColumn, ShareColumn, ChangeColumn}) {
    int width = metrics.horizontalAdvance(widest[column - SizeColumn]);
    for (const QTreeWidget* list : {directories_.list, files_.list}) {
      // The gap comes off the header's hint here because it is added back to the result below.
      width = std::max(width, list->header()->sectionSizeHint(column) - gap);
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        width = std::max(width, metrics.horizontalAdvance(list->topLevelItem(i)->text(column)));
    }
    for (QTreeWidget* list : {directories_.list, files_.list})
      list->header()->resizeSection(column, width + gap);
  }
}

void LargestItemsWindow::showSection(const SectionWidgets& widgets, const LargestSection& section) {
  widgets.heading->setText(ToQString(section.heading));
  widgets.empty->setText(ToQString(section.emptyText));
  QTreeWidget* list = widgets.list;
  list->clear();
  for (std::size_t i = 0; i < section.entries.size(); ++i) {
    QStringList texts;
    for (const std::string& text : LargestRowTextsOf(section, i)) texts << ToQString(text);
    AddFigureLine(list, texts);
    list->topLevelItem(static_cast<int>(i))
        ->setToolTip(NameColumn, ToQString(section.entries[i].path));
  }
  // The keyboard starts at the largest entry, but nothing shows as chosen before the user
  // chooses it.
  if (list->topLevelItemCount() > 0)
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
  // Only where the store holds an earlier survey to count from.
  list->setColumnHidden(ChangeColumn, !section.showsChange);
  list->headerItem()->setText(ChangeColumn, ToQString(section.changeTitle));
  // An empty section shows why in place of an empty list.
  const bool empty = section.entries.empty();
  list->setVisible(!empty);
  widgets.empty->setVisible(empty);
}

void LargestItemsWindow::entryActivated(const QTreeWidget* list, int index) {
  // Any list other than the files list is taken for the folders.
  const LargestSection& section = list == files_.list ? view_.files : view_.directories;
  // When LargestEntryAt yields no entry, nothing opens.
  if (const std::optional<LargestEntry> entry = LargestEntryAt(section.entries, index))
    RunGuarded([&] { OpenLargestEntry(*entry, platform_, launcher_); });
}

bool LargestItemsWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter opens the focused entry, as a double-click does; the dialog would otherwise take it
  // for its default button.
  if (event->type() == QEvent::KeyPress) {
    // The event's type is checked first, so the cast matches.
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* list = qobject_cast<QTreeWidget*>(watched);
    // The keypad flag is masked off, so Enter on the keypad counts as well.
    if (list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && list->currentItem()) {
      entryActivated(list, list->indexOfTopLevelItem(list->currentItem()));
      // Consumed, so neither the list nor the dialog's default button acts on it.
      return true;
    }
  }
  // Every other event goes on to the dialog's own filtering.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tarnwick::ui
