// Collects the warnings (or the messages of another type) that Qt's message
// handler is given while it lives, so that a test can count what an action
// warned.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class WarningLog {
public:
    explicit WarningLog(QtMsgType kept = QtWarningMsg) : kept_(kept) {
        current_ = this;
        previous_ = qInstallMessageHandler(&Handler);
    }
    ~WarningLog() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // What was warned since the last call, and forgets it.
    QStringList Take() {
        QStringList out;
        out.swap(messages_);
        return out;
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (current_ && type == current_->kept_) current_->messages_ << message;
    }
    static inline WarningLog* current_ = nullptr;
    QtMsgType kept_;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};
