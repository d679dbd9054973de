// Entry point of the demonstration window.
#include <cstdio>
#include <exception>

#include "Entry.h"
#include "Unit1.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
    // Without a display the toolkit would abort with a terse message; say
    // plainly what is missing and how to run the program anyway.
    if (!HasDisplay()) {
        std::fputs(NoDisplayMessage(argc > 0 ? argv[0] : "velmor-gauge-demo").c_str(), stderr);
        return 2;
    }
    // vcl::Application is the platform's process-wide application object.
    return RunGuarded(
        [] {
            vcl::Application->Initialize();
            // The demo shows what escapes an event handler in a message box.
            vcl::Application->set_OnException(
                [](vcl::TObject*, const std::exception& e) { vcl::Application->ShowException(e); });
            vcl::Application->set_MainFormOnTaskBar(true);
            vcl::Application->CreateForm(Form1);
            vcl::Application->Run();
        },
        [](const std::exception& e) { vcl::Application->ShowException(e); });
}
