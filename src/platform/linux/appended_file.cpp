#include "platform/appended_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <utility>

#include "platform/linux/unique_fd.h"

namespace velmora {

namespace {

// Appends are copied into a shared mapping of the file's next stretch: the page cache holds them
// as soon as they are copied, as it would after a write(), without a system call for each. The
// stretch is small, so that a run's memory does not grow with its journal, and reserved on the
// disk before it is mapped, so that a full disk refuses the reservation instead of failing a
// later write through the mapping.
constexpr std::size_t kStretch = std::size_t{64} << 10;
constexpr std::size_t kZeroPage = 4096;

} // namespace

struct AppendedFile::State
{
    UniqueFd fd;
    off_t end = 0; // where the next byte goes
    off_t reservedEnd = 0;
    char* stretch = nullptr;
    off_t stretchStart = 0;
    bool mapping = true; // false once mapping failed: plain writes from then on

    ~State() { Close(); }

    void Close()
    {
        Unmap();
        if (fd.Valid() && reservedEnd > end)
            static_cast<void>(::ftruncate(fd.Get(), end));
        fd.Close();
    }

    void Unmap()
    {
        if (stretch)
            ::munmap(std::exchange(stretch, nullptr), kStretch);
    }

    // Maps the stretch that holds end; false when the file system cannot be written that way.
    bool MapStretchAtEnd()
    {
        Unmap();
        const off_t start = end - end % static_cast<off_t>(kStretch);
        const off_t stretchEnd = start + static_cast<off_t>(kStretch);
        if (stretchEnd > reservedEnd) {
            // A reservation that fails half-way may still have made the file longer.
            const off_t from = std::exchange(reservedEnd, stretchEnd);
            if (!WriteZeros(from, stretchEnd))
                return false;
        }
        void* mapped = ::mmap(nullptr, kStretch, PROT_WRITE, MAP_SHARED, fd.Get(), start);
        if (mapped == MAP_FAILED)
            return false;
        stretch = static_cast<char*>(mapped);
        stretchStart = start;
        return true;
    }

    // Zeros rather than an allocation of the range: they leave the stretch's pages in the page
    // cache, so that copying into the mapping does not fault each page in from the disk. One
    // page of zeros, given as many times as the range needs, keeps the program's own memory small.
    bool WriteZeros(off_t from, off_t to)
    {
        static constexpr std::array<char, kZeroPage> kZeros{};
        std::array<iovec, kStretch / kZeroPage> pieces{};
        while (from < to) {
            auto left = static_cast<std::size_t>(to - from);
            int count = 0;
            for (iovec& piece : pieces) {
                if (left == 0)
                    break;
                // pwritev only reads the pieces.
                piece = {const_cast<char*>(kZeros.data()), std::min(left, kZeros.size())};
                left -= piece.iov_len;
                ++count;
            }
            const ssize_t written = ::pwritev(fd.Get(), pieces.data(), count, from);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            from += written;
        }
        return true;
    }

    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::pwrite(fd.Get(), bytes.data(), bytes.size(), end);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
            end += written;
        }
        return true;
    }
};

AppendedFile::AppendedFile(const std::filesystem::path& file) : m_state(std::make_unique<State>())
{
    m_state->fd = UniqueFd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat info
    {};
    if (m_state->fd.Valid() && ::fstat(m_state->fd.Get(), &info) == 0)
        m_state->end = m_state->reservedEnd = info.st_size;
    else
        m_state->fd = UniqueFd();
}

AppendedFile::~AppendedFile() = default;

bool AppendedFile::IsOpen() const
{
    return m_state->fd.Valid();
}

bool AppendedFile::Append(std::string_view bytes)
{
    State& state = *m_state;
    if (!state.fd.Valid())
        return false;
    while (!bytes.empty() && state.mapping) {
        const off_t offset = state.end - state.stretchStart;
        if (!state.stretch || offset >= static_cast<off_t>(kStretch)) {
            state.mapping = state.MapStretchAtEnd();
            continue;
        }
        const std::size_t room = kStretch - static_cast<std::size_t>(offset);
        const std::size_t copied = std::min(room, bytes.size());
        std::memcpy(state.stretch + offset, bytes.data(), copied);
        bytes.remove_prefix(copied);
        state.end += static_cast<off_t>(copied);
    }
    return state.Write(bytes);
}

void AppendedFile::Close()
{
    m_state->Close();
}

} // namespace velmora
