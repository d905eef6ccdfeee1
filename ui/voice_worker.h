// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "voice.h"

namespace terkolo {

// The voice on a thread of its own: a speech engine that is slow to start or
// stops answering never holds up the window. Made and used only there.
class VoiceWorker : public QObject {
  Q_OBJECT

 public:
  using Factory = std::function<std::unique_ptr<Voice>(std::function<void()> broken)>;
  explicit VoiceWorker(Factory factory) : factory_(std::move(factory)) {}
  ~VoiceWorker() override;

  // Each runs on the worker's thread, called through queued invocations.
  void start();
  void say(const QString& text);
  void stop();

 signals:
  void started(int status);  // Voice::Status
  void broken();

 private:
  Factory factory_;
  std::unique_ptr<Voice> voice_;
};

}  // namespace terkolo
