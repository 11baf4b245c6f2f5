# Helpers that give every library, test binary and benchmark the same shape.

# lumesca_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is src/, so headers are included as "platform/os/RunLoop.h".
function(lumesca_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} lumesca_warnings)
  target_link_libraries(${name} PUBLIC lumesca_sanitizers)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# lumesca_test(<name> SOURCES ... DEPS ...)
# One GoogleTest binary per source folder; every test is registered with ctest.
function(lumesca_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumesca_test_support GTest::gmock GTest::gtest_main lumesca_warnings)
  target_precompile_headers(${name} REUSE_FROM lumesca_test_pch)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # One variable only: test discovery splits a property value at ";", so a second variable would be dropped.
  # Resources need none: the bundle finds the source tree's resources/ by itself.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "LUMESCA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
