// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives the real window the way the scorer does: mouse clicks on buttons and
// fields, typed text, keys in the throw field. Helpers return an empty string
// on success and a description of what went wrong otherwise.

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "Obru_Edit.h"
#include "main.h"
#include "widget_display.h"

namespace driver {

// A fresh window, shown and active, so focus moves as it does for the user.
inline bool openWindow(std::unique_ptr<TMain>& m) {
  m = std::make_unique<TMain>();
  m->show();
  return QTest::qWaitForWindowActive(m.get());
}

inline void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

inline void addPlayer(TMain& m, const QString& signature) {
  click(m.Edit3);
  QTest::keyClicks(m.Edit3, signature);
  click(m.Button1);
}

inline void removePlayer(TMain& m, const QString& signature) {
  click(m.Edit3);
  m.Edit3->selectAll();
  QTest::keyClicks(m.Edit3, signature);
  click(m.Button2);
}

// The signatures in playing order.
inline QStringList roster(const TMain& m) {
  QStringList names;
  for (int c = 1; c < m.List->columnCount(); ++c) names << m.List->horizontalHeaderItem(c)->text();
  return names;
}

// Plays a script into the throw field: a number is typed and confirmed with
// Enter ("7", or "7_" to confirm with Space, which leaves a blank in the field
// before the next value), F2 … F5 are pressed as keys.
// Every token needs the field to be visible, enabled and focused, as the
// scorer would find it.
inline QString play(TMain& m, const QString& script) {
  for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (QApplication::focusWidget() != m.Hod || !m.Hod->isVisible() || !m.Hod->isEnabled())
      return QStringLiteral("throw field not ready for '%1'").arg(token);
    if (token.startsWith(QLatin1Char('F'))) {
      QTest::keyClick(m.Hod, static_cast<Qt::Key>(Qt::Key_F1 + token.mid(1).toInt() - 1));
      continue;
    }
    const bool space = token.endsWith(QLatin1Char('_'));
    QTest::keyClicks(m.Hod, space ? token.chopped(1) : token);
    QTest::keyClick(m.Hod, space ? Qt::Key_Space : Qt::Key_Return);
  }
  return {};
}

// The score table, rows separated by "/", cells by ",": "25,30,7/5,,10/".
inline QString table(TMain& m) {
  QStringList rows;
  for (int r = 0; r < m.List->rowCount(); ++r) {
    QStringList cells;
    for (int i = 1; i <= m.display().cellCount(r); ++i)
      cells << QString::fromStdString(m.display().cell(r, i));
    rows << cells.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char('/'));
}

// The totals of the N players: caption and a letter for the look, R red
// (throwing), S silver, B blue with white text (placed), ? anything else.
inline QString totals(const TMain& m) {
  QStringList out;
  for (int k = 1; k < m.List->columnCount(); ++k) {
    const QLabel* sum = m.sum(k);
    const QColor back = sum->palette().color(QPalette::Window);
    const QColor text = sum->palette().color(QPalette::WindowText);
    QChar look = QLatin1Char('?');
    if (back == QColor(255, 0, 0) && text == Qt::black) look = QLatin1Char('R');
    if (back == QColor(192, 192, 192) && text == Qt::black) look = QLatin1Char('S');
    if (back == QColor(0, 0, 255) && text == Qt::white) look = QLatin1Char('B');
    out << sum->text() + look + (sum->isHidden() ? QStringLiteral("(hidden)") : QString());
  }
  return out.join(QLatin1Char(' '));
}

// Places of the N players, "-" for none: "2. 1. -".
inline QString places(const TMain& m) {
  QStringList out;
  for (int k = 1; k < m.List->columnCount(); ++k)
    out << (m.pos(k)->text().isEmpty() ? QStringLiteral("-") : m.pos(k)->text());
  return out.join(QLatin1Char(' '));
}

// Which phase the window shows, from the visibility of its parts; "mixed"
// when it matches none.
inline QString phase(const TMain& m) {
  const bool setupShown = !m.GroupBox1->isHidden() && !m.GroupBox2->isHidden() &&
                          !m.Uvod->isHidden() && m.Button3->isEnabled() && !m.Button4->isEnabled();
  const bool setupHidden = m.GroupBox1->isHidden() && m.GroupBox2->isHidden() &&
                           m.Uvod->isHidden() && !m.Button3->isEnabled() &&
                           m.Button4->isEnabled() && !m.Hrac->isHidden();
  const bool turnShown = !m.SeznamHodu->isHidden() && !m.Hod->isHidden() && !m.Help->isHidden();
  const bool turnHidden = m.SeznamHodu->isHidden() && m.Hod->isHidden() && m.Help->isHidden();
  if (setupShown && m.Hrac->isHidden() && turnHidden) return QStringLiteral("setup");
  if (setupHidden && turnShown) return QStringLiteral("playing");
  if (setupHidden && turnHidden && m.Label7->isHidden()) return QStringLiteral("over");
  return QStringLiteral("mixed");
}

// What a message box showed before it was dismissed with its OK button.
struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool hadParent = true;
  QWindow* transientParent = nullptr;  // whose box the window system is told
  bool modal = false;
};

// Acts on the next message box that opens while it lives. A box that has not
// opened within the time allowed never will: whatever modal window is open
// instead is closed, so that the test goes on to fail instead of waiting.
class BoxWatch {
 public:
  explicit BoxWatch(std::function<void(QMessageBox*)> act, int allowedMs = 10000)
      : act_(std::move(act)), allowedMs_(allowedMs) {
    waited_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  bool acted() const { return acted_; }

 private:
  void look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      timer_.stop();
      acted_ = true;
      act_(box);
    } else if (waited_.elapsed() > allowedMs_) {
      timer_.stop();
      qWarning("no message box opened within %d ms", allowedMs_);
      if (modal) modal->close();
    }
  }

  std::function<void(QMessageBox*)> act_;
  int allowedMs_;
  QElapsedTimer waited_;
  QTimer timer_;
  bool acted_ = false;
};

// Presses OK on the next message box that opens, remembering what it showed.
inline std::unique_ptr<BoxWatch> dismissNextBox(SeenBox* seen) {
  return std::make_unique<BoxWatch>([seen](QMessageBox* box) {
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    seen->buttons = static_cast<int>(box->buttons().size());
    seen->hadParent = box->parentWidget() != nullptr;
    seen->transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
    seen->modal = box->isModal();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) click(ok);
  });
}

}  // namespace driver
