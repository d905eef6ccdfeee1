// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace terkolo {

// The platform's speech with a Czech voice, as the caller needs it.
class Voice {
 public:
  enum class Status { Ready, NoEngine, NoCzechVoice };

  virtual ~Voice() = default;
  virtual Status status() const = 0;
  // Starts saying the text and returns at once; whatever was being said stops.
  virtual void say(const QString& text) = 0;
  virtual void stop() = 0;
};

// The platform's voice (one source file each: Qt's speech module, Windows'
// own speech, or none). broken is called when speech fails after it started.
std::unique_ptr<Voice> makeVoice(std::function<void()> broken);

}  // namespace terkolo
