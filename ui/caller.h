// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class QWidget;

namespace terkolo {

class Announcer;
class CallerNotice;
class Game;
class Voice;
class VoiceWorker;

// The Czech caller: off until asked for; while on, every announcement of the
// game is spoken through the platform's speech. A newer announcement replaces
// one not yet spoken, and nothing the scorer types ever waits for the voice:
// speech is handed over only after the window has painted what the key did.
class Caller : public QObject {
  Q_OBJECT

 public:
  // window: where the caller's state is shown.
  Caller(Game& game, QWidget* window);
  ~Caller() override;

  // How long a voice may take to start before the caller gives up on it: a
  // speech server with many voices takes seconds on a busy machine.
  static constexpr int kStartMs = 30000;
  void setStartTimeout(int ms) { startMs_ = ms; }
  // Announcements are handed over at least this far apart, the newest of
  // those made meanwhile: speech begun and cut at once is work for nothing.
  static constexpr int kGapMs = 250;

  bool isOn() const { return on_; }
  void setOn(bool on);
  void toggle() { setOn(!on_); }
  // Stops what is being said and drops what is waiting (Reset, closing).
  void silence();

  // Where the voice comes from: the platform's unless replaced (tests).
  using VoiceFactory = std::function<std::unique_ptr<Voice>(std::function<void()> broken)>;
  void setVoiceFactory(VoiceFactory factory) { voiceFactory_ = std::move(factory); }

 signals:
  // The text handed to the speech engine, once it is handed.
  void spoken(const QString& text);
  // What the window shows of the caller's state.
  void stateShown(const QString& text);

 protected:
  void customEvent(QEvent* event) override;

 private:
  enum class VoiceState { None, Starting, Ready };

  void announce(const std::string& text);
  void speakLatest();
  void startVoice();
  void voiceStarted(int status);
  void endVoice(unsigned long waitMs);
  void fail(const QString& why);
  void show(const QString& text);

  Game& game_;
  QPointer<QWidget> window_;
  std::unique_ptr<Announcer> announcer_;
  QPointer<CallerNotice> notice_;
  VoiceFactory voiceFactory_;
  QThread* thread_ = nullptr;
  std::vector<QThread*> abandoned_;  // stuck in a speech engine when given up
  VoiceWorker* worker_ = nullptr;
  VoiceState voice_ = VoiceState::None;
  int voiceAttempt_ = 0;
  int startMs_ = kStartMs;
  QElapsedTimer sinceHandOver_;
  QTimer gap_;
  bool on_ = false;
  bool posted_ = false;
  QString latest_;
};

}  // namespace terkolo
