# Tavlen.scr: i686 from the win32 build (shipped), an x86_64 twin from win64
# (run under wine). Win32 and the C++ runtime linked statically.
set(_scr ${CMAKE_SOURCE_DIR}/scr_launcher)
configure_file(${_scr}/tavlen_scr.rc.in ${CMAKE_BINARY_DIR}/scr_launcher/tavlen_scr.rc @ONLY)
add_executable(TavlenScr WIN32 ${_scr}/main_windows.cpp ${_scr}/launcher_core.cpp ${_scr}/launcher_core.h
               ${CMAKE_BINARY_DIR}/scr_launcher/tavlen_scr.rc)
target_compile_definitions(TavlenScr PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_include_directories(TavlenScr PRIVATE ${_scr})
target_link_libraries(TavlenScr PRIVATE shell32 user32 advapi32)
target_link_options(TavlenScr PRIVATE -municode -static)
set_target_properties(TavlenScr PROPERTIES OUTPUT_NAME Tavlen SUFFIX .scr
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/scr_launcher)
set_source_files_properties(${CMAKE_BINARY_DIR}/scr_launcher/tavlen_scr.rc PROPERTIES
  OBJECT_DEPENDS "${_scr}/tavlen_scr.manifest;${CMAKE_SOURCE_DIR}/assets/icons/tavlen.ico")

# Under wine (x86_64 build): the twin and the shipped i686 file against the
# real registry and shell, a
# stand-in Tavlen.exe that records its command line, and the box answered.
if(TAVLEN_WIN_TESTS)
  add_executable(tavlen_scr_stub WIN32 ${CMAKE_SOURCE_DIR}/tests/windows/scr_stub_program.cpp)
  target_compile_definitions(tavlen_scr_stub PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
  target_link_options(tavlen_scr_stub PRIVATE -municode -static)
  set_target_properties(tavlen_scr_stub PROPERTIES OUTPUT_NAME Tavlen
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/scr_stub)

  add_executable(test_scr_launcher_win ${CMAKE_SOURCE_DIR}/tests/windows/scr_launcher_win_test.cpp)
  # Both builds of the launcher: the twin and the shipped i686 one (wine32).
  list(GET TAVLEN_WIN32_PROGRAMS 0 _scr_i686)
  target_compile_definitions(test_scr_launcher_win PRIVATE
    TAVLEN_SCR_FILE=L"Z:$<TARGET_FILE:TavlenScr>" TAVLEN_SCR_FILE_I686=L"Z:${_scr_i686}"
    TAVLEN_SCR_STUB=L"Z:$<TARGET_FILE:tavlen_scr_stub>")
  target_link_libraries(test_scr_launcher_win PRIVATE tavlen_platform_win GTest::gtest_main user32 advapi32)
  target_link_options(test_scr_launcher_win PRIVATE -static)
  add_dependencies(test_scr_launcher_win TavlenScr tavlen_scr_stub tavlen_win32_programs)
  tavlen_add_wine_test(test_scr_launcher_win)

  # The monitor test again on three screens (see the script).
  add_test(NAME test_scr_launcher_win_screens
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/scr_three_screens.sh $<TARGET_FILE:test_scr_launcher_win>)
  set_tests_properties(test_scr_launcher_win_screens PROPERTIES LABELS wine TIMEOUT 300 RUN_SERIAL TRUE)
endif()
