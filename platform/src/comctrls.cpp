// Track bars on a QSlider whose keys move by LineSize and PageSize while
// dragging moves by single positions.
#include <QKeyEvent>
#include <QSlider>

#include "vcl/comctrls.h"
#include "winwidget_p.h"

namespace vcl {

namespace {

// The slider's own single step stays 1 (dragging and the wheel go by
// positions); the keys use the track bar's line and page sizes, as a
// classic track bar: Right/Down and PageDown increase, Left/Up and PageUp
// decrease, Home and End go to the ends.
class TrackSlider : public QSlider {
public:
    TrackSlider() : QSlider(Qt::Horizontal) {
        setSingleStep(1);
        setPageStep(2);
        setTickPosition(QSlider::TicksBelow);
        setTickInterval(1);
        setFocusPolicy(Qt::StrongFocus);
    }
    int lineSize = 1;
    int pageSize = 2;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        int v = value();
        switch (e->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            v += lineSize;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            v -= lineSize;
            break;
        case Qt::Key_PageDown:
            v += pageSize;
            break;
        case Qt::Key_PageUp:
            v -= pageSize;
            break;
        case Qt::Key_Home:
            v = minimum();
            break;
        case Qt::Key_End:
            v = maximum();
            break;
        default:
            QSlider::keyPressEvent(e);
            return;
        }
        setValue(std::clamp(v, minimum(), maximum()));
        e->accept();
    }
};

TrackSlider* SliderOf(const TWinControl* c) { return static_cast<TrackSlider*>(c->impl()->widget.data()); }

std::unique_ptr<TWinControl::Impl> SliderImpl() {
    auto im = std::make_unique<TWinControl::Impl>(TWinControl::Impl::Native);
    im->widget = new TrackSlider();
    return im;
}

}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner, SliderImpl()) {
    TrackSlider* s = SliderOf(this);
    s->setRange(0, 10);
    s->setValue(0);
    ControlAccess::SetTabStopField(this, true);
    set_ParentColor(true);
    impl()->connections.push_back(QObject::connect(s, &QSlider::valueChanged, s, [this](int) {
        TNotifyEvent fn = onChange_;
        if (fn) SafeCall([&fn, this] { fn(this); });
    }));
    SetBounds(0, 0, 150, 45);
}

TTrackBar::~TTrackBar() { impl()->Disconnect(); }

int TTrackBar::get_Min() const { return SliderOf(this)->minimum(); }
void TTrackBar::set_Min(int v) { SliderOf(this)->setMinimum(v); }
int TTrackBar::get_Max() const { return SliderOf(this)->maximum(); }
void TTrackBar::set_Max(int v) { SliderOf(this)->setMaximum(v); }
int TTrackBar::get_Position() const { return SliderOf(this)->value(); }
void TTrackBar::set_Position(int v) { SliderOf(this)->setValue(v); }
int TTrackBar::get_LineSize() const { return SliderOf(this)->lineSize; }
void TTrackBar::set_LineSize(int v) { SliderOf(this)->lineSize = v; }
int TTrackBar::get_PageSize() const { return SliderOf(this)->pageSize; }

void TTrackBar::set_PageSize(int v) {
    TrackSlider* s = SliderOf(this);
    s->pageSize = v;
    s->setPageStep(v);  // clicking the groove pages by it
}

int TTrackBar::get_Frequency() const { return SliderOf(this)->tickInterval(); }
void TTrackBar::set_Frequency(int v) { SliderOf(this)->setTickInterval(v); }

TTrackBarOrientation TTrackBar::get_Orientation() const {
    return SliderOf(this)->orientation() == Qt::Horizontal ? trHorizontal : trVertical;
}

void TTrackBar::set_Orientation(TTrackBarOrientation v) {
    TrackSlider* s = SliderOf(this);
    s->setOrientation(v == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    // A vertical track bar has its minimum at the top.
    s->setInvertedAppearance(v == trVertical);
    s->setTickPosition(v == trHorizontal ? QSlider::TicksBelow : QSlider::TicksRight);
}

}  // namespace vcl
