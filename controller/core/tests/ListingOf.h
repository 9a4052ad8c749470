// A G-code listing written out in a test.
#pragma once

#include "LineStore.h"

#include <initializer_list>

inline LineStore Listing(std::initializer_list<const char*> lines)
{
    LineStore store;
    for (const char* line : lines)
        store.Append(line);
    return store;
}
