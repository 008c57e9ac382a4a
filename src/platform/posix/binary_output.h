// Standard output and error as raw bytes, for the programs whose output must
// be the same bytes on every platform: here the streams pass bytes unchanged
// already.
#pragma once

inline void useBinaryOutput() {}
