# Native Windows parts, cross-compiled with mingw-w64. Each folder adds itself
# through a windows.cmake file; tests run under wine (CMAKE_CROSSCOMPILING_EMULATOR).
enable_testing()
add_compile_options(-Wall -Wextra)
if(EXISTS /usr/src/googletest/CMakeLists.txt AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(TAVLEN_WIN_TESTS ON)
endif()
file(GLOB_RECURSE _win_modules CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*/windows.cmake
  ${CMAKE_SOURCE_DIR}/host/windows.cmake
  ${CMAKE_SOURCE_DIR}/pointwatch/windows.cmake
  ${CMAKE_SOURCE_DIR}/scr_launcher/windows.cmake
  ${CMAKE_SOURCE_DIR}/wendlow/windows.cmake)
list(SORT _win_modules)
foreach(_m ${_win_modules})
  include(${_m})
endforeach()
