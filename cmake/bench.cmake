# Native benchmarks of the platform-free code (Google Benchmark from Debian's libbenchmark-dev).
find_package(benchmark REQUIRED)
add_compile_options(-O2 -Wall -Wextra)
add_varimond_portable()
add_library(standin_files STATIC ${CMAKE_SOURCE_DIR}/standin/support/aircraft_file_writer.cpp)
target_include_directories(standin_files PUBLIC ${CMAKE_SOURCE_DIR}/standin/support)
add_subdirectory(bench/native)
