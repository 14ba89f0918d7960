# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64-posix). The -posix compilers, because std::thread and
# the CPU checks of the finders' dispatch need them; the runtime is linked in
# statically, so that no DLL of the compiler travels beside the programs.
# scripts/windows-qt.sh builds Qt with this file, and the programs build with
# the copy of it that Qt's prefix records.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(vek_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vek_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vek_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vek_mingw}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Libraries and headers come from the target's root only (and from Qt's
# prefix, which Qt's own toolchain file adds); programs run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${vek_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
