// SPDX-License-Identifier: GPL-3.0-or-later
#include "caller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "announcer.h"
#include "caller_notice.h"
#include "game.h"
#include "voice_worker.h"

namespace terkolo {

namespace {

const QEvent::Type kSpeakEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

const QString kOn = QStringLiteral("Hlasatel zapnut");
const QString kOff = QStringLiteral("Hlasatel vypnut");
const QString kNoSpeech = QStringLiteral("Hlasatel nemluví: v systému chybí řeč");
const QString kNoCzech = QStringLiteral("Hlasatel nemluví: chybí český hlas");
const QString kBroken = QStringLiteral("Hlasatel nemluví: řeč selhala");
const QString kNoAnswer = QStringLiteral("Hlasatel nemluví: řeč neodpovídá");

// How long closing waits for a speech engine to let go of its thread.
constexpr unsigned long kThreadEndMs = 1000;

}  // namespace

Caller::Caller(Game& game, QWidget* window)
    : game_(game),
      window_(window),
      announcer_(std::make_unique<Announcer>([this](const std::string& text) { announce(text); },
                                             [this] { silence(); })),
      notice_(new CallerNotice(window)) {
  gap_.setSingleShot(true);
  connect(&gap_, &QTimer::timeout, this, &Caller::speakLatest);
}

Caller::~Caller() {
  game_.setEvents(nullptr);
  endVoice(kThreadEndMs);
  for (QThread* thread : abandoned_)
    if (thread->wait(kThreadEndMs)) delete thread;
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
  if (worker_) QMetaObject::invokeMethod(worker_, &VoiceWorker::stop, Qt::QueuedConnection);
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

// Only the newest announcement is ever waiting; the voice stops whatever it
// is still saying for it.
void Caller::speakLatest() {
  if (!on_ || latest_.isEmpty()) return;
  if (voice_ == VoiceState::None) startVoice();
  if (voice_ != VoiceState::Ready) return;  // said once the voice has started
  if (sinceHandOver_.isValid() && sinceHandOver_.elapsed() < kGapMs) {
    if (!gap_.isActive()) gap_.start(kGapMs - static_cast<int>(sinceHandOver_.elapsed()));
    return;
  }
  sinceHandOver_.start();
  const QString text = std::exchange(latest_, QString());
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, text] { worker->say(text); }, Qt::QueuedConnection);
  emit spoken(text);
}

// Started when first needed, so a caller never switched on costs nothing.
void Caller::startVoice() {
  voice_ = VoiceState::Starting;
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("caller voice"));
  worker_ = new VoiceWorker(voiceFactory_ ? voiceFactory_ : VoiceFactory(makeVoice));
  worker_->moveToThread(thread_);
  connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &VoiceWorker::started, this, &Caller::voiceStarted);
  connect(worker_, &VoiceWorker::broken, this, [this] { fail(kBroken); });
  thread_->start();
  QMetaObject::invokeMethod(worker_, &VoiceWorker::start, Qt::QueuedConnection);
  // Timed on the window's thread; a later voice is not this one.
  QTimer::singleShot(startMs_, this, [this, attempt = ++voiceAttempt_] {
    if (attempt == voiceAttempt_ && voice_ == VoiceState::Starting) fail(kNoAnswer);
  });
}

void Caller::voiceStarted(int status) {
  switch (static_cast<Voice::Status>(status)) {
    case Voice::Status::Ready:
      voice_ = VoiceState::Ready;
      speakLatest();
      return;
    case Voice::Status::NoEngine:
      return fail(kNoSpeech);
    case Voice::Status::NoCzechVoice:
      return fail(kNoCzech);
  }
}

// The caller goes off and says why, once; the game goes on. The voice is
// tried afresh when the caller is next switched on.
void Caller::fail(const QString& why) {
  endVoice(0);
  if (!on_) return;
  on_ = false;
  game_.setEvents(nullptr);
  latest_.clear();
  show(why);
}

// An engine that does not let go in time is left to the end of the program
// rather than have the window wait for it.
void Caller::endVoice(unsigned long waitMs) {
  if (!thread_) return;
  disconnect(worker_, nullptr, this, nullptr);
  thread_->quit();
  if (thread_->wait(waitMs)) {
    delete thread_;
  } else {  // waited for once more when the caller goes
    abandoned_.push_back(thread_);
  }
  thread_ = nullptr;
  worker_ = nullptr;
  voice_ = VoiceState::None;
}

void Caller::show(const QString& text) {
  if (notice_) notice_->showText(text);
  if (window_) window_->setAccessibleDescription(on_ ? kOn : QString());
  emit stateShown(text);
}

}  // namespace terkolo
