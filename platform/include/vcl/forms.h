// Forms (top-level windows) and the application object.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// A top-level window. Left/Top are its position on the screen; ClientWidth
// and ClientHeight its inner size, which is also its Width and Height (the
// window system's frame is not counted). OnShow runs each time the form
// becomes visible, before it appears. A new form is hidden, 320 x 240, with
// its own font (ParentFont off) and colour clBtnFace.
class VCL_API TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string get_Caption() const { return caption_; }
    void set_Caption(const std::string& v);
    int get_ClientWidth() const;
    void set_ClientWidth(int v);
    int get_ClientHeight() const;
    void set_ClientHeight(int v);
    TNotifyEvent get_OnShow() const { return onShow_; }
    void set_OnShow(TNotifyEvent v) { onShow_ = std::move(v); }

    void Show();
    void Hide();
    // Closes the window; closing the main form ends Application->Run.
    void Close();

protected:
    // Runs OnShow; called by the platform whenever the window is shown.
    virtual void DoShow();

private:
    friend struct FormAccess;
    std::string caption_;
    TNotifyEvent onShow_;
};

// Receives an exception that escaped an event handler.
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// The application object: owns the forms it creates and runs the message loop.
class VCL_API TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Prepares the toolkit (creates its application object when the process
    // has none yet).
    void Initialize();
    bool get_MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void set_MainFormOnTaskBar(bool v) { mainFormOnTaskBar_ = v; }
    // Creates a form owned by the application; the first form created
    // becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        if (!mainForm_) mainForm_ = reference;
    }
    TForm* get_MainForm() const { return mainForm_; }
    // Shows the main form and runs the message loop until it is closed;
    // then destroys the forms (and so all their components).
    void Run();
    // Processes the pending events once and returns.
    void ProcessMessages();
    void Terminate();
    // Reports an exception's message to the user in a modal message box
    // (critical icon, titled with Title or else the program's name); without
    // a widget application object the message goes to standard error.
    void ShowException(const std::exception& e);
    // What becomes of an exception that escapes an event handler called by
    // the toolkit (see TWinControl): OnException receives it when set (a
    // program that wants a message box sets ShowException there); otherwise
    // its message is logged with qCritical and the program goes on. Library
    // code never opens a dialog of its own accord.
    TExceptionEvent get_OnException() const { return onException_; }
    void set_OnException(TExceptionEvent v) { onException_ = std::move(v); }
    // Hands `e` to OnException, or logs it as described there.
    void HandleException(const std::exception& e);
    std::string get_Title() const { return title_; }
    void set_Title(const std::string& v) { title_ = v; }

private:
    TForm* mainForm_ = nullptr;
    bool mainFormOnTaskBar_ = false;
    std::string title_;
    TExceptionEvent onException_;
};

// The process's application object.
extern VCL_API TApplication* Application;

}  // namespace vcl
