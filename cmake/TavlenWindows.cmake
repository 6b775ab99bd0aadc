# Native Windows parts, cross-compiled with mingw-w64. Each folder adds itself
# through a windows.cmake file; tests run under wine (CMAKE_CROSSCOMPILING_EMULATOR).
enable_testing()
add_compile_options(-Wall -Wextra)
if(EXISTS /usr/src/googletest/CMakeLists.txt AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The native tests run in the win64 build; the win64-app build has its own.
  if(NOT TAVLEN_WIN_APP)
    set(TAVLEN_WIN_TESTS ON)
  endif()
endif()

# tavlen_add_win_plugin(<Name> SOURCES ...)
# A plug-in DLL in the build's plugins folder: the codec, Win32 and the C++
# standard library linked in statically. The calling folder is on the include path.
function(tavlen_add_win_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES" ${ARGN})
  include(${CMAKE_SOURCE_DIR}/host/channels/codec_sources.cmake)
  add_library(${name} SHARED ${TAVLEN_CODEC_SOURCES} ${P_SOURCES})
  target_include_directories(${name} PRIVATE ${TAVLEN_CODEC_INCLUDE_DIR} ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(${name} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_libraries(${name} PRIVATE user32 kernel32)
  target_link_options(${name} PRIVATE -static)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    CXX_VISIBILITY_PRESET hidden
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
endfunction()

# tavlen_add_wine_test(<name> [WRAPPER script] [ENV ...])
# Registers a test executable (built into the tests folder) that runs under
# wine, inside Xvfb where there is one so that wine has a display. WRAPPER
# runs it through a script that sets up what it needs around it (the
# PulseAudio null sink for sound); ENV adds variables.
function(tavlen_add_wine_test name)
  cmake_parse_arguments(T "" "WRAPPER" "ENV" ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  find_program(TAVLEN_XVFB_RUN xvfb-run)
  if(TAVLEN_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} ${TAVLEN_XVFB_RUN} -a -s "-screen 0 1920x1080x24"
             ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${T_WRAPPER} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  endif()
  set(_env WINEDEBUG=-all ${T_ENV})
  set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT 300 ENVIRONMENT "${_env}")
endfunction()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The 32-bit programs that ship beside Tavlen.exe, Tavlen.scr and Wendlow.exe,
  # built from these sources with the i686 toolchain in a build of their own
  # (<build>/win32), with the sign-in helper's build settings of this one: the
  # 64-bit builds put them into the deploy folder (win64-app) and run them under
  # wine beside their x86_64 twins (win64).
  include(ExternalProject)
  set(TAVLEN_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)
  set(TAVLEN_WIN32_PROGRAMS ${TAVLEN_WIN32_DIR}/scr_launcher/Tavlen.scr ${TAVLEN_WIN32_DIR}/wendlow/Wendlow.exe)
  set(_win32_args -DCMAKE_TOOLCHAIN_FILE:FILEPATH=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw32.cmake
                  -DCMAKE_BUILD_TYPE:STRING=Release)
  foreach(_v TAVLEN_ACCOUNT_SERVER_HOST TAVLEN_REDIRECT_PAGE_HOST TAVLEN_WECHAT_OPEN_HOST TAVLEN_WECHAT_APP_ID)
    list(APPEND _win32_args -D${_v}:STRING=${${_v}})
  endforeach()
  ExternalProject_Add(tavlen_win32_programs
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${TAVLEN_WIN32_DIR}
    PREFIX ${TAVLEN_WIN32_DIR}-stamps
    CMAKE_GENERATOR Ninja
    CMAKE_CACHE_ARGS ${_win32_args}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${TAVLEN_WIN32_DIR} --target TavlenScr Wendlow
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${TAVLEN_WIN32_PROGRAMS}
    USES_TERMINAL_BUILD ON)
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
