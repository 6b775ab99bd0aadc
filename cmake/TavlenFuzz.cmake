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
# - Ordinary builds (dev): fuzz_<name> is linked with the replay main, and CTest
#   runs it as the test fuzz_<name> over the seed corpus and every saved crash
#   input (label "fuzz"): a fast regression test, no fuzzing.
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
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE tavlen_fuzz_support tavlen_app ${F_LIBS})
  if(TAVLEN_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${name})
  else()
    target_sources(fuzz_${name} PRIVATE ${TAVLEN_FUZZ_DIR}/replay_main.cpp)
    add_test(NAME fuzz_${name}
             COMMAND fuzz_${name} ${TAVLEN_FUZZ_DIR}/corpus/${name} ${TAVLEN_FUZZ_DIR}/crashes/${name})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 300 ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TAVLEN_ASSET_DIR=${TAVLEN_ASSET_DIR};QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
