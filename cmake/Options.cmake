option(ORVELLA_BUILD_TESTS "Build the test programs" ON)
option(ORVELLA_BUILD_BENCHMARKS "Build the benchmark programs" ON)
set(ORVELLA_SUPPORT_EMAIL "support@example.org" CACHE STRING "The e-mail address behind Help > Contact Support")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

set(ORVELLA_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# AddressSanitizer and UndefinedBehaviorSanitizer on every program; any report stops the program, so a test that
# triggers one fails. scripts/test builds the suite this way in a folder of its own.
option(ORVELLA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The libFuzzer programs of fuzz/, which need clang; scripts/fuzz builds them in a folder of their own.
option(ORVELLA_BUILD_FUZZERS "Build the fuzz targets (clang only)" OFF)

if(ORVELLA_SANITIZE OR ORVELLA_BUILD_FUZZERS)
  set(sanitizers address,undefined)
  if(ORVELLA_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
    endif()
    set(sanitizers fuzzer-no-link,${sanitizers})
  endif()
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
