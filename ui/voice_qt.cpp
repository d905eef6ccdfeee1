// SPDX-License-Identifier: GPL-3.0-or-later
// The voice through Qt's speech module (speech-dispatcher on Linux).
#include <QLocale>
#include <QTextToSpeech>

#include "voice.h"

namespace terkolo {

namespace {

QString preferredEngine() {
  const QStringList engines = QTextToSpeech::availableEngines();
  if (engines.contains(QStringLiteral("speechd"))) return QStringLiteral("speechd");
  return engines.isEmpty() ? QString() : engines.first();
}

class QtVoice : public Voice {
 public:
  explicit QtVoice(std::function<void()> broken) {
    const QString engine = preferredEngine();
    if (engine.isEmpty()) return;
    speech_ = std::make_unique<QTextToSpeech>(engine);
    // Qt's speechd engine also reports an error, though connected, when no
    // voice speaks the program's own language (LANG=C with Czech voices only):
    // only an engine with no voice at all is missing.
    if (speech_->state() == QTextToSpeech::Error && speech_->availableLocales().isEmpty()) {
      speech_.reset();
      return;
    }
    status_ = Status::NoCzechVoice;
    for (const QLocale& locale : speech_->availableLocales()) {
      if (locale.language() == QLocale::Czech) {
        speech_->setLocale(locale);
        status_ = Status::Ready;
        break;
      }
    }
    QObject::connect(speech_.get(), &QTextToSpeech::stateChanged, speech_.get(),
                     [this, broken](QTextToSpeech::State state) {
                       if (state == QTextToSpeech::Speaking) begun_ = true;
                       if (state == QTextToSpeech::Ready && begun_) ours_ = begun_ = false;
                       if (state == QTextToSpeech::Error && broken) broken();
                     });
  }

  Status status() const override { return status_; }
  // Qt stops only what it has been told has begun: a message the server has
  // queued but not begun would be said first, to its end. Its stop silences
  // every program on the speech server, a screen reader too, so it is asked
  // for only while one of the caller's own messages may still be spoken.
  void say(const QString& text) override {
    if (status_ != Status::Ready) return;
    if (ours_) speech_->stop();
    speech_->say(text);
    ours_ = true;
    begun_ = false;
  }
  void stop() override {
    if (speech_ && ours_) speech_->stop();
    ours_ = begun_ = false;
  }

 private:
  std::unique_ptr<QTextToSpeech> speech_;
  Status status_ = Status::NoEngine;
  bool ours_ = false;   // a message of ours is queued or being said
  bool begun_ = false;  // and the server has said it began
};

}  // namespace

std::unique_ptr<Voice> makeVoice(std::function<void()> broken) {
  return std::make_unique<QtVoice>(std::move(broken));
}

}  // namespace terkolo
