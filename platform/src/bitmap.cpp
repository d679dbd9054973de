// TBitmap (a QImage with its canvas), the stretched drawing of bitmaps with
// their transparency, and the bit-block copy.
//
// Pixel formats: pfDevice and pf32bit are QImage::Format_RGB32 (bytes blue,
// green, red, 0xFF on little-endian machines), pf24bit is
// QImage::Format_BGR888 (bytes blue, green, red).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSysInfo>
#include <QtEndian>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "pixel_memory_p.h"
#include "surface_p.h"

namespace vcl {

struct TBitmap::Impl {
    TCanvas::Surface surface;
    // Kept apart from the image: a bitmap may be 10 x 0, which no QImage holds.
    int width = 0;
    int height = 0;
    TPixelFormat format = pfDevice;
};

namespace {

QImage::Format QtFormat(TPixelFormat f) {
    return f == pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32;
}

QImage NewImage(int w, int h, QImage::Format f) {
    if (w <= 0 || h <= 0) return QImage();
    QImage img = pixelmemory::NewImage(w, h, f);
    if (img.isNull())
        throw Exception("Not enough memory for a bitmap of " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels");
    img.fill(Qt::white);
    return img;
}

TColor PixelColor(const QImage& img, int x, int y) {
    const QRgb px = img.pixel(x, y);
    return RGB(static_cast<unsigned>(qRed(px)), static_cast<unsigned>(qGreen(px)),
               static_cast<unsigned>(qBlue(px)));
}

constexpr bool kLittleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

}  // namespace

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) { canvas_ = CreateCanvas(&impl_->surface); }

TBitmap::~TBitmap() {
    canvas_.reset();
    impl_->surface.End();
}

int TBitmap::get_Width() const { return impl_->width; }
int TBitmap::get_Height() const { return impl_->height; }
void TBitmap::set_Width(int v) { SetSize(v, impl_->height); }
void TBitmap::set_Height(int v) { SetSize(impl_->width, v); }

void TBitmap::SetSize(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == impl_->width && h == impl_->height) return;
    TCanvas::Surface& s = impl_->surface;
    s.End();
    QImage img = NewImage(w, h, QtFormat(impl_->format));
    const QImage& old = s.image;
    if (!img.isNull() && !old.isNull()) {
        // Keep the old pixels at the top left.
        const int rows = std::min(h, old.height());
        const std::size_t bytes = static_cast<std::size_t>(std::min(w, old.width())) * (old.depth() / 8);
        for (int y = 0; y < rows; ++y) std::memcpy(img.scanLine(y), old.constScanLine(y), bytes);
    }
    s.image = std::move(img);
    s.ForgetRows();
    s.Modified();
    impl_->width = w;
    impl_->height = h;
}

TPixelFormat TBitmap::get_PixelFormat() const { return impl_->format; }

void TBitmap::set_PixelFormat(TPixelFormat v) {
    if (v == impl_->format) return;
    TCanvas::Surface& s = impl_->surface;
    s.End();
    if (!s.image.isNull() && s.image.format() != QtFormat(v))
        s.image = pixelmemory::Placed(s.image.convertToFormat(QtFormat(v)));
    s.ForgetRows();
    s.Modified();
    impl_->format = v;
}

TCanvas* TBitmap::get_Canvas() { return canvas_.get(); }

namespace {
[[noreturn]] void BadScanLine(int row, int width, int height) {
    throw Exception("Scan line index out of range: row " + std::to_string(row) + " of a " +
                    std::to_string(width) + " x " + std::to_string(height) + " bitmap");
}
}  // namespace

// Rows of a bitmap without pixels (0 x 10, say) are out of range as well.
std::uint8_t* TBitmap::ScanLine(int row) {
    Impl& d = *impl_;
    std::uint8_t* p = row >= 0 && row < d.height ? d.surface.Row(row) : nullptr;
    if (!p) BadScanLine(row, d.width, d.height);
    d.surface.Modified();
    return p;
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
    Impl& d = *impl_;
    const std::uint8_t* p = row >= 0 && row < d.height ? d.surface.Row(row) : nullptr;
    if (!p) BadScanLine(row, d.width, d.height);
    return p;
}

int TBitmap::BytesPerLine() const {
    const QImage& img = impl_->surface.image;
    if (!img.isNull()) return static_cast<int>(img.bytesPerLine());
    return ((impl_->width * BytesPerPixel() + 3) / 4) * 4;
}

TColor TBitmap::get_TransparentColor() const {
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (impl_->surface.image.isNull()) return clDefault;
    impl_->surface.End();
    return PixelColor(impl_->surface.image, 0, impl_->height - 1);
}

void TBitmap::set_TransparentColor(TColor v) {
    transparentColor_ = v;
    transparentMode_ = tmFixed;
}

void TBitmap::Assign(const TBitmap* source) {
    if (!source || source == this) return;
    source->impl_->surface.End();
    impl_->surface.End();
    impl_->surface.image =
        pixelmemory::Placed(source->impl_->surface.image.copy());  // deep: scan lines must not be shared
    impl_->surface.ForgetRows();
    impl_->surface.Modified();
    impl_->width = source->impl_->width;
    impl_->height = source->impl_->height;
    impl_->format = source->impl_->format;
    transparent_ = source->transparent_;
    transparentColor_ = source->transparentColor_;
    transparentMode_ = source->transparentMode_;
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    QImageReader reader(QString::fromStdString(fileName));
    QImage img = reader.read();
    if (img.isNull())
        throw Exception("Cannot load the picture file \"" + fileName +
                        "\": " + reader.errorString().toStdString());
    img = img.convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) throw Exception("Cannot load the picture file \"" + fileName + "\": out of memory");
    impl_->surface.End();
    impl_->surface.image = pixelmemory::Placed(img);
    impl_->surface.ForgetRows();
    impl_->surface.Modified();
    impl_->width = impl_->surface.image.width();
    impl_->height = impl_->surface.image.height();
    impl_->format = pfDevice;
}

namespace {

// Writes all the bytes to the descriptor; false (with errno) when the system
// refuses any part of them.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Puts the bytes into the file, whole or not at all; the reason when that
// failed, empty on success. A device or a pipe (`inPlace`) is written
// directly. Anything else goes to a temporary file beside it that takes the
// file's place only once every byte is written and the file is closed: a full
// disk or a file size limit leaves the old file as it was.
std::string WriteWhole(const std::string& fileName, const char* data, std::size_t size, bool inPlace) {
    const auto reason = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    if (inPlace) {
        const int fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return reason("cannot open it");
        const bool ok = WriteAll(fd, data, size);
        std::string failure = ok ? std::string() : reason("cannot write it");
        if (::close(fd) != 0 && ok) return reason("cannot close it");
        return failure;
    }
    const std::size_t slash = fileName.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return reason("cannot create a file in its folder");
    // The permissions that a new file would get (an existing one keeps its own).
    struct stat existing {};
    if (::stat(fileName.c_str(), &existing) == 0) {
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    std::string failure;
    if (!WriteAll(fd, data, size)) failure = reason("cannot write it");
    if (::close(fd) != 0 && failure.empty()) failure = reason("cannot close it");
    if (failure.empty() && ::rename(temp.c_str(), fileName.c_str()) != 0)
        failure = reason("cannot replace it");
    if (!failure.empty()) ::unlink(temp.c_str());
    return failure;
}

}  // namespace

void TBitmap::SaveToFile(const std::string& fileName) const {
    const QImage& img = impl_->surface.image;
    if (img.isNull()) throw Exception("Cannot save the empty bitmap to \"" + fileName + "\"");
    impl_->surface.End();
    const auto fail = [&fileName](const QString& why) {
        throw Exception("Cannot save the picture file \"" + fileName + "\": " + why.toStdString());
    };
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    const QByteArray suffix = info.suffix().toLower().toLatin1();
    const QByteArray format = suffix.isEmpty() ? QByteArray("png") : suffix;
    if (!QImageWriter::supportedImageFormats().contains(format))
        fail("no picture format for the extension \"." + QString::fromLatin1(suffix) + "\"");

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(img)) fail(writer.errorString());
    }
    const std::string error = WriteWhole(fileName, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                         info.exists() && !info.isFile());
    if (!error.empty()) fail(QString::fromStdString(error));
}

// ---------------------------------------------------------------------------
// Stretched drawing

void TCanvas::StretchDraw(const TRect& r, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return;
    if (r.Right == r.Left || r.Bottom == r.Top) return;
    TCanvas::Surface* src = bitmap->get_Canvas()->surface();
    src->End();
    QImage picture = src->image;
    if (src == surface_) picture = picture.copy();  // drawn onto itself: read from a copy
    if (bitmap->get_Transparent()) {
        // Pixels of the transparent colour become fully transparent; all
        // others opaque, so that nearest-neighbour scaling keeps the key exact.
        const QRgb key = ToQColor(bitmap->get_TransparentColor()).rgb() & 0x00FFFFFFu;
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = (row[x] & 0x00FFFFFFu) == key ? 0u : (row[x] | 0xFF000000u);
        }
    }
    // A reversed rectangle mirrors the picture.
    const bool flipX = r.Right < r.Left, flipY = r.Bottom < r.Top;
    if (flipX || flipY) picture = picture.mirrored(flipX, flipY);
    const QRect target(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                       QPoint(std::max(r.Left, r.Right) - 1, std::max(r.Top, r.Bottom) - 1));
    QPainter* p = surface_->Begin();
    if (!p) return;
    p->drawImage(target, picture);
    if (surface_->changed) {
        const QRect d = target & surface_->DrawableRect();
        if (!d.isEmpty()) surface_->changed(d);
    }
}

// ---------------------------------------------------------------------------
// Bit-block copy

namespace {

// Copies `rows` rows of `w` pixels; equal formats move whole rows with memcpy.
// The row addresses come from one bits() call per image (scanLine() would
// check for sharing on every row).
// Whether CopyRows moves the rows itself (otherwise it needs a painter).
bool DirectPair(const QImage& src, const QImage& dst) {
    const QImage::Format sf = src.format(), df = dst.format();
    const bool s32 = sf == QImage::Format_RGB32 || sf == QImage::Format_ARGB32;
    return (sf == df && src.depth() % 8 == 0) ||
           (kLittleEndian && ((s32 && df == QImage::Format_BGR888) ||
                              (sf == QImage::Format_BGR888 && df == QImage::Format_RGB32)));
}

#if defined(__x86_64__) || defined(__i386__)
// Four 3-byte pixels a step, widened to 4 bytes with the opaque alpha: the
// first pixels of a row of `n`, as many as keep each 16-byte load within the
// row's 3n bytes; how many were done (the caller does the rest one by one).
__attribute__((target("ssse3"))) std::ptrdiff_t Widen24To32Ssse3(const std::uint8_t* s, std::uint32_t* d,
                                                                 std::ptrdiff_t n) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::ptrdiff_t i = 0;
    // 3i + 16 <= 3n while i + 6 <= n.
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_shuffle_epi8(v, spread), alpha));
    }
    return i;
}

std::ptrdiff_t Widen24To32(const std::uint8_t* s, std::uint32_t* d, std::ptrdiff_t n) {
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return ssse3 ? Widen24To32Ssse3(s, d, n) : 0;
}
#else
std::ptrdiff_t Widen24To32(const std::uint8_t*, std::uint32_t*, std::ptrdiff_t) { return 0; }
#endif

void CopyRows(const QImage& src, const QPoint& from, QImage& dst, const QPoint& to, int w, int rows) {
    const QImage::Format sf = src.format(), df = dst.format();
    if (DirectPair(src, dst)) {
        const std::size_t sbpp = src.depth() / 8, dbpp = dst.depth() / 8;
        const std::uint8_t* sbits = src.constBits() + from.y() * src.bytesPerLine() + sbpp * from.x();
        std::uint8_t* dbits = dst.bits() + to.y() * dst.bytesPerLine() + dbpp * to.x();
        const qsizetype sbpl = src.bytesPerLine(), dbpl = dst.bytesPerLine();
        const std::ptrdiff_t n = w;  // pixels per row, for byte offsets
        for (int y = 0; y < rows; ++y, sbits += sbpl, dbits += dbpl) {
            const std::uint8_t* s = sbits;
            std::uint8_t* d = dbits;
            if (sf == df) {
                std::memcpy(d, s, sbpp * w);
            } else if (dbpp == 3) {
                // Each pixel is stored as 4 bytes, its fourth overwritten by
                // the next pixel; the last pixel of a row gets only its 3.
                for (std::ptrdiff_t i = 0; i + 1 < w; ++i) std::memcpy(d + 3 * i, s + 4 * i, 4);
                std::memcpy(d + 3 * (n - 1), s + 4 * (n - 1), 3);
            } else {
                // Each pixel is read as 4 bytes (the last one as 3), its
                // fourth byte replaced by the opaque alpha of the 32-bit format;
                // four at a time where the processor can shuffle bytes.
                auto* d32 = reinterpret_cast<std::uint32_t*>(d);
                for (std::ptrdiff_t i = Widen24To32(s, d32, n); i + 1 < w; ++i) {
                    std::uint32_t v;
                    std::memcpy(&v, s + 3 * i, 4);
                    d32[i] = v | 0xFF000000u;
                }
                std::uint32_t last = 0;
                std::memcpy(&last, s + 3 * (n - 1), 3);
                d32[n - 1] = last | 0xFF000000u;
            }
        }
        return;
    }
    // Any other pair of formats: the painter in source mode (no blending).
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to, src, QRect(from, QSize(w, rows)));
}

}  // namespace

bool BitBlt(TCanvas* dest, int x, int y, int w, int h, TCanvas* src, int xSrc, int ySrc, std::uint32_t rop) {
    if (!dest || !src || rop != SRCCOPY) return false;
    if (w <= 0 || h <= 0) return true;
    TCanvas::Surface* ds = dest->surface();
    TCanvas::Surface* ss = src->surface();
    if (ds->image.isNull() || ss->image.isNull()) return true;
    // The destination block, limited to the destination's drawable area and
    // to what the source holds (in 64 bits: the caller's numbers may be huge).
    const long long dx = static_cast<long long>(xSrc) - x, dy = static_cast<long long>(ySrc) - y;
    const QRect area = ds->DrawableRect();
    long long l = std::max<long long>({x, area.left(), -dx});
    long long t = std::max<long long>({y, area.top(), -dy});
    long long r =
        std::min<long long>({static_cast<long long>(x) + w, area.right() + 1LL, ss->image.width() - dx});
    long long b =
        std::min<long long>({static_cast<long long>(y) + h, area.bottom() + 1LL, ss->image.height() - dy});
    if (r <= l || b <= t) return true;
    const QRect target(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                       static_cast<int>(b - t));
    const QPoint from(static_cast<int>(l + dx), static_cast<int>(t + dy));
    ds->Modified();
    ds->ForgetRows();
    if (!DirectPair(ss->image, ds->image)) {
        // The copy goes through a painter of its own.
        ds->End();
        ss->End();
    }
    if (ds == ss) {
        // Overlapping blocks of one surface: copy out first.
        const QImage block = ss->image.copy(QRect(from, target.size()));
        CopyRows(block, QPoint(0, 0), ds->image, target.topLeft(), target.width(), target.height());
    } else {
        CopyRows(ss->image, from, ds->image, target.topLeft(), target.width(), target.height());
    }
    if (ds->changed) ds->changed(target);
    return true;
}

bool BitBltBlocks(TCanvas* dest, TCanvas* src, const TRect* blocks, int count) {
    if (!dest || !src || (!blocks && count > 0)) return false;
    TCanvas::Surface* ds = dest->surface();
    // The blocks are copied first, with the change reports held back; then
    // each copied block is reported on its own (not their bounding box), so
    // that a repaint covers only them.
    TCanvas::Surface* ss = src->surface();
    std::vector<QRect> copied;
    const QImage::Format format = ds->image.format();
    if (ds != ss && !ds->image.isNull() && !ss->image.isNull() && ss->image.format() == format &&
        ds->image.depth() % 8 == 0) {
        // Equal formats: the rows of every block moved with memcpy, the
        // images' addresses fetched once.
        ds->Modified();
        ds->ForgetRows();
        const QRect area = ds->DrawableRect() & ss->image.rect();
        const std::size_t bpp = ds->image.depth() / 8;
        const std::uint8_t* sbits = ss->image.constBits();
        std::uint8_t* dbits = ds->image.bits();
        const qsizetype sbpl = ss->image.bytesPerLine(), dbpl = ds->image.bytesPerLine();
        for (int i = 0; i < count; ++i) {
            const TRect& b = blocks[i];
            if (b.Right <= b.Left || b.Bottom <= b.Top) continue;
            const QRect r = QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1)) & area;
            if (r.isEmpty()) continue;
            const std::size_t bytes = bpp * r.width();
            const std::uint8_t* from = sbits + bpp * r.left();
            std::uint8_t* to = dbits + bpp * r.left();
            for (int y = r.top(); y <= r.bottom(); ++y) std::memcpy(to + y * dbpl, from + y * sbpl, bytes);
            copied.push_back(r);
        }
    } else {
        std::function<void(const QRect&)> changed = std::move(ds->changed);
        ds->changed = nullptr;
        for (int i = 0; i < count; ++i) {
            const TRect& b = blocks[i];
            if (b.Right <= b.Left || b.Bottom <= b.Top) continue;
            BitBlt(dest, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top, src, b.Left, b.Top, SRCCOPY);
            const QRect r = QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top) & ds->DrawableRect();
            if (!r.isEmpty()) copied.push_back(r);
        }
        ds->changed = std::move(changed);
    }
    if (ds->changed)
        for (const QRect& r : copied) ds->changed(r);
    return true;
}

}  // namespace vcl
