// The Qt face holds the control's drawing while nobody can see its picture
// (a widget not yet polished, shown or resized; a Face made held) and draws
// once when the picture is wanted: the same picture and tick labels as a
// control that drew after every change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "velmor/GaugeQt.h"
#include "velmor/GaugeWidget.h"

using velmor::cls_VelmorGauge;
using velmor::GaugeWidget;
namespace GaugeQt = velmor::GaugeQt;

namespace {

// Counts the refreshes that draw (not those a batch defers) and reads the
// finished picture.
class CountingGauge : public cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;

    int bodies = 0;
    int pointers = 0;

    void Redraw() override {
        if (!get_Updating()) ++bodies;
        cls_VelmorGauge::Redraw();
    }
    void RedrawPointer() override {
        if (!get_Updating()) ++pointers;
        cls_VelmorGauge::RedrawPointer();
    }

    std::vector<std::uint8_t> Picture() const {
        const vcl::TBitmap* b = get_AntiAliased() ? FOutputBmp : FComposeBmp;
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < b->get_Height(); ++y) {
            const std::uint8_t* row = b->ScanLine(y);
            bytes.insert(bytes.end(), row, row + std::ptrdiff_t{3} * b->get_Width());
        }
        return bytes;
    }
};

QPalette Dark() {
    QPalette p(QColor(60, 63, 65), QColor(43, 43, 43));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    return p;
}

// Settings of every kind: a look, a palette, a value, a text, a new size.
void Configure(GaugeQt::Face& face, cls_VelmorGauge& gauge) {
    face.setLook(GaugeQt::Flat);
    face.FollowPalette(Dark(), true);
    face.setValue(64);
    face.setCaption(QStringLiteral("kPa"));
    face.setNumMainTicks(5);
    gauge.SetBounds(0, 0, 320, 260);
}

TEST(GaugeDrawingHold, AHeldFaceDrawsOnceWhenReleasedTheSamePictureAsDrawingAllAlong) {
    struct Release {
        const char* name;
        std::function<void(const GaugeQt::Face&)> release;
    };
    const Release releases[] = {
        {"ReleaseDrawing", [](const GaugeQt::Face& f) { f.ReleaseDrawing(); }},
        {"tickLabelList", [](const GaugeQt::Face& f) { (void)f.tickLabelList(); }},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.name);
        CountingGauge plain(nullptr);
        GaugeQt::Face plainFace(plain);
        Configure(plainFace, plain);
        ASSERT_GT(plain.bodies, 1) << "a control that is not held draws for each change";
        CountingGauge held(nullptr);
        GaugeQt::Face face(held, true);
        Configure(face, held);
        EXPECT_TRUE(face.drawingHeld());
        EXPECT_EQ(held.bodies, 0);
        EXPECT_EQ(held.pointers, 0);
        r.release(face);
        EXPECT_FALSE(face.drawingHeld());
        EXPECT_EQ(held.bodies, 1) << "the settings since drawn at once";
        EXPECT_EQ(held.Picture(), plain.Picture());
        EXPECT_EQ(face.tickLabelList(), plainFace.tickLabelList());
        // From then on every change draws, and a second release does nothing.
        face.setValue(20);
        plainFace.setValue(20);
        EXPECT_EQ(held.bodies, 1);
        EXPECT_EQ(held.pointers, 2);
        face.ReleaseDrawing();
        EXPECT_EQ(held.bodies, 1);
        EXPECT_EQ(held.Picture(), plain.Picture());
    }
}

void Configure(GaugeWidget& w) {
    w.setLook(GaugeWidget::Flat);
    w.setPalette(Dark());
    w.setValue(64);
    w.setCaption(QStringLiteral("kPa"));
    w.setNumMainTicks(5);
}

QImage Picture(GaugeWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(GaugeDrawingHold, AWidgetDrawsAtItsRealSizeWhenItsPictureIsWanted) {
    const QSize size(320, 260);
    // Drawing all along: gauge() ends the hold at once.
    GaugeWidget reference;
    (void)reference.gauge();
    Configure(reference);
    reference.resize(size);
    const QImage expected = Picture(reference);
    const QList<velmor::GaugeTickLabel> labels = reference.tickLabelList();
    ASSERT_EQ(expected.size(), size);
    ASSERT_FALSE(labels.isEmpty());

    struct Way {
        const char* name;
        std::function<void(GaugeWidget& w, QWidget& window)> want;
    };
    const Way ways[] = {
        {"grabbed unshown", [size](GaugeWidget& w, QWidget&) { w.resize(size); }},
        {"shown in a layout",
         [size](GaugeWidget& w, QWidget& window) {
             auto* column = new QVBoxLayout(&window);
             column->setContentsMargins(0, 0, 0, 0);
             column->addWidget(&w);
             window.resize(size);
             window.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
         }},
        {"shown, then resized",
         [size](GaugeWidget& w, QWidget&) {
             w.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
             w.resize(size);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget window;
        auto w = std::make_unique<GaugeWidget>();
        Configure(*w);
        way.want(*w, window);
        EXPECT_EQ(Picture(*w), expected);
        EXPECT_EQ(w->tickLabelList(), labels);
        EXPECT_EQ(QSize(w->gauge()->get_Width(), w->gauge()->get_Height()), size);
        w.reset();
    }
}

}  // namespace
