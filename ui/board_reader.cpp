// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_reader.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <numeric>

#include "Obru_Edit.h"
#include "game.h"
#include "main.h"
#include "up_down.h"
#include "widget_display.h"

namespace terkolo {

namespace {

// The spinner's position for the text in its field, without touching the
// spinner: reading its own position() would remember the text read.
int spinnerPosition(const UpDown* spinner, const QLineEdit* field) {
  SpinnerModel model = spinner->model();
  model.takeText(field->text().toStdString());
  return model.position();
}

// "1." → 1; no place yet → 0.
int placeOf(const QString& text) {
  QString digits = text;
  digits.remove(QLatin1Char('.'));
  return digits.trimmed().toInt();
}

}  // namespace

BoardReader::BoardReader(TMain& main, QObject* parent) : QObject(parent), main_(main) {
  // Connected after the window's own handlers, so these run once the game
  // has handled the event.
  connect(main.Hod, &TObru_Edit::keyDown, this, &BoardReader::refresh);
  for (QPushButton* button : {main.Button1, main.Button2, main.Button3, main.Button4, main.Button5})
    connect(button, &QPushButton::clicked, this, &BoardReader::refresh);
  for (QRadioButton* radio : {main.RadioButton1, main.RadioButton2})
    connect(radio, &QRadioButton::toggled, this, &BoardReader::refresh);
  for (QLineEdit* field : {main.Edit1, main.Edit2})
    connect(field, &QLineEdit::textChanged, this, &BoardReader::refresh);
  main.Hod->installEventFilter(this);
  state_ = read();
}

bool BoardReader::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_.Hod && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    confirming_ = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    typed_ = {main_.Hod->text().trimmed().toInt(), main_.game().Multiplier};
  }
  return QObject::eventFilter(watched, event);
}

void BoardReader::refresh() {
  BoardState next = read();
  noteVoidedTurn(next);
  for (std::size_t i = 0; i < next.players.size() && i < voided_.size(); ++i)
    next.players[i].lastVoided = voided_[i] && next.players[i].hasLast;
  confirming_ = false;
  if (next == state_) return;
  state_ = std::move(next);
  emit changed();
}

BoardState BoardReader::read() const {
  BoardState s;
  readSetup(s);
  readPlayers(s);
  if (s.stage == BoardState::Stage::Setup) return s;
  const Game& game = main_.game();
  s.round = main_.display().rowCount();
  if (s.stage == BoardState::Stage::Over) {
    s.winner = QString::fromStdString(game.Winner);
    return s;
  }
  s.darts = readDarts(s);
  s.turnSum = game.TurnSum;
  s.pendingMultiplier = game.Multiplier;
  return s;
}

void BoardReader::readSetup(BoardState& s) const {
  switch (main_.game().phase()) {
    case Phase::Setup:
      s.stage = BoardState::Stage::Setup;
      break;
    case Phase::Playing:
      s.stage = BoardState::Stage::Playing;
      break;
    case Phase::Over:
      s.stage = BoardState::Stage::Over;
      break;
  }
  s.classic = main_.RadioButton1->isChecked();
  s.target = spinnerPosition(main_.UpDown2, main_.Edit2);
  s.dartsPerTurn = spinnerPosition(main_.UpDown1, main_.Edit1);
}

void BoardReader::readPlayers(BoardState& s) const {
  const WidgetDisplay& display = main_.display();
  const Game& game = main_.game();
  const bool playing = s.stage != BoardState::Stage::Setup;
  for (int k = 1; k < display.columnCount() && k <= 6; ++k) {
    BoardState::Player p;
    p.signature = QString::fromStdString(display.columnCaption(k));
    if (playing) {
      p.total = main_.sum(k)->text().toInt();
      p.place = placeOf(main_.pos(k)->text());
      p.last = lastTurn(k, p.hasLast);
      p.current = s.stage == BoardState::Stage::Playing && game.CurrentPlayer == k;
    }
    s.players.push_back(p);
  }
}

// The player's newest cell of the score table; a placed player's empty cells
// are no turns.
int BoardReader::lastTurn(int player, bool& found) const {
  const WidgetDisplay& display = main_.display();
  for (int row = display.rowCount() - 1; row >= 0; --row) {
    if (display.cellCount(row) < player) continue;
    const std::string cell = display.cell(row, player);
    if (cell.empty()) continue;
    found = true;
    return QString::fromStdString(cell).toInt();
  }
  found = false;
  return 0;
}

// The turn's darts are the points the window lists; a dart seen being typed
// keeps its value and factor, any other shows its points.
std::vector<BoardState::Dart> BoardReader::readDarts(const BoardState& s) const {
  QStringList listed;
  for (const QString& entry : main_.SeznamHodu->text().split(QLatin1Char(',')))
    if (!entry.trimmed().isEmpty()) listed << entry.trimmed();
  const bool samePlayer = s.stage == state_.stage && [&] {
    for (std::size_t i = 0; i < s.players.size() && i < state_.players.size(); ++i)
      if (s.players[i].current != state_.players[i].current) return false;
    return s.players.size() == state_.players.size();
  }();
  std::vector<BoardState::Dart> darts;
  for (qsizetype i = 0; i < listed.size(); ++i) {
    const int points = listed[i].toInt();
    const auto index = static_cast<std::size_t>(i);
    if (samePlayer && index < state_.darts.size() && state_.darts[index].points() == points)
      darts.push_back(state_.darts[index]);
    else if (confirming_ && i == listed.size() - 1 && typed_.points() == points)
      darts.push_back(typed_);
    else
      darts.push_back({points, 1});
  }
  return darts;
}

// A voided turn is written as 0 like a turn of misses: it is told apart by
// darts worth something that made it 0.
void BoardReader::noteVoidedTurn(const BoardState& next) {
  if (next.stage == BoardState::Stage::Setup || state_.stage != BoardState::Stage::Playing)
    voided_.assign(next.players.size(), false);
  voided_.resize(next.players.size(), false);
  if (!confirming_ || state_.stage != BoardState::Stage::Playing) return;
  for (std::size_t i = 0; i < state_.players.size() && i < next.players.size(); ++i) {
    if (!state_.players[i].current || (next.players[i].current && next.stage == state_.stage))
      continue;
    const int typed =
        std::accumulate(state_.darts.begin(), state_.darts.end(), typed_.points(),
                        [](int sum, const BoardState::Dart& d) { return sum + d.points(); });
    voided_[i] =
        !state_.classic && next.players[i].hasLast && next.players[i].last == 0 && typed > 0;
  }
}

}  // namespace terkolo
