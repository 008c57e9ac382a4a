// Pattern traits of the native build: the regex library's default narrow traits.
#pragma once

#include <boost/regex.hpp>

using PatternTraits = boost::regex_traits<char>;
