# The product: Quorvex.dll and its tools for 32-bit Windows, cross-compiled
# with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUORVEX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
