#include "platform/linux/temporary_files.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/linux/fd_io.h"
#include "platform/linux/posix_calls.h"

namespace velmora {

namespace {

constexpr std::string_view kPrefix = ".velmora-tmp-";

std::uint64_t RandomSeed()
{
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
        // No entropy available yet: time and process id are unique enough.
        seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
               static_cast<std::uint64_t>(::time(nullptr)) ^ static_cast<std::uint64_t>(::clock());
    }
    return seed;
}

/// Six random letters and digits for a temporary file name (as mkstemp uses). O_EXCL catches
/// every collision, so the names need only be unlikely to meet: a generator seeded once per
/// thread serves, rather than a system call for each name (a split writes a thousand files).
std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::uint64_t state = RandomSeed();
    // SplitMix64.
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t random = state;
    random = (random ^ (random >> 30)) * 0xBF58476D1CE4E5B9ULL;
    random = (random ^ (random >> 27)) * 0x94D049BB133111EBULL;
    random ^= random >> 31;
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kLetters[random % (sizeof kLetters - 1)];
        random /= sizeof kLetters - 1;
    }
    return suffix;
}

/// True when a temporary file of this name may belong to a save still under way: its name
/// carries the id of a running process other than this one. This process calls the clean-up
/// only while none of its own saves is open.
bool BelongsToARunningProcess(std::string_view name)
{
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return false; // a name from before the process id was part of it
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0 || pid == ::getpid()) {
        return false;
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

struct FolderCloser
{
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

bool IsTemporaryFileName(std::string_view name)
{
    return name.starts_with(kPrefix);
}

UniqueFd CreateTemporary(const std::filesystem::path& folder, mode_t mode, std::string& tempPath)
{
    // Short, so that it stays within NAME_MAX whatever the target's name.
    const std::string prefix = (folder.empty() ? std::string{} : folder.native() + '/') + std::string(kPrefix) +
                               std::to_string(::getpid()) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + RandomSuffix();
        const int fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            tempPath = std::move(candidate);
            return UniqueFd(fd);
        }
        if (errno != EEXIST) {
            return UniqueFd();
        }
    }
    return UniqueFd();
}

UniqueFd CreateUnnamed(const std::filesystem::path& folder, mode_t mode)
{
    return UniqueFd(OpenRetrying(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
}

bool NameUnnamed(int fd, const std::filesystem::path& path)
{
    const PosixCalls& calls = ActivePosixCalls();
    if (calls.link(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    // Older kernels link a descriptor only for those who may read every folder, and say ENOENT to
    // the rest; the descriptor's entry in /proc serves everyone.
    if (errno != ENOENT) {
        return false;
    }
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    return calls.link(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::function<void()>& betweenEntries)
{
    if (folder.empty()) {
        return; // never the working folder by accident
    }
    const std::unique_ptr<DIR, FolderCloser> handle(::opendir(folder.c_str()));
    if (!handle) {
        return;
    }
    const int folderFd = ::dirfd(handle.get());
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string_view name = entry->d_name;
        // Only plain files (or a link of that name, removed itself); never a folder.
        if (IsTemporaryFileName(name) && entry->d_type != DT_DIR && !BelongsToARunningProcess(name)) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        if (betweenEntries) {
            betweenEntries();
        }
    }
}

} // namespace velmora
