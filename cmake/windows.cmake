# The release module and everything that runs it under Wine.
if(NOT MINGW)
    message(FATAL_ERROR "the windows build needs the MinGW toolchain file (preset 'windows')")
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Windows programs carry their C and C++ runtimes: nothing but system DLLs beside them.
set(VARIMOND_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

set(VERSION_FILE_TYPE VFT_DLL)
set(VERSION_DESCRIPTION "Varimond elevator trim module for the flight simulator")
set(VERSION_FILE_NAME varimond.dll)
set(VERSION_INTERNAL_NAME varimond)
configure_file(cmake/version.rc.in ${CMAKE_BINARY_DIR}/varimond-version.rc @ONLY)

# One library per layer of src/, each linking only the layers below it, so a program takes only
# what it uses (the trim inspector: base and aircraft, no USER32, VERSION or DirectInput).
function(varimond_layer name)
    cmake_parse_arguments(LAYER "" "" "SOURCES;LINKS" ${ARGN})
    list(TRANSFORM LAYER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
    add_library(${name} STATIC ${LAYER_SOURCES})
    target_compile_definitions(${name} PUBLIC
        WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501
        # msvcrt's own printf family: MinGW's replacement allocates while formatting numbers.
        __USE_MINGW_ANSI_STDIO=0)
    target_compile_options(${name} PRIVATE
        -O2 -Wall -Wextra -Werror -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
endfunction()

varimond_layer(varimond_base
    SOURCES src/base/angles.cpp src/base/clock.cpp src/base/fpu.cpp src/base/host_services.cpp
            src/base/log.cpp src/base/module_files.cpp
            src/base/path_rule.cpp src/base/settings.cpp src/base/setting_keys.cpp
            src/base/setting_words.cpp src/base/text.cpp
            src/base/value_parse.cpp
            src/base/takeoff_trim_section.cpp src/base/takeoff_trims_file.cpp
    LINKS kernel32)
varimond_layer(varimond_aircraft
    SOURCES src/aircraft/air_records.cpp src/aircraft/trim_limit.cpp
            src/aircraft/aircraft_files.cpp src/aircraft/aircraft.cpp
    LINKS varimond_base)
# The trim inspector's own build (VARIMOND_TARGET inspector, run from the windows build with the
# win32 thread model: tools/trim-limits/CMakeLists.txt) needs only the two layers above.
if(VARIMOND_TARGET STREQUAL "inspector")
    add_subdirectory(tools/trim-limits)
    return()
endif()
varimond_layer(varimond_joystick
    SOURCES src/joystick/button_code.cpp src/joystick/stick_names.cpp src/joystick/joystick.cpp
    LINKS varimond_base dinput dxguid)
varimond_layer(varimond_window
    SOURCES src/window/menu_table.cpp src/window/menu_bar.cpp src/window/tick_timer.cpp
    LINKS varimond_base user32)
varimond_layer(varimond_trim
    SOURCES src/trim/trim_math.cpp src/trim/button_roles.cpp src/trim/trim_machine.cpp src/trim/trim_inputs.cpp
            src/trim/trim_texts.cpp
            src/trim/trim_setting_keys.cpp src/trim/trim_settings.cpp src/trim/takeoff_trims.cpp
            src/trim/trim_controller.cpp
            src/trim/trim_menu.cpp
    LINKS varimond_aircraft varimond_joystick varimond_window varimond_base)
varimond_layer(varimond_dialog
    SOURCES src/dialog/settings_form.cpp src/dialog/settings_dialog.cpp
    LINKS varimond_trim varimond_aircraft varimond_joystick varimond_window varimond_base user32)
varimond_layer(varimond_frame
    SOURCES src/frame/lifecycle.cpp src/frame/window_hooks.cpp src/frame/own_files.cpp
            src/frame/dispatch.cpp src/frame/frame_settings.cpp
    LINKS varimond_dialog varimond_trim varimond_aircraft varimond_joystick varimond_window
          varimond_base user32 version)

# Every layer below the frame, for the programs that call the module's own code directly (the
# Wine tests, the benchmark): what the module never asks of it.
add_library(varimond_code INTERFACE)
target_link_libraries(varimond_code INTERFACE varimond_trim)

add_library(varimond SHARED ${CMAKE_SOURCE_DIR}/src/frame/varimond.def
                            ${CMAKE_BINARY_DIR}/varimond-version.rc
                            ${CMAKE_SOURCE_DIR}/src/dialog/settings_dialog.rc)
set_target_properties(varimond PROPERTIES PREFIX "" OUTPUT_NAME varimond LINKER_LANGUAGE CXX)
target_link_libraries(varimond PRIVATE -Wl,--whole-archive varimond_frame -Wl,--no-whole-archive
                      varimond_dialog varimond_trim varimond_aircraft varimond_joystick
                      varimond_window varimond_base ${VARIMOND_STATIC_RUNTIME}
                      -Wl,--exclude-all-symbols -s)
# The link map shows the module file checks which runtime libraries went into the module.
target_link_options(varimond PRIVATE -Wl,-Map,${CMAKE_BINARY_DIR}/bin/varimond.map)

add_subdirectory(standin)
add_subdirectory(tools/trim-limits)
add_subdirectory(tests/wine)
add_subdirectory(tests/wine32)
add_subdirectory(bench/wine)
