// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_display.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QWindow>

#include "up_down.h"

namespace terkolo {

namespace {

// Carries out the game's display calls on Qt widgets: an item indexes an array of widgets, a
// spinner picks one of two UpDowns, and the list is a table. Text crosses as UTF-8 both ways.
// Cells are numbered from 1 and lie in the table column of the same number, so column 0 gets none.
// cellCounts_ holds each row's number of cells and is kept in step by appendRow(), appendCell()
// and clearRows().
QString toQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Alpha is dropped; setRole() writes opaque colours.
Color fromQ(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

// Sets the role in every colour group, so an inactive window shows the same.
void setRole(QWidget* w, QPalette::ColorRole role, Color c) {
  // Changed on a copy and set back, so the widget's other roles stay as they are.
  QPalette palette = w->palette();
  palette.setColor(role, QColor(c.r, c.g, c.b));
  w->setPalette(palette);
}

}  // namespace

WidgetDisplay::WidgetDisplay(std::array<QWidget*, kItemCount> items, QTableWidget* list,
                             UpDown* upDown1, UpDown* upDown2)
    : items_(items), list_(list), upDown1_(upDown1), upDown2_(upDown2) {}

std::string WidgetDisplay::text(Item item) const {
  QWidget* w = widget(item);
  QString text;
  // The widget's type decides where its text is kept; a widget of none of these types gives an
  // empty string.
  if (auto* label = qobject_cast<QLabel*>(w))
    text = label->text();
  else if (auto* edit = qobject_cast<QLineEdit*>(w))
    text = edit->text();
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    text = button->text();
  else if (auto* group = qobject_cast<QGroupBox*>(w))
    text = group->title();
  return text.toStdString();
}

void WidgetDisplay::setText(Item item, std::string_view text) {
  QWidget* w = widget(item);
  if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(toQ(text));
  else if (auto* edit = qobject_cast<QLineEdit*>(w))
    edit->setText(toQ(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setText(toQ(text));
  else if (auto* group = qobject_cast<QGroupBox*>(w))
    group->setTitle(toQ(text));
}

// isHidden() tells the widget's own setting, so an item not hidden itself counts as visible even
// while its window is not shown.
bool WidgetDisplay::visible(Item item) const { return !widget(item)->isHidden(); }
void WidgetDisplay::setVisible(Item item, bool visible) { widget(item)->setVisible(visible); }
bool WidgetDisplay::enabled(Item item) const { return widget(item)->isEnabled(); }
void WidgetDisplay::setEnabled(Item item, bool enabled) { widget(item)->setEnabled(enabled); }

Color WidgetDisplay::color(Item item) const {
  return fromQ(widget(item)->palette().color(QPalette::Window));
}
void WidgetDisplay::setColor(Item item, Color color) {
  setRole(widget(item), QPalette::Window, color);
}
Color WidgetDisplay::fontColor(Item item) const {
  return fromQ(widget(item)->palette().color(QPalette::WindowText));
}
void WidgetDisplay::setFontColor(Item item, Color color) {
  setRole(widget(item), QPalette::WindowText, color);
}

void WidgetDisplay::setFocus(Item item) { widget(item)->setFocus(Qt::OtherFocusReason); }
bool WidgetDisplay::hasFocus(Item item) const { return widget(item)->hasFocus(); }

bool WidgetDisplay::checked(Item item) const {
  auto* button = qobject_cast<QAbstractButton*>(widget(item));
  return button && button->isChecked();
}

// More than a read: the spinner first takes the number typed in its field, so its model may change
// although this method is const.
std::int16_t WidgetDisplay::position(Spinner s) const { return spinner(s)->position(); }
void WidgetDisplay::setPosition(Spinner s, std::int16_t position) {
  spinner(s)->setPosition(position);
}

int WidgetDisplay::columnCount() const { return list_->columnCount(); }

std::string WidgetDisplay::columnCaption(int column) const {
  const QTableWidgetItem* header = list_->horizontalHeaderItem(column);
  return header ? header->text().toStdString() : std::string();
}

void WidgetDisplay::appendColumn(std::string_view caption, Alignment alignment, int width) {
  const int column = list_->columnCount();
  list_->insertColumn(column);
  auto* header = new QTableWidgetItem(toQ(caption));
  // appendCell() copies this alignment from the header into each new cell, so it has to be set
  // before the rows are filled.
  header->setTextAlignment((alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                           Qt::AlignVCenter);
  list_->setHorizontalHeaderItem(column, header);
  list_->setColumnWidth(column, width);
}

void WidgetDisplay::deleteColumn(int column) { list_->removeColumn(column); }
void WidgetDisplay::clearColumns() { list_->setColumnCount(0); }
int WidgetDisplay::rowCount() const { return list_->rowCount(); }

int WidgetDisplay::appendRow() {
  const int row = list_->rowCount();
  list_->insertRow(row);
  // An empty row header, so the hidden header column names no row.
  list_->setVerticalHeaderItem(row, new QTableWidgetItem);
  // row is the count before the insert, so the new entry lands at index row: with 3 rows the
  // vector is brought to 3 entries, and the push adds index 3.
  cellCounts_.resize(static_cast<std::size_t>(row));
  cellCounts_.push_back(0);
  // The round being played is the one the players look for.
  list_->scrollToBottom();
  return row;
}

void WidgetDisplay::appendCell(int row, std::string_view text) {
  if (row < 0 || row >= rowCount()) return;
  // A row with no cells fills column 1 next, one with 2 cells column 3. In a table of 4 columns a
  // fourth cell would need column 4 and is dropped.
  const int column = cellCount(row) + 1;
  if (column >= list_->columnCount()) return;  // a row holds one cell per player column
  auto* cell = new QTableWidgetItem(toQ(text));
  const QTableWidgetItem* header = list_->horizontalHeaderItem(column);
  cell->setTextAlignment(header
                             ? Qt::Alignment::fromInt(header->data(Qt::TextAlignmentRole).toInt())
                             : Qt::AlignLeft | Qt::AlignVCenter);
  // The table owns the item from here on; it is made only after the checks above, so a refused
  // cell leaves nothing to delete.
  list_->setItem(row, column, cell);
  cellCounts_[static_cast<std::size_t>(row)] = column;
}

int WidgetDisplay::cellCount(int row) const {
  // The last test covers a table row that appendRow() did not add: it may have no entry and counts
  // as 0 cells.
  const bool known =
      row >= 0 && row < rowCount() && static_cast<std::size_t>(row) < cellCounts_.size();
  return known ? cellCounts_[static_cast<std::size_t>(row)] : 0;
}

std::string WidgetDisplay::cell(int row, int index) const {
  // The index is also the table column, so 0 is refused just like one past the row's last cell.
  if (index < 1 || index > cellCount(row)) return {};
  const QTableWidgetItem* item = list_->item(row, index);
  return item ? item->text().toStdString() : std::string();
}

void WidgetDisplay::clearRows() {
  list_->setRowCount(0);
  cellCounts_.clear();
}

void WidgetDisplay::showError(std::string_view text) {
  // No owner widget, as the platform's own message box; modal all the same.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Chyba"), toQ(text), QMessageBox::Ok);
  // Yet the window system is told whose box it is: a Wayland compositor
  // places a box of nobody's anywhere, under a full-screen window too.
  box.winId();
  // winId() has made the native window; without that call windowHandle() would still be null here.
  // The parent is set before exec() shows the box.
  box.windowHandle()->setTransientParent(list_->window()->windowHandle());
  box.exec();
}

}  // namespace terkolo
