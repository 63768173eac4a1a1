// The lists of the windows a row opens: lines whose first column names something and stretches,
// and whose other columns hold figures, right-aligned and of fixed widths. They share with the
// main window's folder list how a list is chosen from and left alone.
#pragma once

#include <QStringList>
#include <initializer_list>

class QAbstractItemView;
class QHeaderView;
class QTreeWidget;
class QWidget;

namespace tarnwick::ui {

// One whole row selected at the most, nothing edited, and the order the program gives kept: the
// header neither sorts nor moves its sections.
void SetUpRowList(QAbstractItemView* list, QHeaderView* header);

// A list named `name` with the given column titles; each figure column as wide as a wide figure
// such as "+1023.99 MB", measured once: fitting the columns to a thousand lines would measure
// every line at each layout.
QTreeWidget* MakeFigureList(const char* name, std::initializer_list<const char*> columns,
                            QWidget* parent);

// Keeps the list wide enough to show each of `texts` whole in its first column beside its figure
// columns.
void KeepFirstColumnWhole(QTreeWidget* list, const QStringList& texts);

// A line of `texts` at the end of the list, its figures right-aligned.
void AddFigureLine(QTreeWidget* list, const QStringList& texts);

}  // namespace tarnwick::ui
