# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix thread model, so
# std::thread and std::mutex work):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=/path/to/qt-for-mingw   (or -DQUILLMERE_WINDOW=OFF)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-ranlib CACHE FILEPATH "")

# Packages of the target system: MinGW's own, and those of the prefixes given (a Qt built
# for MinGW), which a cross-build would otherwise look for only under MinGW's root.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A Qt for MinGW runs the build machine's moc, rcc and uic, of the same version.
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose tools a Qt for MinGW runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# The executables carry their C and C++ runtimes, so they run without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Lets CMake run test executables (gtest_discover_tests, try_run) through Wine. Off for
# builds that must not start Wine, such as the Qt build of scripts/provide-mingw-qt.
option(QUILLMERE_RUN_UNDER_WINE "Run the built executables through Wine" ON)
find_program(QUILLMERE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUILLMERE_WINE AND QUILLMERE_RUN_UNDER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLMERE_WINE})
endif()

# Header-only packages of the build machine that suit the target too.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-cli11 CACHE PATH "CLI11 for the cross-build")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-nlohmann_json
    CACHE PATH "nlohmann-json for the cross-build")
