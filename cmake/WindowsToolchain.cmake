# Cross-compiles for 64-bit Windows with Debian's mingw-w64, in its POSIX-threads flavour (the
# one whose libstdc++ has std::thread and std::mutex). Libraries are looked for in the mingw
# sysroot and in the prefixes given by CMAKE_FIND_ROOT_PATH on the command line.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RAMONDI_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RAMONDI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAMONDI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RAMONDI_MINGW_TRIPLET}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RAMONDI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
