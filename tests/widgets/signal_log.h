// Records every signal that a QObject's own class declares, as
// "name(argument, ...)" strings in a set, so that a test can compare what an
// action emitted with what it should have emitted.
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SignalLog {
public:
    explicit SignalLog(QObject* object) {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies_.push_back(std::make_unique<QSignalSpy>(object, m));
        }
    }

    // What was emitted since the last call (a signal emitted twice appears
    // as "name(...) x2"), and forgets it.
    std::set<std::string> Take() {
        std::set<std::string> out;
        for (auto& spy : spies_) {
            if (spy->isEmpty()) continue;
            const QList<QVariant> args = spy->first();
            QStringList texts;
            for (const QVariant& a : args) texts << a.toString();
            std::string entry = spy->signal().toStdString();
            entry = entry.substr(0, entry.find('(')) + "(" + texts.join(", ").toStdString() + ")";
            if (spy->count() > 1) entry += " x" + std::to_string(spy->count());
            out.insert(entry);
            spy->clear();
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};
