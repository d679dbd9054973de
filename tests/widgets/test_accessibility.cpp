// GaugeWidget for assistive technology: role, name, description, value
// interface and the value-change events.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "GaugeAccessible.h"
#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

// Records the accessibility events of one object while it lives.
class AccessibleEvents {
public:
    // Only one recorder can work at a time: log_ is a single static pointer, so a second instance
    // would take over the events, and its destructor would leave the first recording nothing.
    explicit AccessibleEvents(QObject* object) {
        target_ = object;
        log_ = this;
        // Qt passes events on only while assistive technology is active,
        // which the test platform never is: the widget's events are taken
        // where it sends them.
        previous_ = velmor::gaugeAccessibleUpdate;
        velmor::gaugeAccessibleUpdate = &Handler;
    }
    // Puts back the function found at construction, so that tests later in the same process send
    // their events as before.
    ~AccessibleEvents() {
        velmor::gaugeAccessibleUpdate = previous_;
        log_ = nullptr;
    }
    // A copy's destructor would restore the hook and clear log_ while the original is still
    // recording.
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // In the order sent; a NaN value arrives here as an invalid QVariant.
    std::vector<QVariant> values;            // of the value-change events
    std::vector<QAccessible::Event> others;  // the other events' types

private:
    // Static because the hook is a plain function pointer, so the instance is reached through
    // log_. Events of other objects are dropped, and nothing is forwarded to previous_. The
    // downcast relies on the event's type being ValueChanged.
    static void Handler(QAccessibleEvent* e) {
        if (!log_ || e->object() != log_->target_) return;
        if (e->type() == QAccessible::ValueChanged)
            log_->values.push_back(static_cast<QAccessibleValueChangeEvent*>(e)->value());
        else
            log_->others.push_back(e->type());
    }
    static inline AccessibleEvents* log_ = nullptr;
    QObject* target_ = nullptr;
    velmor::AccessibleUpdate previous_ = nullptr;
};

TEST(GaugeAccessibility, ADialNamedByItsCaptionDescribedByItsBand) {
    GaugeWidget w;
    w.setCaption("Speed");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dial);
    EXPECT_EQ(a->text(QAccessible::Name), "Speed");
    // An explicit accessible name wins over the caption, which stays set.
    w.setAccessibleName("Engine speed");
    EXPECT_EQ(a->text(QAccessible::Name), "Engine speed");

    struct Case {
        double value;
        const char* description;
    };
    // The same interface is asked after each change, so the description has to follow the current
    // value. NaN lies in no band and has a text of its own.
    const Case cases[] = {
        {10, "low"}, {50, "mid"}, {95, "high"}, {std::numeric_limits<double>::quiet_NaN(), "no value"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        w.setValue(c.value);
        EXPECT_EQ(a->text(QAccessible::Description), c.description);
    }
}

TEST(GaugeAccessibility, WithABandListTheDescriptionIsTheBandsName) {
    GaugeWidget w;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    AccessibleEvents events(&w);
    // The second band has no name and nothing covers values above 90, which gives the two fallback
    // texts below: 50 reads as "band 2", counted from 1, and 95 as "no band".
    w.setBands({QVariantMap{{"from", 0.0}, {"to", 20.0}, {"color", "red"}, {"name", "LoLo"}},
                QVariantMap{{"from", 20.0}, {"to", 80.0}, {"color", "green"}},
                QVariantMap{{"from", 80.0}, {"to", 90.0}, {"color", "orange"}, {"name", "Hi"}}});
    EXPECT_FALSE(events.others.empty()) << "a new list changes the description";
    struct Case {
        double value;
        const char* description;
    };
    // Neighbouring rows lie in different places, because each step must change the description to
    // be announced.
    const Case cases[] = {{50, "band 2"}, {85, "Hi"}, {95, "no band"}, {10, "LoLo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Emptied first, so that an event found below belongs to this value.
        events.others.clear();
        w.setValue(c.value);
        EXPECT_EQ(a->text(QAccessible::Description), c.description);
        EXPECT_NE(std::find(events.others.begin(), events.others.end(), QAccessible::DescriptionChanged),
                  events.others.end());
    }
    // The value is still 10 from the last row.
    w.resetBands();
    EXPECT_EQ(a->text(QAccessible::Description), "low") << "the three bands again";
}

TEST(GaugeAccessibility, TheValueInterfaceReadsTheValueAndRangeAndRefusesToSet) {
    GaugeWidget w;
    w.setMinimum(-20);
    w.setMaximum(180);
    w.setValue(42);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), 42.0);
    EXPECT_EQ(v->minimumValue().toDouble(), -20.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 180.0);
    // The refusal is silent: the widget and the interface both keep 42.
    v->setCurrentValue(90.0);
    EXPECT_EQ(w.value(), 42.0);
    EXPECT_EQ(v->currentValue().toDouble(), 42.0);
    w.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(v->currentValue().isValid());
    // Not focusable unless keyboard focus is turned on.
    EXPECT_FALSE(a->state().focusable);
    w.setFocusPolicy(Qt::TabFocus);
    EXPECT_TRUE(a->state().focusable);
}

TEST(GaugeAccessibility, EveryValueChangeSendsAValueChangeEvent) {
    GaugeWidget w;
    AccessibleEvents events(&w);
    // The repeated 10 sends nothing, so these four calls give three events and the NaN below gives
    // the fourth.
    for (double v : {10.0, 10.0, 55.5, 120.0}) w.setValue(v);
    w.setValue(std::numeric_limits<double>::quiet_NaN());
    w.setMaximum(300);  // not a value change
    // Stops the test here on a wrong count, since the lines below index the vector.
    ASSERT_EQ(events.values.size(), 4u);
    EXPECT_EQ(events.values[0].toDouble(), 10.0);
    EXPECT_EQ(events.values[1].toDouble(), 55.5);
    EXPECT_EQ(events.values[2].toDouble(), 120.0);
    EXPECT_FALSE(events.values[3].isValid());
    // The band and the caption change the description and the name.
    EXPECT_NE(std::find(events.others.begin(), events.others.end(), QAccessible::DescriptionChanged),
              events.others.end());
    events.others.clear();
    w.setCaption("Load");
    // Comparing the whole list also shows that a caption sends one event and leaves the
    // description alone.
    EXPECT_EQ(events.others, std::vector<QAccessible::Event>{QAccessible::NameChanged});
}

}  // namespace
