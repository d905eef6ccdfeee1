# SPDX-License-Identifier: GPL-3.0-or-later
# Windows only: terkolo.exe as a GUI program with its icon, manifest and
# version information, and the DLLs it needs copied beside it, stripped, so it
# runs from the build folder as it does once installed; the installer and the
# zip take them from there.

# Debian's Qt does not load its plugins' packages by itself; the platform
# plugin is wanted here and in the packaging.
if(NOT TARGET Qt6::QWindowsIntegrationPlugin)
  find_package(Qt6QWindowsIntegrationPlugin REQUIRED GLOBAL PATHS ${Qt6Gui_DIR}
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()

# terkolo_windows_app(target)
function(terkolo_windows_app target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
  set(TERKOLO_ICO ${dir}/terkolo.ico)
  set(TERKOLO_MANIFEST ${dir}/terkolo.manifest)
  add_custom_command(
    OUTPUT ${TERKOLO_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${TERKOLO_RENDER_ICON} ${PROJECT_SOURCE_DIR}/resources/icon.svg ${TERKOLO_ICO}
            ${TERKOLO_ICON_SIZES}
    DEPENDS ${TERKOLO_RENDER_ICON_TARGET} ${PROJECT_SOURCE_DIR}/resources/icon.svg
    VERBATIM)
  configure_file(${PROJECT_SOURCE_DIR}/app/windows/terkolo.manifest.in ${TERKOLO_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/app/windows/terkolo.rc.in ${dir}/terkolo.rc @ONLY)
  set_source_files_properties(${dir}/terkolo.rc PROPERTIES OBJECT_DEPENDS
                              "${TERKOLO_ICO};${TERKOLO_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/terkolo.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  # The folder built is the folder shipped: no symbols in a release.
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)

  terkolo_windows_runtime(files)
  if(NOT CMAKE_STRIP)
    message(FATAL_ERROR "No strip for the Windows toolchain")
  endif()
  foreach(entry ${files})
    string(REPLACE "|" ";" entry ${entry})
    list(GET entry 0 file)
    list(GET entry 1 subdir)
    list(GET entry 2 name)
    # Debian's MinGW runtime keeps its symbols (libstdc++ is 26 MB with them,
    # 2 MB without); users get none of them.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${subdir}
      COMMAND ${CMAKE_STRIP} --strip-all -o $<TARGET_FILE_DIR:${target}>/${subdir}/${name}
              ${file}
      VERBATIM)
  endforeach()
endfunction()

# The DLLs terkolo.exe needs that Windows does not provide, as
# "file|subfolder|name" entries: Qt's, its windows platform plugin (the only
# plugin it loads: Fusion, its style, is part of Qt's Widgets) and the MinGW
# runtime.
function(terkolo_windows_runtime out)
  set(files)
  foreach(lib Core Gui Widgets)
    list(APPEND files "$<TARGET_FILE:Qt6::${lib}>|.|$<TARGET_FILE_NAME:Qt6::${lib}>")
  endforeach()
  list(APPEND files "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>|platforms|$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>")
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found")
    endif()
    list(APPEND files "${path}|.|${dll}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
