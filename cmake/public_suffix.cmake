# The Public Suffix List as a source file of the build: the copy pinned in
# third_party/publicsuffix/, turned into a sorted C++ table at build time by
# cmake/public_suffix_source.py (the same for the native and the Windows
# builds), so that every build of one commit answers alike.
set(QUORVEX_PUBLIC_SUFFIX_DIR ${CMAKE_SOURCE_DIR}/third_party/publicsuffix)
set(QUORVEX_PUBLIC_SUFFIX_LIST ${QUORVEX_PUBLIC_SUFFIX_DIR}/public_suffix_list.dat)
find_program(QUORVEX_PYTHON NAMES python3 REQUIRED)

function(quorvex_public_suffix_source out)
  set(generator ${CMAKE_SOURCE_DIR}/cmake/public_suffix_source.py)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${QUORVEX_PYTHON} ${generator} --list ${QUORVEX_PUBLIC_SUFFIX_LIST}
            --readme ${QUORVEX_PUBLIC_SUFFIX_DIR}/README.md --output ${out}
    DEPENDS ${generator} ${QUORVEX_PUBLIC_SUFFIX_LIST} ${QUORVEX_PUBLIC_SUFFIX_DIR}/README.md
    COMMENT "Turning the Public Suffix List into C++ source"
    VERBATIM)
endfunction()
