# The whole program for Windows (preset win64-app): tavlen_app and Tavlen.exe
# linked against the Qt for Windows that scripts/build-qt-windows.sh makes from
# Debian's sources (TAVLEN_WIN_QT, its install prefix, also holds ICU,
# libqrencode and the header-only libraries). Qt's host tools (moc, rcc, uic)
# come from Debian's Qt. Linux-only parts (D-Bus, X11, Qt Multimedia) are left
# out; their Windows counterparts are in app/platform/windows.
set(TAVLEN_WIN_QT "" CACHE PATH "Qt for Windows prefix made by scripts/build-qt-windows.sh")
if(NOT TAVLEN_WIN_QT OR NOT EXISTS "${TAVLEN_WIN_QT}/tavlen-qt.complete")
  message(FATAL_ERROR "TAVLEN_WIN_QT must name a finished Qt for Windows build: run scripts/build-qt-windows.sh "
                      "and pass the folder it prints (-DTAVLEN_WIN_QT=...)")
endif()
# A new Qt for Windows folder (the script changed): forget what was found in
# the old one (package folders, ICU libraries).
if(DEFINED CACHE{_TAVLEN_WIN_QT_USED} AND NOT _TAVLEN_WIN_QT_USED STREQUAL TAVLEN_WIN_QT)
  get_cmake_property(_vars CACHE_VARIABLES)
  foreach(_v ${_vars})
    get_property(_value CACHE ${_v} PROPERTY VALUE)
    string(FIND "${_value}" "${_TAVLEN_WIN_QT_USED}" _at)
    if(_at GREATER_EQUAL 0 AND NOT _v STREQUAL "_TAVLEN_WIN_QT_USED")
      unset(${_v} CACHE)
    endif()
  endforeach()
endif()
set(_TAVLEN_WIN_QT_USED ${TAVLEN_WIN_QT} CACHE INTERNAL "")
list(PREPEND CMAKE_PREFIX_PATH ${TAVLEN_WIN_QT})
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test)

set(ICU_ROOT ${TAVLEN_WIN_QT})
find_package(ICU REQUIRED COMPONENTS uc i18n data)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${TAVLEN_WIN_QT}/include)

# libqrencode, linked statically.
add_library(tavlen_win_qrencode STATIC IMPORTED)
set_target_properties(tavlen_win_qrencode PROPERTIES IMPORTED_LOCATION ${TAVLEN_WIN_QT}/lib/libqrencode.a
                      INTERFACE_INCLUDE_DIRECTORIES ${TAVLEN_WIN_QT}/include)

# The mingw-w64 runtime the program and Qt load beside them, and the zlib that
# Qt for Windows was built against (Debian's libz-mingw-w64; wine has a
# zlib1.dll of its own, Windows has none).
set(TAVLEN_WIN_RUNTIME_DLLS)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll} OUTPUT_VARIABLE _path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}")
    find_file(_path_found ${_dll} PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(_path ${_path_found})
    unset(_path_found CACHE)
  endif()
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "mingw-w64 runtime ${_dll} not found")
  endif()
  list(APPEND TAVLEN_WIN_RUNTIME_DLLS ${_path})
endforeach()
file(GLOB TAVLEN_WIN_ICU_DLLS ${TAVLEN_WIN_QT}/bin/icudt*.dll ${TAVLEN_WIN_QT}/bin/icuin*.dll
                               ${TAVLEN_WIN_QT}/bin/icuuc*.dll)
# Qt's own texts (dialog buttons and the like) are data: Debian's files serve.
file(GLOB TAVLEN_WIN_QT_QM /usr/share/qt6/translations/qtbase_*.qm)
# Beside the program, qt.conf points Qt at them.
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nTranslations = translations\n")

# Licence texts of what ships beside our code, as part|file|name in the
# folder licenses/<part>: Debian's copyright files of the packages the parts
# are built from (Qt for Windows from Debian's qt6-base source, the mingw-w64
# runtime, zlib in Wendlow.exe, nlohmann-json compiled into the program), the
# common licence texts they name, ICU's own LICENSE and the fonts' licences.
set(_common /usr/share/common-licenses)
file(GLOB _icu_license ${TAVLEN_WIN_QT}/share/icu/*/LICENSE)
file(GLOB _qrencode_copyright /usr/share/doc/libqrencode[0-9]*/copyright)
set(_licenses
  "Qt|/usr/share/doc/libqt6core6/copyright|copyright"
  "Qt|${_common}/LGPL-3|LGPL-3" "Qt|${_common}/GPL-2|GPL-2" "Qt|${_common}/GPL-3|GPL-3"
  "Qt|${_common}/Apache-2.0|Apache-2.0"
  "ICU|${_icu_license}|LICENSE"
  "libqrencode|${_qrencode_copyright}|copyright" "libqrencode|${_common}/LGPL-2.1|LGPL-2.1"
  "mingw-w64-runtime|/usr/share/doc/gcc-mingw-w64-base/copyright|gcc-copyright"
  "mingw-w64-runtime|/usr/share/doc/mingw-w64-common/copyright|mingw-w64-copyright"
  "mingw-w64-runtime|${_common}/GPL-3|GPL-3"
  "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright|copyright"
  "nlohmann-json|/usr/share/doc/nlohmann-json3-dev/copyright|copyright"
  "fonts|${CMAKE_SOURCE_DIR}/assets/fonts/RobotoCondensed-LICENSE.txt|RobotoCondensed-LICENSE.txt"
  "fonts|${CMAKE_SOURCE_DIR}/assets/fonts/MaterialIcons-LICENSE.txt|MaterialIcons-LICENSE.txt")
set(TAVLEN_WIN_LICENSES)
foreach(_entry ${_licenses})
  string(REPLACE "|" ";" _entry "${_entry}")
  list(LENGTH _entry _n)
  if(NOT _n EQUAL 3)
    message(FATAL_ERROR "licence text not found: ${_entry}")
  endif()
  list(GET _entry 1 _file)
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "licence text ${_file} not found (its package: scripts/packages.txt)")
  endif()
  list(JOIN _entry "|" _entry)
  list(APPEND TAVLEN_WIN_LICENSES "${_entry}")
endforeach()

# tavlen_windows_app_deploy(): build/win64-app/deploy holds the program as an
# installer lays it out: Tavlen.exe with the 32-bit Tavlen.scr and Wendlow.exe
# beside it, Qt's DLLs and plug-ins, ICU, the mingw runtime, our plug-ins, the
# assets and licenses/.
function(tavlen_windows_app_deploy)
  set(dir ${CMAKE_BINARY_DIR}/deploy)
  tavlen_windows_runtime_commands(${dir} cmds)
  list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVLEN_WIN32_PROGRAMS} ${dir})
  foreach(_entry ${TAVLEN_WIN_LICENSES})
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _part)
    list(GET _entry 1 _file)
    list(GET _entry 2 _name)
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/licenses/${_part}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${dir}/licenses/${_part}/${_name})
  endforeach()
  set(copy ${CMAKE_COMMAND} -E copy_if_different)
  list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/styles ${dir}/tls ${dir}/plugins)
  foreach(_pair platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin tls:QSchannelBackendPlugin)
    string(REPLACE ":" ";" _pair ${_pair})
    list(GET _pair 0 _sub)
    list(GET _pair 1 _plugin)
    if(TARGET Qt6::${_plugin})
      list(APPEND cmds COMMAND ${copy} $<TARGET_FILE:Qt6::${_plugin}> ${dir}/${_sub})
    endif()
  endforeach()
  list(APPEND cmds
    COMMAND ${copy} $<TARGET_FILE:Tavlen> ${dir}
    COMMAND ${copy} $<TARGET_FILE:Pointwatch> $<TARGET_FILE:Keywatch> ${dir}/plugins
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAVLEN_ASSET_DIR} ${dir}/assets)
  add_custom_target(deploy ALL ${cmds} DEPENDS Tavlen Pointwatch Keywatch tavlen_win32_programs
                    COMMENT "Laying out the Windows program in ${dir}" VERBATIM)
endfunction()

# Commands that put Qt's DLLs, image formats and texts, ICU and the mingw-w64
# runtime into dir, appended to the list out_var.
function(tavlen_windows_runtime_commands dir out_var)
  set(copy ${CMAKE_COMMAND} -E copy_if_different)
  set(cmds ${${out_var}} COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/imageformats
                                 ${dir}/translations)
  foreach(_t Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    list(APPEND cmds COMMAND ${copy} $<TARGET_FILE:${_t}> ${dir})
  endforeach()
  foreach(_plugin QJpegPlugin QICOPlugin QGifPlugin)
    if(TARGET Qt6::${_plugin})
      list(APPEND cmds COMMAND ${copy} $<TARGET_FILE:Qt6::${_plugin}> ${dir}/imageformats)
    endif()
  endforeach()
  list(APPEND cmds COMMAND ${copy} ${CMAKE_BINARY_DIR}/qt.conf ${dir})
  if(TAVLEN_WIN_QT_QM)
    list(APPEND cmds COMMAND ${copy} ${TAVLEN_WIN_QT_QM} ${dir}/translations)
  endif()
  foreach(_dll ${TAVLEN_WIN_ICU_DLLS} ${TAVLEN_WIN_RUNTIME_DLLS})
    list(APPEND cmds COMMAND ${copy} ${_dll} ${dir})
  endforeach()
  set(${out_var} ${cmds} PARENT_SCOPE)
endfunction()

# tavlen_windows_app_deploy_runtime(dir): a target tavlen_test_runtime that
# puts the runtime, Qt Test and the offscreen platform plug-in into dir.
function(tavlen_windows_app_deploy_runtime dir)
  set(cmds)
  tavlen_windows_runtime_commands(${dir} cmds)
  list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> ${dir}
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${dir}/platforms)
  add_custom_target(tavlen_test_runtime ${cmds} COMMENT "Qt and the runtime beside the tests" VERBATIM)
endfunction()
