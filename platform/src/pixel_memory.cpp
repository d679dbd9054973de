// The shared chunks of large images' pixels (see pixel_memory_p.h).
#include "pixel_memory_p.h"

#include <sys/mman.h>

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_ADDRESS_SANITIZER 1
#endif

namespace vcl::pixelmemory {

namespace {

constexpr std::size_t kHugePage = 2u << 20;
// A chunk holds a few gauges' bitmaps; an image larger than half of one gets
// a chunk of its own.
constexpr std::size_t kChunkBytes = 16u << 20;
// Blocks start on cache lines (and rows with them, where a row's bytes are
// a multiple of 64).
constexpr std::size_t kAlign = 64;

std::size_t RoundUp(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

// One mapping, aligned to a huge page, and its free ranges (offset ->
// bytes, apart and not touching) and blocks in use (offset -> bytes).
struct Chunk {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::map<std::size_t, std::size_t> free, used;
};

class Chunks {
public:
    void* Allocate(std::size_t bytes) {
        bytes = RoundUp(std::max<std::size_t>(bytes, 1), kAlign);
        const std::lock_guard<std::mutex> lock(mutex_);
        for (Chunk& c : chunks_)
            if (void* p = Take(c, bytes)) return p;
        Chunk* c = Map(std::max(kChunkBytes, RoundUp(bytes, kHugePage)));
        return c ? Take(*c, bytes) : nullptr;
    }

    void Release(void* p) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto at = Find(p);
        if (at == chunks_.end()) return;
        Chunk& c = *at;
        const std::size_t offset = static_cast<std::size_t>(static_cast<std::uint8_t*>(p) - c.base);
        const auto u = c.used.find(offset);
        if (u == c.used.end()) return;
        std::size_t start = offset, size = u->second;
        c.used.erase(u);
        // Joined with the free ranges on either side.
        auto next = c.free.lower_bound(start);
        if (next != c.free.end() && start + size == next->first) {
            size += next->second;
            next = c.free.erase(next);
        }
        if (next != c.free.begin()) {
            const auto before = std::prev(next);
            if (before->first + before->second == start) {
                start = before->first;
                size += before->second;
                c.free.erase(before);
            }
        }
        c.free.emplace(start, size);
        if (c.used.empty()) {
            munmap(c.base, c.size);
            chunks_.erase(at);
        }
    }

    bool Holds(const void* p) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return Find(p) != chunks_.end();
    }

    Usage Now() {
        const std::lock_guard<std::mutex> lock(mutex_);
        Usage u;
        u.chunks = chunks_.size();
        for (const Chunk& c : chunks_)
            for (const auto& [offset, size] : c.used) {
                ++u.blocks;
                u.bytes += size;
            }
        return u;
    }

private:
    // First fit: the lowest free range that holds the block.
    static void* Take(Chunk& c, std::size_t bytes) {
        for (auto it = c.free.begin(); it != c.free.end(); ++it) {
            if (it->second < bytes) continue;
            const std::size_t offset = it->first, rest = it->second - bytes;
            c.free.erase(it);
            if (rest > 0) c.free.emplace(offset + bytes, rest);
            c.used.emplace(offset, bytes);
            return c.base + offset;
        }
        return nullptr;
    }

    Chunk* Map(std::size_t size) {
        // Mapped a huge page larger, then trimmed to the aligned part.
        void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (raw == MAP_FAILED) return nullptr;
        auto* start = static_cast<std::uint8_t*>(raw);
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t head = RoundUp(address, kHugePage) - address;
        std::uint8_t* aligned = start + head;
        if (head > 0) munmap(start, head);
        munmap(aligned + size, kHugePage - head);
#ifdef MADV_HUGEPAGE
        madvise(aligned, size, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
#endif
        Chunk c;
        c.base = aligned;
        c.size = size;
        c.free.emplace(0, size);
        chunks_.push_back(std::move(c));
        return &chunks_.back();
    }

    std::vector<Chunk>::iterator Find(const void* p) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        return std::find_if(chunks_.begin(), chunks_.end(),
                            [b](const Chunk& c) { return b >= c.base && b < c.base + c.size; });
    }

    std::mutex mutex_;
    std::vector<Chunk> chunks_;
};

// Never destroyed: an image may outlive every static object.
Chunks& TheChunks() {
    static auto* chunks = new Chunks;
    return *chunks;
}

void ReleaseBlock(void* p) { TheChunks().Release(p); }

}  // namespace

bool Enabled() {
#ifdef VELMOR_ADDRESS_SANITIZER
    return false;
#else
    static const bool on = [] {
        const char* v = std::getenv("VELMOR_PIXEL_CHUNKS");
        return !(v && std::strcmp(v, "0") == 0);
    }();
    return on;
#endif
}

QImage NewImage(int w, int h, QImage::Format f) {
    if (w <= 0 || h <= 0) return QImage();
    // The toolkit's row layout: rows padded to whole 32-bit words.
    const int depth = QImage::toPixelFormat(f).bitsPerPixel();
    const std::uint64_t lineBytes =
        (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(depth) + 31) / 32 * 4;
    const auto bytesPerLine = static_cast<qsizetype>(lineBytes);
    const std::uint64_t bytes = static_cast<std::uint64_t>(bytesPerLine) * static_cast<std::uint64_t>(h);
    if (!Enabled() || bytes < kThreshold || bytes > (std::uint64_t{1} << 40)) return QImage(w, h, f);
    void* p = TheChunks().Allocate(static_cast<std::size_t>(bytes));
    if (!p) return QImage(w, h, f);
    QImage image(static_cast<uchar*>(p), w, h, bytesPerLine, f, ReleaseBlock, p);
    if (image.isNull()) {
        ReleaseBlock(p);
        return QImage(w, h, f);
    }
    return image;
}

QImage Placed(const QImage& image) {
    if (image.isNull() || static_cast<std::size_t>(image.sizeInBytes()) < kThreshold || !Enabled() ||
        InChunks(image.constBits()))
        return image;
    QImage placed = NewImage(image.width(), image.height(), image.format());
    if (placed.isNull() || !InChunks(placed.constBits()) || placed.bytesPerLine() != image.bytesPerLine())
        return image;
    std::memcpy(placed.bits(), image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
    placed.setDevicePixelRatio(image.devicePixelRatio());
    placed.setColorTable(image.colorTable());
    return placed;
}

Usage CurrentUsage() { return TheChunks().Now(); }

bool InChunks(const void* p) { return TheChunks().Holds(p); }

}  // namespace vcl::pixelmemory
