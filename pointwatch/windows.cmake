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
