// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_display.h"

#include <sstream>

#include "utf8.h"

namespace terkolo {

namespace {

// Keeps a display entirely in memory: item states, table columns, rows of cells, error texts and
// the focus. The game reads and writes it through getters and setters that tolerate unknown items
// and bad indexes. type(), check() and the step methods stand for the user's hand and work only
// while the control can be reached. The target exists twice, as text in Edit2 and as a spinner
// position, and the two are brought together on reading, setting and stepping.
constexpr std::size_t kHodLength = 3;
constexpr std::size_t kSignatureLength = 2;

std::string colorText(Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

// Sets up the state that Game::checkSetup() expects before a match: play items hidden, Button4
// disabled and no rows.
PlainDisplay::PlainDisplay() {
  for (const Item item : {Item::Hrac, Item::SeznamHodu, Item::Hod, Item::Help})
    find(item)->visible = false;
  find(Item::Hrac)->fontColor = colors::clRed;
  for (int k = 1; k <= 6; ++k) {
    State& sum = *find(sumItem(k));
    sum.visible = false;
    sum.text = "0";
    sum.color = colors::clSilver;
  }
  find(Item::Label7)->text = "[F3] = 3x";
  find(Item::GroupBox1)->text = "Nastavení";
  find(Item::GroupBox2)->text = "Hráči  (1-6)";
  find(Item::Button3)->text = "HRÁT";
  find(Item::Button4)->text = "Reset";
  find(Item::Button4)->enabled = false;
  find(Item::RadioButton1)->text = "Klasická";
  find(Item::RadioButton1)->checked = true;
  find(Item::RadioButton2)->text = "Automat";
  // Fills the spinner texts from their starting positions; otherwise the first read of the target
  // would take over whatever Edit2 held.
  syncSpinnerText(Spinner::UpDown1);
  syncSpinnerText(Spinner::UpDown2);
  // The spacer at index 0, which makes player k the column with index k.
  columns_.push_back({"", Alignment::Left, 0});
}

// Returns null for a value outside the table. A negative value becomes very large in the unsigned
// cast, so one comparison covers both ends.
PlainDisplay::State* PlainDisplay::find(Item item) {
  const auto index = static_cast<std::size_t>(item);
  return index < items_.size() ? &items_[index] : nullptr;
}

const PlainDisplay::State* PlainDisplay::find(Item item) const {
  const auto index = static_cast<std::size_t>(item);
  return index < items_.size() ? &items_[index] : nullptr;
}

std::string PlainDisplay::text(Item item) const {
  const State* s = find(item);
  return s ? s->text : std::string();
}

void PlainDisplay::setText(Item item, std::string_view text) {
  State* s = find(item);
  if (!s) return;
  // The length limits sit here so that they bind the game's writes and typed input alike. Three
  // characters are enough for 100, the highest entry the game accepts. Counting code points keeps
  // multi-byte letters whole: "Řeh" in Edit3 becomes "Ře".
  if (item == Item::Hod) text = firstCodePoints(text, kHodLength);
  if (item == Item::Edit3) text = firstCodePoints(text, kSignatureLength);
  s->text = std::string(text);
}

bool PlainDisplay::visible(Item item) const {
  const State* s = find(item);
  return s && s->visible;
}

void PlainDisplay::setVisible(Item item, bool visible) {
  if (State* s = find(item)) s->visible = visible;
}

bool PlainDisplay::enabled(Item item) const {
  const State* s = find(item);
  return s && s->enabled;
}

void PlainDisplay::setEnabled(Item item, bool enabled) {
  if (State* s = find(item)) s->enabled = enabled;
}

Color PlainDisplay::color(Item item) const {
  const State* s = find(item);
  return s ? s->color : Color{};
}

void PlainDisplay::setColor(Item item, Color color) {
  if (State* s = find(item)) s->color = color;
}

Color PlainDisplay::fontColor(Item item) const {
  const State* s = find(item);
  return s ? s->fontColor : Color{};
}

void PlainDisplay::setFontColor(Item item, Color color) {
  if (State* s = find(item)) s->fontColor = color;
}

void PlainDisplay::setFocus(Item item) {
  // An unknown item leaves the focus where it was.
  if (find(item)) focus_ = item;
}

bool PlainDisplay::hasFocus(Item item) const { return focus_ == item; }

bool PlainDisplay::checked(Item item) const {
  const State* s = find(item);
  return s && s->checked;
}

std::int16_t PlainDisplay::position(Spinner spinner) const {
  if (spinner == Spinner::UpDown1) return darts_.position();
  // The text of Edit2 is taken over at the moment of reading, so a typed target counts without a
  // separate commit. This updates target_ although the method is const.
  target_.takeText(text(Item::Edit2));
  return target_.position();
}

void PlainDisplay::setPosition(Spinner spinner, std::int16_t position) {
  (spinner == Spinner::UpDown1 ? darts_ : target_).setPosition(position);
  // Needed for the target: with the old text left in Edit2, the next position() would take that
  // value back.
  syncSpinnerText(spinner);
}

void PlainDisplay::syncSpinnerText(Spinner spinner) {
  if (spinner == Spinner::UpDown1)
    dartsText_ = darts_.text();
  else
    find(Item::Edit2)->text = target_.text();
}

int PlainDisplay::columnCount() const { return static_cast<int>(columns_.size()); }

std::string PlainDisplay::columnCaption(int column) const {
  // A bad index gives an empty caption, the same result as the spacer column.
  return column >= 0 && column < columnCount() ? columns_[column].caption : std::string();
}

void PlainDisplay::appendColumn(std::string_view caption, Alignment alignment, int width) {
  columns_.push_back({std::string(caption), alignment, width});
}

void PlainDisplay::deleteColumn(int column) {
  if (column >= 0 && column < columnCount()) columns_.erase(columns_.begin() + column);
}

// Takes the spacer with it, so the caller has to append a new one before adding players.
void PlainDisplay::clearColumns() { columns_.clear(); }

int PlainDisplay::rowCount() const { return static_cast<int>(rows_.size()); }

// The returned index stays valid until clearRows(), since rows are only added at the end.
int PlainDisplay::appendRow() {
  rows_.emplace_back();
  return rowCount() - 1;
}

void PlainDisplay::appendCell(int row, std::string_view text) {
  // A row that does not exist is ignored, such as the -1 that RoundRow holds before the first
  // match.
  if (row >= 0 && row < rowCount()) rows_[row].emplace_back(text);
}

int PlainDisplay::cellCount(int row) const {
  return row >= 0 && row < rowCount() ? static_cast<int>(rows_[row].size()) : 0;
}

// Counts cells from 1 to match the player columns, because the spacer has no stored cell: cell(0,
// 2) reads the second entry of the first row.
std::string PlainDisplay::cell(int row, int index) const {
  // Also covers a bad row, for which cellCount() returns 0.
  if (index < 1 || index > cellCount(row)) return {};
  return rows_[row][index - 1];
}

void PlainDisplay::clearRows() { rows_.clear(); }

void PlainDisplay::showError(std::string_view text) { errors_.emplace_back(text); }

// Enters text as a user could: Hod must be visible and enabled, the edit fields need their group
// shown. The result tells whether the text was accepted; no game handler is called here.
bool PlainDisplay::type(Item field, std::string_view text) {
  const bool reachable = (field == Item::Hod && visible(Item::Hod) && enabled(Item::Hod)) ||
                         (field == Item::Edit2 && visible(Item::GroupBox1)) ||
                         (field == Item::Edit3 && visible(Item::GroupBox2));
  if (reachable) setText(field, text);
  return reachable;
}

bool PlainDisplay::check(Item radio) {
  if (!visible(Item::GroupBox1)) return false;
  if (radio != Item::RadioButton1 && radio != Item::RadioButton2) return false;
  // False means that nothing changed, which includes choosing the button that is already set.
  if (checked(radio)) return false;
  // Both buttons are written from one comparison, so exactly one of them ends up checked.
  find(Item::RadioButton1)->checked = radio == Item::RadioButton1;
  find(Item::RadioButton2)->checked = radio == Item::RadioButton2;
  return true;
}

bool PlainDisplay::stepDarts(int direction) {
  if (!visible(Item::GroupBox1)) return false;
  // A direction of 0 counts as a step down, here and in stepTarget().
  direction > 0 ? darts_.stepUp() : darts_.stepDown();
  syncSpinnerText(Spinner::UpDown1);
  return true;
}

bool PlainDisplay::stepTarget(int direction) {
  if (!visible(Item::GroupBox1)) return false;
  // Takes over typed text first, so that the step starts from what the field shows and not from an
  // older position.
  target_.takeText(text(Item::Edit2));
  direction > 0 ? target_.stepUp() : target_.stepDown();
  syncSpinnerText(Spinner::UpDown2);
  return true;
}

// Writes the state as text in a fixed order, so that two dumps can be compared line by line.
std::string PlainDisplay::dump() const {
  std::ostringstream out;
  for (int i = 0; i < kItemCount; ++i) {
    const State& s = items_[i];
    out << i << " '" << s.text << "' v" << s.visible << " e" << s.enabled << " c"
        << colorText(s.color) << " f" << colorText(s.fontColor) << " x" << s.checked << '\n';
  }
  out << "darts " << darts_.position() << " '" << dartsText_ << "' target " << target_.position()
      << '\n';
  for (const Column& c : columns_)
    out << "column '" << c.caption << "' " << static_cast<int>(c.alignment) << ' ' << c.width
        << '\n';
  for (const auto& row : rows_) {
    out << "row";
    for (const std::string& cell : row) out << " '" << cell << "'";
    out << '\n';
  }
  // A focus of -1 means that no item has had it yet; of the errors just the number is given.
  out << "focus " << (focus_ ? static_cast<int>(*focus_) : -1) << " errors " << errors_.size()
      << '\n';
  return out.str();
}

}  // namespace terkolo
