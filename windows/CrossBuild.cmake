# A cross-build for Windows: the build-machine tools come from a build of this project on the build
# machine (its kivo-host-tools.cmake), and GoogleTest is built from Debian's source for the target.
set(KIVO_HOST_TOOLS "" CACHE FILEPATH "kivo-host-tools.cmake of a build of this project on the build machine")
if(NOT EXISTS "${KIVO_HOST_TOOLS}")
  message(FATAL_ERROR "A cross-build runs tools during the build: set KIVO_HOST_TOOLS to the "
                      "kivo-host-tools.cmake of a build on the build machine (windows/build.sh does).")
endif()
include(${KIVO_HOST_TOOLS})

set(KIVO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${KIVO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# MinGW's GCC 12 at -O2 reports std::string members inside GoogleTest's parameter copies as
# maybe uninitialised: known false reports of that compiler, which the build machine's GCC does not give.
add_compile_options(-Wno-maybe-uninitialized)
