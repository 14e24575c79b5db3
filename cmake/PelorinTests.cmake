# LeakSanitizer's suppressions for the desktop's libraries, set in every test's own environment.
# The sanitizers' runtime of this compiler takes a block of dynamic thread-local storage whose
# address falls at 16 bytes into a page for the header of a C library older than ours, and reads its
# range from the two words before it: the leak check at the program's end then dies on a bad address
# now and then ("Tracer caught signal 11"), with no leak found. It is told not to follow those
# blocks; the static thread-local storage and every thread's stack are still scanned.
set(PELORIN_LSAN_OPTIONS
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0")

# pelorin_add_tests(<name> SOURCES <files...> LIBRARIES <libs...> [DEFINITIONS <defs...>]
#                   [DEPENDS <targets...>])
# One GoogleTest executable per folder (none for a folder the build tree leaves out). After each build its suites are listed and registered with
# CTest one entry per suite, so a failure names its suite and `ctest -j` spreads a long folder over
# the cores. Every suite runs in a work folder of its own with a private profile store, so it never
# touches the user's settings or another suite's files.
function(pelorin_add_tests name)
  if(NOT PELORIN_FOLDER_WANTED)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  # Helpers shared by the tests of every folder (platform/core/tests/testdata.h, tempfolder.h).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  # The tests' own code is assertions and fixtures, expanded from the test framework's macros:
  # optimising it costs most of a test program's build (a third in the plain tree, two thirds
  # under the sanitizers) and gains its run nothing. The libraries it tests keep their
  # optimisation. A failed assertion names its file and line without debug information, so the
  # plain tree gives the tests' code none; the sanitized tree keeps line tables for its reports.
  # Its sources compile in batches (cmake/PelorinUnity.cmake), so the test framework's and the
  # libraries' headers are read once a batch instead of once a file.
  target_compile_options(${name} PRIVATE -O0)
  if(NOT PELORIN_FUZZ)
    target_compile_options(${name} PRIVATE -g0)
  endif()
  # Nor does a test's own code need the fuzzers' coverage counters, which cost the sanitized tree
  # about a seventh of a test batch's build; the libraries it links keep them for the fuzz targets.
  if(PELORIN_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  pelorin_unity_build(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  set(workroot "${CMAKE_CURRENT_BINARY_DIR}/${name}.work")
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXECUTABLE=$<TARGET_FILE:${name}>" -D "NAME=${name}"
            -D "WORKROOT=${workroot}" -D "TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
            -D "OUTPUT=${suites}" -D "LSAN=${PELORIN_LSAN_OPTIONS}" -P "${PROJECT_SOURCE_DIR}/cmake/PelorinSuites.cmake"
    BYPRODUCTS "${suites}"
    VERBATIM)
  file(WRITE "${include}"
    "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# pelorin_add_onscreen_check(<name> <script> <arguments...>)
# A check on a virtual screen of 1600 x 1000 (label onscreen): xvfb-run runs the folder's
# tests/onscreen/<script> with the arguments and then the check's work folder, <name>.work in the
# build tree, which also holds the private profile store. The check's own waits end it before
# ctest's time limit (which the check reads from PELORIN_CHECK_LIMIT), which only stops a check
# that hangs: their limits grow with the load
# (platform/wx/tests/onscreen/limit.sh) and with PELORIN_ONSCREEN_TIMEOUT, a factor read from the
# environment when the tree is configured (for ctest's limit) and when the checks run.
if(DEFINED ENV{PELORIN_ONSCREEN_TIMEOUT} AND "$ENV{PELORIN_ONSCREEN_TIMEOUT}" MATCHES "^[1-9][0-9]?[0-9]?$")
  math(EXPR PELORIN_ONSCREEN_LIMIT "1500 * $ENV{PELORIN_ONSCREEN_TIMEOUT}")
else()
  set(PELORIN_ONSCREEN_LIMIT 1500)
endif()
function(pelorin_add_onscreen_check name script)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}.work")
  # Each check looks for a free X server number from one of its own: checks that ctest starts
  # together would otherwise race for the same first free number, and the loser gets no screen.
  get_property(checks GLOBAL PROPERTY PELORIN_ONSCREEN_CHECKS)
  if(NOT checks)
    set(checks 0)
  endif()
  math(EXPR server "100 + 10 * ${checks}")
  math(EXPR checks "${checks} + 1")
  set_property(GLOBAL PROPERTY PELORIN_ONSCREEN_CHECKS ${checks})
  # The server never resets: by default it does when its last client leaves, and a program started
  # just after another one ended (or after a window tool's query) could find no display to open.
  add_test(NAME ${name}
           COMMAND xvfb-run -a -n ${server} -s "-screen 0 1600x1000x24 -noreset" ${CMAKE_CURRENT_SOURCE_DIR}/tests/onscreen/${script}
                   ${ARGN} ${work})
  # Each check takes one of the screens that scripts/test offers ctest (half the cores, at least
  # two), and counts as two of ctest's processors: a program, its virtual screen and its software
  # renderer keep from two thirds of a core to more than one busy, and more checks or tests beside
  # them than the machine can serve would slow every one of them (ctest run by hand, which has no
  # screens, still starts no more than its -j allows). A high cost starts them first (where ctest
  # has no times of an earlier run), so that the other tests fill the cores beside them instead of
  # the checks running alone last.
  # The desktop's libraries keep memory until the process ends (scripts/lsan.supp): the check sets
  # their suppressions itself, so that ctest run by hand in the sanitized tree passes as well.
  set_tests_properties(${name} PROPERTIES LABELS onscreen TIMEOUT ${PELORIN_ONSCREEN_LIMIT} PROCESSORS 2
                       RESOURCE_GROUPS screens:1 COST 1000
                       ENVIRONMENT
                       "PELORIN_PROFILE=${work}/profile.ini;PELORIN_CHECK_LIMIT=${PELORIN_ONSCREEN_LIMIT};${PELORIN_LSAN_OPTIONS}")
endfunction()
