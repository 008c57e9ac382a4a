// Pattern traits of the Windows build: character classes and case follow the
// user's default Windows locale. The library leaves these traits out for GCC
// on Windows, so their header is included by hand.
#pragma once

#include <boost/regex.hpp>
#include <boost/regex/v5/w32_regex_traits.hpp>

using PatternTraits = boost::w32_regex_traits<char>;
