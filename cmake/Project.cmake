# Helpers shared by every folder's CMakeLists.

set(SOLITAIRE_ROOT ${CMAKE_SOURCE_DIR})

# engine_area(<name> SOURCES ... DEPS ...): the static library engine_<name>.
function(engine_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${A_SOURCES})
  target_include_directories(engine_${name} PUBLIC ${SOLITAIRE_ROOT})
  target_link_libraries(engine_${name} PUBLIC ${A_DEPS})
endfunction()

# solitaire_test(<name> SOURCES ... DEPS ... [LABELS ...] [TIMEOUT seconds]): one GoogleTest executable
# whose tests ctest runs one by one.
function(solitaire_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${SOLITAIRE_ROOT} ${SOLITAIRE_ROOT}/tests)
  target_compile_definitions(${name} PRIVATE
    SOLITAIRE_SOURCE_DIR="${SOLITAIRE_ROOT}"
    SOLITAIRE_ASSETS_DIR="${SOLITAIRE_ROOT}/assets")
  set(props "")
  if(A_LABELS OR A_TIMEOUT)
    set(props PROPERTIES)
  endif()
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_TIMEOUT)
    list(APPEND props TIMEOUT ${A_TIMEOUT})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 30 ${props})
endfunction()
