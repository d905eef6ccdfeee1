# SPDX-License-Identifier: GPL-3.0-or-later
# The picture renderer runs while building, on the build machine. A native
# build makes it as one of its own targets; a cross-build makes it for the
# host in a folder of its own, with the host's compiler and Qt.
# Sets TERKOLO_RENDER_ICON (the command) and TERKOLO_RENDER_ICON_TARGET (what
# a custom command depends on).
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_dir}/render_icon
    BUILD_ALWAYS ON)
  set(TERKOLO_RENDER_ICON ${host_dir}/render_icon)
  set(TERKOLO_RENDER_ICON_TARGET host_tools)
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
  # A sanitized build's renderer must not fail the build on Qt's own leaks.
  set(TERKOLO_RENDER_ICON ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                          $<TARGET_FILE:render_icon>)
  set(TERKOLO_RENDER_ICON_TARGET render_icon)
endif()
