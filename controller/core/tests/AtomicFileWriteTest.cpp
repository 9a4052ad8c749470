// The atomic replace: every failing step leaves the old file byte for byte
// and no temporary file; links, permissions and odd targets.
#include "AtomicFileWrite.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string NewContent(200, 'n');

// One step fails with `error` (0: a write that takes nothing), a write
// after `passes` bytes have gone through.
class FaultyCalls : public FileCalls {
public:
    enum class Step { Write, Sync, Close, Rename };
    FaultyCalls(Step step, int error, std::size_t passes = 0) : step_(step), error_(error), passes_(passes) {}

    ssize_t Write(int fd, const char* data, std::size_t size) const override
    {
        if (step_ != Step::Write)
            return FileCalls::Write(fd, data, size);
        if (written_ >= passes_)
            return Fail();
        const ssize_t n = FileCalls::Write(fd, data, std::min(size, passes_ - written_));
        written_ += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    int Sync(int fd) const override { return step_ == Step::Sync ? static_cast<int>(Fail()) : FileCalls::Sync(fd); }
    int Close(int fd) const override
    {
        const int closed = FileCalls::Close(fd);
        return step_ == Step::Close ? static_cast<int>(Fail()) : closed;
    }
    int Rename(const char* from, const char* to) const override
    {
        return step_ == Step::Rename ? static_cast<int>(Fail()) : FileCalls::Rename(from, to);
    }

private:
    ssize_t Fail() const
    {
        errno = error_;
        return error_ == 0 ? 0 : -1;
    }

    Step step_;
    int error_;
    std::size_t passes_;
    mutable std::size_t written_ = 0;
};

// Writes of at most three bytes, each after an interruption.
class SlowCalls : public FileCalls {
public:
    ssize_t Write(int fd, const char* data, std::size_t size) const override
    {
        interrupt_ = !interrupt_;
        if (interrupt_) {
            errno = EINTR;
            return -1;
        }
        return FileCalls::Write(fd, data, std::min<std::size_t>(size, 3));
    }

private:
    mutable bool interrupt_ = false;
};

class AtomicFileWrite : public ::testing::Test {
protected:
    // The old file, checked unchanged after a failure.
    const std::string oldBytes_ = "[Settings]\r\nVmax=1\r\n; kept\r\n";
    ScratchDir scratch_{"vx7-atomic"};
    const std::string path_ = scratch_.Write("vx7settings.ini", oldBytes_);
};

TEST_F(AtomicFileWrite, EveryFailingStepKeepsTheOldFile)
{
    using Step = FaultyCalls::Step;
    const struct {
        const char* name;
        FaultyCalls calls;
        const char* reason;
    } cases[] = {
        {"disk full half way", FaultyCalls(Step::Write, ENOSPC, 120), "No space left on device"},
        {"disk full at once", FaultyCalls(Step::Write, ENOSPC), "No space left on device"},
        {"write takes nothing", FaultyCalls(Step::Write, 0, 50), "No space left on device"},
        {"flush fails", FaultyCalls(Step::Sync, EIO), "Input/output error"},
        {"close fails", FaultyCalls(Step::Close, EDQUOT), "Disk quota exceeded"},
        {"rename fails", FaultyCalls(Step::Rename, EXDEV), "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(path_, NewContent, error, c.calls)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(ReadBytes(path_), oldBytes_) << c.name;
        EXPECT_EQ(FileNames(scratch_.Path()), std::set<std::string>{"vx7settings.ini"}) << c.name;
    }
}

TEST_F(AtomicFileWrite, InterruptedAndShortWritesGoOn)
{
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path_, NewContent, error, SlowCalls())) << error;
    EXPECT_EQ(ReadBytes(path_), NewContent);
    EXPECT_EQ(FileNames(scratch_.Path()), std::set<std::string>{"vx7settings.ini"});
}

// Faults the system itself gives, whoever runs the test (root included).
TEST_F(AtomicFileWrite, RealFaultsKeepEverythingAsItWas)
{
    const std::string plain = scratch_.Write("plain", "not a folder");
    const std::string folder = scratch_.Path() + "/folder";
    fs::create_directory(folder);
    const std::string fifo = scratch_.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A /proc link whose file has no name any more: it must not be
    // recreated under the name the link shows.
    const std::string gone = scratch_.Write("gone", "x");
    const int goneFd = open(gone.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(goneFd, 0);
    unlink(gone.c_str());
    const std::set<std::string> before = FileNames(scratch_.Path());

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder is a regular file", plain + "/vx7settings.ini"},
        {"a folder", folder},
        {"a FIFO", fifo},
        {"a /proc link to a removed file", "/proc/self/fd/" + std::to_string(goneFd)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, NewContent, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(FileNames(scratch_.Path()), before) << c.name;
    }
    close(goneFd);
    EXPECT_EQ(ReadBytes(plain), "not a folder");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file size limit fails writes as a full disk does, even for root.
TEST_F(AtomicFileWrite, FileSizeLimitKeepsTheOldFile)
{
    struct rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteFileAtomically(path_, NewContent, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path_), oldBytes_);
    EXPECT_EQ(FileNames(scratch_.Path()), std::set<std::string>{"vx7settings.ini"});
}

TEST_F(AtomicFileWrite, ReplacedFileKeepsItsPermissionBits)
{
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path_, NewContent, error)) << error;
    EXPECT_EQ(ReadBytes(path_), NewContent);
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
}

// Root may write any file; for everyone else a read-only file stays so.
TEST_F(AtomicFileWrite, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write a read-only file";
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path_, NewContent, error));
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path_), oldBytes_);
    EXPECT_EQ(FileNames(scratch_.Path()), std::set<std::string>{"vx7settings.ini"});
}

TEST_F(AtomicFileWrite, NewFileTakesTheUmask)
{
    const std::string path = scratch_.Path() + "/new.ini";
    const mode_t mask = umask(027);
    std::string error;
    const bool written = WriteFileAtomically(path, NewContent, error);
    umask(mask);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ReadBytes(path), NewContent);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

// The link stays a link; its target, in another folder, gets the content
// and the temporary file is made (and gone) there.
TEST_F(AtomicFileWrite, LinksAreFollowedAndStay)
{
    const std::string real = scratch_.Path() + "/real";
    const std::string links = scratch_.Path() + "/links";
    fs::create_directory(real);
    fs::create_directory(links);
    std::ofstream(real + "/machine.ini") << "old";
    const struct {
        const char* name;
        std::string link;
        std::string to;
        std::string target;
    } cases[] = {
        {"relative", links + "/a.ini", "../real/machine.ini", real + "/machine.ini"},
        {"absolute", links + "/b.ini", real + "/machine.ini", real + "/machine.ini"},
        {"link to a link", links + "/c.ini", "a.ini", real + "/machine.ini"},
        {"link to a missing file", links + "/d.ini", "../real/new.ini", real + "/new.ini"},
    };
    for (const auto& c : cases) {
        fs::create_symlink(c.to, c.link);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(c.link, c.name, error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.name;
        EXPECT_EQ(fs::read_symlink(c.link), c.to) << c.name;
        EXPECT_EQ(ReadBytes(c.target), c.name);
    }
    EXPECT_EQ(FileNames(real), (std::set<std::string>{"machine.ini", "new.ini"}));
    EXPECT_EQ(FileNames(links), (std::set<std::string>{"a.ini", "b.ini", "c.ini", "d.ini"}));
}

} // namespace
