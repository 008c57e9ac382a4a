// Pattern traits of the native build: bytes are classified and case-folded
// as the Windows build does them in the Japanese locale (see
// cp932_regex_traits.h), so native tools and tests judge as the plug-in does.
#pragma once

#include "cp932_regex_traits.h"

using PatternTraits = Cp932RegexTraits;
