# The same MinGW-w64 toolchain with the win32 thread model: its C++ runtime uses Win32's own
# threads and needs no winpthreads, whose statically linked copy imports GetTickCount64, which
# Windows XP lacks. The trim inspector is built with it (tools/trim-limits/CMakeLists.txt); the
# rest keeps the posix model, whose std::mutex GoogleTest needs.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-win32)
