# Keywatch.dll for Windows: the low-level keyboard hook, Win32 and the C++
# standard library only.
include(${CMAKE_SOURCE_DIR}/host/channels/codec_sources.cmake)
add_library(Keywatch SHARED
  ${TAVLEN_CODEC_SOURCES}
  ${CMAKE_SOURCE_DIR}/host/keywatch/key_event.cpp
  ${CMAKE_SOURCE_DIR}/host/keywatch/keywatch.cpp
  ${CMAKE_SOURCE_DIR}/host/keywatch/keywatch_windows.cpp)
target_include_directories(Keywatch PRIVATE ${TAVLEN_CODEC_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/host/keywatch)
target_compile_definitions(Keywatch PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(Keywatch PRIVATE user32 kernel32)
target_link_options(Keywatch PRIVATE -static)
set_target_properties(Keywatch PROPERTIES PREFIX "" OUTPUT_NAME Keywatch
  CXX_VISIBILITY_PRESET hidden
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
