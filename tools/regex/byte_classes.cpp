// The common refinement numbers a class when its lowest byte comes up, which
// keeps the numbering by lowest byte without a sort.
#include "byte_classes.h"

#include <cstdint>

std::vector<unsigned char> ByteClasses::lowestBytes() const
{
    std::vector<unsigned char> lowest(count);
    std::vector<char> seen(count, 0);
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char c = classOf[b];
        if (seen[c]) continue;
        seen[c] = 1;
        lowest[c] = static_cast<unsigned char>(b);
    }
    return lowest;
}

ByteClasses commonRefinement(const ByteClasses& a, const ByteClasses& b)
{
    // The pair of classes a byte is in, numbered as it first comes up.
    std::vector<std::int16_t> idOfPair(a.count * b.count, -1);
    ByteClasses joint;
    joint.count = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::int16_t& id = idOfPair[a.classOf[byte] * b.count + b.classOf[byte]];
        if (id < 0) id = static_cast<std::int16_t>(joint.count++);
        joint.classOf[byte] = static_cast<unsigned char>(id);
    }
    return joint;
}
