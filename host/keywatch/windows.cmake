# Keywatch.dll for Windows: the low-level keyboard hook, Win32 and the C++
# standard library only.
tavlen_add_win_plugin(Keywatch SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/key_event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keywatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keywatch_windows.cpp)
