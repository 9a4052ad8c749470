#include "TerminalQuestion.h"

#include <cctype>
#include <cerrno>
#include <unistd.h>

namespace {

// One line, read a byte at a time: whatever follows it stays unread for
// the job's own program stops.
std::string ReadLine(int fd)
{
    std::string line;
    char byte = 0;
    for (;;) {
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == '\n')
            return line;
        line += byte;
    }
}

} // namespace

bool AskYesOnInput(int fd, std::ostream& out, const std::string& question)
{
    out << question << " [y/N] " << std::flush;
    std::string answer = ReadLine(fd);
    for (char& c : answer)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back())) != 0)
        answer.pop_back();
    return answer == "y" || answer == "yes";
}
