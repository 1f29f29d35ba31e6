// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// What the script values on this thread hold: array elements, and text
// counted as one element per textBytesPerElement bytes. The interpreter
// bounds a run by it.
#pragma once

#include <cstddef>

namespace scriptreference {

class ScriptMemory {
public:
    static constexpr size_t textBytesPerElement = 64;

    // The elements that text of this many bytes counts as.
    static size_t TextElements(size_t bytes) { return (bytes + textBytesPerElement - 1) / textBytesPerElement; }

    static size_t Held() { return held; }
    static void Change(size_t before, size_t after) { held += after - before; }

private:
    // Per thread: values are plain data that no lock guards. Wraps below 0
    // only when a value made on one thread dies on another.
    static inline thread_local size_t held = 0;
};

} // namespace scriptreference
