# A test build, never shipped: the same sources for x86_64 Windows, so that
# the Wine tests can run under 64-bit Wine on machines that refuse 32-bit
# programs. QUORVEX_WIN64_TEST_BUILD lets the build accept 8-byte pointers.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(QUORVEX_WIN64_TEST_BUILD ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
