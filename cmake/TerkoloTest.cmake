# SPDX-License-Identifier: GPL-3.0-or-later
# terkolo_gtest(name source... LIBS lib...): a GoogleTest executable under ctest.
# terkolo_qtest(name source... LIBS lib...): a Qt Test executable under ctest,
# run on the offscreen platform so it needs no display.
include(GoogleTest)

function(terkolo_gtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main
                        terkolo_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

function(terkolo_qtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test terkolo_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
                       "QT_QPA_PLATFORM=offscreen")
endfunction()
