#include "platform/program_console.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <windows.h>
// windows.h first: shellapi.h builds on its types.
#include <shellapi.h>

#include "platform/windows/handle_io.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

namespace {

struct LocalMemoryFree
{
    void operator()(wchar_t** words) const { LocalFree(words); }
};

bool Usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

/// Writes UTF-8 text to a standard handle a line at a time: characters to a console, which
/// shows them whatever its code page, the bytes themselves to a pipe or file.
class HandleWriter
{
public:
    explicit HandleWriter(HANDLE handle) : m_handle(Usable(handle) ? handle : nullptr)
    {
        DWORD mode = 0;
        m_console = m_handle != nullptr && GetConsoleMode(m_handle, &mode) != FALSE;
    }
    HandleWriter(const HandleWriter&) = delete;
    HandleWriter& operator=(const HandleWriter&) = delete;
    ~HandleWriter() { Write(m_pending); }

    // Only whole lines are written before the end, so that no character is cut in two.
    void Append(std::string_view text)
    {
        m_pending.append(text);
        const std::size_t lineEnd = m_pending.rfind('\n');
        if (lineEnd != std::string::npos) {
            Write(std::string_view(m_pending).substr(0, lineEnd + 1));
            m_pending.erase(0, lineEnd + 1);
        }
    }

private:
    // A reader that went away takes nothing more; there is no one left to tell.
    void Write(std::string_view text) const
    {
        if (m_handle == nullptr || text.empty())
            return;
        if (!m_console) {
            WriteWhole(m_handle, text);
            return;
        }
        const std::wstring wide = WideFromCodePage(CP_UTF8, text);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16 * 1024));
            if (WriteConsoleW(m_handle, wide.data() + done, piece, &written, nullptr) == FALSE || written == 0)
                return;
            done += written;
        }
    }

    HANDLE m_handle;
    bool m_console = false;
    std::string m_pending;
};

class Win32ConsoleOutput final : public ConsoleOutput
{
public:
    explicit Win32ConsoleOutput(ConsoleUser user)
        : m_console(user == ConsoleUser::WindowProgram ? JoinStartingConsole() : Win32Handle()),
          m_out(StandardHandle(STD_OUTPUT_HANDLE)), m_err(StandardHandle(STD_ERROR_HANDLE))
    {}

    void Out(std::string_view text) override { m_out.Append(text); }
    void Err(std::string_view text) override { m_err.Append(text); }

private:
    // A windowed program has no console, and its standard handles are set only where its starter
    // redirected them: otherwise it writes to the console it was started from, if any.
    static Win32Handle JoinStartingConsole()
    {
        if (Usable(GetStdHandle(STD_OUTPUT_HANDLE)) && Usable(GetStdHandle(STD_ERROR_HANDLE)))
            return {};
        if (AttachConsole(ATTACH_PARENT_PROCESS) == FALSE)
            return {};
        return Win32Handle(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    }

    HANDLE StandardHandle(DWORD which) const
    {
        const HANDLE handle = GetStdHandle(which);
        return Usable(handle) ? handle : m_console.Get();
    }

    Win32Handle m_console;
    HandleWriter m_out;
    HandleWriter m_err;
};

} // namespace

// argv holds the words in the local code page, which has no room for most names.
std::vector<std::string> ProgramWords(int, char**)
{
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalMemoryFree> words(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> utf8;
    for (int i = 1; words && i < count; ++i)
        utf8.push_back(CodePageFromWide(CP_UTF8, words.get()[i]));
    return utf8;
}

std::unique_ptr<ConsoleOutput> OpenConsoleOutput(ConsoleUser user)
{
    return std::make_unique<Win32ConsoleOutput>(user);
}

} // namespace velmora
