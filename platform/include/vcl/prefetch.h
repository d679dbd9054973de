// Asking for memory ahead of its use, for loops over the rows of a bitmap's
// region. The rows lie a bitmap's row apart, and with many controls on a
// screen their pictures together hold far more than the processor's cache,
// so each row's first touch waits for memory. Asking for the rows a few
// places ahead while one is worked on lets those waits overlap.
#pragma once

#include <cstddef>

namespace vcl {

// How many rows ahead a row loop asks for.
inline constexpr int kPrefetchRows = 6;

// Brings [p, p + n) towards the cache, to be read or to be written. Only a
// hint: the bytes are neither read nor changed, and any address may be given.
inline void PrefetchForRead(const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t i = 0; i < n; i += 64) __builtin_prefetch(c + i, 0);
    if (n > 0) __builtin_prefetch(c + n - 1, 0);
}
inline void PrefetchForWrite(void* p, std::size_t n) {
    char* c = static_cast<char*>(p);
    for (std::size_t i = 0; i < n; i += 64) __builtin_prefetch(c + i, 1);
    if (n > 0) __builtin_prefetch(c + n - 1, 1);
}

}  // namespace vcl
