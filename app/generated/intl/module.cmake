# The text accessor S and the compiled catalogues are generated from the
# catalogue sources in catalogues/ (one UTF-8 JSON file per locale name) by
# tools/intl_gen/gen_intl.py: s.h and s.cpp, and one messages_<locale>.cpp per
# catalogue. A catalogue fault stops the build with the generator's message.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TAVLEN_INTL_GENERATOR ${CMAKE_SOURCE_DIR}/tools/intl_gen/gen_intl.py)
file(GLOB TAVLEN_INTL_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/catalogues/*.json)
list(SORT TAVLEN_INTL_CATALOGUES)
set(_intl_root ${CMAKE_CURRENT_BINARY_DIR}/intl_gen)
set(_intl_out ${_intl_root}/generated/intl)
set(_intl_units ${_intl_out}/s.h ${_intl_out}/s.cpp)
foreach(_catalogue IN LISTS TAVLEN_INTL_CATALOGUES)
  get_filename_component(_locale ${_catalogue} NAME_WE)
  list(APPEND _intl_units ${_intl_out}/messages_${_locale}.cpp)
endforeach()

add_custom_command(
  OUTPUT ${_intl_units}
  COMMAND ${Python3_EXECUTABLE} ${TAVLEN_INTL_GENERATOR} --out ${_intl_out} ${TAVLEN_INTL_CATALOGUES}
  DEPENDS ${TAVLEN_INTL_CATALOGUES} ${TAVLEN_INTL_GENERATOR}
  COMMENT "Generating the text accessor S from the catalogues"
  VERBATIM)

target_sources(tavlen_app PRIVATE ${_intl_units})
target_include_directories(tavlen_app PUBLIC ${_intl_root})
