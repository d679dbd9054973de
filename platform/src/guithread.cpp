// The check that keeps controls on the GUI thread.
#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include "vcl/sysutils.h"

namespace vcl {

// Until an application object exists there is no GUI thread to compare with, so every thread
// passes.
bool InGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

bool CheckGuiThread(const char* where) {
    if (InGuiThread()) [[likely]]
        return true;
#ifdef NDEBUG
    qWarning("%s: called from a thread other than the GUI thread; ignored", where);
    return false;
#else
    // Unlike the warning in NDEBUG builds, qFatal ends the program, so callers see false only
    // there.
    qFatal("%s: called from a thread other than the GUI thread", where);
    return false;
#endif
}

}  // namespace vcl
