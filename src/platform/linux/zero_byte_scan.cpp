/*
 * Finds where a file's text ends (at its first zero byte, or else at its end) on a background
 * thread that reads ahead. Scan reads into the caller's buffer and publishes how far the text is
 * known clear, under a mutex. WaitBeyond blocks until that progress passes an offset, or until the
 * scan has found the end or failed a read.
 */
#include "platform/linux/zero_byte_scan.h"

#include <cerrno>

#include "platform/linux/posix_calls.h"

namespace velmora {

PieceText TextInPiece(std::string_view piece, std::size_t asked, off_t offset, off_t size)
{
    const std::size_t zero = piece.find('\0');
    if (zero != std::string_view::npos)
        return {zero, true};
    // A short read ends the text only where it stops at the size found. For example, asking 262144
    // bytes at offset 0 of a 1000-byte file gets 1000, and 0 + 1000 equals size, which ends the
    // text.
    const bool shortAtSize = piece.size() < asked && offset + static_cast<off_t>(piece.size()) == size;
    return {piece.size(), piece.empty() || shortAtSize};
}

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
        const PieceText text =
            TextInPiece({m_buffer.data(), static_cast<std::size_t>(got)}, m_buffer.size(), offset, m_size);
        offset += static_cast<off_t>(text.length);
        Publish({text.textEnds ? ScanProgress::State::TextEnds : ScanProgress::State::Going, offset});
        if (text.textEnds)
            return;
    }
}

} // namespace velmora
