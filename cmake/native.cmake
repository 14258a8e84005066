# The platform-free code of the module, built with g++ under AddressSanitizer and UBSan.
# float-cast-overflow is not in UBSan's default set: a conversion of a double out of range is undefined.
set(SANITIZERS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
add_compile_options(${SANITIZERS} -g -Wall -Wextra)
add_link_options(${SANITIZERS})

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_varimond_portable()
# The trim layer decides without the platform: every file of src/trim compiles here, where there is
# no <windows.h> (only compiled; what links into the tests is varimond_portable).
file(GLOB TRIM_SOURCES ${CMAKE_SOURCE_DIR}/src/trim/*.cpp)
add_library(varimond_trim_platform_free STATIC ${TRIM_SOURCES})
target_compile_options(varimond_trim_platform_free PRIVATE -Werror)
target_compile_options(varimond_portable PRIVATE -Werror)
# The stand-in host's aircraft file writer needs no Win32 either.
add_library(standin_files STATIC ${CMAKE_SOURCE_DIR}/standin/support/aircraft_file_writer.cpp)
target_include_directories(standin_files PUBLIC ${CMAKE_SOURCE_DIR}/standin/support)

enable_testing()
add_subdirectory(tests/native)
