#include "platform/windows/recycle_bin.h"

#include <memory>
#include <string>

// windows.h first: the other headers build on its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>
// clang-format on

#include "platform/windows/wine_trash.h"

namespace velmora {

namespace {

template <typename Interface>
struct ComReleaser
{
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComReleaser<Interface>>;

/// Keeps COM usable on this thread for as long as it lives; a thread that already has it (the
/// window's, in whatever mode) keeps its own.
class ComApartment
{
public:
    ComApartment() : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (m_initialized)
            CoUninitialize();
    }

private:
    bool m_initialized;
};

// COM interfaces have no destructor of their own: objects are released, never deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
/// Hears where the deleted file went, and keeps the shell from deleting it for good where no bin
/// takes it: that file then stays, for the caller's own deletion that says it cannot come back.
/// It lives on the stack and outlives the operation it is advised to, so it counts no references.
class DeletionSink final : public IFileOperationProgressSink
{
public:
    std::optional<std::filesystem::path> inBin;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IFileOperationProgressSink) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override
    {
        return (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0 ? S_OK : HRESULT_FROM_WIN32(ERROR_CANCELLED);
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* created) override
    {
        wchar_t* path = nullptr;
        if (SUCCEEDED(result) && created != nullptr && SUCCEEDED(created->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            inBin = std::filesystem::path(path);
            CoTaskMemFree(path);
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};
#pragma GCC diagnostic pop

enum class ShellDeletion
{
    Unavailable, // this system's shell has no such operation
    Done,        // the operation ran; the sink tells where the file went, if anywhere
};

ShellDeletion RecycleThroughFileOperation(const std::filesystem::path& file, DeletionSink& sink)
{
    IFileOperation* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&created))))
        return ShellDeletion::Unavailable;
    const ComPointer<IFileOperation> operation(created);
    // No window, no question and no error box: a batch deletes thousands of files unattended.
    if (FAILED(operation->SetOperationFlags(FOF_NO_UI | FOFX_RECYCLEONDELETE)))
        return ShellDeletion::Unavailable;
    IShellItem* item = nullptr;
    if (FAILED(SHCreateItemFromParsingName(file.c_str(), nullptr, IID_PPV_ARGS(&item))))
        return ShellDeletion::Done;
    const ComPointer<IShellItem> ownedItem(item);
    DWORD cookie = 0;
    if (FAILED(operation->Advise(&sink, &cookie)))
        return ShellDeletion::Unavailable;
    HRESULT result = operation->DeleteItem(item, nullptr);
    if (SUCCEEDED(result))
        result = operation->PerformOperations();
    operation->Unadvise(cookie);
    // A shell that has the operation only in part (Wine's) leaves the file where it was.
    return result == E_NOTIMPL ? ShellDeletion::Unavailable : ShellDeletion::Done;
}

bool Exists(const std::filesystem::path& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

std::optional<std::filesystem::path> MoveToRecycleBin(const std::filesystem::path& file)
{
    const ComApartment apartment;
    DeletionSink sink;
    if (RecycleThroughFileOperation(file, sink) == ShellDeletion::Unavailable)
        return RecycleUnderWine(file);
    return sink.inBin;
}

bool TakeBackFromRecycleBin(const std::filesystem::path& inBin, const std::filesystem::path& original)
{
    // The bin may lie on another volume (Wine's, in the Unix home); without
    // MOVEFILE_REPLACE_EXISTING a file at original makes the move fail.
    if (MoveFileExW(inBin.c_str(), original.c_str(), MOVEFILE_COPY_ALLOWED) == FALSE)
        return false;
    // The bin lists an item by its record: Windows keeps "$I…" beside the "$R…" item, the
    // desktop trash that Wine uses keeps info\NAME.trashinfo beside files\NAME.
    const std::wstring name = inBin.filename().native();
    const std::filesystem::path folder = inBin.parent_path();
    std::filesystem::path record;
    if (name.starts_with(L"$R"))
        record = folder / (L"$I" + name.substr(2));
    else if (folder.filename() == L"files")
        record = folder.parent_path() / L"info" / (name + L".trashinfo");
    if (!record.empty() && Exists(record))
        DeleteFileW(record.c_str());
    return true;
}

} // namespace velmora
