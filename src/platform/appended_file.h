#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace velmora {

/// A file held open for appending. Each append is handed to the system before it returns, so a
/// process killed afterwards keeps it; where the system allows, an append costs no system call.
/// A file left by a killed process may end in zero bytes after the last append.
class AppendedFile
{
public:
    /// Opens file for appending at its end, creating it (private to the user) when missing.
    explicit AppendedFile(const std::filesystem::path& file);
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;
    ~AppendedFile();

    /// False when the file could not be opened.
    bool IsOpen() const;

    /// Appends bytes; false when not all of them could be written (a full disk).
    bool Append(std::string_view bytes);

    /// Closes the file, which then ends with the last byte appended; later appends fail. The
    /// destructor closes it too.
    void Close();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace velmora
