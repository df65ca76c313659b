/*
 * Gives each test a fresh scratch folder made by mkdtemp, deleted with all it holds when the
 * object goes. Helpers write, read and count files there and set or read their time stamps, each
 * taking a name relative to the folder.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

namespace velmora {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class BatchFolder
{
public:
    BatchFolder()
    {
        // mkdtemp replaces the six X characters in place with a unique suffix and creates the
        // folder; on failure m_path stays empty and the expectation below records it.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-batch-XXXXXX").native();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        EXPECT_FALSE(m_path.empty());
    }
    // Copying is barred, since each copy would delete the same folder.
    BatchFolder(const BatchFolder&) = delete;
    BatchFolder& operator=(const BatchFolder&) = delete;
    ~BatchFolder()
    {
        // The error code keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    void Put(const std::string& name, const std::string& bytes) const
    {
        // Parents are made first so names such as "sub/x.txt" work; the temporary stream closes,
        // and so flushes, at the end of the statement.
        std::filesystem::create_directories((m_path / name).parent_path());
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        // A missing file leaves the stream failed, giving an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// Sets a file's access and modification times, in seconds since 1970.
    void SetStamps(const std::string& name, std::time_t access, std::time_t modification) const
    {
        // Nanoseconds are zero, so only whole seconds are set.
        const timespec times[2] = {{access, 0}, {modification, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, (m_path / name).c_str(), times, 0), 0);
    }

    /// A file's access and modification times, in seconds since 1970.
    std::pair<std::time_t, std::time_t> Stamps(const std::string& name) const
    {
        struct stat info
        {};
        // If stat fails, the zeroed info yields {0, 0}.
        EXPECT_EQ(::stat((m_path / name).c_str(), &info), 0);
        return {info.st_atim.tv_sec, info.st_mtim.tv_sec};
    }

    bool Has(const std::string& name) const { return std::filesystem::exists(m_path / name); }

    /// Makes count empty files, f0.txt to f(count - 1).txt, quickly.
    void PutEmptyFiles(int count) const
    {
        for (int file = 0; file < count; ++file) {
            // Without O_TRUNC, an existing file keeps its content.
            const int fd = ::open((m_path / ("f" + std::to_string(file) + ".txt")).c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }

    /// How many entries the folder holds.
    int EntryCount() const
    {
        // Only direct entries count; subfolders are not entered.
        const std::filesystem::directory_iterator entries(m_path);
        return static_cast<int>(std::distance(begin(entries), end(entries)));
    }

private:
    std::filesystem::path m_path;
};

} // namespace velmora
