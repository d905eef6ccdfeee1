// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace terkolo {

// Declares a leaf of the accessibility tree: it has no QObject and no children, and its parent is
// the board's own interface. It is a read-only static text, known by its index in the board's
// layout.
class Board;

// One text of the board, read as a label: its words and where it is drawn.
class BoardTextAccessible : public QAccessibleInterface {
 public:
  BoardTextAccessible(Board* board, int index);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override;

  int index() const { return index_; }

 private:
  // Becomes null by itself when the board is destroyed, so an interface that outlives the board
  // turns invalid instead of holding a dangling pointer.
  QPointer<Board> board_;
  int index_;
};

}  // namespace terkolo
