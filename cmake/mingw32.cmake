# 32-bit Windows build with Debian's MinGW-w64 (g++-mingw-w64-i686), against
# the static GMP that scripts/build-gmp.sh mingw32 puts in its cache
# (RAVLO_GMP_MINGW32, by default ~/.cache/ravlo/gmp-mingw32-fat2).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(RAVLO_MINGW_TRIPLE i686-w64-mingw32)
# The thread model of the compiler. The tests take posix: GCC 12's win32
# model has no std::mutex, which GoogleTest needs, and it links winpthread,
# which installs a vectored exception handler and imports Vista's
# GetTickCount64. The DLL starts no threads and takes win32: such a build
# makes ravlo.dll alone, and a posix build makes it in a build of that kind
# of its own (cmake/windows_dll.cmake).
set(RAVLO_MINGW_THREADS posix CACHE STRING "Thread model of the MinGW compiler: posix or win32")
set(CMAKE_C_COMPILER ${RAVLO_MINGW_TRIPLE}-gcc-${RAVLO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${RAVLO_MINGW_TRIPLE}-g++-${RAVLO_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${RAVLO_MINGW_TRIPLE}-windres)

if(NOT RAVLO_GMP_MINGW32)
  if(DEFINED ENV{RAVLO_GMP_MINGW32})
    set(RAVLO_GMP_MINGW32 $ENV{RAVLO_GMP_MINGW32})
  else()
    set(RAVLO_GMP_MINGW32 $ENV{HOME}/.cache/ravlo/gmp-mingw32-fat2)
  endif()
endif()
set(RAVLO_GMP_MINGW32 ${RAVLO_GMP_MINGW32} CACHE PATH "Prefix of the static GMP built for i686-w64-mingw32")

set(CMAKE_FIND_ROOT_PATH /usr/${RAVLO_MINGW_TRIPLE} ${RAVLO_GMP_MINGW32})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only the static GMP: the DLL must need nothing but system DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
