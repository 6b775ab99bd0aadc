# Pointwatch.dll for Windows: the low-level mouse hook, Win32 and the C++
# standard library only.
include(${CMAKE_SOURCE_DIR}/host/channels/codec_sources.cmake)
add_library(Pointwatch SHARED
  ${TAVLEN_CODEC_SOURCES}
  ${CMAKE_SOURCE_DIR}/pointwatch/pointer_event.cpp
  ${CMAKE_SOURCE_DIR}/pointwatch/pointwatch.cpp
  ${CMAKE_SOURCE_DIR}/pointwatch/pointwatch_windows.cpp)
target_include_directories(Pointwatch PRIVATE ${TAVLEN_CODEC_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/pointwatch)
target_compile_definitions(Pointwatch PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(Pointwatch PRIVATE user32 kernel32)
target_link_options(Pointwatch PRIVATE -static)
set_target_properties(Pointwatch PROPERTIES PREFIX "" OUTPUT_NAME Pointwatch
  CXX_VISIBILITY_PRESET hidden
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)

# Under wine (x86_64 build): both hook plug-ins loaded and driven with SendInput.
if(TAVLEN_WIN_TESTS)
  add_executable(test_hook_plugins_win ${CMAKE_SOURCE_DIR}/tests/windows/hook_plugins_win_test.cpp
                 ${CMAKE_SOURCE_DIR}/host/channels/standard_codec.cpp)
  target_include_directories(test_hook_plugins_win PRIVATE ${CMAKE_SOURCE_DIR}/host)
  target_compile_definitions(test_hook_plugins_win PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                             TAVLEN_WIN_PLUGIN_DIR=L"Z:${CMAKE_BINARY_DIR}/plugins")
  target_link_libraries(test_hook_plugins_win PRIVATE GTest::gtest_main user32)
  set_target_properties(test_hook_plugins_win PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(test_hook_plugins_win Pointwatch Keywatch)
  find_program(TAVLEN_XVFB_RUN xvfb-run)
  if(TAVLEN_XVFB_RUN)
    add_test(NAME test_hook_plugins_win COMMAND ${TAVLEN_XVFB_RUN} -a -s "-screen 0 1920x1080x24"
             ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:test_hook_plugins_win>)
  else()
    add_test(NAME test_hook_plugins_win COMMAND test_hook_plugins_win)
  endif()
  set_tests_properties(test_hook_plugins_win PROPERTIES LABELS wine TIMEOUT 300 ENVIRONMENT "WINEDEBUG=-all")
endif()
