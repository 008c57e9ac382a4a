// Room for a file's bytes before they are read: both platforms' readers know
// the size first, and a buffer of that size takes the bytes in one piece
// instead of growing and being copied again as the reads come in.
#pragma once

#include <cstdint>
#include <new>
#include <string>

// Only a hint: a size that cannot be held leaves the buffer to grow as the
// reads go, which then fails as it always did.
inline void reserveFor(std::string& out, std::uint64_t size)
{
    if (size > out.max_size()) return;
    try {
        out.reserve(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
    }
}
