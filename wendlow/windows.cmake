# Wendlow.exe, the WeChat sign-in helper: i686 from the win32 build (shipped),
# an x86_64 twin from win64 (run under wine). Its window kit, zlib, Win32 and
# the C++ runtime linked statically. The Qt program's build leaves it out.
if(TAVLEN_WIN_APP)
  return()
endif()
find_package(ZLIB REQUIRED)
# zlib linked in: the program ships as one file.
find_library(WENDLOW_ZLIB_STATIC NAMES libz.a REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_wl ${CMAKE_SOURCE_DIR}/wendlow)
set(_wl_out ${CMAKE_BINARY_DIR}/wendlow)

configure_file(${_wl}/wendlow_settings.h.in ${_wl_out}/generated/wendlow_settings.h @ONLY)
set(WENDLOW_SKIN_ZIP ${_wl_out}/main.zip)
add_custom_command(OUTPUT ${WENDLOW_SKIN_ZIP}
  COMMAND ${Python3_EXECUTABLE} ${_wl}/res/make_skin_zip.py ${_wl}/res/main.xml ${WENDLOW_SKIN_ZIP}
  DEPENDS ${_wl}/res/main.xml ${_wl}/res/make_skin_zip.py
  COMMENT "Sign-in helper skin archive" VERBATIM)
configure_file(${_wl}/program/wendlow.rc.in ${_wl_out}/wendlow.rc @ONLY)
set_source_files_properties(${_wl_out}/wendlow.rc PROPERTIES
  OBJECT_DEPENDS "${_wl}/program/wendlow.manifest;${WENDLOW_SKIN_ZIP}")

# The kit and the window, everything but the entry point (the tests link it too).
add_library(wendlow_win STATIC
  ${_wl}/core/sign_in.cpp ${_wl}/core/decisions.cpp ${_wl}/core/text_portable.cpp ${_wl}/core/text_windows.cpp
  ${_wl}/kit/zip_archive.cpp ${_wl}/kit/xml_document.cpp ${_wl}/kit/layout_model.cpp ${_wl}/kit/control_tree.cpp
  ${_wl}/kit/win/paint_manager.cpp ${_wl}/kit/win/window_impl_base.cpp ${_wl}/kit/win/web_browser.cpp
  ${_wl}/program/main_wnd.cpp ${_wl}/program/result_file.cpp ${_wl}/program/skin_archive.cpp)
target_include_directories(wendlow_win PUBLIC ${_wl} ${_wl_out}/generated)
target_compile_definitions(wendlow_win PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_options(wendlow_win PRIVATE -Wall -Wextra)
target_include_directories(wendlow_win PUBLIC ${ZLIB_INCLUDE_DIRS})
target_link_libraries(wendlow_win PUBLIC ${WENDLOW_ZLIB_STATIC} gdiplus ole32 oleaut32 uuid shell32 user32 gdi32)

add_executable(Wendlow WIN32 ${_wl}/program/win_main.cpp ${_wl_out}/wendlow.rc)
target_link_libraries(Wendlow PRIVATE wendlow_win)
target_link_options(Wendlow PRIVATE -municode -static)
set_target_properties(Wendlow PROPERTIES OUTPUT_NAME Wendlow RUNTIME_OUTPUT_DIRECTORY ${_wl_out})

if(TAVLEN_WIN_TESTS)
  # In one process: the system conversions against the portable twins, the
  # result file, the window's decisions on a real window (the test carries
  # the same resources).
  add_executable(test_wendlow_win ${CMAKE_SOURCE_DIR}/tests/windows/wendlow_win_test.cpp ${_wl_out}/wendlow.rc)
  target_compile_definitions(test_wendlow_win PRIVATE WENDLOW_EXE=L"Z:$<TARGET_FILE:Wendlow>")
  target_link_libraries(test_wendlow_win PRIVATE wendlow_win GTest::gtest_main)
  target_link_options(test_wendlow_win PRIVATE -static)
  add_dependencies(test_wendlow_win Wendlow)
  tavlen_add_wine_test(test_wendlow_win ENV WINEDLLOVERRIDES=mshtml=d)

  # The program itself under wine in Xvfb, the twin and the shipped i686 build:
  # a driver that finds its window and ends it on each road; the script takes a
  # screenshot with xwd on the way.
  add_executable(test_wendlow_window_win ${CMAKE_SOURCE_DIR}/tests/windows/wendlow_window_win_test.cpp)
  list(GET TAVLEN_WIN32_PROGRAMS 1 _wendlow_i686)
  target_compile_definitions(test_wendlow_window_win PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
    WENDLOW_EXE=L"Z:$<TARGET_FILE:Wendlow>" WENDLOW_EXE_I686=L"Z:${_wendlow_i686}")
  target_link_libraries(test_wendlow_window_win PRIVATE GTest::gtest_main user32 shell32)
  target_link_options(test_wendlow_window_win PRIVATE -static)
  set_target_properties(test_wendlow_window_win PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(test_wendlow_window_win Wendlow tavlen_win32_programs)
  add_test(NAME test_wendlow_window_win
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/wendlow_window.sh $<TARGET_FILE:test_wendlow_window_win>
                   ${CMAKE_BINARY_DIR}/wendlow/screenshot)
  set_tests_properties(test_wendlow_window_win PROPERTIES LABELS wine TIMEOUT 300
                       ENVIRONMENT "WINEDEBUG=-all;WINEDLLOVERRIDES=mshtml=d")
endif()
