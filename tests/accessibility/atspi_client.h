// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests ask of the accessibility bus, as a screen reader or a
// magnifier asks it: the tree of a program, places on the screen or in the
// window (AT-SPI's coordinate types), the object at a point.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

namespace atspi {

// An object on the bus: the program's connection and the object's path.
struct Ref {
  QString service;
  QString path;
  bool isNull() const { return path.isEmpty() || path == QLatin1String("/org/a11y/atspi/null"); }
  bool operator==(const Ref& other) const = default;
};

constexpr uint kScreen = 0;

class Client {
 public:
  explicit Client(QDBusConnection bus) : bus_(std::move(bus)) {}

  static Ref registryRoot() {
    return {QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/accessible/root")};
  }

  QList<Ref> children(const Ref& r) const {
    QList<Ref> result;
    const QDBusMessage reply = call(r, "Accessible", "GetChildren");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return result;
    const auto arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) result.append(ref(arg));
    arg.endArray();
    return result;
  }

  QString name(const Ref& r) const {
    const QDBusMessage reply =
        bus_.call(QDBusMessage::createMethodCall(r.service, r.path,
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("Get"))
                  << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
  }

  // The first object of that name under r, breadth first.
  Ref find(const Ref& r, const QString& wanted) const {
    QList<Ref> queue{r};
    for (int i = 0; i < queue.size() && i < 2000; ++i) {
      if (name(queue[i]) == wanted) return queue[i];
      queue += children(queue[i]);
    }
    return {};
  }

  QRect extents(const Ref& r, uint coords = kScreen) const {
    const QDBusMessage reply = call(r, "Component", "GetExtents", {QVariant(coords)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const auto arg = reply.arguments().at(0).value<QDBusArgument>();
    int x = 0, y = 0, w = 0, h = 0;
    arg.beginStructure();
    arg >> x >> y >> w >> h;
    arg.endStructure();
    return {x, y, w, h};
  }

  QRect characterExtents(const Ref& r, int offset, uint coords) const {
    const QDBusMessage reply =
        call(r, "Text", "GetCharacterExtents", {QVariant(offset), QVariant(coords)});
    const QVariantList a = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || a.size() != 4) return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
  }

  Ref accessibleAtPoint(const Ref& r, QPoint p, uint coords) const {
    const QDBusMessage reply = call(r, "Component", "GetAccessibleAtPoint",
                                    {QVariant(p.x()), QVariant(p.y()), QVariant(coords)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const auto arg = reply.arguments().at(0).value<QDBusArgument>();
    return ref(arg);
  }

  bool contains(const Ref& r, QPoint p, uint coords) const {
    const QDBusMessage reply =
        call(r, "Component", "Contains", {QVariant(p.x()), QVariant(p.y()), QVariant(coords)});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().at(0).toBool();
  }

  Ref cellAt(const Ref& table, int row, int column) const {
    const QDBusMessage reply =
        call(table, "Table", "GetAccessibleAt", {QVariant(row), QVariant(column)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const auto arg = reply.arguments().at(0).value<QDBusArgument>();
    return ref(arg);
  }

  bool setText(const Ref& r, const QString& text) const {
    const QDBusMessage reply = call(r, "EditableText", "SetTextContents", {QVariant(text)});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().at(0).toBool();
  }

  // The object's first action: a button's press.
  bool press(const Ref& r) const {
    const QDBusMessage reply = call(r, "Action", "DoAction", {QVariant(0)});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().at(0).toBool();
  }

 private:
  QDBusMessage call(const Ref& r, const char* interface, const char* method,
                    const QVariantList& args = {}) const {
    QDBusMessage m = QDBusMessage::createMethodCall(
        r.service, r.path, QStringLiteral("org.a11y.atspi.") + QLatin1String(interface),
        QLatin1String(method));
    m.setArguments(args);
    return bus_.call(m, QDBus::Block, 10000);
  }

  static Ref ref(const QDBusArgument& arg) {
    Ref r;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> r.service >> path;
    arg.endStructure();
    r.path = path.path();
    return r;
  }

  QDBusConnection bus_;
};

}  // namespace atspi
