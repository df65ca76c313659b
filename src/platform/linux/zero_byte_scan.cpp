#include "platform/linux/zero_byte_scan.h"

#include <cerrno>
#include <cstring>

#include "platform/linux/posix_calls.h"

namespace velmora {

ZeroByteScan::ZeroByteScan(int file, off_t size, std::vector<char>& buffer)
    : m_file(file), m_size(size), m_buffer(buffer), m_thread([this](const std::stop_token& stop) { Scan(stop); })
{}

ScanProgress ZeroByteScan::WaitBeyond(off_t offset)
{
    std::unique_lock lock(m_mutex);
    m_moved.wait(lock, [&] { return m_progress.clear > offset || m_progress.state != ScanProgress::State::Going; });
    return m_progress;
}

void ZeroByteScan::Publish(ScanProgress progress)
{
    {
        const std::lock_guard lock(m_mutex);
        m_progress = progress;
    }
    m_moved.notify_one();
}

void ZeroByteScan::Scan(const std::stop_token& stop)
{
    off_t offset = 0;
    while (!stop.stop_requested()) {
        const ssize_t got = ActivePosixCalls().read(m_file, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Publish({ScanProgress::State::ReadFailed, offset});
            return;
        }
        const auto* zero = static_cast<const char*>(std::memchr(m_buffer.data(), '\0', static_cast<std::size_t>(got)));
        const off_t text = zero != nullptr ? zero - m_buffer.data() : got;
        // A regular file gives less than asked only at its end: no further read to find it.
        const bool ends =
            zero != nullptr || got == 0 || (static_cast<std::size_t>(got) < m_buffer.size() && offset + got == m_size);
        offset += text;
        Publish({ends ? ScanProgress::State::TextEnds : ScanProgress::State::Going, offset});
        if (ends)
            return;
    }
}

} // namespace velmora
