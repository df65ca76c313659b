#pragma once

#include <sys/types.h>
#include <vector>

namespace velmora {

/// How copying a file's text ended.
enum class TextCopy
{
    Copied,
    ReadFailed,
    WriteFailed,
};

/// How copying a file's text ended, and how many bytes it wrote.
struct TextCopyResult
{
    TextCopy outcome = TextCopy::Copied;
    off_t written = 0;
};

/// Copies the text of the file open at from, read from its start: its bytes up to the first zero
/// byte, or all of them when it holds none, to the offset of to. The text is found by reading the
/// file in pieces into buffer. A file that one piece holds whole is written from buffer; a larger
/// one is copied inside the kernel (copy_file_range) while a second thread reads ahead for the
/// text's end, and read and written piece by piece from where the kernel or file system refuses.
/// size is the size the file was found to have: a read that comes back short there is its end. A
/// file that changes meanwhile gives no more than it holds when copied, and never another's bytes.
/// On a failure part of the text may be written already.
TextCopyResult CopyTextOfFile(int from, off_t size, int to, std::vector<char>& buffer);

} // namespace velmora
