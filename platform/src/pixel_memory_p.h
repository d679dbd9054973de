// Where the pixels of the library's large images live. A bitmap's region is
// worked on row by row, and its rows lie a row's bytes apart: at 3 bytes a
// pixel and 600 pixels a row, every second row is on a page of its own. With
// a hundred gauges on a screen their bitmaps hold hundreds of megabytes, and
// each of those pages costs a walk of the page tables on first touch (more
// so on a virtual machine). Large images are therefore placed in memory
// that the system may back by huge pages (2 MB), from a few chunks shared by
// all of them, so that a whole dashboard's pictures need only a few hundred
// translations.
#pragma once

#include <QImage>
#include <cstddef>

#include "vcl/export.h"

namespace vcl::pixelmemory {

// A w x h image of format `f`, its pixels undefined. Images of at least
// kThreshold bytes take their pixels from the shared chunks (same row
// layout as the toolkit's own); others, and all of them when the chunks
// are switched off or cannot be had, are the toolkit's own images. Null
// when no memory can be had.
VCL_API QImage NewImage(int w, int h, QImage::Format f);
// `image` itself, or its copy in the shared chunks when it is large
// enough to belong there and is not there yet.
VCL_API QImage Placed(const QImage& image);

inline constexpr std::size_t kThreshold = std::size_t{64} << 10;

// The shared chunks are off in builds with the address sanitizer (whose
// checks of the toolkit's own allocations they would bypass) and when the
// environment variable VELMOR_PIXEL_CHUNKS is "0" when first asked.
VCL_API bool Enabled();

// What the chunks hold now, for tests (exported for them, as are the
// functions above).
struct Usage {
    std::size_t chunks = 0;  // mapped chunks
    std::size_t blocks = 0;  // images' pixel blocks in them
    std::size_t bytes = 0;   // bytes of those blocks
};
VCL_API Usage CurrentUsage();
// Whether `p` lies in one of the chunks.
VCL_API bool InChunks(const void* p);

}  // namespace vcl::pixelmemory
