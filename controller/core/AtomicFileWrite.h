// Replacing a file's whole content in one step: readers, and the file after
// a crash or a full disk, hold either the old bytes or the new, never a mix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// The calls that may fail once the new file is open; the system's own by
// default, a test's faults in a subclass.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual ssize_t Write(int fd, const char* data, std::size_t size) const;
    virtual int Sync(int fd) const;
    virtual int Close(int fd) const;
    virtual int Rename(const char* from, const char* to) const;
};

// Writes content to a new file in the folder of path's target and renames
// it over the target. A symbolic link is followed and stays a link; the
// target keeps its permission bits (a new file gets 0666 less the umask).
// Only a writable regular file or a missing one is replaced. False with
// the reason in error; the old file is then as it was and no temporary
// file remains.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const FileCalls& calls = FileCalls());
