#include "platform/program_console.h"

#include <algorithm>
#include <memory>
#include <streambuf>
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
class HandleBuffer final : public std::streambuf
{
public:
    explicit HandleBuffer(HANDLE handle) : m_handle(Usable(handle) ? handle : nullptr)
    {
        DWORD mode = 0;
        m_console = m_handle != nullptr && GetConsoleMode(m_handle, &mode) != FALSE;
    }
    HandleBuffer(const HandleBuffer&) = delete;
    HandleBuffer& operator=(const HandleBuffer&) = delete;
    ~HandleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        xsputn(&character, 1);
        return c;
    }

    // Only whole lines are written before the end, so that no character is cut in two.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<std::size_t>(count));
        const std::size_t lineEnd = m_pending.rfind('\n');
        if (lineEnd != std::string::npos) {
            Write(std::string_view(m_pending).substr(0, lineEnd + 1));
            m_pending.erase(0, lineEnd + 1);
        }
        return count;
    }

    int sync() override
    {
        const bool written = Write(m_pending);
        m_pending.clear();
        return written ? 0 : -1;
    }

private:
    bool Write(std::string_view text) const
    {
        if (m_handle == nullptr || text.empty())
            return true;
        if (m_console) {
            const std::wstring wide = WideFromCodePage(CP_UTF8, text);
            for (std::size_t done = 0; done < wide.size();) {
                DWORD written = 0;
                const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16 * 1024));
                if (WriteConsoleW(m_handle, wide.data() + done, piece, &written, nullptr) == FALSE || written == 0)
                    return false;
                done += written;
            }
            return true;
        }
        return WriteWhole(m_handle, text);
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
          m_outBuffer(StandardHandle(STD_OUTPUT_HANDLE)), m_errBuffer(StandardHandle(STD_ERROR_HANDLE))
    {}

    std::ostream& Out() override { return m_out; }
    std::ostream& Err() override { return m_err; }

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
    HandleBuffer m_outBuffer;
    HandleBuffer m_errBuffer;
    std::ostream m_out{&m_outBuffer};
    std::ostream m_err{&m_errBuffer};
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
