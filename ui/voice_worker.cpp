// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice_worker.h"

namespace terkolo {

// Makes the voice in start() and passes calls on to it; before start(), say() and stop() do
// nothing.
VoiceWorker::~VoiceWorker() = default;

void VoiceWorker::start() {
  voice_ = factory_([this] { emit broken(); });
  emit started(static_cast<int>(voice_->status()));
}

void VoiceWorker::say(const QString& text) {
  if (voice_) voice_->say(text);
}

void VoiceWorker::stop() {
  if (voice_) voice_->stop();
}

}  // namespace terkolo
