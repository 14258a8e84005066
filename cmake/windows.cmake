# The release module and everything that runs it under Wine.
if(NOT MINGW)
    message(FATAL_ERROR "the windows build needs the MinGW toolchain file (preset 'windows')")
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Windows programs carry their C and C++ runtimes: nothing but system DLLs beside them.
set(VARIMOND_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

configure_file(src/module/version.rc.in ${CMAKE_BINARY_DIR}/varimond-version.rc @ONLY)

set(VARIMOND_WIN32_SOURCES
    src/module/lifecycle.cpp
    src/module/host_services.cpp
    src/module/settings.cpp
    src/window/window_proc.cpp
    src/window/menu_bar.cpp
    src/joystick/joystick.cpp
    src/trim/aircraft.cpp
    src/trim/trim_controller.cpp
    src/trim/options.cpp)

# The module's code as a library, so the tools can use the module's own reading code.
add_library(varimond_code STATIC ${VARIMOND_PORTABLE_SOURCES} ${VARIMOND_WIN32_SOURCES})
target_compile_definitions(varimond_code PUBLIC
    WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501
    # msvcrt's own printf family: MinGW's replacement allocates while formatting numbers.
    __USE_MINGW_ANSI_STDIO=0)
target_compile_options(varimond_code PRIVATE
    -O2 -Wall -Wextra -Werror -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
target_link_libraries(varimond_code PUBLIC version dinput dxguid user32 kernel32)

add_library(varimond SHARED ${CMAKE_SOURCE_DIR}/src/module/varimond.def
                            ${CMAKE_BINARY_DIR}/varimond-version.rc)
set_target_properties(varimond PROPERTIES PREFIX "" OUTPUT_NAME varimond LINKER_LANGUAGE CXX)
target_link_libraries(varimond PRIVATE -Wl,--whole-archive varimond_code -Wl,--no-whole-archive
                      ${VARIMOND_STATIC_RUNTIME} -Wl,--exclude-all-symbols -s)

add_subdirectory(standin)
add_subdirectory(tools/trim-limits)
add_subdirectory(tests/wine)
add_subdirectory(bench/wine)
