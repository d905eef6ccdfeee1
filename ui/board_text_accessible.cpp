// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_text_accessible.h"

#include "board.h"

namespace terkolo {

// Answers accessibility queries for one text of the board by looking it up in the current layout
// at each call, so after a new layout the same index may stand for another text. text() and rect()
// ask isValid() first, because the board may be gone or its list of texts shorter by then.
BoardTextAccessible::BoardTextAccessible(Board* board, int index) : board_(board), index_(index) {}

bool BoardTextAccessible::isValid() const {
  return board_ && index_ < static_cast<int>(board_->boardLayout().texts().size());
}

QWindow* BoardTextAccessible::window() const { return board_ ? board_->windowHandle() : nullptr; }

QAccessibleInterface* BoardTextAccessible::parent() const {
  return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
}

QString BoardTextAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name || !isValid()) return {};
  return board_->boardLayout().texts()[static_cast<std::size_t>(index_)].text;
}

QRect BoardTextAccessible::rect() const {
  if (!isValid()) return {};
  const QRect r = board_->boardLayout().texts()[static_cast<std::size_t>(index_)].rect;
  // Layout rectangles are relative to the board, while accessibility clients expect screen
  // coordinates.
  return r.translated(board_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State BoardTextAccessible::state() const {
  QAccessible::State s;
  s.readOnly = true;
  s.invisible = !board_ || !board_->isVisible();
  return s;
}

}  // namespace terkolo
