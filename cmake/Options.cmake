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
