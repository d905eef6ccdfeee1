// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "display.h"

class QTableWidget;
class QWidget;

namespace terkolo {

class UpDown;

// The game's display items realised as the window's widgets of the same name.
class WidgetDisplay : public Display {
 public:
  WidgetDisplay(std::array<QWidget*, kItemCount> items, QTableWidget* list, UpDown* upDown1,
                UpDown* upDown2);

  std::string text(Item item) const override;
  void setText(Item item, std::string_view text) override;
  bool visible(Item item) const override;
  void setVisible(Item item, bool visible) override;
  bool enabled(Item item) const override;
  void setEnabled(Item item, bool enabled) override;
  Color color(Item item) const override;
  void setColor(Item item, Color color) override;
  Color fontColor(Item item) const override;
  void setFontColor(Item item, Color color) override;
  void setFocus(Item item) override;
  bool hasFocus(Item item) const override;
  bool checked(Item item) const override;

  std::int16_t position(Spinner spinner) const override;
  void setPosition(Spinner spinner, std::int16_t position) override;

  int columnCount() const override;
  std::string columnCaption(int column) const override;
  void appendColumn(std::string_view caption, Alignment alignment, int width) override;
  void deleteColumn(int column) override;
  void clearColumns() override;
  int rowCount() const override;
  int appendRow() override;
  void appendCell(int row, std::string_view text) override;
  int cellCount(int row) const override;
  std::string cell(int row, int index) const override;
  void clearRows() override;

  void showError(std::string_view text) override;

  QWidget* widget(Item item) const { return items_[static_cast<std::size_t>(item)]; }

 private:
  UpDown* spinner(Spinner s) const { return s == Spinner::UpDown1 ? upDown1_ : upDown2_; }

  std::array<QWidget*, kItemCount> items_;
  QTableWidget* list_;
  UpDown* upDown1_;
  UpDown* upDown2_;
  // Cells each row holds, by row. Kept here rather than on the table: a change
  // to a row's header makes the table lay itself out and repaint it all again.
  std::vector<int> cellCounts_;
};

}  // namespace terkolo
