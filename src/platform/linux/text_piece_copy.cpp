#include "platform/linux/text_piece_copy.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/types.h>

#include "platform/linux/fd_io.h"
#include "platform/linux/posix_calls.h"

namespace velmora {

namespace {

// Small enough to stay in the processor's cache between the read and the copy.
constexpr std::size_t kPieceSize = 256 * 1024;

/// Copies the bytes of from at offset that buffer already holds: in the kernel as far as it
/// goes, the rest from buffer. A source cut short meanwhile, or a kernel or file system that
/// cannot copy between these files, leaves the rest to the plain write.
bool CopyPiece(int from, off_t offset, int to, std::string_view piece)
{
    std::size_t copied = 0;
    while (copied < piece.size()) {
        off_t sourceOffset = offset + static_cast<off_t>(copied);
        const ssize_t done = ActivePosixCalls().copyFileRange(from, &sourceOffset, to, piece.size() - copied);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0 && errno == ENOSPC) {
            return false;
        }
        if (done <= 0) {
            break;
        }
        copied += static_cast<std::size_t>(done);
    }
    return WriteAll(to, piece.substr(copied));
}

} // namespace

TextCopyResult CopyTextOfFile(int from, off_t size, int to, std::vector<char>& buffer)
{
    if (buffer.size() < kPieceSize) {
        buffer.resize(kPieceSize);
    }
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ActivePosixCalls().read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {TextCopy::ReadFailed, offset};
        }
        if (got == 0) {
            return {TextCopy::Copied, offset};
        }
        const auto* zero = static_cast<const char*>(std::memchr(buffer.data(), '\0', static_cast<std::size_t>(got)));
        const std::string_view piece(buffer.data(), zero != nullptr ? static_cast<std::size_t>(zero - buffer.data())
                                                                    : static_cast<std::size_t>(got));
        // A regular file gives less than asked only at its end: no further read to find it.
        const bool atEnd = zero != nullptr || (static_cast<std::size_t>(got) < buffer.size() && offset + got == size);
        // A text read whole at once is written from buffer, where it is still in the processor's
        // cache: a copy inside the kernel reads it again and sets up a pipe each call, which made
        // a merge of 100 KB files take a fifth longer.
        const bool written = offset == 0 && atEnd ? WriteAll(to, piece) : CopyPiece(from, offset, to, piece);
        if (!written) {
            return {TextCopy::WriteFailed, offset};
        }
        offset += static_cast<off_t>(piece.size());
        if (atEnd) {
            return {TextCopy::Copied, offset};
        }
    }
}

} // namespace velmora
