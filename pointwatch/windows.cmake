# Pointwatch.dll for Windows: the low-level mouse hook, Win32 and the C++
# standard library only.
tavlen_add_win_plugin(Pointwatch SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pointer_event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointwatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointwatch_windows.cpp)

# Under wine (x86_64 build): both hook plug-ins loaded and driven with SendInput.
if(TAVLEN_WIN_TESTS)
  add_executable(test_hook_plugins_win ${CMAKE_SOURCE_DIR}/tests/windows/hook_plugins_win_test.cpp
                 ${CMAKE_SOURCE_DIR}/host/channels/standard_codec.cpp)
  target_include_directories(test_hook_plugins_win PRIVATE ${CMAKE_SOURCE_DIR}/host)
  target_compile_definitions(test_hook_plugins_win PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                             TAVLEN_WIN_PLUGIN_DIR=L"Z:${CMAKE_BINARY_DIR}/plugins")
  target_link_libraries(test_hook_plugins_win PRIVATE GTest::gtest_main user32)
  add_dependencies(test_hook_plugins_win Pointwatch Keywatch)
  tavlen_add_wine_test(test_hook_plugins_win)
endif()
