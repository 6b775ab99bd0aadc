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
