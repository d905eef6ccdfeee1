# SPDX-License-Identifier: GPL-3.0-or-later
# Full screen draws the window through Qt's private high-DPI interface
# (ui/full_screen.cpp), which Qt may change in any release, so the program
# is tied to the Qt it was built with. From Qt 6.9 on, private modules are
# found only when asked for by name. What the program calls of it is tried
# here, so that a Qt which lacks or changed it stops the configure with a
# message naming its version, not the build with an error deep inside.
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.9)
  # The tie is known, and checked below.
  set(QT_NO_PRIVATE_MODULE_WARNING ON)
  find_package(Qt6 ${Qt6_VERSION} EXACT COMPONENTS GuiPrivate)
endif()
if(NOT TARGET Qt6::GuiPrivate)
  message(FATAL_ERROR "Qt ${Qt6_VERSION}: its private Gui module (Qt6::GuiPrivate) is missing; "
                      "install its development files (on Debian: qt6-base-private-dev)")
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LIBRARIES Qt6::GuiPrivate)
set(CMAKE_REQUIRED_QUIET ON)
# One result a Qt version, so a build folder moved to another Qt asks again.
string(REPLACE "." "_" qt_version_id "${Qt6_VERSION}")
check_cxx_source_compiles([=[
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <QScreen>
int main() {
  QScreen* screen = nullptr;
  QHighDpiScaling::setScreenFactor(screen, qreal(1));
  const qreal factor = QHighDpiScaling::factor(screen);
  QGuiApplicationPrivate::resetCachedDevicePixelRatio();
  QFontCache::instance()->clear();
  const QRect device = screen->handle()->geometry();
  return factor > 0 && device.isEmpty();
}
]=] TERKOLO_QT_${qt_version_id}_PRIVATE_HIGHDPI)
unset(CMAKE_REQUIRED_LIBRARIES)
unset(CMAKE_REQUIRED_QUIET)
if(NOT TERKOLO_QT_${qt_version_id}_PRIVATE_HIGHDPI)
  message(FATAL_ERROR "Qt ${Qt6_VERSION}: the private high-DPI interface that full screen uses "
                      "(QHighDpiScaling::setScreenFactor and factor, QFontCache, "
                      "QGuiApplicationPrivate::resetCachedDevicePixelRatio) is missing or has changed "
                      "in this Qt; ui/full_screen.cpp must be brought to it. The details are in "
                      "CMakeFiles/CMakeConfigureLog.yaml (CMakeError.log before CMake 3.26).")
endif()
message(STATUS "Qt ${Qt6_VERSION}: the private high-DPI interface of full screen is there")
