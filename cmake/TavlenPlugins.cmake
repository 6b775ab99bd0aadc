# The native plug-ins of the Linux build: shared libraries in the build's
# plugins folder that reach the host only through the C plug-in interface.

# tavlen_add_plugin_part(<name> SOURCES ... [LIBS ...])
# A static piece that plug-ins (and their tests) link: position independent,
# hidden symbols, its folder on the include path, LIBS linked publicly.
function(tavlen_add_plugin_part name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${P_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${P_LIBS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden)
endfunction()

# tavlen_add_plugin(<Name> SOURCES ... [LIBS ...])
# The plug-in library itself: only its <Name>RegisterWithRegistrar is
# exported, the static libraries it links stay inside, and every symbol must
# resolve at link time (it links nothing of the host).
function(tavlen_add_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
endfunction()
