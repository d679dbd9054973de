// VelmorGauge's numbers in a locale: the application's default one unless
// the item's `locale` is set, followed when the application is told of a new
// default (LocaleChange), and the value as text (valueText) in the same
// locale. The pictures are GaugeWidget's with the same locale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "gauge_view.h"
#include "velmor/GaugeWidget.h"

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// A scale of tenths, whose numbers show the decimal separator.
constexpr const char* kTenths = "maximum: 1; value: 0.5; antiAliased: false";

struct GaugeLocale : ::testing::Test {
    QLocale previous;
    velmor_test::GaugeView window;

    void SetUp() override {
        previous = QLocale();
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(window.Show());
    }
    void TearDown() override {
        window.view.reset();
        QLocale::setDefault(previous);
    }

    std::unique_ptr<QQuickItem> Make(const QByteArray& body) {
        return window.Make(body, "file:///gauge_locale.qml");
    }
    QImage Grab() { return window.Grab(); }
    // The widget's picture of the same gauge in `locale`.
    static QImage Widget(const QLocale& locale) {
        velmor::GaugeWidget widget;
        widget.setLocale(locale);
        widget.resize(240, 200);
        widget.setMaximum(1);
        widget.setValue(0.5);
        widget.setAntiAliased(false);  // as kTenths
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(GaugeLocale, TheLocalePropertySetsTheNumbersAndTheValueText) {
    const QImage c = Widget(QLocale::c()), german = Widget(kGerman);
    ASSERT_FALSE(c == german) << "the scale shows no decimal separator";
    std::unique_ptr<QQuickItem> item = Make(QByteArray(kTenths) + "; locale: Qt.locale(\"de_DE\")");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("locale").value<QLocale>(), kGerman);
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("0,5"));
    EXPECT_TRUE(Grab() == german);

    QSignalSpy locale(item.get(), SIGNAL(localeChanged(QLocale)));
    QSignalSpy text(item.get(), SIGNAL(valueTextChanged(QString)));
    // Back to the default, the C locale here.
    ASSERT_TRUE(QMetaObject::invokeMethod(item.get(), "resetLocale"));
    EXPECT_EQ(item->property("locale").value<QLocale>(), QLocale::c());
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("0.5"));
    EXPECT_TRUE(Grab() == c);
    EXPECT_EQ(locale.count(), 1);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text.at(0).at(0).toString(), QStringLiteral("0.5"));
    // The same locale again signals nothing.
    item->setProperty("locale", QLocale::c());
    EXPECT_EQ(locale.count(), 1);
    // valueText follows the value, and is empty without one.
    item->setProperty("value", 0.25);
    EXPECT_EQ(text.last().at(0).toString(), QStringLiteral("0.25"));
    item->setProperty("value", std::nan(""));
    EXPECT_EQ(item->property("valueText").toString(), QString());
    EXPECT_EQ(text.last().at(0).toString(), QString());
}

TEST_F(GaugeLocale, ANewDefaultLocaleIsFollowedUnlessTheItemHasItsOwn) {
    std::unique_ptr<QQuickItem> following = Make(kTenths);
    std::unique_ptr<QQuickItem> own = Make(QByteArray(kTenths) + "; x: 1000; locale: Qt.locale(\"C\")");
    ASSERT_TRUE(following && own);
    QSignalSpy locale(following.get(), SIGNAL(localeChanged(QLocale)));
    QSignalSpy ownLocale(own.get(), SIGNAL(localeChanged(QLocale)));
    QLocale::setDefault(kGerman);
    // Qt tells the application; the items learn it from there.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(following->property("locale").value<QLocale>(), kGerman);
    EXPECT_EQ(following->property("valueText").toString(), QStringLiteral("0,5"));
    EXPECT_EQ(locale.count(), 1);
    EXPECT_TRUE(Grab() == Widget(kGerman));
    EXPECT_EQ(own->property("locale").value<QLocale>(), QLocale::c());
    EXPECT_EQ(own->property("valueText").toString(), QStringLiteral("0.5"));
    EXPECT_EQ(ownLocale.count(), 0);
    // A new item takes the new default.
    std::unique_ptr<QQuickItem> later = Make(kTenths);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->property("valueText").toString(), QStringLiteral("0,5"));
}

}  // namespace
