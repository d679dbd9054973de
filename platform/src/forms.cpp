// Forms (top-level HostWidgets) and the application object.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtGlobal>
#include <cstdio>

#include "vcl/forms.h"
#include "winwidget_p.h"

namespace vcl {

// Never deleted: the forms it owns may hold widgets that must not be
// destroyed after the toolkit's application object is gone at exit.
TApplication* Application = new TApplication(nullptr);

struct FormAccess {
    static void DoShow(TForm* f) { f->DoShow(); }
};

namespace {

TApplication* g_running = nullptr;  // the application whose Run loop is active

struct FormImpl : TWinControl::Impl {
    FormImpl() : Impl(Own) { widget = new HostWidget(this); }

    bool IsTopLevel() const override { return true; }

    void Shown() override {
        auto* form = static_cast<TForm*>(control);
        ControlAccess::SetVisibleFlag(form, true);
        SafeCall([form] { FormAccess::DoShow(form); });
    }

    void Hidden() override { ControlAccess::SetVisibleFlag(control, false); }

    void Closed() override {
        auto* form = static_cast<TForm*>(control);
        ControlAccess::SetVisibleFlag(form, false);
        if (g_running && g_running->get_MainForm() == form) QCoreApplication::exit(0);
    }
};

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<FormImpl>()) {
    ControlAccess::SetVisibleFlag(this, false);
    set_ParentFont(false);
    set_ParentColor(false);
    set_ParentShowHint(false);
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    // The components go while the form is still a form.
    DestroyComponents();
    if (impl()->widget) impl()->widget->hide();
}

void TForm::set_Caption(const std::string& v) {
    caption_ = v;
    if (impl()->widget) impl()->widget->setWindowTitle(QString::fromStdString(v));
}

int TForm::get_ClientWidth() const { return get_Width(); }
void TForm::set_ClientWidth(int v) { set_Width(v); }
int TForm::get_ClientHeight() const { return get_Height(); }
void TForm::set_ClientHeight(int v) { set_Height(v); }

void TForm::Show() {
    set_Visible(true);
    // Bring it to the front (the offscreen platform has no front).
    QWidget* w = impl()->widget;
    if (w && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w->raise();
        w->activateWindow();
    }
}

void TForm::Hide() { set_Visible(false); }

void TForm::Close() {
    if (QWidget* w = impl()->widget) w->close();
}

void TForm::DoShow() {
    if (onShow_) onShow_(this);
}

// ---- TApplication ----------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    DestroyComponents();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    if (QCoreApplication::instance()) return;
    // The toolkit keeps references to argc and argv for its lifetime.
    static int argc = 1;
    static char name[] = "velmor-gauge-demo";
    static char* argv[] = {name, nullptr};
    // A program built on this layer alone has no use for the GLib main
    // loop, and Qt's own Unix event loop takes less work per wake-up: a
    // 100 Hz timer that repaints a little at each tick costs about half a
    // percent of a core less. A QT_NO_GLIB already in the environment is left as it is (set
    // but empty, it keeps GLib).
    const bool chooseLoop = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (chooseLoop) qputenv("QT_NO_GLIB", "1");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    // Programs started from here choose their own loop.
    if (chooseLoop) qunsetenv("QT_NO_GLIB");
}

void TApplication::Run() {
    Initialize();
    if (!mainForm_) return;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app) app->setQuitOnLastWindowClosed(false);
    mainForm_->Show();
    if (app && mainForm_->get_Visible()) {
        TApplication* outer = g_running;
        g_running = this;
        QApplication::exec();
        g_running = outer;
    }
    // The main form has closed: the forms and their components go.
    DestroyComponents();
    mainForm_ = nullptr;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate() {
    if (g_running == this) QCoreApplication::exit(0);
}

void TApplication::HandleException(const std::exception& e) {
    if (onException_) {
        onException_(this, e);
        return;
    }
    qCritical("Exception in an event handler: %s", e.what());
}

void TApplication::ShowException(const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", e.what());
        return;
    }
    QString title = QString::fromStdString(title_);
    if (title.isEmpty()) title = QCoreApplication::applicationName();
    QWidget* parent = nullptr;
    if (mainForm_ && mainForm_->get_Visible()) parent = mainForm_->impl()->widget;
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vcl
