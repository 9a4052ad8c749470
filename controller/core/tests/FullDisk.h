// File calls whose every write fails as on a full disk.
#pragma once

#include "AtomicFileWrite.h"

#include <cerrno>

class FullDisk : public FileCalls {
public:
    ssize_t Write(int, const char*, std::size_t) const override
    {
        errno = ENOSPC;
        return -1;
    }
};
