// Forms and the application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "warning_log.h"

using namespace vcl;

namespace {

// Checks forms and the application object against the Qt windows behind them. The form tests set a
// caption, find the top-level widget by that title, change one side and read the other. The
// application tests follow ownership, the main loop and the route of an exception out of an event
// handler. Two of them set OnException on the global Application and clear it again before they
// end, because the logging test needs to start without a handler. Timers do the work that has to
// happen while a modal box or the main loop is running.
QWidget* WindowTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title) return w;
    return nullptr;
}

// Owned by the component passed in, so its destructor shows that the owner really destroyed what
// it owns. The flag must outlive the probe, which writes through the pointer at the end.
struct Probe : TComponent {
    Probe(TComponent* o, bool* gone) : TComponent(o), gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    bool* gone_;
};

TEST(Forms, CaptionClientSizePositionAndFontReachTheWindow) {
    TForm form(nullptr);
    form.set_Caption("Velmor Forms Test");
    form.set_ClientWidth(623);
    form.set_ClientHeight(605);
    form.set_Left(12);
    form.set_Top(34);
    // The lookup succeeds before Show, so the window already exists and has its title while still
    // hidden.
    QWidget* w = WindowTitled("Velmor Forms Test");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(form.get_Visible());
    EXPECT_FALSE(w->isVisible());
    form.Show();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(623, 605));
    EXPECT_EQ(form.get_ClientWidth(), 623);
    EXPECT_EQ(form.get_ClientHeight(), 605);
    EXPECT_EQ(form.get_ClientRect(), TRect(0, 0, 623, 605));
    EXPECT_EQ(w->pos(), QPoint(12, 34));
    EXPECT_FALSE(form.get_ParentFont());
    EXPECT_EQ(w->font().pixelSize(), 11);  // "Tahoma" 8 pt at 96 dpi
    form.get_Font()->set_Size(14);
    // 14 pt at 96 dpi is 14 * 96 / 72 = 18.67 pixels, rounded to 19. The form's font object is
    // changed in place, so the window has to follow without a new font being assigned.
    EXPECT_EQ(w->font().pixelSize(), 19);
    // A shown window takes a new client size and position from the setters.
    form.set_ClientWidth(723);
    form.set_ClientHeight(505);
    form.set_Left(40);
    // Lets pending resize and move events arrive before both sides are compared.
    QApplication::processEvents();
    EXPECT_EQ(form.get_ClientWidth(), 723);
    EXPECT_EQ(form.get_ClientHeight(), 505);
    EXPECT_EQ(w->size(), QSize(723, 505));
    EXPECT_EQ(form.get_Left(), 40);
    form.Hide();
    EXPECT_FALSE(w->isVisible());
}

TEST(Forms, OnShowRunsAtEachShow) {
    TForm form(nullptr);
    form.set_Caption("OnShow test window");
    std::vector<bool> visibleAtShow;
    // Records Visible from inside the handler; the loop at the end requires it to be true already
    // when OnShow runs.
    form.set_OnShow([&](TObject* s) {
        EXPECT_EQ(s, &form);
        visibleAtShow.push_back(form.get_Visible());
    });
    form.Show();
    form.Show();  // already shown: no second OnShow
    EXPECT_EQ(visibleAtShow.size(), 1u);
    form.Hide();
    form.set_Visible(true);
    EXPECT_EQ(visibleAtShow.size(), 2u);
    form.Close();
    EXPECT_FALSE(form.get_Visible());
    // Close only hid the form, so it can be shown again, and that counts as a new show.
    form.Show();
    EXPECT_EQ(visibleAtShow.size(), 3u);
    // Shown and hidden by the toolkit directly: Visible follows.
    QWidget* w = WindowTitled("OnShow test window");
    ASSERT_NE(w, nullptr);
    w->hide();
    EXPECT_FALSE(form.get_Visible());
    w->show();
    EXPECT_TRUE(form.get_Visible());
    EXPECT_EQ(visibleAtShow.size(), 4u);
    for (bool v : visibleAtShow) EXPECT_TRUE(v);
}

TEST(Forms, WindowResizeReachesTheControlsAndRealignsChildren) {
    TForm form(nullptr);
    form.set_Caption("Resized by the window system");
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(&form);
    panel->set_Parent(&form);
    panel->set_Align(alClient);
    form.Show();
    QWidget* w = WindowTitled("Resized by the window system");
    ASSERT_NE(w, nullptr);
    w->resize(400, 250);  // as the window system would
    // Runs the event loop until the resize has reached the form, for at most five seconds, since
    // the event may arrive late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.get_Width() == 400; }, 5000));
    EXPECT_EQ(form.get_Height(), 250);
    // Nothing resizes the panel directly; it gets 400 x 250 only because alClient is applied again
    // after the form changes.
    EXPECT_EQ(panel->get_BoundsRect(), TRect(0, 0, 400, 250));
}

TEST(Application, CreateFormMakesTheFirstFormTheMainFormAndOwnsIt) {
    // On the heap, so that the test can delete it and still read the flag afterwards.
    auto* app = new TApplication(nullptr);
    TForm* first = nullptr;
    TForm* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_EQ(app->get_MainForm(), first);
    EXPECT_EQ(first->get_Owner(), app);
    EXPECT_EQ(app->get_ComponentCount(), 2);
    app->set_MainFormOnTaskBar(true);
    EXPECT_TRUE(app->get_MainFormOnTaskBar());
    bool gone = false;
    // Hung on the second form, so the flag needs the whole chain: the application destroys a form
    // that is not the main one, and that form destroys the probe.
    new Probe(second, &gone);
    delete app;
    EXPECT_TRUE(gone);
}

TEST(Application, RunShowsTheMainFormAndReturnsWhenItCloses) {
    TApplication app(nullptr);
    app.Initialize();  // an application object exists already: nothing to do
    TForm* form = nullptr;
    app.CreateForm(form);
    bool formGone = false;
    new Probe(form, &formGone);
    int shows = 0;
    form->set_OnShow([&](TObject*) {
        ++shows;
        // Close from inside the loop, once it runs.
        QTimer::singleShot(20, [form] { form->Close(); });
    });
    app.Run();
    EXPECT_EQ(shows, 1);
    // The platform destroys the forms when the loop ends.
    EXPECT_TRUE(formGone);
    EXPECT_EQ(app.get_MainForm(), nullptr);
    EXPECT_EQ(app.get_ComponentCount(), 0);
}

TEST(Application, ShowExceptionShowsTheMessageInAMessageBox) {
    QString seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is modal: a timer inside its loop reads and closes it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                // Text and icon are read before accept, which ends the modal loop and lets
                // ShowException return.
                seen = box->text();
                icon = box->icon();
                box->accept();
            }
        }
    });
    poll.start();
    // Blocks until the box is closed, so the timer has to be running already. The Korean text
    // checks that the message is decoded as UTF-8.
    Application->ShowException(Exception("Cannot open \"x.bmp\": 안녕"));
    poll.stop();
    EXPECT_EQ(seen, QString::fromUtf8("Cannot open \"x.bmp\": 안녕"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// True when a message box is on screen (it is then closed).
bool CloseMessageBoxes() {
    bool seen = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            seen = true;
            box->accept();
        }
    return seen;
}

TEST(Application, ExceptionInAnEventHandlerIsLoggedAndTheProgramGoesOn) {
    ASSERT_FALSE(Application->get_OnException());
    TForm form(nullptr);
    form.set_OnShow([](TObject*) { throw Exception("from OnShow"); });
    bool box = false;
    QTimer poll;
    poll.setInterval(10);
    // CloseMessageBoxes comes first on purpose: with the operands swapped, a true flag would cut
    // the call short and a later modal box would stay open.
    QObject::connect(&poll, &QTimer::timeout, [&] { box = CloseMessageBoxes() || box; });
    poll.start();
    WarningLog log(QtCriticalMsg);
    EXPECT_NO_THROW(form.Show());
    // Gives the 10 ms timer a few ticks to find a box that opens after Show has returned.
    QTest::qWait(30);
    poll.stop();
    EXPECT_FALSE(box);
    EXPECT_EQ(log.Take(), QStringList{"Exception in an event handler: from OnShow"});
    EXPECT_TRUE(form.get_Visible());
}

TEST(Application, OnExceptionReceivesWhatEscapesAnEventHandler) {
    struct Case {
        std::function<void()> raise;
        std::string message;
    };
    // The thrown int has no message to pass on, so the handler still gets a std::exception, with
    // an empty what().
    const Case cases[] = {
        {[] { throw Exception("from OnShow"); }, "from OnShow"},
        {[] { throw std::runtime_error("standard"); }, "standard"},
        {[] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> seen;
        TObject* sender = nullptr;
        Application->set_OnException([&](TObject* s, const std::exception& e) {
            sender = s;
            seen.emplace_back(e.what());
        });
        TForm form(nullptr);
        form.set_OnShow([&c](TObject*) { c.raise(); });
        WarningLog log(QtCriticalMsg);
        EXPECT_NO_THROW(form.Show());
        // Cleared before the checks, because the handler refers to locals of this round of the
        // loop.
        Application->set_OnException(nullptr);
        EXPECT_EQ(seen, std::vector<std::string>{c.message});
        // The sender is the application object, not the form whose handler threw.
        EXPECT_EQ(sender, Application);
        EXPECT_TRUE(log.Take().isEmpty());
    }
}

TEST(Application, AProgramCanShowWhatEscapesInAMessageBox) {
    // What the demo does: OnException opens ShowException's message box.
    Application->set_OnException([](TObject*, const std::exception& e) { Application->ShowException(e); });
    TForm form(nullptr);
    form.set_OnShow([](TObject*) { throw Exception("from OnShow"); });
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seen = box->text();
                box->accept();
            }
    });
    poll.start();
    // The box opens inside this call and holds it up until the timer accepts the box.
    EXPECT_NO_THROW(form.Show());
    poll.stop();
    Application->set_OnException(nullptr);
    EXPECT_EQ(seen, QString("from OnShow"));
}

}  // namespace
