#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace velmora {

/// The part of a piece read from a file that belongs to its text (its bytes up to the first zero
/// byte), and whether the text ends with it.
struct PieceText
{
    std::size_t length = 0;
    bool textEnds = false;
};

/// The text in piece, read at offset of a file found to have size bytes with asked bytes asked
/// for. A regular file gives less than asked only at its end, so a short read at its size ends
/// the text as an empty one or a zero byte does: no further read is needed to find it.
PieceText TextInPiece(std::string_view piece, std::size_t asked, off_t offset, off_t size);

/// How far a file's text is known to reach.
struct ScanProgress
{
    enum class State
    {
        Going,      // the text reaches at least to clear
        TextEnds,   // the text ends at clear
        ReadFailed, // the file could not be read beyond clear
    };
    State state = State::Going;
    off_t clear = 0;
};

/// Reads a file on a thread of its own, looking for the end of its text, so that a copy of the
/// text can go on meanwhile. The file is read from its current offset, which must be its start,
/// into buffer, which the scan has to itself until it is destroyed; destroying it stops the scan.
class ZeroByteScan
{
public:
    /// size: the size the file was found to have: a read that comes back short there is its end.
    /// Throws std::system_error where no thread can be started.
    ZeroByteScan(int file, off_t size, std::vector<char>& buffer);
    ZeroByteScan(const ZeroByteScan&) = delete;
    ZeroByteScan& operator=(const ZeroByteScan&) = delete;
    ~ZeroByteScan() = default;

    /// Waits until the text is known to reach beyond offset, or where it ends.
    ScanProgress WaitBeyond(off_t offset);

private:
    void Scan(const std::stop_token& stop);
    void Publish(ScanProgress progress);

    int m_file;
    off_t m_size;
    std::vector<char>& m_buffer;
    std::mutex m_mutex;
    std::condition_variable m_moved;
    ScanProgress m_progress;
    std::jthread m_thread; // last: it starts once the members it uses are made, and stops first
};

} // namespace velmora
