// Change stamps of canvases, the rectangle a text can cover, copies of
// several blocks at once, text drawn from cached glyphs, and scan lines used
// while the canvas's painter stays open.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <set>
#include <string>
#include <vector>

#include "test_graphics_util.h"
#include "vcl/graphics.h"

using namespace vcl;
using gtest_util::Noise;
using gtest_util::PixelAt;

namespace {

// Fetches the canvas on each call, so get_Canvas itself must leave the stamp unchanged.
std::uint64_t Stamp(TBitmap& b) { return b.get_Canvas()->get_ChangeStamp(); }

// The steps share one bitmap and run in order, so pen position, pen width and size carry over: the
// wide line starts at (10, 8), where the thin one ended.
TEST(ChangeStamp, EveryKindOfChangeGivesANewStampAndReadingNone) {
    TBitmap b;
    b.SetSize(20, 10);
    TCanvas* c = b.get_Canvas();
    struct Step {
        const char* what;
        std::function<void()> run;
        // Whether the step must give a new stamp. Settings such as pen position or clipping affect
        // later drawing but no pixels, so they count as no change.
        bool changes;
    };
    TBitmap other;
    other.SetSize(20, 10);
    // A scan line fetched through a const bitmap is a read; the non-const call hands out writable
    // memory and counts as a change even if nothing is written, since later writes cannot be
    // noticed. Setting the size again counts only when it differs.
    const Step steps[] = {
        {"read the stamp again", [] {}, false},
        {"fill", [&] { c->FillRect(TRect(0, 0, 5, 5)); }, true},
        {"move the pen", [&] { c->MoveTo(3, 3); }, false},
        {"line", [&] { c->LineTo(10, 8); }, true},
        {"wide line",
         [&] {
             c->get_Pen()->set_Width(3);
             c->LineTo(1, 1);
         },
         true},
        {"ellipse", [&] { c->Ellipse(0, 0, 8, 8); }, true},
        {"arc", [&] { c->Arc(0, 0, 8, 8, 0, 4, 8, 4); }, true},
        {"text", [&] { c->TextOut(1, 1, "x"); }, true},
        {"measure text",
         [&] {
             (void)c->TextWidth("abc");
             (void)c->TextBounds(0, 0, "abc");
         },
         false},
        {"read a scan line", [&] { (void)static_cast<const TBitmap&>(b).ScanLine(2); }, false},
        {"write access to a scan line", [&] { (void)b.ScanLine(2); }, true},
        {"clip",
         [&] {
             c->SetClipRect(TRect(0, 0, 4, 4));
             c->ResetClipRect();
         },
         false},
        {"copy out of it", [&] { BitBlt(other.get_Canvas(), 0, 0, 5, 5, c, 0, 0, SRCCOPY); }, false},
        {"copy into it", [&] { BitBlt(c, 0, 0, 5, 5, other.get_Canvas(), 0, 0, SRCCOPY); }, true},
        {"blocks into it",
         [&] {
             const TRect r(1, 1, 3, 3);
             BitBltBlocks(c, other.get_Canvas(), &r, 1);
         },
         true},
        {"stretch a picture onto it", [&] { c->StretchDraw(TRect(0, 0, 4, 4), &other); }, true},
        {"resize", [&] { b.SetSize(21, 10); }, true},
        {"same size again", [&] { b.SetSize(21, 10); }, false},
        {"pixel format", [&] { b.set_PixelFormat(pf24bit); }, true},
        {"assign", [&] { b.Assign(&other); }, true},
    };
    std::uint64_t before = Stamp(b);
    for (const Step& s : steps) {
        s.run();
        const std::uint64_t after = Stamp(b);
        if (s.changes)
            EXPECT_NE(after, before) << s.what;
        else
            EXPECT_EQ(after, before) << s.what;
        // Each step is judged against the stamp just before it, so one wrong step does not make
        // the following ones fail.
        before = after;
    }
}

TEST(ChangeStamp, NoTwoSurfacesShareAStamp) {
    std::set<std::uint64_t> seen;
    // Keeps the bitmaps alive, so that the stamps compared belong to surfaces existing side by
    // side.
    std::vector<std::unique_ptr<TBitmap>> bitmaps;
    for (int i = 0; i < 20; ++i) {
        bitmaps.push_back(std::make_unique<TBitmap>());
        bitmaps.back()->SetSize(4, 4);
        // insert reports false in second when the value is already in the set, which would mean a
        // shared stamp.
        EXPECT_TRUE(seen.insert(Stamp(*bitmaps.back())).second);
    }
    // Nor does a new bitmap reuse the stamp of one that is gone.
    const std::uint64_t old = Stamp(*bitmaps.front());
    // The freed memory may be handed to the next bitmap, so a stamp derived from an address could
    // come up again; this check rules that out.
    bitmaps.front().reset();
    TBitmap fresh;
    EXPECT_NE(Stamp(fresh), old);
}

// Every pixel that TextOut changes lies in TextBounds.
TEST(TextBounds, HoldsEveryPixelTheTextChanges) {
    // Letters such as W, f and j may reach past their advance width, more so in italics, and
    // accents rise high. Bounds taken from TextWidth and TextHeight alone could miss such pixels.
    const char* texts[] = {"50", "Wfj", "Ag", "ÅÇ", "a longer caption", "((|))", "VAVA"};
    struct Look {
        int height;
        TFontStyles style;
    };
    const Look looks[] = {{-11, {}}, {-19, {fsItalic}}, {-42, {fsBold, fsItalic}}, {-66, {fsItalic}}};
    for (const Look& look : looks)
        for (const char* text : texts) {
            TBitmap b;
            b.SetSize(600, 200);
            TCanvas* c = b.get_Canvas();
            c->get_Brush()->set_Color(clWhite);
            c->FillRect(TRect(0, 0, 600, 200));
            c->get_Font()->set_Height(look.height);
            c->get_Font()->set_Style(look.style);
            c->get_Font()->set_Color(clBlack);
            c->get_Brush()->set_Style(bsClear);  // the glyphs alone
            // Drawn well away from the edges, so ink to the left of or above the starting point
            // lands on the bitmap and is checked.
            c->TextOut(100, 50, text);
            const TRect r = c->TextBounds(100, 50, text);
            int inked = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 600; ++x) {
                    if (PixelAt(b, x, y) == clWhite) continue;
                    ++inked;
                    ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
                        << text << " height " << look.height << ": pixel " << x << "," << y;
                }
            // Guards against passing because no glyph was drawn.
            EXPECT_GT(inked, 0) << text;
        }
    TBitmap empty;
    // Empty text gives the zero rectangle, not an empty one placed at (5, 5).
    EXPECT_EQ(empty.get_Canvas()->TextBounds(5, 5, ""), TRect());
}

// TextOut draws the glyphs as laid out once and cached; they must be the
// toolkit's own drawText pixels, in both pixel formats.
TEST(TextOut, GivesTheToolkitsDrawTextPixels) {
    const char* texts[] = {"50", "Adfsafdfdf", "-12.5", "Wfj", "Åpgjy"};
    for (TPixelFormat format : {pfDevice, pf24bit})
        for (int height : {-11, -19, -42, -88})
            for (const char* text : texts) {
                TBitmap b;
                b.set_PixelFormat(format);
                b.SetSize(500, 150);
                TCanvas* c = b.get_Canvas();
                c->get_Font()->set_Height(height);
                c->get_Font()->set_Color(clNavy);
                c->get_Brush()->set_Color(clYellow);
                // The reference gets the matching pixel layout, three bytes with blue first or
                // four bytes, so that both sides blend glyph edges in the same kind of image.
                QImage ref(500, 150, format == pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32);
                // Twice each: the toolkit's first drawing of a glyph at a new
                // size may differ by a level of smoothing from later ones.
                for (int pass = 0; pass < 2; ++pass) {
                    // Both images are cleared in each pass; smoothed edges drawn over the previous
                    // pass would come out darker.
                    c->get_Brush()->set_Color(clWhite);
                    c->FillRect(TRect(0, 0, 500, 150));
                    c->get_Brush()->set_Color(clYellow);
                    c->TextOut(7, 9, text);
                    ref.fill(Qt::white);
                    // Lives for one pass, so it has finished with ref before the image is filled
                    // again or its pixels are read.
                    QPainter p(&ref);
                    p.setRenderHint(QPainter::TextAntialiasing, true);
                    QFont f(QString::fromStdString(c->get_Font()->get_Name()));
                    // Qt wants a positive pixel size, while the canvas takes character heights as
                    // negative numbers: -19 becomes 19.
                    f.setPixelSize(-height);
                    const QFontMetrics fm(f);
                    const QString q = QString::fromUtf8(text);
                    p.fillRect(QRect(7, 9, c->TextWidth(text), c->TextHeight(text)), QColor(255, 255, 0));
                    p.setFont(f);
                    p.setPen(QColor(0, 0, 128));
                    // drawText places the baseline, TextOut the top of the text, so the ascent is
                    // added to 9.
                    p.drawText(QPoint(7, 9 + fm.ascent()), q);
                }
                for (int y = 0; y < 150; ++y)
                    for (int x = 0; x < 500; ++x) {
                        const QRgb q = ref.pixel(x, y);
                        ASSERT_EQ(PixelAt(b, x, y), RGB(qRed(q), qGreen(q), qBlue(q)))
                            << text << " height " << height << " format " << format << " at " << x << ","
                            << y;
                    }
            }
}

TEST(BitBltBlocks, CopiesEachBlockAsBitBltWould) {
    for (TPixelFormat format : {pfDevice, pf24bit}) {
        TBitmap src, a, b;
        for (TBitmap* bmp : {&src, &a, &b}) {
            bmp->set_PixelFormat(format);
            bmp->SetSize(40, 30);
        }
        Noise(src, 11);
        Noise(a, 12);
        // The same seed as for a: both targets start out equal, and src differs from them, so a
        // pixel missed or copied in excess by one way shows up.
        Noise(b, 12);
        // Overlapping, touching, empty, reversed and partly outside blocks.
        const std::vector<TRect> blocks = {TRect(0, 0, 5, 5),    TRect(3, 3, 12, 7),   TRect(12, 7, 20, 9),
                                           TRect(8, 8, 8, 20),   TRect(30, 5, 25, 9),  TRect(35, 25, 50, 40),
                                           TRect(-5, 20, 3, 35), TRect(10, 10, 30, 28)};
        ASSERT_TRUE(
            BitBltBlocks(a.get_Canvas(), src.get_Canvas(), blocks.data(), static_cast<int>(blocks.size())));
        // The reference copies one block at a time in the same order. BitBlt takes a width and a
        // height, so the reversed block passes -5 and the empty one 0, and both functions must
        // treat these alike.
        for (const TRect& r : blocks)
            BitBlt(b.get_Canvas(), r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, src.get_Canvas(),
                   r.Left, r.Top, SRCCOPY);
        EXPECT_EQ(gtest_util::AllPixels(a), gtest_util::AllPixels(b)) << "format " << format;
    }
    TBitmap x;
    // A missing target is refused even with no blocks to copy; so is a missing block list with a
    // count of 1.
    EXPECT_FALSE(BitBltBlocks(nullptr, x.get_Canvas(), nullptr, 0));
    EXPECT_FALSE(BitBltBlocks(x.get_Canvas(), x.get_Canvas(), nullptr, 1));
}

// The painter stays open across scan-line access: drawing, writing through
// scan lines and drawing again all land, in order.
TEST(ScanLine, MixesWithDrawingWhileThePainterStaysOpen) {
    for (TPixelFormat format : {pfDevice, pf24bit}) {
        TBitmap b;
        b.set_PixelFormat(format);
        b.SetSize(10, 10);
        TCanvas* c = b.get_Canvas();
        c->get_Brush()->set_Color(clRed);
        c->FillRect(TRect(0, 0, 10, 10));
        // Read through the scan line while the painter is open, so the red fill must already have
        // reached the pixels.
        EXPECT_EQ(PixelAt(b, 4, 4), clRed);
        gtest_util::SetPixel(b, 4, 4, clBlue);
        c->get_Brush()->set_Color(clLime);
        // Leaves out (4, 4), so the blue written directly must survive: drawing on must not bring
        // back an older copy of the surface.
        c->FillRect(TRect(5, 5, 10, 10));
        c->get_Pen()->set_Color(clYellow);
        c->MoveTo(0, 9);
        // Paints columns 0 to 3 of the last row, as the end point of a thin line is left out.
        c->LineTo(4, 9);
        EXPECT_EQ(PixelAt(b, 4, 4), clBlue) << format;
        EXPECT_EQ(PixelAt(b, 6, 6), clLime) << format;
        EXPECT_EQ(PixelAt(b, 2, 9), clYellow) << format;
        EXPECT_EQ(PixelAt(b, 3, 3), clRed) << format;
    }
}

}  // namespace
