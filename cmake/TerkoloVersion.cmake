# SPDX-License-Identifier: GPL-3.0-or-later
# The version and its release date come from the Debian changelog, the one
# record of releases (a Debian source package must carry it as it is, and
# each Debian upload adds an entry to it). Its top entry names the version,
# "1.0.0-1" being the version 1.0.0 and Debian's revision 1; the oldest entry
# of that version gives the release date, which later Debian revisions leave
# as it was. Sets TERKOLO_VERSION and TERKOLO_RELEASE_DATE (YYYY-MM-DD).
# TERKOLO_CHANGELOG names another changelog to read (the tests use it).
# The upstream tarball leaves packaging/debian out; unpacked as a Debian
# source package, the same changelog is debian/changelog. Sets
# TERKOLO_CHANGELOG_FILE to the changelog read.
if(TERKOLO_CHANGELOG)
  set(changelog ${TERKOLO_CHANGELOG})
elseif(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
  set(changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
elseif(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
  set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
else()
  message(FATAL_ERROR "No changelog to take the version from: neither packaging/debian/changelog "
                      "(a git checkout) nor debian/changelog (a Debian source package); "
                      "-DTERKOLO_CHANGELOG=FILE names one")
endif()
cmake_path(ABSOLUTE_PATH changelog NORMALIZE OUTPUT_VARIABLE TERKOLO_CHANGELOG_FILE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} lines REGEX "^(terkolo \\(| -- )")

set(TERKOLO_VERSION)
set(TERKOLO_RELEASE_DATE)
set(entry_version)
foreach(line IN LISTS lines)
  if(line MATCHES "^terkolo \\(([0-9]+:)?([^)]+)\\)")
    # The Debian revision follows the last hyphen; the epoch is not ours.
    string(REGEX REPLACE "-[^-]*$" "" entry_version "${CMAKE_MATCH_2}")
    if(NOT TERKOLO_VERSION)
      set(TERKOLO_VERSION ${entry_version})
    endif()
  elseif(entry_version STREQUAL TERKOLO_VERSION
         AND line MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    string(REGEX REPLACE "^0" "" day ${day})
    if(month LESS 0)
      message(FATAL_ERROR "${changelog}: no month in '${line}'")
    endif()
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month 0${month})
    endif()
    if(day LESS 10)
      set(day 0${day})
    endif()
    set(TERKOLO_RELEASE_DATE ${year}-${month}-${day})
  endif()
endforeach()
# project() takes numbers only.
if(NOT TERKOLO_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$" OR NOT TERKOLO_RELEASE_DATE)
  message(FATAL_ERROR "${changelog}: no version of numbers and dots with a dated entry "
                      "at the top ('${TERKOLO_VERSION}')")
endif()
unset(changelog)
unset(lines)
unset(entry_version)
unset(months)
