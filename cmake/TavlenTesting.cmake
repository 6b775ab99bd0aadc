# tavlen_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [WRAPPER script] [ENV ...])
# One executable per area, registered with CTest as one test. Label "x11"
# runs it under Xvfb; every other test runs on the offscreen platform.
# WRAPPER runs the test through a script (given the test's command line) that
# sets up and takes down what the test needs around it; ENV adds variables.
function(tavlen_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;WRAPPER" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tavlen_test_main tavlen_test_fakes tavlen_app ${T_LIBS})
  tavlen_reuse_headers(${name} tavlen_test_pch)
  if(T_WRAPPER)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  elseif("x11" IN_LIST T_LABELS)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(_env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
           "TAVLEN_ASSET_DIR=${TAVLEN_ASSET_DIR}" ${T_ENV})
  if(NOT "x11" IN_LIST T_LABELS)
    list(APPEND _env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
endfunction()
