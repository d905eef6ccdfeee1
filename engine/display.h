// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace terkolo {

// An RGB colour; the engine only ever uses the named ones below.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Color, Color) = default;
};

namespace colors {
inline constexpr Color clSilver{192, 192, 192};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clBlue{0, 0, 255};
inline constexpr Color clWhite{255, 255, 255};
inline constexpr Color clBlack{0, 0, 0};
}  // namespace colors

// The controls whose properties the game reads and writes, named as in the window.
enum class Item {
  Hrac,
  SeznamHodu,
  NasobekLabel,
  Hod,
  Sum1,
  Sum2,
  Sum3,
  Sum4,
  Sum5,
  Sum6,
  Pos1,
  Pos2,
  Pos3,
  Pos4,
  Pos5,
  Pos6,
  Help,
  Label7,
  GroupBox1,
  GroupBox2,
  Uvod,
  Button3,
  Button4,
  Edit2,
  Edit3,
  RadioButton1,
  RadioButton2,
};
inline constexpr int kItemCount = static_cast<int>(Item::RadioButton2) + 1;

// Per-player items, k = 1 … 6.
constexpr Item sumItem(int k) { return static_cast<Item>(static_cast<int>(Item::Sum1) + k - 1); }
constexpr Item posItem(int k) { return static_cast<Item>(static_cast<int>(Item::Pos1) + k - 1); }

enum class Spinner { UpDown1, UpDown2 };

enum class Alignment { Left, Center };

// Virtual-key codes the throw field reacts to; any other code is ignored.
namespace keys {
inline constexpr int Enter = 13;
inline constexpr int Space = 32;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
}  // namespace keys

// What the game sees of the window. Texts are UTF-8.
// visible() is the item's own flag: a child of a hidden parent keeps its own value.
class Display {
 public:
  virtual ~Display() = default;

  // Caption of a label, button or group; text of an edit field.
  virtual std::string text(Item item) const = 0;
  virtual void setText(Item item, std::string_view text) = 0;
  virtual bool visible(Item item) const = 0;
  virtual void setVisible(Item item, bool visible) = 0;
  virtual bool enabled(Item item) const = 0;
  virtual void setEnabled(Item item, bool enabled) = 0;
  // Background colour (the total labels) and font colour (labels).
  virtual Color color(Item item) const = 0;
  virtual void setColor(Item item, Color color) = 0;
  virtual Color fontColor(Item item) const = 0;
  virtual void setFontColor(Item item, Color color) = 0;
  virtual void setFocus(Item item) = 0;
  virtual bool hasFocus(Item item) const = 0;
  // Radio buttons.
  virtual bool checked(Item item) const = 0;

  // Always within the spinner's range: darts 1 … 10, target 10 … 990.
  virtual std::int16_t position(Spinner spinner) const = 0;
  virtual void setPosition(Spinner spinner, std::int16_t position) = 0;

  // The score table. Column 0 is the zero-width spacer; players are 1 … N.
  virtual int columnCount() const = 0;
  virtual std::string columnCaption(int column) const = 0;
  virtual void appendColumn(std::string_view caption, Alignment alignment, int width) = 0;
  virtual void deleteColumn(int column) = 0;
  virtual void clearColumns() = 0;
  // Rows: index 0 is the top. A new row has an empty caption in column 0;
  // appendCell fills columns 1, 2, … in turn.
  virtual int rowCount() const = 0;
  virtual int appendRow() = 0;  // returns the new row's index
  virtual void appendCell(int row, std::string_view text) = 0;
  virtual int cellCount(int row) const = 0;                // cells after the caption
  virtual std::string cell(int row, int index) const = 0;  // index 1 … cellCount
  virtual void clearRows() = 0;

  // Shows the text to the user; returns once it has been acknowledged.
  virtual void showError(std::string_view text) = 0;
};

}  // namespace terkolo
