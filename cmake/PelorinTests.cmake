# pelorin_add_tests(<name> SOURCES <files...> LIBRARIES <libs...>)
# One GoogleTest executable per folder, registered with CTest as one test. Tests run in their
# own temporary folder with a private profile store, so they never touch the user's settings.
function(pelorin_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  set(workdir "${CMAKE_CURRENT_BINARY_DIR}/${name}.work")
  file(MAKE_DIRECTORY "${workdir}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${workdir}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "PELORIN_PROFILE=${workdir}/profile.ini;TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
endfunction()
