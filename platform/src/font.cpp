// TFont: the font description, and its translation into a toolkit font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "surface_p.h"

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

void TFont::set_Size(int points) { set_Height(-RoundHalfAway(static_cast<double>(points) * ppi_ / 72.0)); }

void TFont::set_Height(int pixels) {
    if (pixels == height_) return;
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

QFont ToQFont(const TFont& font) {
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

}  // namespace vcl
