// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "display.h"

class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TObru_Edit;

namespace terkolo {
class Board;
class Caller;
class FullScreen;
class Game;
class UpDown;
class WidgetDisplay;
}  // namespace terkolo

// The program's one window: settings and roster, the score table with its
// strips of totals and places, the current player, the throw field, the key
// hints and the intro panel. Every control is a member named as its objectName.
class TMain : public QWidget {
  Q_OBJECT

 public:
  explicit TMain(QWidget* parent = nullptr);
  ~TMain() override;

  terkolo::Game& game() { return *game_; }
  terkolo::WidgetDisplay& display() { return *display_; }
  terkolo::FullScreen& fullScreen() { return *fullScreen_; }
  terkolo::Caller& caller() { return *caller_; }
  terkolo::Board& board() { return *board_; }
  QLabel* sum(int k) const;  // Sum1 … Sum6
  QLabel* pos(int k) const;  // Pos1 … Pos6

  // The maker's web page: the caption of Label14 and what a click opens.
  static QString webAddress();

  QLabel* Hrac;
  QLabel* SeznamHodu;
  QLabel* NasobekLabel;
  QTableWidget* List;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  terkolo::UpDown* UpDown1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QLineEdit* Edit2;
  terkolo::UpDown* UpDown2;
  QGroupBox* GroupBox2;
  QLabel* Label4;
  QLineEdit* Edit3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button5;
  QPushButton* Button3;
  QPushButton* Button4;
  QFrame* Panel1;
  QLabel* Sum1;
  QLabel* Sum2;
  QLabel* Sum3;
  QLabel* Sum4;
  QLabel* Sum5;
  QLabel* Sum6;
  TObru_Edit* Hod;
  QFrame* Help;
  QLabel* Label9;
  QLabel* Label7;
  QLabel* Label10;
  QLabel* Label11;
  QFrame* Panel2;
  QLabel* Pos1;
  QLabel* Pos2;
  QLabel* Pos3;
  QLabel* Pos4;
  QLabel* Pos5;
  QLabel* Pos6;
  QFrame* Uvod;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label8;
  QLabel* Label12;
  QFrame* Panel3;
  QLabel* Image1;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QPlainTextEdit* Memo1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createWindowControls();
  void createSettings();
  void createRoster();
  void createStrips();
  void createHelp();
  void createIntro();
  void setTabOrder();
  void setAccessibleNames();
  void connectEvents();
  void createShortcuts();
  // Each display item of the game bound to the control of the same name.
  std::array<QWidget*, terkolo::kItemCount> displayItems() const;

  void FormCloseQuery();
  void HodKeyDown(QKeyEvent* event);
  void Label14MouseEnter();
  void Label14MouseLeave();
  void Label14Click();

  std::unique_ptr<terkolo::WidgetDisplay> display_;
  std::unique_ptr<terkolo::Game> game_;
  // Goes before the game it listens to.
  std::unique_ptr<terkolo::Caller> caller_;
  terkolo::FullScreen* fullScreen_;
  // The board for the room, following the game from its first event.
  std::unique_ptr<terkolo::Board> board_;
};
