// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "plain_display.h"

namespace terkolo::testing {

inline std::vector<std::string> words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The person at the window: every action goes through the display as a user
// would do it, then the whole state is checked.
class Scorer {
 public:
  explicit Scorer(PlainDisplay& display) : display_(display), game(display) { game.FormCreate(); }

  void add(std::string_view signature) {
    display_.type(Item::Edit3, signature);
    game.Button1Click();
    check("add");
  }
  void addAll(std::string_view signatures) {
    for (const std::string& s : words(signatures)) add(s);
  }
  void remove(std::string_view signature) {
    display_.type(Item::Edit3, signature);
    game.Button2Click();
    check("remove");
  }
  void draw() {
    game.Button5Click();
    check("draw");
  }
  void chooseClassic() {
    if (display_.check(Item::RadioButton1)) game.RadioButton1Click();
    check("classic");
  }
  void chooseAutomat() {
    if (display_.check(Item::RadioButton2)) game.RadioButton2Click();
    check("automat");
  }
  void clickTarget() {
    display_.setFocus(Item::Edit2);
    game.Edit2Change();
    check("click target");
  }
  void typeTarget(std::string_view text) {
    clickTarget();
    display_.type(Item::Edit2, text);
    check("type target");
  }
  void arrowTarget(int direction) {
    if (game.UpDown2Changing()) display_.stepTarget(direction);
    check("target arrow");
  }
  void setDarts(int darts) {
    for (int i = 0; i < 10 && display_.position(Spinner::UpDown1) != darts; ++i)
      display_.stepDarts(darts - display_.position(Spinner::UpDown1));
    check("darts");
  }
  // "classic 100 3 AB CD": mode, target, darts per turn, roster.
  void setUp(std::string_view description) {
    const auto w = words(description);
    w.at(0) == "automat" ? chooseAutomat() : chooseClassic();
    if (w.at(1) != std::to_string(display_.position(Spinner::UpDown2))) typeTarget(w.at(1));
    setDarts(std::stoi(w.at(2)));
    for (std::size_t i = 3; i < w.size(); ++i) add(w[i]);
  }
  void start() {
    game.Button3Click();
    check("start");
  }
  void reset() {
    game.Button4Click();
    check("reset");
  }
  void key(int code) {
    game.HodKeyDown(code);
    check("key " + std::to_string(code));
  }
  void enter(std::string_view text, int confirmKey = keys::Enter) {
    display_.type(Item::Hod, text);
    key(confirmKey);
  }
  // Tokens separated by blanks ("|" only separates turns for the reader):
  // F2 … F5 press that key; #n presses key code n; ~text types without a key;
  // anything else is typed and confirmed with Enter, or with Space when it
  // ends in "^". In typed text "_" stands for a blank and "" for nothing;
  // "v*n" repeats a value n times.
  void play(std::string_view script) {
    for (std::string token : words(script)) {
      if (token == "|") continue;
      if (token.size() == 2 && token[0] == 'F' && token[1] >= '2' && token[1] <= '5') {
        key(keys::F2 + (token[1] - '2'));
        continue;
      }
      if (token[0] == '#') {
        key(std::stoi(token.substr(1)));
        continue;
      }
      int confirmKey = keys::Enter;
      if (token.size() > 1 && token.back() == '^') {
        confirmKey = keys::Space;
        token.pop_back();
      }
      int times = 1;
      if (const auto star = token.find('*'); star != std::string::npos && star > 0) {
        times = std::stoi(token.substr(star + 1));
        token.resize(star);
      }
      const bool typeOnly = token[0] == '~';
      if (typeOnly) token.erase(0, 1);
      if (token == "\"\"") token.clear();
      for (char& c : token) c = c == '_' ? ' ' : c;
      for (int i = 0; i < times; ++i) {
        if (typeOnly)
          display_.type(Item::Hod, token);
        else
          enter(token, confirmKey);
      }
    }
  }

  // The table as "30 10 / 30 10 / " (rows by " / ", cells by blanks, "_" for
  // an empty cell); the players' totals, places ("-" when none) and total
  // colours (R red, B blue on white text, S silver, ? anything else).
  std::string rows() const {
    std::string out;
    for (int r = 0; r < display_.rowCount(); ++r) {
      if (r > 0) out += " / ";
      for (int i = 1; i <= display_.cellCount(r); ++i) {
        if (i > 1) out += ' ';
        const std::string cell = display_.cell(r, i);
        out += cell.empty() ? "_" : cell;
      }
    }
    return out;
  }
  std::string perPlayer(std::string (Scorer::*field)(int) const) const {
    std::string out;
    for (int k = 1; k < display_.columnCount(); ++k) out += (k > 1 ? " " : "") + (this->*field)(k);
    return out;
  }
  std::string total(int k) const { return display_.text(sumItem(k)); }
  std::string place(int k) const {
    const std::string p = display_.text(posItem(k));
    return p.empty() ? "-" : p;
  }
  std::string colour(int k) const {
    const Color back = display_.color(sumItem(k)), font = display_.fontColor(sumItem(k));
    if (back == colors::clRed && font == colors::clBlack) return "R";
    if (back == colors::clBlue && font == colors::clWhite) return "B";
    if (back == colors::clSilver && font == colors::clBlack) return "S";
    return "?";
  }
  std::string totals() const { return perPlayer(&Scorer::total); }
  std::string places() const { return perPlayer(&Scorer::place); }
  std::string colours() const { return perPlayer(&Scorer::colour); }
  std::string roster() const {
    std::string out;
    for (int k = 1; k < display_.columnCount(); ++k)
      out += (k > 1 ? " " : "") + display_.columnCaption(k);
    return out;
  }

  void check(const std::string& step) {
    const std::string problem = game.checkConsistency();
    if (!problem.empty()) ADD_FAILURE() << "after " << step << ": " << problem;
  }

 private:
  PlainDisplay& display_;

 public:
  Game game;
};

}  // namespace terkolo::testing
