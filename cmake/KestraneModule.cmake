# Build helpers shared by every module, test suite and benchmark of the tree.

# kestrane_module(<Name> [DIR <dir>] [DEPENDS <modules>...] [LIBS <libraries>...])
# A module is a shared library built from <dir>/Private/**.cpp with <dir>/Public on its interface.
# It links only the modules listed in DEPENDS, so an include from a module above fails to build.
# Modules whose headers carry reflection markup get their generated code from the header tool.
function(kestrane_module NAME)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS;LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${NAME})
  endif()
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${ARG_DIR}/Private/*.cpp)
  file(GLOB_RECURSE HEADERS CONFIGURE_DEPENDS ${ARG_DIR}/Public/*.h ${ARG_DIR}/Private/*.h)
  add_library(${NAME} SHARED ${SOURCES} ${HEADERS})
  target_include_directories(${NAME} PUBLIC ${ARG_DIR}/Public PRIVATE ${ARG_DIR}/Private)
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  # Engine-style export macro (CORE_API, KESTRANE_API, ...): shared libraries export everything.
  string(TOUPPER ${NAME} UPPER_NAME)
  target_compile_definitions(${NAME} PUBLIC ${UPPER_NAME}_API=)
  if(COMMAND kestrane_reflect)
    kestrane_reflect(${NAME} ${ARG_DIR} "${HEADERS}")
  endif()
endfunction()

# kestrane_tests(<Name> DIR <dir> DEPENDS <targets>... [INCLUDES <dirs>...])
# One GoogleTest executable from <dir>/**.cpp, each test registered with CTest. Sources under a
# Public/ or Private/ folder belong to test-only modules of their own and are left out.
function(kestrane_tests NAME)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER SOURCES EXCLUDE REGEX "/(Public|Private)/")
  if(NOT SOURCES)
    return()
  endif()
  add_executable(${NAME} ${SOURCES})
  target_include_directories(${NAME} PRIVATE ${ARG_DIR} ${ARG_INCLUDES})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
