// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QWidget;

namespace terkolo {

// Qt's own accessible interface of a widget, or of a part of one (a table's
// cell), with every place it tells or is asked about in the screen's pixels
// while full screen scales the screen (see ScreenPixels); as it is otherwise.
// Whatever it hands on (parent, children, cells) is wrapped the same way.
class ScreenPixelAccessible : public QAccessibleInterface,
                              public QAccessibleTextInterface,
                              public QAccessibleTableInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleImageInterface {
 public:
  // Wraps Qt's interfaces of widgets from now on, in place of Qt's own
  // (installed after the application, so that it is asked first).
  static void install();
  ~ScreenPixelAccessible() override;

  // QAccessibleInterface
  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override;
  QAccessibleInterface* focusChild() const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QColor foregroundColor() const override;
  QColor backgroundColor() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override;
  QAccessibleInterface* summary() const override;
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override;
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int column) override;
  bool unselectRow(int row) override;
  bool unselectColumn(int column) override;
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // QAccessibleTableCellInterface
  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override;
  int rowIndex() const override;
  int columnExtent() const override;
  int rowExtent() const override;
  QAccessibleInterface* table() const override;

  // QAccessibleImageInterface
  QString imageDescription() const override;
  QSize imageSize() const override;
  QPoint imagePosition() const override;

 private:
  static QAccessibleInterface* create(const QString& className, QObject* object);
  // The wrapper of an interface of Qt's; the interface itself if it is one.
  static QAccessibleInterface* wrap(QAccessibleInterface* inner, QWidget* anchor);
  ScreenPixelAccessible(QAccessibleInterface* inner, QWidget* anchor);

  // Qt's interface while it lives; null once its owner has deleted it.
  QAccessibleInterface* inner() const;
  QAccessibleInterface* wrapped(QAccessibleInterface* other) const;
  QList<QAccessibleInterface*> wrapped(const QList<QAccessibleInterface*>& others) const;
  QAccessibleTextInterface* innerText() const;
  QAccessibleTableInterface* innerTable() const;
  QAccessibleTableCellInterface* innerCell() const;
  QAccessibleImageInterface* innerImage() const;

  QAccessibleInterface* inner_;
  QAccessible::Id innerId_;
  QPointer<QWidget> anchor_;  // the widget whose window places it
};

}  // namespace terkolo
