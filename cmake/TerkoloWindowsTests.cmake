# SPDX-License-Identifier: GPL-3.0-or-later
# Windows only: the tests cross-built and run under Wine through
# CMAKE_CROSSCOMPILING_EMULATOR (cmake/wine-run.sh). GoogleTest is built from
# Debian's source with the cross compiler; the tests find the DLLs through
# WINEPATH, which scripts/windows.sh sets.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  # GoogleTest's own code is not ours to hold to our warnings.
  target_compile_options(${lib} PRIVATE -w)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
# Listing a program's tests needs Wine: done when ctest runs, not while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
