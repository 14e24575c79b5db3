# pelorin_check_headers(<libraries...>)
# Compiles every header of the library folders on its own, so each one includes what it uses.
# One generated source per header, all in one object library that scripts/lint builds: the check
# makes no code, and a build of the tree for its programs and tests leaves it out.
function(pelorin_check_headers)
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*.h)
  list(FILTER headers EXCLUDE REGEX "(^|/)(build[^/]*|tests|bench|fuzz|gen)/")
  set(sources "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(source "${CMAKE_BINARY_DIR}/headercheck/${name}.cpp")
    # Included by a path relative to the generated source, so that a clone elsewhere compiles the
    # same text and hits the compiler cache.
    cmake_path(RELATIVE_PATH PROJECT_SOURCE_DIR BASE_DIRECTORY "${CMAKE_BINARY_DIR}/headercheck" OUTPUT_VARIABLE top)
    set(content "#include \"${top}/${header}\"\n")
    if(EXISTS "${source}")
      file(READ "${source}" old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${source}" "${content}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  add_library(header_check OBJECT EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(header_check PRIVATE ${ARGN})
  # Only compiling counts: no code to optimise, no debugger to serve.
  target_compile_options(header_check PRIVATE -O0 -g0)
endfunction()
