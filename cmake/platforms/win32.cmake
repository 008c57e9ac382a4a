# The Windows build (mingw-w64, cmake/toolchain-mingw*.cmake): the settings
# that every target of the tree gets. The top CMakeLists.txt includes this
# file or posix.cmake, once, by QUORVEX_PLATFORM.

# The cross compiler sees a header library of the build machine only through
# a folder that holds a link to it, never the rest of the machine's headers:
# Boost for the core, CLI11 for the dry-run tool's command line.
function(quorvex_header_folder folder library)
  file(MAKE_DIRECTORY ${folder})
  if(NOT EXISTS ${folder}/${library})
    file(CREATE_LINK /usr/include/${library} ${folder}/${library} SYMBOLIC)
  endif()
endfunction()
set(QUORVEX_BOOST_DIR ${CMAKE_BINARY_DIR}/boost-include)
quorvex_header_folder(${QUORVEX_BOOST_DIR} boost)
set(QUORVEX_CLI11_DIR ${CMAKE_BINARY_DIR}/cli11-include)
quorvex_header_folder(${QUORVEX_CLI11_DIR} CLI)

# The DLL and every program carry the C++ runtime inside, so that they
# import only Windows system DLLs.
add_link_options(-static -static-libgcc -static-libstdc++)

# The tools' platform code: CommandLineToArgvW, the command line as typed,
# before it is narrowed.
set(QUORVEX_TOOL_PLATFORM_LIBRARIES shell32)

# The host's table has one pointer-sized slot per function. The product is
# a 32-bit DLL; only the x86_64 test build (cmake/toolchain-mingw64.cmake)
# has 8-byte slots. The code checks the compiler against this at compile time.
if(QUORVEX_WIN64_TEST_BUILD)
  set(QUORVEX_HOST_SLOT_BYTES 8)
else()
  set(QUORVEX_HOST_SLOT_BYTES 4)
endif()
add_compile_definitions(QUORVEX_HOST_SLOT_BYTES=${QUORVEX_HOST_SLOT_BYTES})
