# Helpers that give every library, test binary and benchmark the same shape.

include(GoogleTest)

# Unity builds and precompiled headers keep CI fast; turning them off (-DLUMESCA_UNITY_BUILD=OFF) shows the
# includes a file lacks.
option(LUMESCA_UNITY_BUILD "Compile each library and test binary in unity batches" ON)

# Unity batch sizes. Every batch compiles its own copy of each template it uses (JSON, strings, smart
# pointers, the test macros), so larger batches do less work in all; smaller ones rebuild less after an edit
# and keep two cores busy. Larger batches did not pay, measured from clean without ccache: only the eight
# targets of more than 32 sources batch differently, so 64 saved at most about 4% of the compile CPU
# (1237 s against 1283 s at three jobs), and on two quiet cores it took as long as 32 (627 s against 622 s;
# 1247 s against 1238 s of CPU); 48 was no faster either.
set(LUMESCA_LIBRARY_BATCH_SIZE 32)
set(LUMESCA_TEST_BATCH_SIZE 32)

# Heavy headers every library includes, compiled once and reused by each library.
if(LUMESCA_UNITY_BUILD)
  add_library(lumesca_library_pch STATIC "${PROJECT_SOURCE_DIR}/src/pch.cpp")
  target_link_libraries(lumesca_library_pch PUBLIC nlohmann_json::nlohmann_json lumesca_warnings lumesca_sanitizers)
  target_precompile_headers(lumesca_library_pch PUBLIC "${PROJECT_SOURCE_DIR}/src/pch.h")
endif()

# lumesca_reuse_precompiled_headers(<target> <pch target>): <target> compiles with the headers <pch target>
# precompiled, in unity builds only, so a build without them still shows the includes a file lacks.
function(lumesca_reuse_precompiled_headers target pch_target)
  if(LUMESCA_UNITY_BUILD)
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
  endif()
endfunction()

# lumesca_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is src/, so headers are included as "platform/os/RunLoop.h".
function(lumesca_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} lumesca_warnings)
  target_link_libraries(${name} PUBLIC lumesca_sanitizers)
  lumesca_reuse_precompiled_headers(${name} lumesca_library_pch)
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${LUMESCA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMESCA_LIBRARY_BATCH_SIZE})
endfunction()

# lumesca_test(<name> SOURCES ... DEPS ... COST seconds [SHARDS n] [ALONE sources... ALONE_COST seconds])
# One GoogleTest binary per source folder. ctest runs it as `n` shards (default 4), each shard one process
# running its share of the tests: a process per test would spend most of the run starting up under the
# sanitizers, and a single process per binary would leave cores idle. Without SHARDS, a folder whose four
# shards would each run only a few seconds runs in fewer (see lumesca_test_shards). Each test of an ALONE
# source (one of SOURCES) gets an entry of its own instead, "<name>/<suite>.<test>", and the shards leave it
# out: for tests that run long, so that no entry runs long on a busy machine and ctest spreads them over the
# cores. COST (each of four shards', or of the SHARDS given) and ALONE_COST (each alone entry's) are roughly
# how many seconds an entry runs on a quiet machine: ctest starts the longest first when it has no timings of
# its own yet (a fresh clone, as in CI), so the run does not end with one long entry on one core and the
# others idle.
#
# ALONE_PARTS n: each alone test runs as `n` entries, "<name>/<suite>.<test>/<k>", entry k with
# LUMESCA_TEST_PART=k/n in its environment (tests/support/TestPart.h), and each does its share of the test's
# rounds: a test of hundreds of independent rounds is then no longer one entry of minutes on a busy machine.
# Every alone test of such a binary must take its part (ALONE_COST is then each part's cost).
#
# IN <binary>: the folder's tests are compiled as the object library <name> and linked into the test binary
# <binary> (tests/<binary>), which other folders' tests join too; ctest runs the folder's own tests as the
# entries "<name>/<shard>", as it would a binary of their own. For the folders whose tests link the whole
# feature library: each link of it under the sanitizers costs about as much CPU as compiling a small folder's
# tests, and links as many megabytes, once per binary. The folder keeps unity batches of its own, so the
# file-local names of two folders never meet in one batch.
function(lumesca_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST;ALONE_COST;ALONE_PARTS;IN" "SOURCES;DEPS;ALONE" ${ARGN})
  if(ARG_IN)
    if(ARG_ALONE)
      message(FATAL_ERROR "${name}: a folder whose tests join another binary (IN) has no ALONE tests")
    endif()
    lumesca_shared_test_part(${name} ${ARG_IN} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} SHARDS "${ARG_SHARDS}"
                             COST ${ARG_COST})
    return()
  endif()
  if(NOT ARG_ALONE_PARTS)
    set(ARG_ALONE_PARTS 1)
  endif()
  if(NOT ARG_COST OR (ARG_ALONE AND NOT ARG_ALONE_COST))
    message(FATAL_ERROR "${name}: give the seconds its entries run (COST, and ALONE_COST with ALONE)")
  endif()
  lumesca_test_shards("${ARG_SHARDS}" ${ARG_COST} ARG_SHARDS ARG_COST)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumesca_test_support GTest::gmock GTest::gtest_main lumesca_warnings)
  lumesca_reuse_precompiled_headers(${name} lumesca_test_pch)
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${LUMESCA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMESCA_TEST_BATCH_SIZE})

  set(alone_tests "")
  if(ARG_ALONE AND ARG_ALONE_PARTS EQUAL 1)
    gtest_add_tests(TARGET ${name} SOURCES ${ARG_ALONE} EXTRA_ARGS --gtest_brief=1 TEST_PREFIX "${name}/"
                    TEST_LIST alone_entries)
    foreach(entry IN LISTS alone_entries)
      string(REPLACE "${name}/" "" test "${entry}")
      list(APPEND alone_tests "${test}")
      string(REPLACE "." "-" folder "${test}")
      lumesca_test_entry_properties("${entry}" "${folder}" "${ARG_ALONE_COST}")
    endforeach()
  elseif(ARG_ALONE)
    math(EXPR last_part "${ARG_ALONE_PARTS} - 1")
    foreach(part RANGE ${last_part})
      gtest_add_tests(TARGET ${name} SOURCES ${ARG_ALONE} EXTRA_ARGS --gtest_brief=1 TEST_PREFIX "${name}/"
                      TEST_SUFFIX "/${part}" TEST_LIST alone_entries)
      foreach(entry IN LISTS alone_entries)
        string(REGEX REPLACE "^${name}/(.*)/${part}$" "\\1" test "${entry}")
        list(APPEND alone_tests "${test}")
        string(REPLACE "." "-" folder "${test}-${part}")
        lumesca_test_entry_properties("${entry}" "${folder}" "${ARG_ALONE_COST}"
                                      "LUMESCA_TEST_PART=${part}/${ARG_ALONE_PARTS}")
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES alone_tests)
  endif()

  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    set(test_name "${name}/${shard}")
    add_test(NAME "${test_name}" COMMAND ${name} --gtest_brief=1)
    set(shard_environment "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${shard}")
    if(alone_tests)
      list(JOIN alone_tests ":" alone_filter)
      list(APPEND shard_environment "GTEST_FILTER=-${alone_filter}")
    endif()
    lumesca_test_entry_properties("${test_name}" "${shard}" "${ARG_COST}" ${shard_environment})
  endforeach()
endfunction()

# lumesca_test_shards(<shards given> <cost> <shards out> <cost out>): how many shards a test binary runs in,
# and each one's cost. Given shards stand. Otherwise the four shards of `cost` seconds each become as few as
# keep each near kShardSeconds: every shard is a process that spends CPU under the sanitizers starting and in
# the leak check at its exit (measured on the binary the feature folders share: about 2 s with no test run,
# 0.6 s of it the leak check), so a folder of a few seconds of tests spent as much in its four starts and
# exits as in its tests, and the forty shards of the feature folders spent more than a tenth of their CPU
# starting. Each shard still runs well under a minute, far from ctest's limit on a busy machine, and the
# suite's other entries keep the cores of a larger machine busy.
function(lumesca_test_shards given cost shards_out cost_out)
  set(kShardSeconds 40)
  if(given)
    set(${shards_out} ${given} PARENT_SCOPE)
    set(${cost_out} ${cost} PARENT_SCOPE)
    return()
  endif()
  math(EXPR shards "(4 * ${cost} + ${kShardSeconds} - 1) / ${kShardSeconds}")
  if(shards LESS 1)
    set(shards 1)
  elseif(shards GREATER 4)
    set(shards 4)
  endif()
  math(EXPR each "(4 * ${cost} + ${shards} - 1) / ${shards}")
  set(${shards_out} ${shards} PARENT_SCOPE)
  set(${cost_out} ${each} PARENT_SCOPE)
endfunction()

# lumesca_shared_test_part(<name> <binary> SOURCES ... DEPS ... COST seconds [SHARDS n]): lumesca_test's IN.
function(lumesca_shared_test_part name binary)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_COST)
    message(FATAL_ERROR "${name}: give the seconds its entries run (COST)")
  endif()
  lumesca_test_shards("${ARG_SHARDS}" ${ARG_COST} ARG_SHARDS ARG_COST)
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} lumesca_test_support GTest::gmock GTest::gtest
                        PRIVATE lumesca_warnings)
  lumesca_reuse_precompiled_headers(${name} lumesca_test_pch)
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${LUMESCA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMESCA_TEST_BATCH_SIZE})
  if(NOT TARGET ${binary})
    add_executable(${binary})
    target_link_libraries(${binary} PRIVATE GTest::gtest_main lumesca_warnings)
    set_target_properties(${binary} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  endif()
  # Linked directly, an object library puts its objects into the binary, and its DEPS come along.
  target_link_libraries(${binary} PRIVATE ${name})

  # The folder's entries run its own test suites only: each suite as named, as the instance of a
  # parameterised suite ("Prefix/Suite.Test/0"), and as a typed suite ("Suite/0.Test").
  set(suites "")
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS "${source}" declarations REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    foreach(declaration IN LISTS declarations)
      string(REGEX REPLACE "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*$" "\\1" suite "${declaration}")
      list(APPEND suites "${suite}")
    endforeach()
  endforeach()
  # A suite added to a source must reach the filter at the next build, as gtest_add_tests does it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SOURCES})
  list(REMOVE_DUPLICATES suites)
  if(NOT suites)
    message(FATAL_ERROR "${name}: no test suite found in its sources")
  endif()
  set(patterns "")
  foreach(suite IN LISTS suites)
    list(APPEND patterns "${suite}.*" "*/${suite}.*" "${suite}/*")
  endforeach()
  list(JOIN patterns ":" filter)

  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    set(test_name "${name}/${shard}")
    add_test(NAME "${test_name}" COMMAND ${binary} --gtest_brief=1)
    lumesca_test_entry_properties("${test_name}" "${shard}" "${ARG_COST}" "GTEST_TOTAL_SHARDS=${ARG_SHARDS}"
                                  "GTEST_SHARD_INDEX=${shard}" "GTEST_FILTER=${filter}")
  endforeach()
endfunction()

# lumesca_test_entry_properties(<entry> <home folder> <cost> [environment...]): what every ctest entry of a test
# binary gets, with `environment` added to its environment. The timeout is far above what the longest entry
# needs on a machine busy several times over: an entry that reaches it hangs, or has grown, and is to be
# mended, never given more time.
function(lumesca_test_entry_properties entry home cost)
  # LUMESCA_HOME: what a test writes outside a sandbox of its own (the chat kit's log line at exit, say)
  # lands in a folder of this entry, never in the user's data folder, which other runs share.
  set(environment
    ${ARGN}
    "LUMESCA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    "LUMESCA_HOME=${CMAKE_CURRENT_BINARY_DIR}/home/${home}")
  set_tests_properties("${entry}" PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600 COST ${cost})
endfunction()

# lumesca_folder_sources(<var>): every .cpp file of the current folder. A library or test binary is its
# folder, so a new file joins it without editing a list (and parallel work never collides on one).
function(lumesca_folder_sources var)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(SORT sources)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# lumesca_fuzz_target(<name> DEPS ...)
# With LUMESCA_FUZZ, fuzz/<name>.cpp becomes a libFuzzer binary `fuzz_<name>`. Otherwise it joins the one
# program that replays every target's seeds (`fuzz_corpus_replay`, compiled in unity batches), and ctest runs
# `fuzz/<name>`, the replay of fuzz/corpus/<name>/, so every target keeps building and every seed keeps
# passing under the dev preset's sanitizers.
function(lumesca_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(LUMESCA_FUZZ)
    set(target "fuzz_${name}")
    add_executable(${target} "${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} lumesca_warnings lumesca_sanitizers)
  else()
    target_sources(fuzz_corpus_replay PRIVATE "${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp")
    target_link_libraries(fuzz_corpus_replay PRIVATE ${ARG_DEPS})
    add_test(NAME "fuzz/${name}" COMMAND fuzz_corpus_replay ${name} "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
    set_tests_properties("fuzz/${name}" PROPERTIES COST 1 TIMEOUT 300)
  endif()
endfunction()

# lumesca_fuzz_sources(<name> sources...): sources that the fuzz target <name> compiles itself. The libFuzzer
# binary compiles the app's own sources among them (those under src/) rather than link a library far larger
# than them, built with its coverage flags. The replay, built with the flags of every other dev binary, links
# the features library that already holds those sources instead of compiling them a second time, and
# compiles only the rest (the fuzz feeds).
function(lumesca_fuzz_sources name)
  if(LUMESCA_FUZZ)
    target_sources(fuzz_${name} PRIVATE ${ARGN})
  else()
    set(feeds ${ARGN})
    list(FILTER feeds EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/")
    if(NOT feeds STREQUAL "${ARGN}")
      target_link_libraries(fuzz_corpus_replay PRIVATE lumesca_features_archive)
    endif()
    target_sources(fuzz_corpus_replay PRIVATE ${feeds})
  endif()
endfunction()

# lumesca_optimised_sources(<files...>): files of the current folder compiled optimised in every build type.
# For the few loops that run per pixel of every picture drawn: unoptimised, each of their small steps is a
# call, and the debug build spent most of a scripted run there. The sanitizers check them all the same. Such a
# file is compiled alone, outside its unity batch and without the precompiled headers (built unoptimised).
function(lumesca_optimised_sources)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O2" SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
