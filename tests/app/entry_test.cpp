// The entry sequence's guard and the display check in front of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "Entry.h"
#include "vcl/types.h"

namespace {

// What the reporting callback saw: how often it ran, the last message, and whether the exception
// was a vcl::Exception. The defaults stand for a callback that never ran.
struct Reported {
    int calls = 0;
    std::string message;
    bool platformException = false;
};

// Runs the body under RunGuarded and returns the record, while the guard's return value goes out
// through `result`. Callers preset that to -1, so the 0 they expect must have come from the guard.
Reported RunAndRecord(const std::function<void()>& body, int* result) {
    Reported r;
    *result = RunGuarded(body, [&r](const std::exception& e) {
        ++r.calls;
        r.message = e.what();
        // The callback receives a std::exception reference, so only the dynamic type tells the
        // platform's exception from others.
        r.platformException = dynamic_cast<const vcl::Exception*>(&e) != nullptr;
    });
    return r;
}

TEST(RunGuarded, PlatformExceptionsAreReportedWithTheirMessage) {
    int result = -1;
    const Reported r = RunAndRecord([] { throw vcl::Exception("Form description broken"); }, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.platformException);
    EXPECT_EQ(r.message, "Form description broken");
}

TEST(RunGuarded, OtherExceptionsBecomeAnEmptyPlatformException) {
    // Three kinds of throw: a standard exception with a text, one of another standard type, and an
    // int that is no exception object at all. Each must arrive as the same empty report.
    const std::function<void()> bodies[] = {
        [] { throw std::runtime_error("not shown"); },
        [] { throw std::bad_cast(); },
        [] { throw 42; },
    };
    for (const auto& body : bodies) {
        int result = -1;
        const Reported r = RunAndRecord(body, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(r.calls, 1);
        EXPECT_TRUE(r.platformException);
        // The text "not shown" of the first body must not get through.
        EXPECT_EQ(r.message, "");
    }
}

TEST(RunGuarded, ANormalRunReportsNothing) {
    int result = -1;
    bool ran = false;
    const Reported r = RunAndRecord([&ran] { ran = true; }, &result);
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(r.calls, 0);
}

// Sets the three display variables for the lifetime of the object and puts
// the old values back afterwards.
class DisplayEnvironment {
public:
    DisplayEnvironment(const char* display, const char* wayland, const char* qpa) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // Copied into a string, because the pointer from getenv may go stale once setenv or
            // unsetenv changes the variable.
            if (old) saved_[i] = old;
        }
        Put(0, display);
        Put(1, wayland);
        Put(2, qpa);
    }
    ~DisplayEnvironment() {
        // A variable that was unset before is removed again and not left as an empty string; the
        // optional keeps these two states apart.
        for (int i = 0; i < 3; ++i) Put(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    // Null means unset; an empty string is set as such, which the HasDisplay cases need.
    static void Put(int i, const char* v) {
        if (v)
            setenv(kNames[i], v, 1);
        else
            unsetenv(kNames[i]);
    }
    static constexpr const char* kNames[3] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::optional<std::string> saved_[3];
};

TEST(HasDisplay, AnyOfTheThreeVariablesCounts) {
    // The second case sets all three to empty strings and still expects false: an empty variable
    // counts like a missing one. The last three set one variable each, so every one is shown to be
    // enough by itself.
    struct Case {
        const char *display, *wayland, *qpa;
        bool expected;
    } const cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {":0", nullptr, nullptr, true},        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
    };
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so each case starts from the original environment.
        DisplayEnvironment env(c.display, c.wayland, c.qpa);
        EXPECT_EQ(HasDisplay(), c.expected) << (c.display ? c.display : "-") << " "
                                            << (c.wayland ? c.wayland : "-") << " " << (c.qpa ? c.qpa : "-");
    }
}

TEST(NoDisplayMessage, NamesTheProblemAndTheVirtualServerWay) {
    const std::string m = NoDisplayMessage("velmor-gauge-demo");
    // The whole text is streamed on failure, since find alone would only show that a part is
    // missing.
    EXPECT_NE(m.find("no display"), std::string::npos) << m;
    EXPECT_NE(m.find("DISPLAY"), std::string::npos) << m;
    EXPECT_NE(m.find("xvfb-run -a velmor-gauge-demo"), std::string::npos) << m;
}

}  // namespace
