// The frame of a window that a row of the main window opens ("Largest items...", "History...",
// "Map..."): a dialog owned by the main window, which it stays above without blocking it, in the
// main window's font, resizable by its grip, and deleted once closed.
#pragma once

#include <QDialog>
#include <QSize>
#include <cstddef>

namespace tarnwick::ui {

class RowDialog : public QDialog {
  Q_OBJECT

 public:
  // The list's row the window shows.
  std::size_t row() const { return row_; }

 protected:
  // `name` is the window's object name; `size` its first size at 96 dpi, which Qt scales with
  // the screen.
  RowDialog(std::size_t row, const char* name, QSize size, QWidget* owner)
      : QDialog(owner), row_(row) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    if (owner) setFont(owner->font());
    resize(size);
  }

 private:
  std::size_t row_;
};

}  // namespace tarnwick::ui
