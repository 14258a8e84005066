# libFuzzer targets for the code that reads outside input (clang, AddressSanitizer, UBSan), and
# the program that writes their seed corpus. scripts/fuzz.sh builds and runs them.
set(FUZZ_SANITIZERS address,undefined,float-cast-overflow)
set(FUZZ_COMPILE_OPTIONS -fsanitize=fuzzer-no-link,${FUZZ_SANITIZERS} -fno-sanitize-recover=all
                         -fno-omit-frame-pointer -g -Wall -Wextra)

# The code under test, instrumented for coverage.
add_library(varimond_fuzz_code STATIC ${CMAKE_SOURCE_DIR}/src/aircraft/air_records.cpp
                                      ${CMAKE_SOURCE_DIR}/src/base/takeoff_trim_section.cpp
                                      ${CMAKE_SOURCE_DIR}/src/base/value_parse.cpp
                                      ${CMAKE_SOURCE_DIR}/src/base/text.cpp)
target_compile_options(varimond_fuzz_code PRIVATE ${FUZZ_COMPILE_OPTIONS} -Werror)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# failing_fuzz fails on purpose (VARIMOND_FUZZ_FAIL), to watch scripts/fuzz.sh fail.
foreach(target air_records_fuzz value_parse_fuzz takeoff_trim_section_fuzz failing_fuzz)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp)
    target_compile_options(${target} PRIVATE ${FUZZ_COMPILE_OPTIONS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,${FUZZ_SANITIZERS})
    target_link_libraries(${target} PRIVATE varimond_fuzz_code)
endforeach()

# Seeds: valid and typical files made by the same builder the tests use (nothing binary is kept
# in the repository).
add_executable(make_fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_fuzz_seeds.cpp
                               ${CMAKE_SOURCE_DIR}/standin/support/aircraft_file_writer.cpp)
target_include_directories(make_fuzz_seeds PRIVATE ${CMAKE_SOURCE_DIR}/standin/support)
target_compile_options(make_fuzz_seeds PRIVATE -Wall -Wextra)
