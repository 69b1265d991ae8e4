find_package(GTest REQUIRED)

function(orvella_test_program name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  add_executable(${name} ${sources} ${ARGN})
  target_compile_options(${name} PRIVATE ${ORVELLA_WARNINGS})
  # Fixtures are found through tests/support/TestData. Every parameterised case has a name of its own, which is
  # the whole CTest name.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# orvella_test(<name> <folder below tests/> LINKS <libraries> [SOURCES <more sources>]): one test program built
# from every source of the folder (and the fixtures it shares with another folder), run by CTest with a
# QApplication on the offscreen platform.
function(orvella_test name folder)
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  orvella_test_program(${name} ${folder} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvella_widget_test_main ${ARG_LINKS})
endfunction()

# orvella_widget_free_test(<name> <folder below tests/> [GUI] WHOLE <libraries> [LINKS <more libraries>]
# [SOURCES <more sources>]): a test program of widget-free libraries, run with a QCoreApplication, or with a
# QGuiApplication on the offscreen platform when GUI is given. Every object of those libraries is linked in,
# referenced or not, and Qt Widgets is not, so a widget used anywhere in them fails this program's link.
function(orvella_widget_free_test name folder)
  cmake_parse_arguments(ARG "GUI" "" "WHOLE;LINKS;SOURCES" ${ARGN})
  orvella_test_program(${name} ${folder} ${ARG_SOURCES})
  orvella_forbid_widgets(${name} "${ARG_WHOLE};${ARG_LINKS}")
  set(archives)
  foreach(library IN LISTS ARG_WHOLE)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  target_link_options(${name} PRIVATE LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE orvella_gui_test_main ${ARG_WHOLE} ${ARG_LINKS})
  else()
    target_link_libraries(${name} PRIVATE orvella_core_test_main ${ARG_WHOLE} ${ARG_LINKS})
  endif()
endfunction()
