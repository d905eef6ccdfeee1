// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display.h"
#include "spinner_model.h"

namespace terkolo {

// The window as plain data: every item opens as the real window does, and the
// methods under "acting as the user" do what a person at the window could do.
class PlainDisplay : public Display {
 public:
  PlainDisplay();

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

  // Acting as the user. Each returns false and changes nothing when the
  // control cannot be reached (hidden group, hidden or disabled field).
  // Typing replaces the text of Hod, Edit2 or Edit3, within their length limits.
  bool type(Item field, std::string_view text);
  // Clicks a radio button; true when it became checked (its click event fires).
  bool check(Item radio);
  // One arrow click (+1 up, -1 down) on a spinner; the target spinner first
  // takes what was typed into its field. The caller runs UpDown2Changing first.
  bool stepDarts(int direction);
  bool stepTarget(int direction);

  // For checks.
  struct Column {
    std::string caption;
    Alignment alignment;
    int width;
  };
  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<std::string>& errors() const { return errors_; }
  std::optional<Item> focus() const { return focus_; }
  // Every property in one text, to see that an operation changed nothing.
  std::string dump() const;

 private:
  struct State {
    std::string text;
    bool visible = true;
    bool enabled = true;
    Color color{};
    Color fontColor = colors::clBlack;
    bool checked = false;
  };
  State* find(Item item);
  const State* find(Item item) const;
  void syncSpinnerText(Spinner spinner);

  std::array<State, kItemCount> items_;
  SpinnerModel darts_{1, 10, 1, 3};
  // The target spinner reads its field when asked for its position, as the
  // real control does, so reading may move it.
  mutable SpinnerModel target_{10, 990, 10, 100};
  std::string dartsText_;
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::optional<Item> focus_;
  std::vector<std::string> errors_;
};

}  // namespace terkolo
