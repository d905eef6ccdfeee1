// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_accessible.h"

#include "board.h"
#include "board_text_accessible.h"

namespace terkolo {

namespace {

QAccessibleInterface* boardFactory(const QString&, QObject* object) {
  if (auto* board = qobject_cast<Board*>(object)) return new BoardAccessible(board);
  return nullptr;
}

}  // namespace

BoardAccessible::BoardAccessible(Board* board) : QAccessibleWidget(board, QAccessible::Window) {}

void BoardAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(boardFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

Board* BoardAccessible::board() const { return static_cast<Board*>(widget()); }

QString BoardAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return widget()->accessibleName();
  return QAccessibleWidget::text(t);
}

QAccessible::State BoardAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.focusable = false;
  s.focused = false;
  s.active = false;
  return s;
}

int BoardAccessible::childCount() const {
  return static_cast<int>(board()->boardLayout().texts().size());
}

QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return board()->accessibleText(index);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* text = dynamic_cast<const BoardTextAccessible*>(child);
  return text && text->isValid() ? text->index() : -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i) {
    QAccessibleInterface* c = child(i);
    if (c && c->rect().contains(x, y)) return c;
  }
  return nullptr;
}

}  // namespace terkolo
