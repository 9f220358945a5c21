# CMake toolchain for cross-building Qt 6 (qtbase) for Windows x86-64 with
# Debian's MinGW-w64 GCC (posix threads). Qt's qt.toolchain.cmake loads it
# unless QT_CHAINLOAD_TOOLCHAIN_FILE names another.
# Unlike the project's cmake/mingw-w64.cmake it also names the C compiler
# (Qt's bundled zlib, libpng, freetype, pcre2 ... are C) and does not link
# -static: the Qt DLLs use the MinGW runtime DLLs (libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll), the usual Qt/MinGW deployment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_mingw}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
