// SPDX-License-Identifier: GPL-3.0-or-later
// A build without any speech: the caller says, when asked for, that it cannot speak.
#include "voice.h"

namespace terkolo {

namespace {
class NoVoice : public Voice {
 public:
  Status status() const override { return Status::NoEngine; }
  void say(const QString&) override {}
  void stop() override {}
};
}  // namespace

std::unique_ptr<Voice> makeVoice(std::function<void()>) { return std::make_unique<NoVoice>(); }

}  // namespace terkolo
