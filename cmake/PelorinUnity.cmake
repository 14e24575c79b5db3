# Unity builds: most of a source's compile time goes into the headers it includes, so a target's
# sources compile in batches that include up to PELORIN_UNITY_SIZE of them (scripts/unitybatches
# makes them; no two sources of a batch declare a file-local name alike). Sources with compile
# options of their own, generated sources and sources that define macros compile alone. A
# file-local name added later that clashes within its batch stops the build with a redefinition
# until the tree is configured again, which makes the batches anew.
set(PELORIN_UNITY_SIZE 16 CACHE STRING "Sources per unity batch (1: every source alone)")
find_program(PELORIN_PYTHON python3 REQUIRED)

# pelorin_unity_build(<target>)
# Marks the target's sources for batching; pelorin_unity_finish makes the batches.
function(pelorin_unity_build target)
  if(PELORIN_UNITY_SIZE LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batchable "")
  set(alone "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(options "${path}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" generated)
    if(path MATCHES "\\.cpp$" AND NOT options AND NOT generated)
      list(APPEND batchable "${path}")
    else()
      list(APPEND alone "${source}")
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  list(JOIN batchable "," batchable)
  set_property(GLOBAL APPEND PROPERTY PELORIN_UNITY_MANIFEST
               "${target}\t${binary_dir}/${target}.unity\t${batchable}")
  set_property(TARGET ${target} PROPERTY PELORIN_UNITY_ALONE ${alone})
endfunction()

# pelorin_unity_libraries(<directory> <excluded targets...>)
# Marks every static and object library of the directory and those below it.
function(pelorin_unity_libraries directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$" AND NOT target IN_LIST ARGN)
      pelorin_unity_build(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    pelorin_unity_libraries(${subdirectory} ${ARGN})
  endforeach()
endfunction()

# pelorin_unity_finish()
# Makes the batches of every marked target at once and gives each target its batches.
function(pelorin_unity_finish)
  get_property(manifest GLOBAL PROPERTY PELORIN_UNITY_MANIFEST)
  if(NOT manifest)
    return()
  endif()
  list(JOIN manifest "\n" text)
  file(WRITE "${PROJECT_BINARY_DIR}/unity-manifest.txt" "${text}\n")
  execute_process(
    COMMAND ${PELORIN_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/unitybatches ${PELORIN_UNITY_SIZE}
            "${PROJECT_BINARY_DIR}/unity-manifest.txt"
    OUTPUT_VARIABLE lines RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unitybatches failed")
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^\t]+)\t(.*)$")
      get_target_property(alone ${CMAKE_MATCH_1} PELORIN_UNITY_ALONE)
      if(NOT alone)
        set(alone "")
      endif()
      string(REPLACE "," ";" compiled "${CMAKE_MATCH_2}")
      set_property(TARGET ${CMAKE_MATCH_1} PROPERTY SOURCES ${compiled} ${alone})
    endif()
  endforeach()
endfunction()
