find_package(GTest REQUIRED)

# orvella_test(<name> <folder below tests/> LINKS <libraries>): one test program built from every source of
# the folder, run by CTest on the offscreen platform.
function(orvella_test name folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orvella_test_support ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${ORVELLA_WARNINGS})
  # TestMain picks the offscreen platform itself; fixtures are found through tests/support/TestData.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
