# Cross-compiles the Windows build (fdpreserve.exe) with MinGW-w64 on Linux:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The C and C++ runtimes of GCC are linked in statically, so the .exe needs no
# DLL beyond those that come with Windows (and Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FDPRESERVE_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
# The POSIX thread model first: GoogleTest needs std::mutex, which the win32
# model of GCC 12 lacks. Linked statically, it adds no DLL.
find_program(CMAKE_C_COMPILER NAMES ${FDPRESERVE_MINGW_PREFIX}-gcc-posix ${FDPRESERVE_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${FDPRESERVE_MINGW_PREFIX}-g++-posix ${FDPRESERVE_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${FDPRESERVE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FDPRESERVE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Tests built here run under Wine.
find_program(FDPRESERVE_WINE NAMES wine wine64)
if(FDPRESERVE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FDPRESERVE_WINE})
endif()
