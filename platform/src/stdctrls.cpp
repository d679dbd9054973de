// Labels (QLabel) and check boxes (QCheckBox).
#include <QCheckBox>
#include <QLabel>

#include "vcl/stdctrls.h"
#include "winwidget_p.h"

namespace vcl {

namespace {

std::unique_ptr<TWinControl::Impl> NativeImpl(QWidget* w) {
    auto im = std::make_unique<TWinControl::Impl>(TWinControl::Impl::Native);
    im->widget = w;
    return im;
}

// The cast is unchecked: it holds because each constructor below hands NativeImpl the very widget
// type that its accessor names. The result can be null, so later callers test it.
QLabel* LabelOf(const TWinControl* c) { return static_cast<QLabel*>(c->impl()->widget.data()); }
QCheckBox* BoxOf(const TWinControl* c) { return static_cast<QCheckBox*>(c->impl()->widget.data()); }

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner, NativeImpl(new QLabel())) {
    QLabel* l = LabelOf(this);
    // Without this the toolkit guesses the format, and a caption such as "<b>x</b>" would show as
    // bold x.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFocusPolicy(Qt::NoFocus);
    set_ParentColor(true);
    SetBounds(0, 0, 65, 13);
}

TLabel::~TLabel() = default;

void TLabel::set_Caption(const std::string& v) {
    caption_ = v;
    if (QLabel* l = LabelOf(this)) l->setText(QString::fromStdString(v));
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, NativeImpl(new QCheckBox())) {
    QCheckBox* b = BoxOf(this);
    ControlAccess::SetTabStopField(this, true);
    b->setFocusPolicy(Qt::StrongFocus);
    set_ParentColor(true);
    // Every toggle, by the user or by set_Checked, is a click.
    impl()->connections.push_back(QObject::connect(b, &QCheckBox::toggled, b, [this](bool) {
        // A local copy, so a handler that assigns OnClick does not replace the function being run.
        TNotifyEvent fn = get_OnClick();
        if (fn) SafeCall([&fn, this] { fn(this); });
    }));
    SetBounds(0, 0, 97, 17);
}

// The toggled handler captures `this` but its context is the widget, so it is cut off before this
// object goes.
TCheckBox::~TCheckBox() { impl()->Disconnect(); }

void TCheckBox::set_Caption(const std::string& v) {
    caption_ = v;
    // The toolkit reads "&" in this text as a shortcut mark: "&Run" answers Alt+R.
    if (QCheckBox* b = BoxOf(this)) b->setText(QString::fromStdString(v));
}

bool TCheckBox::get_Checked() const {
    QCheckBox* b = BoxOf(this);
    return b && b->isChecked();
}

// Setting the state the box already has emits no toggled, hence no OnClick.
void TCheckBox::set_Checked(bool v) {
    if (QCheckBox* b = BoxOf(this)) b->setChecked(v);
}

}  // namespace vcl
