// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace terkolo {

class Board;

// The board as a screen reader finds it: a named pane whose children are its
// texts as labels, in reading order. It is never focusable.
class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(Board* board);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // Makes the board's interface this one; call once the application exists.
  static void install();

 private:
  Board* board() const;
};

}  // namespace terkolo
