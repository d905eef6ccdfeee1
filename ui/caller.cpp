// SPDX-License-Identifier: GPL-3.0-or-later
#include "caller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>
#include <utility>

#include "announcer.h"
#include "caller_notice.h"
#include "game.h"
#include "voice.h"

namespace terkolo {

namespace {

const QEvent::Type kSpeakEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

const QString kOn = QStringLiteral("Hlasatel zapnut");
const QString kOff = QStringLiteral("Hlasatel vypnut");
const QString kNoSpeech = QStringLiteral("Hlasatel nemluví: v systému chybí řeč");
const QString kNoCzech = QStringLiteral("Hlasatel nemluví: chybí český hlas");
const QString kBroken = QStringLiteral("Hlasatel nemluví: řeč selhala");

}  // namespace

Caller::Caller(Game& game, QWidget* window)
    : game_(game),
      window_(window),
      announcer_(std::make_unique<Announcer>([this](const std::string& text) { announce(text); },
                                             [this] { silence(); })),
      notice_(new CallerNotice(window)) {}

Caller::~Caller() {
  game_.setEvents(nullptr);
  silence();
}

void Caller::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on) {
    game_.setEvents(announcer_.get());
    show(kOn);
    announce(kCallerOn);
  } else {
    game_.setEvents(nullptr);
    silence();
    show(kOff);
  }
}

void Caller::silence() {
  latest_.clear();
  if (voice_) voice_->stop();
}

// Kept until the window has painted what the key did: the window's updates
// are posted at low priority before this, so they run first.
void Caller::announce(const std::string& text) {
  latest_ = QString::fromStdString(text);
  if (posted_) return;
  posted_ = true;
  QCoreApplication::postEvent(this, new QEvent(kSpeakEvent), Qt::LowEventPriority);
}

void Caller::customEvent(QEvent* event) {
  if (event->type() != kSpeakEvent) return QObject::customEvent(event);
  posted_ = false;
  speakLatest();
}

void Caller::speakLatest() {
  if (!on_ || latest_.isEmpty() || !ensureEngine()) return;
  const QString text = std::exchange(latest_, QString());
  voice_->say(text);  // stops whatever is still being said
  emit spoken(text);
}

// Made when first needed, so a caller never switched on costs nothing. On a
// failure the caller goes off, says why once, and the game goes on.
bool Caller::ensureEngine() {
  if (voice_) return true;
  auto voice = makeVoice([this] {
    // Out of the speech engine's own call, which may still use the voice.
    QMetaObject::invokeMethod(
        this, [this] { fail(kBroken); }, Qt::QueuedConnection);
  });
  switch (voice->status()) {
    case Voice::Status::Ready:
      voice_ = std::move(voice);
      return true;
    case Voice::Status::NoEngine:
      fail(kNoSpeech);
      return false;
    case Voice::Status::NoCzechVoice:
      fail(kNoCzech);
      return false;
  }
  return false;
}

void Caller::fail(const QString& why) {
  if (!on_) return;  // said once
  on_ = false;
  game_.setEvents(nullptr);
  latest_.clear();
  voice_.reset();
  show(why);
}

void Caller::show(const QString& text) {
  if (notice_) notice_->showText(text);
  if (window_) window_->setAccessibleDescription(on_ ? kOn : QString());
  emit stateShown(text);
}

}  // namespace terkolo
