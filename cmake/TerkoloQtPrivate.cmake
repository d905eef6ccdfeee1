# SPDX-License-Identifier: GPL-3.0-or-later
# Full screen draws the window through Qt's private interfaces
# (ui/qt_private.cpp), which Qt may change in any release, so the program
# is tied to the Qt it was built with. From Qt 6.9 on, private modules are
# found only when asked for by name. What the program calls of it is tried
# here, so that a Qt which lacks or changed it stops the configure with a
# message naming its version, not the build with an error deep inside.
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.9)
  # The tie is known, and checked below.
  set(QT_NO_PRIVATE_MODULE_WARNING ON)
  find_package(Qt6 ${Qt6_VERSION} EXACT COMPONENTS GuiPrivate WidgetsPrivate)
endif()
foreach(module Gui Widgets)
  if(NOT TARGET Qt6::${module}Private)
    message(FATAL_ERROR "Qt ${Qt6_VERSION}: its private ${module} module (Qt6::${module}Private) is "
                        "missing; install its development files (on Debian: qt6-base-private-dev)")
  endif()
endforeach()

include(CheckCXXSourceCompiles)
# ui/qt_private.cpp holds every private call the program makes, but the one
# Qt's Windows build does not export, which has a file of its own a platform.
# Both are compiled whole here and linked, each of their functions taken, so
# that a Qt that changed any of them stops the configure. One result a Qt
# version and a version of the files, so a build folder moved to another Qt,
# or a file changed, asks again.
if(WIN32)
  set(terkolo_platform_source qt_private_windows.cpp)
else()
  set(terkolo_platform_source qt_private_linux.cpp)
endif()
set(TERKOLO_QT_PRIVATE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/qt_private.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/${terkolo_platform_source})
set(terkolo_private_hash "")
foreach(source ${TERKOLO_QT_PRIVATE_SOURCES})
  file(SHA1 ${source} hash)
  string(APPEND terkolo_private_hash ${hash})
endforeach()
string(SHA1 terkolo_private_hash "${terkolo_private_hash}")
string(SUBSTRING ${terkolo_private_hash} 0 12 terkolo_private_hash)
list(TRANSFORM TERKOLO_QT_PRIVATE_SOURCES PREPEND "#include \"" OUTPUT_VARIABLE terkolo_includes)
list(TRANSFORM terkolo_includes APPEND "\"")
list(JOIN terkolo_includes "\n" terkolo_includes)
string(REPLACE "." "_" qt_version_id "${Qt6_VERSION}")
set(terkolo_private_result TERKOLO_QT_${qt_version_id}_PRIVATE_${terkolo_private_hash})
set(CMAKE_REQUIRED_LIBRARIES Qt6::GuiPrivate Qt6::WidgetsPrivate)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles("
${terkolo_includes}
int main() {
  using namespace terkolo::qtprivate;
  const void* calls[] = {
    reinterpret_cast<const void*>(&screenFactor),
    reinterpret_cast<const void*>(&setScreenFactor),
    reinterpret_cast<const void*>(&forgetScreenFactor),
    reinterpret_cast<const void*>(&clearDensityCaches),
    reinterpret_cast<const void*>(&hasPlatformScreen),
    reinterpret_cast<const void*>(&platformScreenSize),
    reinterpret_cast<const void*>(&platformScreenRatio),
    reinterpret_cast<const void*>(&platformWindowSize),
    reinterpret_cast<const void*>(&platformWindowRatio),
    reinterpret_cast<const void*>(&platformScreenOrigin),
    reinterpret_cast<const void*>(&windowRepaintPending),
    reinterpret_cast<const void*>(&repaintPending),
    reinterpret_cast<const void*>(&repaintFromWindow),
  };
  int taken = 0;
  for (const void* call : calls) taken += call != nullptr;
  return taken == 0;
}
" ${terkolo_private_result})
unset(CMAKE_REQUIRED_LIBRARIES)
unset(CMAKE_REQUIRED_QUIET)
if(NOT ${terkolo_private_result})
  message(FATAL_ERROR "Qt ${Qt6_VERSION}: Qt's private interface that full screen uses "
                      "(ui/qt_private*.cpp: QHighDpiScaling, QFontCache, QGuiApplicationPrivate, "
                      "the platform screen's and window's geometry and ratio, the widgets' "
                      "repaint manager) is missing or has "
                      "changed in this Qt; ui/qt_private*.cpp must be brought to it. The details "
                      "are in CMakeFiles/CMakeConfigureLog.yaml (CMakeError.log before CMake 3.26).")
endif()
message(STATUS "Qt ${Qt6_VERSION}: the private interface of full screen is there")
