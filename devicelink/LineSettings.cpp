// termios2 access, so that rates like 7200 and 14400 can be set too.
// Where the system has no termios2 (qemu-user 7.2 of Debian 12, WSL 1,
// some sandboxes) the classic calls still give raw mode and every rate
// with a standard code.
// This file must not include <termios.h>: it clashes with the kernel's.
#include "LineSettings.h"

#include <algorithm>
#include <asm/termbits.h>
#include <cerrno>
#include <iterator>
#include <sys/ioctl.h>

namespace {

struct RateCode {
    std::uint32_t rate;
    tcflag_t code;
};

constexpr RateCode StandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// 0 for a rate without a standard code (and for B0, which hangs up).
tcflag_t CodeOfRate(std::uint32_t rate)
{
    const auto* found = std::find_if(std::begin(StandardRates), std::end(StandardRates),
                                     [rate](const RateCode& entry) { return entry.rate == rate; });
    return found == std::end(StandardRates) ? 0 : found->code;
}

std::uint32_t RateOfCode(tcflag_t code)
{
    const auto* found = std::find_if(std::begin(StandardRates), std::end(StandardRates),
                                     [code](const RateCode& entry) { return entry.code == code; });
    return found == std::end(StandardRates) ? 0 : found->rate;
}

// Everything but the rates, which only termios2 holds as numbers.
template <typename From, typename To>
void CopyModes(const From& from, To& to)
{
    to.c_iflag = from.c_iflag;
    to.c_oflag = from.c_oflag;
    to.c_cflag = from.c_cflag;
    to.c_lflag = from.c_lflag;
    to.c_line = from.c_line;
    std::copy(std::begin(from.c_cc), std::end(from.c_cc), to.c_cc);
}

int ReadClassic(int fd, termios2& settings)
{
    termios classic{};
    if (ioctl(fd, TCGETS, &classic) < 0)
        return errno;
    settings = termios2{};
    CopyModes(classic, settings);
    settings.c_ospeed = RateOfCode(classic.c_cflag & CBAUD);
    // An input code of 0 means the output rate.
    const tcflag_t inputCode = (classic.c_cflag >> IBSHIFT) & CBAUD;
    settings.c_ispeed = inputCode == 0 ? settings.c_ospeed : RateOfCode(inputCode);
    return 0;
}

// A rate given as BOTHER goes over as its standard code, input and output
// alike; one without a code cannot: refusedWith is the answer then.
int WriteClassic(int fd, const termios2& settings, int refusedWith)
{
    termios classic{};
    CopyModes(settings, classic);
    if ((settings.c_cflag & CBAUD) == BOTHER) {
        const tcflag_t code = CodeOfRate(settings.c_ospeed);
        if (code == 0 || settings.c_ispeed != settings.c_ospeed)
            return refusedWith;
        classic.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT))) | code;
    }
    return ioctl(fd, TCSETS, &classic) < 0 ? errno : 0;
}

int ReadSettings(int fd, termios2& settings)
{
    return ioctl(fd, TCGETS2, &settings) < 0 ? ReadClassic(fd, settings) : 0;
}

int WriteSettings(int fd, const termios2& settings)
{
    return ioctl(fd, TCSETS2, &settings) < 0 ? WriteClassic(fd, settings, errno) : 0;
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
