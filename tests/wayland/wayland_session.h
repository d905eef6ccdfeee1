// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests under a real compositor ask of it and of Qt's Wayland
// connection, beside the program's own windows.

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>

namespace wayland_session {

inline QString compositor() { return qEnvironmentVariable("TERKOLO_COMPOSITOR"); }
inline bool underSway() { return compositor() == QLatin1String("sway"); }

// Returns once the compositor has dealt with every request made so far and
// Qt with what it answered: a round trip on a queue of our own, then Qt's
// events, three times over for the answers to the answers.
inline void settle() {
  auto* display = static_cast<wl_display*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
  wl_event_queue* queue = wl_display_create_queue(display);
  for (int i = 0; i < 3; ++i) {
    wl_display_roundtrip_queue(display, queue);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
  wl_event_queue_destroy(queue);
}

// A helper program's output; empty when it does not finish.
inline QByteArray run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) return {};
  return p.readAllStandardOutput();
}

// Sway's view of its windows, by title: the nodes of its tree.
inline QList<QJsonObject> swayNodes(const QString& title) {
  QList<QJsonObject> found;
  const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
    if (node.value(QStringLiteral("name")).toString() == title) found << node;
    for (const char* key : {"nodes", "floating_nodes"})
      for (const QJsonValue& child : node.value(QLatin1String(key)).toArray())
        walk(child.toObject());
  };
  walk(QJsonDocument::fromJson(
           run(QStringLiteral("swaymsg"), {QStringLiteral("-rt"), QStringLiteral("get_tree")}))
           .object());
  return found;
}

}  // namespace wayland_session
