# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: terkolo.exe with the DLLs it needs in one folder, as an NSIS
# installer (under Program Files, a Start-menu shortcut, an uninstaller that
# Windows lists) and as a portable zip of the same folder.
# The DLLs come from beside the built program, stripped as the tests ran them.
install(TARGETS terkolo RUNTIME DESTINATION .)
terkolo_windows_runtime(runtime)
foreach(entry ${runtime})
  string(REPLACE "|" ";" entry ${entry})
  list(GET entry 1 subdir)
  list(GET entry 2 name)
  install(FILES $<TARGET_FILE_DIR:terkolo>/${subdir}/${name} DESTINATION ${subdir})
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Terkolo)
set(CPACK_PACKAGE_VENDOR Terkolo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Score keeper for a physical game of darts")
set(CPACK_PACKAGE_FILE_NAME terkolo-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Terkolo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Terkolo)
set(CPACK_PACKAGE_EXECUTABLES terkolo Terkolo)  # the Start-menu shortcut
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)  # the installer shows the GPL

# Debian's makensis makes a 32-bit installer unless told otherwise; a 64-bit
# one installs into the 64-bit Program Files and registry view.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Terkolo)
set(CPACK_NSIS_PACKAGE_NAME Terkolo)
set(CPACK_NSIS_INSTALLED_ICON_NAME terkolo.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_BINARY_DIR}/app/windows/terkolo.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_BINARY_DIR}/app/windows/terkolo.ico)
set(CPACK_NSIS_URL_INFO_ABOUT https://terkolo.cz)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN terkolo.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
include(CPack)
