# SPDX-License-Identifier: GPL-3.0-or-later
# Windows only: terkolo.exe as a GUI program with its icon, manifest and
# version information, and the DLLs it needs copied beside it, so it runs
# from the build folder as it does once installed.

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

  terkolo_windows_runtime(files)
  foreach(entry ${files})
    string(REPLACE "|" ";" entry ${entry})
    list(GET entry 0 file)
    list(GET entry 1 subdir)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${subdir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} $<TARGET_FILE_DIR:${target}>/${subdir}
      VERBATIM)
  endforeach()
endfunction()

# The DLLs terkolo.exe needs that Windows does not provide, as "file|subfolder"
# entries: Qt's, its platform and style plugins, and the MinGW runtime.
function(terkolo_windows_runtime out)
  set(files)
  foreach(lib Core Gui Widgets)
    list(APPEND files "$<TARGET_FILE:Qt6::${lib}>|.")
  endforeach()
  list(APPEND files "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>|platforms")
  list(APPEND files "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>|styles")
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found")
    endif()
    list(APPEND files "${path}|.")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
