// The tick numbers' own separators (NumberFormat): until set, the global
// FormatSettings() as it is at each drawing; once set, their own.
#include <gtest/gtest.h>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

class NumberFormatTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        saved = vcl::FormatSettings();
        vcl::FormatSettings().DecimalSeparator = '.';
        gauge->set_FullScaleMax(1);
        gauge->Perform(vcl::CM_SYSFONTCHANGED);  // drawn again
    }
    void TearDown() override {
        vcl::FormatSettings() = saved;
        GaugeHost::TearDown();
    }
    // The text of the label at 0.5.
    std::string Half() const {
        for (const TTickLabel& l : gauge->TickLabels())
            if (l.Value > 0.49 && l.Value < 0.51) return l.Text;
        return {};
    }
    vcl::TFormatSettings saved;
};

TEST_F(NumberFormatTest, TheGlobalSeparatorUntilOneIsSetThenItsOwn) {
    EXPECT_EQ(Half(), "0.5");
    EXPECT_EQ(gauge->get_NumberFormat().DecimalSeparator, '.');
    vcl::FormatSettings().DecimalSeparator = ',';
    gauge->Perform(vcl::CM_SYSFONTCHANGED);
    EXPECT_EQ(Half(), "0,5") << "follows the global one";

    gauge->ResetCounts();
    gauge->set_NumberFormat(vcl::TFormatSettings{';', ' '});
    EXPECT_EQ(gauge->calls.substr(0, 1), "R") << "the body drawn again";
    EXPECT_EQ(Half(), "0;5");
    gauge->ResetCounts();
    gauge->set_NumberFormat(vcl::TFormatSettings{';', ' '});
    EXPECT_TRUE(gauge->NothingRefreshed()) << "unchanged";
    vcl::FormatSettings().DecimalSeparator = '.';
    gauge->Perform(vcl::CM_SYSFONTCHANGED);
    EXPECT_EQ(Half(), "0;5") << "its own from now on";

    // A copy takes it along.
    CountingGauge* copy = AddGauge();
    copy->AssignGauge(gauge);
    EXPECT_EQ(copy->get_NumberFormat().DecimalSeparator, ';');
}

}  // namespace
}  // namespace velmor::test
