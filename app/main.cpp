#include "main.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Terkolo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Terkolo"));
  // The window is laid out to the pixel; one style keeps it so on every desktop.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  TMain Main;
  QApplication::setWindowIcon(Main.windowIcon());
  Main.show();
  return QApplication::exec();
}
