# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache's settings travel with each compile rather than with whoever runs the build:
  # - the checkout as base directory, so a fresh clone elsewhere reuses the cache;
  # - precompiled headers are only cacheable with these relaxations;
  # - depend mode: on a miss the compiler's own dependency list keys the result, instead of a second
  #   preprocessing of every unity batch (a sixth of each compile with an empty cache).
  set(CMAKE_C_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" CCACHE_DEPEND=1
      "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
  # Lets ccache see through the precompiled headers that CMake force-includes (g++), or keeps clang from
  # stamping them with the time they were made, which no cached result would match.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  else()
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endif()

# lld links the sanitized debug binaries several times faster than the default linker, and every test binary
# links the whole feature library: use it when it is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LUMESCA_LINKER_LLD)
if(LUMESCA_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_library(lumesca_warnings INTERFACE)
target_compile_options(lumesca_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports std::string appends inlined at -O3 as overlapping copies (GCC bug 105329), and string
  # copies whose length it cannot bound as overflowing or out of bounds: false alarms inside libstdc++ that
  # come and go with how much a unity batch inlines. The sanitized build checks the real bounds at run time.
  target_compile_options(lumesca_warnings INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()

add_library(lumesca_sanitizers INTERFACE)
set(lumesca_sanitizer_checks -fsanitize=address,undefined -fno-sanitize-recover=undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Which undefined-behaviour checks stay out of the system's headers, and why: in the file itself.
  list(APPEND lumesca_sanitizer_checks "-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignorelist.txt")
endif()
if(LUMESCA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMESCA_FUZZ needs clang (the fuzz preset selects it)")
  endif()
  # Everything the fuzz targets link carries libFuzzer's coverage counters, so the fuzzer is guided through
  # our code as well as the entry points; the entry points themselves add -fsanitize=fuzzer.
  target_compile_options(lumesca_sanitizers INTERFACE
    -fsanitize=fuzzer-no-link ${lumesca_sanitizer_checks} -fno-omit-frame-pointer)
  target_link_options(lumesca_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(LUMESCA_SANITIZE)
  # Not position independent: every undefined-behaviour check carries a record of where it is, and in a
  # position-independent executable each record is relocated when the program loads (millions in a test
  # binary). That cost seconds and hundreds of megabytes of written pages at every start and every fork.
  # A target whose LUMESCA_UNINSTRUMENTED property is set (the benchmark programs, which this build links but
  # never runs) compiles without the checks and still links with their run-time.
  target_compile_options(lumesca_sanitizers INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:LUMESCA_UNINSTRUMENTED>>>:${lumesca_sanitizer_checks}>"
    -fno-omit-frame-pointer -fno-pie)
  target_link_options(lumesca_sanitizers INTERFACE -fsanitize=address,undefined -no-pie)
endif()
