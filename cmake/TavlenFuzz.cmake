# Fuzz targets. A target is one source in fuzz/ defining LLVMFuzzerTestOneInput
# (and, when it needs set-up, LLVMFuzzerInitialize), added with one line in
# fuzz/CMakeLists.txt:
#
#   tavlen_add_fuzz_target(<name> [SOURCES file.cpp...] [LIBS lib...])
#
# SOURCES defaults to fuzz/<name>.cpp; every target links tavlen_app and the
# shared fuzz support. Its seed corpus (small valid inputs) lives in
# fuzz/corpus/<name>/ and the inputs fuzzing found faults with in
# fuzz/crashes/<name>/.
#
# - Ordinary builds (dev): every target is compiled into the one program
#   fuzz_replay (its entry points renamed per target), and CTest runs
#   `fuzz_replay <name>` as the test fuzz_<name> over the seed corpus and every
#   saved crash input (label "fuzz"): a fast regression test, no fuzzing. One
#   program instead of one per target keeps a sanitizer build's disk and link
#   time down (each would hold the whole application library).
# - TAVLEN_FUZZ=ON (the "fuzz" preset, clang): fuzz_<name> is a libFuzzer
#   program; `make fuzz` (scripts/fuzz.sh) runs each one for a set time.
set(TAVLEN_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)

function(tavlen_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SOURCES)
    set(F_SOURCES ${TAVLEN_FUZZ_DIR}/${name}.cpp)
  endif()
  if(NOT IS_DIRECTORY ${TAVLEN_FUZZ_DIR}/corpus/${name})
    message(FATAL_ERROR "fuzz target ${name} has no seed corpus in fuzz/corpus/${name}/")
  endif()
  if(TAVLEN_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE tavlen_fuzz_support tavlen_app ${F_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${name})
    return()
  endif()
  add_library(fuzz_${name} OBJECT ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE tavlen_fuzz_support tavlen_app ${F_LIBS})
  target_compile_definitions(fuzz_${name} PRIVATE
    LLVMFuzzerTestOneInput=tavlen_fuzz_one_${name}
    LLVMFuzzerInitialize=tavlen_fuzz_init_${name})
  set_property(GLOBAL APPEND PROPERTY TAVLEN_FUZZ_TARGETS ${name})
  set_property(GLOBAL APPEND PROPERTY TAVLEN_FUZZ_LIBS ${F_LIBS})
  add_test(NAME fuzz_${name}
           COMMAND fuzz_replay ${name} ${TAVLEN_FUZZ_DIR}/corpus/${name} ${TAVLEN_FUZZ_DIR}/crashes/${name})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 300 ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TAVLEN_ASSET_DIR=${TAVLEN_ASSET_DIR};QT_QPA_PLATFORM=offscreen")
endfunction()

# Called once after every target is added (deferred to the end of fuzz/):
# the replay program with a table of the targets' renamed entry points.
function(tavlen_finish_fuzz_replay)
  if(TAVLEN_FUZZ)
    return()
  endif()
  get_property(names GLOBAL PROPERTY TAVLEN_FUZZ_TARGETS)
  get_property(libs GLOBAL PROPERTY TAVLEN_FUZZ_LIBS)
  set(decls "")
  set(rows "")
  set(objects "")
  foreach(name IN LISTS names)
    string(APPEND decls
      "extern \"C\" int tavlen_fuzz_one_${name}(const uint8_t *, size_t);\n"
      "extern \"C\" int tavlen_fuzz_init_${name}(int *, char ***) __attribute__((weak));\n")
    string(APPEND rows "    {\"${name}\", tavlen_fuzz_one_${name}, tavlen_fuzz_init_${name}},\n")
    list(APPEND objects $<TARGET_OBJECTS:fuzz_${name}>)
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_targets.cpp)
  file(CONFIGURE OUTPUT ${table} CONTENT
"// Made by cmake/TavlenFuzz.cmake: the fuzz targets the replay program runs.
#include \"replay_targets.h\"

@decls@
const std::vector<FuzzReplayTarget> &fuzzReplayTargets()
{
    static const std::vector<FuzzReplayTarget> targets{
@rows@    };
    return targets;
}
" @ONLY)
  add_executable(fuzz_replay ${TAVLEN_FUZZ_DIR}/replay_main.cpp ${table} ${objects})
  target_include_directories(fuzz_replay PRIVATE ${TAVLEN_FUZZ_DIR})
  target_link_libraries(fuzz_replay PRIVATE tavlen_fuzz_support tavlen_app ${libs})
endfunction()
