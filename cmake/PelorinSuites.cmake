# Lists the GoogleTest suites of EXECUTABLE and writes OUTPUT, a CTest file that registers one test
# per suite as NAME.<suite>, each with its own work folder under WORKROOT and its own profile store.
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in '.', optionally followed by a type comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(REPLACE "/" "_" folder "${suite}")
    set(workdir "${WORKROOT}/${folder}")
    file(MAKE_DIRECTORY "${workdir}")
    string(APPEND content
      "add_test([==[${NAME}.${suite}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES WORKING_DIRECTORY \"${workdir}\"\n"
      "  ENVIRONMENT \"PELORIN_PROFILE=${workdir}/profile.ini;TESTDATA=${TESTDATA};${LSAN}\")\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${content}")
