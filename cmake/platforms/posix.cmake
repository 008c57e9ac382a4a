# The native build: the settings that every target of the tree gets. The top
# CMakeLists.txt includes this file or win32.cmake, once, by QUORVEX_PLATFORM.
# Boost and CLI11 are on the compiler's own include path, the C++ runtime is
# the system's, and the tools' platform code needs no library of its own.
set(QUORVEX_BOOST_DIR "")
set(QUORVEX_CLI11_DIR "")
set(QUORVEX_TOOL_PLATFORM_LIBRARIES "")
