#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "batch/key_files.h"

namespace velmora {

/// The new texts of a split's key files, in the order of KeyFiles::Keys(), formatted on a thread
/// of their own a few key files ahead of the writing, which waits for the system meanwhile. A few
/// buffers go round, so that formatting takes no fresh memory however many key files there are.
class KeyTextsAhead
{
public:
    /// keyFiles outlives this object.
    explicit KeyTextsAhead(const KeyFiles& keyFiles);
    /// Stops the formatting where it is.
    ~KeyTextsAhead();
    KeyTextsAhead(const KeyTextsAhead&) = delete;
    KeyTextsAhead& operator=(const KeyTextsAhead&) = delete;

    /// The text of the next key file, once it is formatted; valid until the next call.
    std::string_view Next();

private:
    static constexpr std::size_t kBuffers = 32;

    void Format(std::size_t key);
    void FormatAll();
    std::string& BufferOf(std::size_t key) { return m_texts[key % kBuffers]; }

    const KeyFiles& m_keyFiles;
    std::array<std::string, kBuffers> m_texts;
    // All below are guarded by m_mutex.
    std::size_t m_formatted = 0; // key files whose text is ready
    std::size_t m_handedOut = 0; // texts Next gave, the last still in use
    bool m_formatterWaits = false;
    bool m_writerWaits = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_formatter; // last: it starts once the rest is there
};

} // namespace velmora
