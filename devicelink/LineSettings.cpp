// termios2 access, so that rates like 7200 and 14400 can be set too.
// This file must not include <termios.h>: it clashes with the kernel's.
#include "LineSettings.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace {

int ReadSettings(int fd, termios2& settings)
{
    return ioctl(fd, TCGETS2, &settings) < 0 ? errno : 0;
}

int WriteSettings(int fd, const termios2& settings)
{
    return ioctl(fd, TCSETS2, &settings) < 0 ? errno : 0;
}

} // namespace

int MakeLineRaw(int fd)
{
    termios2 settings{};
    if (int error = ReadSettings(fd, settings))
        return error;
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL
                                               | IXON | IXOFF | IXANY);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return WriteSettings(fd, settings);
}

int SetLineBaud8N1(int fd, std::uint32_t baud)
{
    if (baud == 0)
        return EINVAL;
    termios2 settings{};
    if (int error = ReadSettings(fd, settings))
        return error;
    // BOTHER with the rate in c_ispeed/c_ospeed; the kernel maps standard
    // rates back onto their codes itself.
    settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8;
    return WriteSettings(fd, settings);
}

int GetLineBaud(int fd, std::uint32_t& baud)
{
    termios2 settings{};
    if (int error = ReadSettings(fd, settings))
        return error;
    baud = settings.c_ospeed;
    return 0;
}

int DiscardInput(int fd)
{
    return ioctl(fd, TCFLSH, TCIFLUSH) < 0 ? errno : 0;
}
