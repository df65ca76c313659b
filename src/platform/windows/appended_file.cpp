#include "platform/appended_file.h"

#include "platform/windows/handle_io.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

// Each append is one write to the end of the file; others may read, sync or remove it meanwhile.
struct AppendedFile::State
{
    Win32Handle file;
};

AppendedFile::AppendedFile(const std::filesystem::path& file) : m_state(std::make_unique<State>())
{
    m_state->file =
        Win32Handle(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

AppendedFile::~AppendedFile() = default;

bool AppendedFile::IsOpen() const
{
    return m_state->file.Valid();
}

bool AppendedFile::Append(std::string_view bytes)
{
    return m_state->file.Valid() && WriteWhole(m_state->file.Get(), bytes);
}

void AppendedFile::Close()
{
    m_state->file.Close();
}

} // namespace velmora
