#pragma once

#include <vector>

namespace velmora {

/// How copying a file's text ended.
enum class TextCopy
{
    Copied,
    ReadFailed,
    WriteFailed,
};

/// Copies the text of the file open at from, read from its start: its bytes up to the first zero
/// byte, or all of them when it holds none, to the offset of to. The text is found by reading the
/// file in pieces into buffer; each piece is then copied inside the kernel where it can be
/// (copy_file_range), and written from buffer where the kernel or file system refuses. A file
/// that changes meanwhile gives the text as it was read. On a failure part of the text may be
/// written already.
TextCopy CopyTextOfFile(int from, int to, std::vector<char>& buffer);

} // namespace velmora
