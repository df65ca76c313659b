#include "platform/linux/text_piece_copy.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>

#include "platform/linux/fd_io.h"
#include "platform/linux/posix_calls.h"
#include "platform/linux/zero_byte_scan.h"

namespace velmora {

namespace {

// Small enough to stay in the processor's cache between the read and the copy.
constexpr std::size_t kPieceSize = 256 * 1024;

/// How far a copy inside the kernel went.
struct KernelCopy
{
    std::size_t copied = 0;
    bool diskFull = false;
};

/// Copies length bytes of from at offset inside the kernel, as far as it goes: a source cut short
/// meanwhile, or a kernel or file system that cannot copy between these files, stops it early.
KernelCopy CopyInKernel(int from, off_t offset, int to, std::size_t length)
{
    KernelCopy copy;
    while (copy.copied < length) {
        off_t sourceOffset = offset + static_cast<off_t>(copy.copied);
        const ssize_t done = ActivePosixCalls().copyFileRange(from, &sourceOffset, to, length - copy.copied);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno == ENOSPC) {
            copy.diskFull = true;
            break;
        }
        if (done <= 0)
            break;
        copy.copied += static_cast<std::size_t>(done);
    }
    return copy;
}

/// Copies the bytes of from at offset that buffer already holds: in the kernel as far as it
/// goes, the rest from buffer.
bool CopyPiece(int from, off_t offset, int to, std::string_view piece)
{
    const KernelCopy copy = CopyInKernel(from, offset, to, piece.size());
    return !copy.diskFull && WriteAll(to, piece.substr(copy.copied));
}

/// Copies the text from offset, where from's own offset stands, reading it piece by piece.
TextCopyResult CopyReadPieces(int from, off_t offset, off_t size, int to, std::vector<char>& buffer)
{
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
        const PieceText text = TextInPiece({buffer.data(), static_cast<std::size_t>(got)}, buffer.size(), offset, size);
        const std::string_view piece(buffer.data(), text.length);
        const bool atEnd = text.textEnds;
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

/// Copies a text larger than one piece inside the kernel while a second thread reads ahead for
/// its end: one thread doing both made a merge of 10 MB files take a quarter longer than `cat`.
/// Where the kernel stops short, the rest is read piece by piece.
TextCopyResult CopyScanningAhead(int from, off_t size, int to, std::vector<char>& buffer)
{
    off_t copied = 0;
    {
        std::optional<ZeroByteScan> scan;
        try {
            scan.emplace(from, size, buffer);
        } catch (const std::system_error&) { // no thread to be had
            return CopyReadPieces(from, 0, size, to, buffer);
        }
        for (;;) {
            const ScanProgress progress = scan->WaitBeyond(copied);
            if (progress.state == ScanProgress::State::ReadFailed) {
                return {TextCopy::ReadFailed, copied};
            }
            if (progress.clear == copied) {
                return {TextCopy::Copied, copied};
            }
            const auto length = static_cast<std::size_t>(progress.clear - copied);
            const KernelCopy copy = CopyInKernel(from, copied, to, length);
            copied += static_cast<off_t>(copy.copied);
            if (copy.diskFull) {
                return {TextCopy::WriteFailed, copied};
            }
            if (copy.copied < length) {
                break;
            }
        }
    } // the scan has stopped: from and buffer are free again
    if (::lseek(from, copied, SEEK_SET) != copied) {
        return {TextCopy::ReadFailed, copied};
    }
    return CopyReadPieces(from, copied, size, to, buffer);
}

} // namespace

TextCopyResult CopyTextOfFile(int from, off_t size, int to, std::vector<char>& buffer)
{
    if (buffer.size() < kPieceSize) {
        buffer.resize(kPieceSize);
    }
    if (size <= static_cast<off_t>(kPieceSize)) {
        return CopyReadPieces(from, 0, size, to, buffer);
    }
    return CopyScanningAhead(from, size, to, buffer);
}

} // namespace velmora
