// The form reader: building components from a description, and refusing
// what it cannot use with a message that names the culprit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/formreader.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

// Fixture holding one form, a reader that builds into it, and two counters the registered handlers
// bump. The form is declared before the reader because members initialise in declaration order and
// the reader takes root.get(); reversing them would hand it a pointer from an unconstructed
// unique_ptr. In reverse destruction order the reader also goes first, while the form still
// exists.
class FormReaderTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> root = std::make_unique<TForm>(nullptr);
    TFormReader reader{root.get(), "test.vfm"};
    int changes = 0;
    int ticks = 0;

    // Handlers have to be registered before Read, because the text refers to them by name and an
    // unknown name raises, as the "unknown handler" case below shows. The lambdas capture the
    // fixture, so a counter tells whether an event reached its handler.
    void SetUp() override {
        reader.RegisterHandler("BarChange", [this](TObject*) { ++changes; });
        reader.RegisterHandler("TimerTick", [this](TObject*) { ++ticks; });
    }
};

// One description that covers the accepted value forms: quoted strings, negative and $-prefixed
// numbers, enumeration members, a bracketed set, dotted sub-properties and event names. Title,
// Bar, Check and Colours nest inside Box, while Clock sits directly under the form. The tests
// depend on these numbers and on the order of the children.
const char* const kSample = R"(object Main: TForm
  Caption = 'Sample'
  ClientWidth = 300
  ClientHeight = 200
  Font.Name = 'Tahoma'
  Font.Height = -11
  Font.Style = [fsBold, fsItalic]
  object Box: TPanel
    AlignWithMargins = True
    Margins.Left = 4
    Margins.Top = 10
    Margins.Right = 6
    Margins.Bottom = 8
    Align = alClient
    Color = $00FFFFDB
    BevelOuter = bvNone
    ShowCaption = False
    TabOrder = 3
    object Title: TLabel
      Left = 7
      Top = -2
      Width = 50
      Height = 13
      Caption = 'It''s'#32'ok'#54620
    end
    object Bar: TTrackBar
      Min = 1
      Max = 360
      Position = 180
      LineSize = 10
      PageSize = 10
      Frequency = 10
      OnChange = BarChange
    end
    object Check: TCheckBox
      Caption = 'Check'
      Checked = True
    end
    object Colours: TColorBox
      Selected = clRed
    end
  end
  object Clock: TTimer
    Enabled = False
    Interval = 10
    OnTimer = TimerTick
  end
end
)";

TEST_F(FormReaderTest, BuildsOwnsParentsAndSetsUpEveryObject) {
    reader.Read(kSample);

    EXPECT_EQ(root->get_Name(), "Main");
    EXPECT_EQ(root->get_Caption(), "Sample");
    EXPECT_EQ(root->get_ClientWidth(), 300);
    EXPECT_EQ(root->get_ClientHeight(), 200);
    EXPECT_EQ(root->get_Font()->get_Name(), "Tahoma");
    EXPECT_EQ(root->get_Font()->get_Height(), -11);
    EXPECT_EQ(root->get_Font()->get_Style(), (TFontStyles{fsBold, fsItalic}));

    TPanel* box = nullptr;
    TLabel* title = nullptr;
    TTrackBar* bar = nullptr;
    TCheckBox* check = nullptr;
    TColorBox* colours = nullptr;
    TTimer* clock = nullptr;
    // Bind fills the pointer it is given, and the pointer's own type says which class is expected,
    // so a changed class in the sample makes the bind raise here.
    reader.Bind(box, "Box");
    reader.Bind(title, "Title");
    reader.Bind(bar, "Bar");
    reader.Bind(check, "Check");
    reader.Bind(colours, "Colours");
    reader.Bind(clock, "Clock");

    // Everything belongs to the root; controls sit in their enclosing object.
    for (TComponent* c : {static_cast<TComponent*>(box), static_cast<TComponent*>(title),
                          static_cast<TComponent*>(bar), static_cast<TComponent*>(clock)})
        EXPECT_EQ(c->get_Owner(), root.get()) << c->get_Name();
    // Parent follows the nesting in the text, unlike Owner, which is the form at every depth:
    // Title is owned by the form but parented by Box.
    EXPECT_EQ(box->get_Parent(), root.get());
    EXPECT_EQ(title->get_Parent(), box);
    EXPECT_EQ(bar->get_Parent(), box);
    EXPECT_EQ(colours->get_Parent(), box);
    // Children are kept in the order of the text, so Title is index 0 and Colours index 3. Adding
    // or moving an object inside Box in the sample changes these expectations.
    EXPECT_EQ(box->get_ControlCount(), 4);
    EXPECT_EQ(box->get_Controls(0), title);
    EXPECT_EQ(box->get_Controls(3), colours);

    EXPECT_TRUE(box->get_AlignWithMargins());
    EXPECT_EQ(box->get_Align(), alClient);
    EXPECT_EQ(box->get_Margins()->get_Left(), 4);
    EXPECT_EQ(box->get_Margins()->get_Top(), 10);
    EXPECT_EQ(box->get_Margins()->get_Right(), 6);
    EXPECT_EQ(box->get_Margins()->get_Bottom(), 8);
    EXPECT_EQ(box->get_Color(), 0x00FFFFDBu);
    EXPECT_EQ(box->get_BevelOuter(), bvNone);
    EXPECT_FALSE(box->get_ShowCaption());
    EXPECT_EQ(box->get_TabOrder(), 3);

    // The rectangle holds edges, not sizes: right is 7 + 50 = 57 and bottom is -2 + 13 = 11.
    EXPECT_EQ(title->get_BoundsRect(), TRect(7, -2, 57, 11));
    // Adjacent pieces join into one string: the doubled quote yields one apostrophe, #32 is a
    // space, and #54620 is hexadecimal D55C, stored as the three UTF-8 bytes ED 95 9C.
    EXPECT_EQ(title->get_Caption(), "It's ok\xED\x95\x9C");  // U+D55C

    EXPECT_EQ(bar->get_Min(), 1);
    EXPECT_EQ(bar->get_Max(), 360);
    EXPECT_EQ(bar->get_Position(), 180);
    EXPECT_EQ(bar->get_LineSize(), 10);
    EXPECT_EQ(bar->get_PageSize(), 10);
    EXPECT_EQ(bar->get_Frequency(), 10);
    EXPECT_TRUE(check->get_Checked());
    EXPECT_EQ(colours->get_Selected(), clRed);
    EXPECT_FALSE(clock->get_Enabled());
    EXPECT_EQ(clock->get_Interval(), 10u);

    // The events are bound to the registered handlers.
    const int before = changes;
    // Counted from the value saved above, so a change event raised while the sample was being read
    // would not upset the result. Moving from 180 to 17 must call the handler exactly once.
    bar->set_Position(17);
    EXPECT_EQ(changes, before + 1);
    // An ASSERT, so the test stops here if no handler is bound, before the next line calls it. The
    // clock is disabled in the sample, so that direct call is what brings ticks to 1.
    ASSERT_TRUE(clock->get_OnTimer());
    clock->get_OnTimer()(clock);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FormReaderTest, BindRefusesMissingNamesAndWrongClasses) {
    reader.Read(kSample);
    TTrackBar* bar = nullptr;
    TLabel* label = nullptr;
    EXPECT_THROW(reader.Bind(bar, "NoSuchBar"), Exception);
    try {
        reader.Bind(label, "Bar");
        FAIL() << "a track bar bound as a label";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Bar"), std::string::npos) << e.Message();
    }
    // The failed bind must leave the pointer null, not aimed at an object of the wrong class.
    EXPECT_EQ(label, nullptr);
}

// A colour may be a name, a $ hexadecimal pattern or a decimal number. 255 equals $FF, which is
// clRed. $FF00000F is 4278190095 unsigned; less 4294967296 that is -16777201, so both spellings
// give the same 32 bits as clBtnFace.
TEST(FormReader, ColoursAcceptNamesAndBothSpellingsOfAPattern) {
    struct Case {
        const char* value;
        TColor expected;
    } const cases[] = {
        {"clBtnFace", clBtnFace}, {"clWhite", clWhite},     {"$000000FF", clRed},
        {"255", clRed},           {"$FF00000F", clBtnFace}, {"-16777201", clBtnFace},
    };
    // Each value gets a fresh form, so a colour left by an earlier case cannot make a later one
    // pass.
    for (const Case& c : cases) {
        TForm root(nullptr);
        TFormReader reader(&root);
        reader.Read(std::string("object F: TForm\n  Color = ") + c.value + "\nend\n");
        EXPECT_EQ(root.get_Color(), c.expected) << c.value;
    }
}

struct BadCase {
    const char* what;
    const char* text;
    const char* mentions;  // must appear in the message
};
// Test output names a case by its description.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class FormReaderErrors : public ::testing::TestWithParam<BadCase> {};

// The message must contain both the case's culprit text and the source name given to the reader.
// "Known" is registered so that the unknown handler case fails on its name and not for want of
// handlers.
TEST_P(FormReaderErrors, RaiseAnExceptionNamingTheCulprit) {
    const BadCase& c = GetParam();
    TForm root(nullptr);
    TFormReader reader(&root, "bad.vfm");
    reader.RegisterHandler("Known", [](TObject*) {});
    try {
        reader.Read(c.text);
        FAIL() << c.what << ": no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(c.mentions), std::string::npos) << c.what << ": " << e.Message();
        EXPECT_NE(e.Message().find("bad.vfm"), std::string::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormReaderErrors,
    ::testing::Values(
        BadCase{"unknown class", "object F: TForm\n object X: TFrobnicator\n end\nend\n", "TFrobnicator"},
        BadCase{"unknown property", "object F: TForm\n object P: TPanel\n  Wobble = 3\n end\nend\n",
                "Wobble"},
        BadCase{"property of another class",
                "object F: TForm\n object L: TLabel\n  Position = 3\n end\nend\n", "Position"},
        BadCase{"unknown property of the root", "object F: TForm\n  Interval = 3\nend\n", "Interval"},
        BadCase{"line of the error", "object F: TForm\n\n\n  Wobble = 1\nend\n", "line 4"},
        BadCase{"integer wanted", "object F: TForm\n  Left = 'ten'\nend\n", "Left"},
        BadCase{"boolean wanted", "object F: TForm\n  Visible = 1\nend\n", "Visible"},
        BadCase{"integer out of range", "object F: TForm\n  Left = 99999999999\nend\n", "Left"},
        BadCase{"unknown enumeration member", "object F: TForm\n  Align = alMiddle\nend\n", "alMiddle"},
        BadCase{"unknown colour", "object F: TForm\n  Color = clPlaid\nend\n", "clPlaid"},
        BadCase{"unknown set member", "object F: TForm\n  Font.Style = [fsWavy]\nend\n", "fsWavy"},
        BadCase{"unknown handler", "object F: TForm\n  OnShow = Unheard\nend\n", "Unheard"},
        BadCase{"duplicate name", "object F: TForm\n object P: TPanel\n end\n object P: TPanel\n end\nend\n",
                "'P'"},
        BadCase{"control inside a timer",
                "object F: TForm\n object T: TTimer\n  object L: TLabel\n  end\n end\nend\n", "L"},
        BadCase{"missing end", "object F: TForm\n object P: TPanel\nend\n", "end"},
        BadCase{"text after the end", "object F: TForm\nend\nobject G: TForm\nend\n", "after"},
        BadCase{"missing equals sign", "object F: TForm\n  Left 3\nend\n", "'='"},
        BadCase{"unterminated string", "object F: TForm\n  Caption = 'open\nend\n", "unterminated"},
        BadCase{"malformed number", "object F: TForm\n  Left = 12px\nend\n", "number"},
        BadCase{"character code out of range", "object F: TForm\n  Caption = #99999999\nend\n",
                "character code"},
        BadCase{"width beyond the platform's extent", "object F: TForm\n\n  Width = 2147483647\nend\n",
                "line 3: value 2147483647 of 'Width' out of range"},
        BadCase{"negative height", "object F: TForm\n  Height = -5\nend\n", "'Height' out of range"},
        BadCase{"position beyond the extent", "object F: TForm\n  Top = -16777216\nend\n",
                "'Top' out of range"},
        BadCase{"margin beyond the extent",
                "object F: TForm\n object P: TPanel\n  Margins.Left = 99999999\n end\nend\n", "Margins.Left"},
        BadCase{"font height beyond the limit", "object F: TForm\n  Font.Height = -20000\nend\n",
                "Font.Height"},
        BadCase{"font size beyond the limit", "object F: TForm\n  Font.Size = 1000000000\nend\n",
                "Font.Size"},
        BadCase{"lone high surrogate", "object F: TForm\n  Caption = 'a'#55296'b'\nend\n", "half a pair"},
        BadCase{"lone low surrogate", "object F: TForm\n  Caption = #56320\nend\n", "half a pair"},
        BadCase{"high surrogate before another code", "object F: TForm\n  Caption = #55296#65\nend\n",
                "half a pair"},
        BadCase{"NUL character code", "object F: TForm\n  Caption = 'a'#0\nend\n", "code 0"}));

TEST(FormReader, RawNulBytesAreRefusedInsideAndOutsideStrings) {
    // The literals contain a zero byte, so length comes from sizeof less the closing terminator;
    // building the string from a bare pointer would cut it at the first NUL. The character after
    // \0 must not be an octal digit, or it would become part of the escape.
    const char inString[] = "object F: TForm\n  Caption = 'a\0b'\nend\n";
    const char outside[] = "object F: TForm\n  \0Left = 1\nend\n";
    for (const std::string& text :
         {std::string(inString, sizeof inString - 1), std::string(outside, sizeof outside - 1)}) {
        TForm root(nullptr);
        TFormReader reader(&root, "nul.vfm");
        try {
            reader.Read(text);
            // ADD_FAILURE records the failure without returning, so the caption check and the
            // second text still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("line 2"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("NUL"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(root.get_Caption(), "");
    }
}

// 55357 and 56832 are D83D and DE00, which combine as 10000 + (3D shifted left by 10) + 200 =
// 1F600 hexadecimal, one character of four UTF-8 bytes.
TEST(FormReader, APairOfCodesIsOneCharacter) {
    TForm root(nullptr);
    TFormReader(&root, "pair.vfm").Read("object F: TForm\n  Caption = 'x'#55357#56832\nend\n");
    EXPECT_EQ(root.get_Caption(), "x\xF0\x9F\x98\x80");
}

// Objects nested n levels deep (the root is the first level).
std::string Nested(int n) {
    std::string text = "object F: TForm\n";
    // Starts at 1 because the form is already the first level. Nested(3) gives F, P1 and P2
    // followed by three ends, so Pi stands on line i + 1 at level i + 1.
    for (int i = 1; i < n; ++i) text += "object P" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < n; ++i) text += "end\n";
    return text;
}

TEST(FormReader, NestingIsLimitedTo64Levels) {
    {
        TForm root(nullptr);
        TFormReader(&root, "deep.vfm").Read(Nested(64));
        // P63 is the 64th level, so finding it proves the deepest permitted object was built. The
        // form can find it directly because it owns objects at every depth.
        EXPECT_NE(root.FindComponent("P63"), nullptr);
    }
    for (const int depth : {65, 10000}) {
        TForm root(nullptr);
        try {
            TFormReader(&root, "deep.vfm").Read(Nested(depth));
            ADD_FAILURE() << depth << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("line 65: objects nested more than 64 levels deep"), std::string::npos)
                << e.Message();
        }
    }
}

}  // namespace
