# 32-bit Windows build with Debian's MinGW-w64 (g++-mingw-w64-i686), against
# the static GMP that scripts/build-gmp.sh mingw32 puts in its cache
# (RAVLO_GMP_MINGW32, by default ~/.cache/ravlo/gmp-mingw32-fat).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(RAVLO_MINGW_TRIPLE i686-w64-mingw32)
# The posix thread model: GCC 12's win32 model has no std::mutex, which
# GoogleTest needs. The plug-in uses no threads, so nothing of winpthread
# ends up in it.
set(CMAKE_C_COMPILER ${RAVLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAVLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RAVLO_MINGW_TRIPLE}-windres)

if(NOT RAVLO_GMP_MINGW32)
  if(DEFINED ENV{RAVLO_GMP_MINGW32})
    set(RAVLO_GMP_MINGW32 $ENV{RAVLO_GMP_MINGW32})
  else()
    set(RAVLO_GMP_MINGW32 $ENV{HOME}/.cache/ravlo/gmp-mingw32-fat)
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
