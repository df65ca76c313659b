#include "batch/key_texts_ahead.h"

#include <system_error>

namespace velmora {

KeyTextsAhead::KeyTextsAhead(const KeyFiles& keyFiles) : m_keyFiles(keyFiles)
{
    try {
        m_formatter = std::thread([this] { FormatAll(); });
    } catch (const std::system_error&) {
        // No thread to be had: Next formats each text itself.
    }
}

KeyTextsAhead::~KeyTextsAhead()
{
    if (!m_formatter.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_formatter.join();
}

std::string_view KeyTextsAhead::Next()
{
    const std::size_t key = m_handedOut;
    if (!m_formatter.joinable()) {
        ++m_handedOut;
        Format(key);
        return BufferOf(key);
    }
    std::unique_lock lock(m_mutex);
    ++m_handedOut; // the text before is given back
    // The formatter, waiting for buffers, goes on once half of them are free: waking it for each
    // one would cost a call into the system each key file.
    const bool wakeFormatter = m_formatterWaits && m_formatted + 1 <= key + kBuffers / 2;
    m_writerWaits = true;
    if (wakeFormatter)
        m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_formatted > key || m_failure; });
    m_writerWaits = false;
    if (m_failure)
        std::rethrow_exception(m_failure);
    return BufferOf(key);
}

void KeyTextsAhead::Format(std::size_t key)
{
    std::string& text = BufferOf(key);
    text.clear();
    m_keyFiles.AppendText(m_keyFiles.Keys()[key], text);
}

void KeyTextsAhead::FormatAll()
{
    const std::size_t keys = m_keyFiles.Keys().size();
    for (std::size_t key = 0; key < keys; ++key) {
        {
            std::unique_lock lock(m_mutex);
            // Buffers are free up to the one in use by the writer.
            const auto free = [&] { return m_stopping || key + 1 < m_handedOut + kBuffers; };
            if (!free()) {
                m_formatterWaits = true;
                m_changed.wait(lock, free);
                m_formatterWaits = false;
            }
            if (m_stopping)
                return;
        }
        try {
            Format(key);
        } catch (...) { // std::bad_alloc
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_changed.notify_all();
            return;
        }
        bool wakeWriter = false;
        {
            const std::lock_guard lock(m_mutex);
            ++m_formatted;
            wakeWriter = m_writerWaits;
        }
        if (wakeWriter)
            m_changed.notify_all();
    }
}

} // namespace velmora
