// TFont: the font description, and its translation into a toolkit font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "surface_p.h"

// The toolkit's font engine and FreeType's transform, for SettleGlyphOutlines.
#if __has_include(<QtGui/private/qrawfont_p.h>) && __has_include(<ft2build.h>)
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>
#define VCL_SETTLE_GLYPH_OUTLINES 1
#endif

namespace vcl {

namespace {

// Rounds halves away from zero, as the Height/Size conversions do.
int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

TFont::TFont() = default;
TFont::~TFont() = default;

void TFont::Changed() {
    if (OnChange) OnChange(nullptr);
}

void TFont::set_Name(const std::string& v) {
    if (v == name_) return;
    name_ = v;
    Changed();
}

int TFont::get_Size() const {
    if (ppi_ <= 0) return 0;
    return RoundHalfAway(-static_cast<double>(height_) * 72.0 / ppi_);
}

void TFont::set_Size(int points) {
    const double pixels = static_cast<double>(points) * ppi_ / 72.0;
    if (!(std::fabs(pixels) <= MaxFontHeight)) return;
    set_Height(-RoundHalfAway(pixels));
}

void TFont::set_Height(int pixels) {
    if (pixels == height_) return;
    if (pixels < -MaxFontHeight || pixels > MaxFontHeight) return;
    height_ = pixels;
    Changed();
}

void TFont::set_Color(TColor v) {
    if (v == color_) return;
    color_ = v;
    Changed();
}

void TFont::set_Style(TFontStyles v) {
    if (v == style_) return;
    style_ = v;
    Changed();
}

void TFont::set_Pitch(TFontPitch v) {
    if (v == pitch_) return;
    pitch_ = v;
    Changed();
}

void TFont::set_PixelsPerInch(int v) {
    if (v == ppi_ || v <= 0) return;
    ppi_ = v;
    Changed();
}

void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    const bool differs = name_ != source.name_ || height_ != source.height_ || color_ != source.color_ ||
                         style_ != source.style_ || pitch_ != source.pitch_ || ppi_ != source.ppi_;
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    pitch_ = source.pitch_;
    ppi_ = source.ppi_;
    if (differs) Changed();
}

namespace {

QFont BuildQFont(const TFont& font) {
    QFont q;
    q.setFamilies(QStringList{QString::fromStdString(font.get_Name())});
    const TFontStyles style = font.get_Style();
    q.setBold(style.Contains(fsBold));
    q.setItalic(style.Contains(fsItalic));
    q.setUnderline(style.Contains(fsUnderline));
    q.setStrikeOut(style.Contains(fsStrikeOut));
    if (font.get_Pitch() == fpFixed) {
        q.setFixedPitch(true);
        q.setStyleHint(QFont::TypeWriter);
    }

    // Pixel sizes: the surface's pixels, never scaled by a screen resolution.
    int height = font.get_Height();
    if (height == 0) height = -RoundHalfAway(8.0 * font.get_PixelsPerInch() / 72.0);  // the default 8 points
    if (height < 0) {
        q.setPixelSize(std::max(1, -height));
        return q;
    }
    // A positive height is the cell (ascent + descent): measure the face at
    // that em size and scale the em size so that the cell comes out right.
    q.setPixelSize(std::max(1, height));
    const QFontMetrics fm(q);
    const int cell = fm.ascent() + fm.descent();
    if (cell > 0 && cell != height)
        q.setPixelSize(std::max(1, RoundHalfAway(static_cast<double>(height) * height / cell)));
    return q;
}

// The last few fonts translated on the GUI thread, with their metrics: text
// drawing measures and draws in the same font several times per call, and
// building a toolkit font with its metrics costs microseconds. Emptied when
// the installed fonts change or another application object takes over.
struct MeasuredText {
    int width;
    QRect ink;
    // The shaped glyphs, laid out once on first drawing; null until then.
    std::shared_ptr<const TextGlyphs> glyphs;
};

struct FontCacheEntry {
    std::string name;
    int height;
    std::uint32_t style;
    TFontPitch pitch;
    int ppi;
    QFont font;
    QFontMetrics metrics;
    int ascent = 0, lineHeight = 0;  // metrics.ascent() and height(), asked once
    // Texts measured in this font: a caption is measured several times per
    // drawing, the same few texts come back again and again (the numbers
    // of a scale, a value's text), and every measurement shapes the text
    // anew. Emptied when it grows beyond kTexts.
    std::unordered_map<std::string, MeasuredText> texts;
};

struct FontCache {
    std::vector<FontCacheEntry> entries;  // most recently used last
    QPointer<QCoreApplication> app;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

const FontCacheEntry* Cached(const TFont& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    FontCache& c = Cache();
    if (c.app != app) {
        // (The cache holds a GUI application only: asked once per application.)
        if (!qobject_cast<QGuiApplication*>(app)) return nullptr;
        c.entries.clear();
        c.app = app;
        QObject::connect(static_cast<QGuiApplication*>(app), &QGuiApplication::fontDatabaseChanged, app,
                         [] { Cache().entries.clear(); });
    }
    // The most recently used first: a drawing asks for one font many times.
    const std::uint32_t style = f.get_Style().Mask();
    for (auto it = c.entries.end(); it != c.entries.begin();) {
        --it;
        if (it->height == f.get_Height() && it->style == style && it->pitch == f.get_Pitch() &&
            it->ppi == f.get_PixelsPerInch() && it->name == f.get_Name()) {
            if (it + 1 != c.entries.end()) std::rotate(it, it + 1, c.entries.end());
            return &c.entries.back();
        }
    }
    constexpr std::size_t kEntries = 8;
    if (c.entries.size() >= kEntries) c.entries.erase(c.entries.begin());
    QFont q = BuildQFont(f);
    const QFontMetrics fm(q);
    c.entries.push_back(FontCacheEntry{f.get_Name(),
                                       f.get_Height(),
                                       style,
                                       f.get_Pitch(),
                                       f.get_PixelsPerInch(),
                                       q,
                                       fm,
                                       fm.ascent(),
                                       fm.height(),
                                       {}});
    return &c.entries.back();
}

}  // namespace

// A text's advance width and ink rectangle (relative to its baseline
// origin), from the font's cache entry when there is one.
static MeasuredText* Measured(FontCacheEntry* e, const std::string& text) {
    const auto it = e->texts.find(text);
    if (it != e->texts.end()) return &it->second;
    constexpr std::size_t kTexts = 512;
    if (e->texts.size() >= kTexts) e->texts.clear();
    const QString q = QString::fromStdString(text);
    return &e->texts
                .emplace(text, MeasuredText{e->metrics.horizontalAdvance(q), e->metrics.boundingRect(q), {}})
                .first->second;
}

// The advance width and ink of a text in a font without a cache entry.
static MeasuredText MeasureUncached(const TFont& font, const std::string& text) {
    const QFontMetrics fm(BuildQFont(font));
    const QString q = QString::fromStdString(text);
    return MeasuredText{fm.horizontalAdvance(q), fm.boundingRect(q), {}};
}

std::shared_ptr<const TextGlyphs> ShapedText(const TFont& font, const std::string& text) {
    FontCacheEntry* e = const_cast<FontCacheEntry*>(Cached(font));
    if (!e) return nullptr;
    MeasuredText* m = Measured(e, text);
    if (!m->glyphs) {
        // One line, laid out as drawText lays it out; the runs' origin is
        // the line's top, and the baseline goes where drawText puts it
        // (the font's rounded ascent below the top).
        auto g = std::make_shared<TextGlyphs>();
        QTextLayout layout(QString::fromStdString(text), e->font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        g->runs = layout.glyphRuns();
        for (const QGlyphRun& run : g->runs) g->faces.push_back(GlyphOutlineFace(run.rawFont()));
        g->baselineShift = e->metrics.ascent() - line.ascent();
        for (const QGlyphRun& run : g->runs) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                const QRectF r = raw.pathForGlyph(indexes[i]).boundingRect();
                if (!r.isEmpty()) g->outlines |= r.translated(positions[i] + QPointF(0, g->baselineShift));
            }
        }
        m->glyphs = std::move(g);
    }
    return m->glyphs;
}

#ifdef VCL_SETTLE_GLYPH_OUTLINES
namespace {
// FreeType's transform calls, looked up in the library the toolkit loaded
// (its faces are the ones to settle); null when there is none to find.
struct FreeTypeTransform {
    decltype(&FT_Get_Transform) get =
        reinterpret_cast<decltype(&FT_Get_Transform)>(dlsym(RTLD_DEFAULT, "FT_Get_Transform"));
    decltype(&FT_Set_Transform) set =
        reinterpret_cast<decltype(&FT_Set_Transform)>(dlsym(RTLD_DEFAULT, "FT_Set_Transform"));
};
}  // namespace

void* GlyphOutlineFace(const QRawFont& font) {
    if (!font.isValid()) return nullptr;
    const QFontEngine* engine = QRawFontPrivate::get(font)->fontEngine;
    if (!engine || engine->type() != QFontEngine::Freetype) return nullptr;
    return engine->handle();
}

void SettleGlyphOutlines(void* face) {
    static const FreeTypeTransform ft;
    if (!face || !ft.get || !ft.set) return;
    FT_Matrix matrix;
    FT_Vector delta;
    ft.get(static_cast<FT_Face>(face), &matrix, &delta);
    if (delta.x != 0 || delta.y != 0) ft.set(static_cast<FT_Face>(face), &matrix, nullptr);
}
#else
void* GlyphOutlineFace(const QRawFont&) { return nullptr; }
void SettleGlyphOutlines(void*) {}
#endif

int TextAdvance(const TFont& font, const std::string& text) {
    if (FontCacheEntry* e = const_cast<FontCacheEntry*>(Cached(font))) return Measured(e, text)->width;
    return MeasureUncached(font, text).width;
}

int FontAscent(const TFont& font) {
    if (const FontCacheEntry* e = Cached(font)) return e->ascent;
    return QFontMetrics(BuildQFont(font)).ascent();
}

int FontLineHeight(const TFont& font) {
    if (const FontCacheEntry* e = Cached(font)) return e->lineHeight;
    return QFontMetrics(BuildQFont(font)).height();
}

QRect TextInk(const TFont& font, const std::string& text) {
    if (FontCacheEntry* e = const_cast<FontCacheEntry*>(Cached(font))) return Measured(e, text)->ink;
    return MeasureUncached(font, text).ink;
}

QFont ToQFont(const TFont& font) {
    if (const FontCacheEntry* e = Cached(font)) return e->font;
    return BuildQFont(font);
}

QFontMetrics ToQFontMetrics(const TFont& font) {
    if (const FontCacheEntry* e = Cached(font)) return e->metrics;
    return QFontMetrics(BuildQFont(font));
}

}  // namespace vcl
