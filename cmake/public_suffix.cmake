# The Public Suffix List as a source file of the build: Debian's publicsuffix
# data, read at configure time, its rules (comments and blank lines left out)
# written into one string, so that the native and the Windows builds of the
# tools answer alike without reading any file at run time.
set(QUORVEX_PUBLIC_SUFFIX_LIST /usr/share/publicsuffix/public_suffix_list.dat
    CACHE FILEPATH "The Public Suffix List (Debian package publicsuffix)")
if(NOT EXISTS ${QUORVEX_PUBLIC_SUFFIX_LIST})
  message(FATAL_ERROR "No Public Suffix List at ${QUORVEX_PUBLIC_SUFFIX_LIST}: run scripts/setup.sh (package publicsuffix)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEX_PUBLIC_SUFFIX_LIST})

function(quorvex_public_suffix_source out)
  file(STRINGS ${QUORVEX_PUBLIC_SUFFIX_LIST} lines ENCODING UTF-8)
  set(rules "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^//")
      continue()
    endif()
    # A rule ends at the first blank; the rest of such a line is ignored.
    string(REGEX REPLACE "[ \t].*$" "" line "${line}")
    string(APPEND rules "${line}\n")
  endforeach()
  set(text "// Generated from ${QUORVEX_PUBLIC_SUFFIX_LIST} at configure time; do not edit.\n")
  string(APPEND text "extern const char* const PUBLIC_SUFFIX_RULES;\n")
  string(APPEND text "const char* const PUBLIC_SUFFIX_RULES = R\"psl(${rules})psl\";\n")
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
endfunction()
