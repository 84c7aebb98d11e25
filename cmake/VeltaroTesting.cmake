# veltaro_add_test(NAME SOURCES file... LIBS lib...)
# Builds one Qt Test program and registers it with CTest. Tests run headless: the offscreen
# platform for widgets and SDL's dummy driver for sound, unless a test picks another itself.
function(veltaro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set(environment "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;VELTARO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # The print preview module is built at the top of the build folder, not beside the tests.
  list(APPEND environment "VELTARO_MODULE_DIR=${CMAKE_BINARY_DIR}")
  if(VELTARO_SANITIZE)
    # Leaks inside the system's libraries (fontconfig, drivers) are listed in the suppressions
    # file; our own are findings like any other.
    list(APPEND environment
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()
