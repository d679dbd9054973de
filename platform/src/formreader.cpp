// Reader of textual form descriptions: a small lexer, a recursive reader of
// "object Name: TClass ... end" blocks and a table that maps each property
// name to the setter of the class that has it.
#include "vcl/formreader.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {

// ---- Lexer --------------------------------------------------------------

enum class Tok { Ident, Int, String, LBracket, RBracket, Comma, Equals, Colon, End };

// As constructed it is the End token, which Next returns unchanged when the text is used up.
// `line` is where the token begins, and the parser quotes it in its errors.
struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier, or the UTF-8 text of a string
    long long num = 0;  // integer value
    int line = 1;
};

// Appends one code point in one to four bytes: 0xE9 takes the second branch and gives C3 A9. It
// checks nothing itself; ReadCharacter has already refused zero, lone surrogate halves and codes
// above 0x10FFFF.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Hands out one token per call of Next and throws on the first malformed one, so the parser has no
// error token to handle. It holds references to the text and the source name, which must outlive
// it.
class Lexer {
public:
    Lexer(const std::string& text, const std::string& source) : s_(text), source_(source) {}

    Token Next() {
        SkipSpace();
        Token t;
        // Taken after the white space, so it is the line of the token itself and not that of the
        // one before.
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        const char c = s_[pos_];
        // The character functions need a value in the range of unsigned char; a plain char from
        // UTF-8 text may be negative. The same cast is used wherever they are called below.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // A dot is part of an identifier after its first character, so "Font.Name" arrives as
            // one token and can be looked up whole in the property table.
            t.kind = Tok::Ident;
            while (pos_ < s_.size() &&
                   (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' || s_[pos_] == '.'))
                t.text += s_[pos_++];
            return t;
        }
        // A sign or a '$' is enough to start a number; ReadInteger refuses one without digits
        // after it.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '-' || c == '+') {
            t.kind = Tok::Int;
            t.num = ReadInteger();
            return t;
        }
        if (c == '\'' || c == '#') {
            t.kind = Tok::String;
            t.text = ReadString();
            return t;
        }
        ++pos_;
        switch (c) {
        case '[':
            t.kind = Tok::LBracket;
            return t;
        case ']':
            t.kind = Tok::RBracket;
            return t;
        case ',':
            t.kind = Tok::Comma;
            return t;
        case '=':
            t.kind = Tok::Equals;
            return t;
        case ':':
            t.kind = Tok::Colon;
            return t;
        default:
            break;
        }
        // A character that can't be printed is named by its code, so that the message stays
        // readable: a form feed is reported as code 12.
        if (c == '\0') Fail("a NUL character");
        if (!std::isprint(static_cast<unsigned char>(c)))
            Fail("unexpected character code " + std::to_string(static_cast<unsigned char>(c)));
        Fail(std::string("unexpected character '") + c + "'");
    }

    // Reports the line the lexer has reached. The parser has mostly read one token ahead by then,
    // and so uses its own FailAt with a saved line.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Exception(source_ + ", line " + std::to_string(line_) + ": " + what);
    }

private:
    void SkipSpace() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            // Lines are counted by the line feed alone, so a CR LF pair counts once.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    // Starts at a digit, a sign or a '$'. The sign comes before the '$': "-$10" is -16, while
    // "$-10" is malformed.
    long long ReadInteger() {
        bool negative = false;
        if (s_[pos_] == '-' || s_[pos_] == '+') {
            negative = s_[pos_] == '-';
            ++pos_;
        }
        int base = 10;
        if (pos_ < s_.size() && s_[pos_] == '$') {
            base = 16;
            ++pos_;
        }
        // The magnitude is gathered first and is tested before each step, so it stays within
        // LLONG_MAX and the negation at the end can't overflow. The price is that the lowest
        // 64-bit value is refused as too large.
        long long v = 0;
        int digits = 0;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // Anything beyond 64 bits is far outside every property's range.
            if (v > (LLONG_MAX - d) / base) Fail("number too large");
            v = v * base + d;
            ++digits;
            ++pos_;
        }
        if (digits == 0) Fail("malformed number");
        // Refuses "12ab" as a whole instead of reading 12 and then an identifier. In "1.5" the
        // number ends at the dot, and the next call of Next refuses that.
        if (pos_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
            Fail("malformed number");
        return negative ? -v : v;
    }

    // "#123": the number after the '#'.
    unsigned long ReadCharacterCode() {
        ++pos_;
        unsigned long cp = 0;
        int digits = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            cp = cp * 10 + static_cast<unsigned long>(s_[pos_++] - '0');
            // Tested after every digit, so that a long row of digits can't overflow cp.
            if (cp > 0x10FFFF) Fail("character code out of range");
            ++digits;
        }
        if (digits == 0) Fail("malformed character code");
        return cp;
    }

    // The character of a #code, or of a UTF-16 pair of them; no NUL.
    unsigned long ReadCharacter() {
        unsigned long cp = ReadCharacterCode();
        // Throws on each call, so the code after a call of it may rely on the test having passed.
        const auto half = [this](unsigned long c) {
            Fail("character code " + std::to_string(c) + " is half a pair");
        };
        // The high half must come first; a low half in this place has no partner.
        if (cp >= 0xDC00 && cp <= 0xDFFF) half(cp);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A pair written as two codes stands for one character.
            if (pos_ >= s_.size() || s_[pos_] != '#') half(cp);
            const unsigned long low = ReadCharacterCode();
            if (low < 0xDC00 || low > 0xDFFF) half(cp);
            // Each half brings ten bits: #55357#56832 is D83D and DE00, so 0x10000 + (0x3D << 10)
            // + 0x200 gives 1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        // Only a written #0 gets here as zero. ReadString refuses a raw NUL between quotes, so no
        // text contains one.
        if (cp == 0) Fail("character code 0 is not allowed in text");
        return cp;
    }

    // A run of quoted parts and #code parts with nothing between them.
    std::string ReadString() {
        // Joins the parts: 'It''s'#13#10'ok' gives It's, a line break and ok. A space between two
        // parts ends the string, and the second part then becomes a token of its own. Two quotes
        // with nothing between them give an empty string.
        std::string out;
        while (pos_ < s_.size()) {
            if (s_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted part ends on its own line; a line break in the text has to be
                    // written as #10. This keeps a forgotten quote from swallowing the lines that
                    // follow, and line_ stays right although it is not counted here.
                    if (pos_ >= s_.size() || s_[pos_] == '\n') Fail("unterminated string");
                    if (s_[pos_] == '\0') Fail("a NUL character in a string");
                    if (s_[pos_] == '\'') {
                        // A doubled quote stands for one quote character. The bound is tested
                        // first because the closing quote may be the last character of the text.
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    // Bytes are copied as they are, so UTF-8 between the quotes passes through
                    // unchanged.
                    out += s_[pos_++];
                }
            } else if (s_[pos_] == '#') {
                AppendUtf8(out, ReadCharacter());
            } else {
                break;
            }
        }
        return out;
    }

    const std::string& s_;
    const std::string& source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// ---- Values -------------------------------------------------------------

struct Value {
    // Tells which of the other members holds the value: num for Int, text for String and Ident,
    // items for Set. True, colour names and handler names are all Ident here; it is the property's
    // setter that gives them a meaning.
    enum Kind { Int, String, Ident, Set } kind = Int;
    long long num = 0;
    std::string text;
    std::vector<std::string> items;
    int line = 0;
};

// What a property setter needs besides the component and the value.
struct Context {
    // The references point to what the parser was given. A Context is built for one assignment and
    // is not kept.
    const std::string& source;
    const std::map<std::string, TNotifyEvent>& handlers;
    std::string property;
    // The line of the property's name, which the errors quote even when the value stands on a
    // later line.
    int line = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw Exception(source + ", line " + std::to_string(line) + ": " + what);
    }
    [[noreturn]] void WrongKind(const char* expected) const {
        Fail("property '" + property + "' needs " + expected);
    }

    int AsInt(const Value& v) const { return AsIntIn(v, INT_MIN, INT_MAX); }
    // An integer within lo .. hi.
    int AsIntIn(const Value& v, long long lo, long long hi) const {
        // The kind is checked first, then the range while the number still has 64 bits. Narrowing
        // before the check would turn 4294967296 into an accepted 0.
        if (v.kind != Value::Int) WrongKind("an integer");
        if (v.num < lo || v.num > hi)
            Fail("value " + std::to_string(v.num) + " of '" + property + "' out of range (" +
                 std::to_string(lo) + " .. " + std::to_string(hi) + ")");
        return static_cast<int>(v.num);
    }
    // A coordinate, a size or a margin of a control.
    int AsCoordinate(const Value& v) const { return AsIntIn(v, -MaxControlExtent, MaxControlExtent); }
    // Zero is a valid size; a negative one is refused here, unlike in AsCoordinate.
    int AsSize(const Value& v) const { return AsIntIn(v, 0, MaxControlExtent); }
    unsigned AsUnsigned(const Value& v) const {
        if (v.kind != Value::Int) WrongKind("an integer");
        if (v.num < 0 || v.num > UINT_MAX) Fail("value of '" + property + "' out of range");
        return static_cast<unsigned>(v.num);
    }
    // Accepts these two spellings alone: "true", 1 and the string 'True' are all errors.
    bool AsBool(const Value& v) const {
        if (v.kind == Value::Ident && v.text == "True") return true;
        if (v.kind == Value::Ident && v.text == "False") return false;
        WrongKind("True or False");
    }
    std::string AsString(const Value& v) const {
        if (v.kind != Value::String) WrongKind("a string");
        return v.text;
    }
    // Defined further down, after the table of colour names that it searches.
    TColor AsColor(const Value& v) const;
    template <class E>
    E AsEnum(const Value& v, const std::vector<std::pair<const char*, E>>& members) const {
        // A plain search with exact case. It keeps two errors apart: a name that is not in the
        // list, and a value that is no name at all.
        if (v.kind == Value::Ident)
            for (const auto& m : members)
                if (v.text == m.first) return m.second;
        if (v.kind == Value::Ident) Fail("unknown value '" + v.text + "' of '" + property + "'");
        WrongKind("a name");
    }
    TNotifyEvent AsHandler(const Value& v) const {
        if (v.kind != Value::Ident) WrongKind("a handler name");
        // The handler has to be registered before the form is read; a name that is missing here
        // stops the reading.
        auto it = handlers.find(v.text);
        if (it == handlers.end()) Fail("unknown handler '" + v.text + "' for '" + property + "'");
        return it->second;
    }
};

const std::vector<std::pair<const char*, TColor>>& ColorNames() {
    static const std::vector<std::pair<const char*, TColor>> names = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},
        {"clMedGray", clMedGray},
        {"clNone", clNone},
        {"clDefault", clDefault},
        {"clScrollBar", clScrollBar},
        {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption},
        {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu},
        {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},
        {"clMenuText", clMenuText},
        {"clWindowText", clWindowText},
        {"clCaptionText", clCaptionText},
        {"clActiveBorder", clActiveBorder},
        {"clInactiveBorder", clInactiveBorder},
        {"clAppWorkSpace", clAppWorkSpace},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
    };
    return names;
}

TColor Context::AsColor(const Value& v) const {
    if (v.kind == Value::Int) {
        // Colours are 32-bit patterns; both the signed and the unsigned
        // spelling of one are accepted.
        if (v.num < INT_MIN || v.num > static_cast<long long>(UINT32_MAX))
            Fail("value of '" + property + "' out of range");
        // The step through 32 unsigned bits makes both spellings the same pattern: -16777211 and
        // 4278190085 both become FF000005.
        return static_cast<TColor>(static_cast<std::uint32_t>(v.num));
    }
    if (v.kind == Value::Ident) return AsEnum(v, ColorNames());
    WrongKind("a colour");
}

// This list and the next three are built at program start, unlike the tables inside functions, so
// no form may be read before static initialisation is done.
const std::vector<std::pair<const char*, TAlign>> kAligns = {{"alNone", alNone},     {"alTop", alTop},
                                                             {"alBottom", alBottom}, {"alLeft", alLeft},
                                                             {"alRight", alRight},   {"alClient", alClient}};
const std::vector<std::pair<const char*, TBevelCut>> kBevels = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
const std::vector<std::pair<const char*, TTrackBarOrientation>> kOrientations = {
    {"trHorizontal", trHorizontal}, {"trVertical", trVertical}};
const std::vector<std::pair<const char*, TFontStyle>> kFontStyles = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};

// ---- Property table -----------------------------------------------------

// Applies a value to a component; false when the component's class does not
// have the property.
using Setter = std::function<bool(TComponent*, const Value&, const Context&)>;

// A setter for the components that are a C.
template <class C, class F>
Setter For(F f) {
    // The cast accepts derived classes too, so an entry for TControl serves panels and labels
    // alike. False means that the class does not match; a value that does not fit throws instead.
    // f is captured by copy because the setter outlives this call.
    return [f](TComponent* c, const Value& v, const Context& ctx) {
        C* typed = dynamic_cast<C*>(c);
        if (!typed) return false;
        f(typed, v, ctx);
        return true;
    };
}

// The first setter whose class matches.
Setter AnyOf(std::vector<Setter> setters) {
    // Tries the setters in order and stops at the first class that matches. A bad value throws out
    // of that setter, so it is not offered to the ones after it.
    return [setters = std::move(setters)](TComponent* c, const Value& v, const Context& ctx) {
        for (const Setter& s : setters)
            if (s(c, v, ctx)) return true;
        return false;
    };
}

// C is a class and call a member function's name: neither can take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VCL_INT(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsInt(v)); })
// In this and the other macros the value is converted before the setter is called, so a value that
// does not fit leaves the property as it was.
#define VCL_COORD(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsCoordinate(v)); })
#define VCL_SIZE(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsSize(v)); })
#define VCL_BOOL(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsBool(v)); })
#define VCL_STR(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsString(v)); })
#define VCL_COLOR(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsColor(v)); })
#define VCL_EVENT(C, call) For<C>([](C* o, const Value& v, const Context& x) { o->call(x.AsHandler(v)); })
// NOLINTEND(bugprone-macro-parentheses)

const std::map<std::string, Setter>& Properties() {
    // Built on first use. The keys must match the lexer's identifiers exactly, case and dots
    // included. A property that several unrelated classes have needs one AnyOf entry, since a key
    // can stand here once.
    static const std::map<std::string, Setter> table = {
        // Geometry and alignment of every control.
        {"Left", VCL_COORD(TControl, set_Left)},
        {"Top", VCL_COORD(TControl, set_Top)},
        {"Width", VCL_SIZE(TControl, set_Width)},
        {"Height", VCL_SIZE(TControl, set_Height)},
        {"ClientWidth", VCL_SIZE(TForm, set_ClientWidth)},
        {"ClientHeight", VCL_SIZE(TForm, set_ClientHeight)},
        {"Align", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->set_Align(x.AsEnum(v, kAligns));
         })},
        {"AlignWithMargins", VCL_BOOL(TControl, set_AlignWithMargins)},
        {"Margins.Left", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             // The margins are an object inside the control. The dotted name is one key, so there
             // is no general way from "Margins" to its parts: each part needs its own entry.
             o->get_Margins()->set_Left(x.AsCoordinate(v));
         })},
        {"Margins.Top", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->get_Margins()->set_Top(x.AsCoordinate(v));
         })},
        {"Margins.Right", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->get_Margins()->set_Right(x.AsCoordinate(v));
         })},
        {"Margins.Bottom", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->get_Margins()->set_Bottom(x.AsCoordinate(v));
         })},
        {"Visible", VCL_BOOL(TControl, set_Visible)},
        {"Enabled", AnyOf({VCL_BOOL(TControl, set_Enabled), VCL_BOOL(TTimer, set_Enabled)})},
        {"Color", VCL_COLOR(TControl, set_Color)},
        {"ParentColor", VCL_BOOL(TControl, set_ParentColor)},
        {"ParentFont", VCL_BOOL(TControl, set_ParentFont)},
        {"Hint", VCL_STR(TControl, set_Hint)},
        {"ShowHint", VCL_BOOL(TControl, set_ShowHint)},
        {"ParentShowHint", VCL_BOOL(TControl, set_ParentShowHint)},
        {"TabOrder", VCL_INT(TWinControl, set_TabOrder)},
        {"TabStop", VCL_BOOL(TWinControl, set_TabStop)},
        // Fonts.
        {"Font.Name", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->get_Font()->set_Name(x.AsString(v));
         })},
        {"Font.Height", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             // TFont::set_Height silently ignores a height beyond the limit, so the range is
             // checked here to give the form's author an error.
             o->get_Font()->set_Height(x.AsIntIn(v, -MaxFontHeight, MaxFontHeight));
         })},
        {"Font.Size", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             // Points at the font's resolution, as far as they stay within its height limit.
             const long long points =
                 static_cast<long long>(MaxFontHeight) * 72 / o->get_Font()->get_PixelsPerInch();
             // The limit in points follows from TFont::set_Size, which takes points *
             // PixelsPerInch / 72 as pixels: at 96 per inch, 12 points are a height of -16. The
             // division rounds down, so a size that passes here is not dropped there. A Font.Size
             // that follows a Font.Height replaces it, as both set the same height.
             o->get_Font()->set_Size(x.AsIntIn(v, -points, points));
         })},
        {"Font.Color", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             o->get_Font()->set_Color(x.AsColor(v));
         })},
        {"Font.Style", For<TControl>([](TControl* o, const Value& v, const Context& x) {
             if (v.kind != Value::Set) x.WrongKind("a set");
             TFontStyles styles;
             // Each name is wrapped as an Ident value, so that AsEnum can look it up and report an
             // unknown one.
             Value item;
             item.kind = Value::Ident;
             for (const std::string& name : v.items) {
                 item.text = name;
                 styles << x.AsEnum(item, kFontStyles);
             }
             // Set once, after all the names were accepted: the font reports at most one change,
             // and an unknown name leaves the old style. An empty set clears all the styles.
             o->get_Font()->set_Style(styles);
         })},
        // Captions.
        {"Caption", AnyOf({VCL_STR(TForm, set_Caption), VCL_STR(TPanel, set_Caption),
                           VCL_STR(TLabel, set_Caption), VCL_STR(TCheckBox, set_Caption)})},
        // Panels.
        {"ShowCaption", VCL_BOOL(TPanel, set_ShowCaption)},
        {"BevelOuter", For<TPanel>([](TPanel* o, const Value& v, const Context& x) {
             o->set_BevelOuter(x.AsEnum(v, kBevels));
         })},
        {"BevelInner", For<TPanel>([](TPanel* o, const Value& v, const Context& x) {
             o->set_BevelInner(x.AsEnum(v, kBevels));
         })},
        {"BevelWidth", VCL_INT(TPanel, set_BevelWidth)},
        {"ParentBackground", VCL_BOOL(TPanel, set_ParentBackground)},
        // Check boxes.
        {"Checked", VCL_BOOL(TCheckBox, set_Checked)},
        // Track bars.
        {"Min", VCL_INT(TTrackBar, set_Min)},
        {"Max", VCL_INT(TTrackBar, set_Max)},
        {"Position", VCL_INT(TTrackBar, set_Position)},
        {"LineSize", VCL_INT(TTrackBar, set_LineSize)},
        {"PageSize", VCL_INT(TTrackBar, set_PageSize)},
        {"Frequency", VCL_INT(TTrackBar, set_Frequency)},
        {"Orientation", For<TTrackBar>([](TTrackBar* o, const Value& v, const Context& x) {
             o->set_Orientation(x.AsEnum(v, kOrientations));
         })},
        // Colour boxes.
        {"Selected", VCL_COLOR(TColorBox, set_Selected)},
        // Timers.
        {"Interval",
         For<TTimer>([](TTimer* o, const Value& v, const Context& x) { o->set_Interval(x.AsUnsigned(v)); })},
        // Events.
        {"OnShow", VCL_EVENT(TForm, set_OnShow)},
        {"OnClick", VCL_EVENT(TControl, set_OnClick)},
        {"OnResize", VCL_EVENT(TControl, set_OnResize)},
        {"OnChange", AnyOf({VCL_EVENT(TTrackBar, set_OnChange), VCL_EVENT(TColorBox, set_OnChange)})},
        {"OnTimer", VCL_EVENT(TTimer, set_OnTimer)},
    };
    return table;
}

#undef VCL_INT
#undef VCL_COORD
#undef VCL_SIZE
#undef VCL_BOOL
#undef VCL_STR
#undef VCL_COLOR
#undef VCL_EVENT

using Factory = TComponent* (*)(TComponent* owner);

// The classes that a nested object may have. The root's class is not looked up here, because the
// root exists before the reading starts. A new class needs an entry here, and entries in
// Properties for what its base classes do not have.
const std::map<std::string, Factory>& Classes() {
    static const std::map<std::string, Factory> table = {
        {"TPanel", [](TComponent* o) -> TComponent* { return new TPanel(o); }},
        {"TTimer", [](TComponent* o) -> TComponent* { return new TTimer(o); }},
        {"TLabel", [](TComponent* o) -> TComponent* { return new TLabel(o); }},
        {"TCheckBox", [](TComponent* o) -> TComponent* { return new TCheckBox(o); }},
        {"TTrackBar", [](TComponent* o) -> TComponent* { return new TTrackBar(o); }},
        {"TColorBox", [](TComponent* o) -> TComponent* { return new TColorBox(o); }},
    };
    return table;
}

// ---- Reader -------------------------------------------------------------

class Parser {
public:
    // How deep objects may nest (the reader recurses once per level).
    static constexpr int kMaxDepth = 64;

    // Reads the first token at once, so a lexer error can already come from here. From then on
    // tok_ is the next token that has not been used, and each method leaves it just behind what it
    // has read.
    Parser(const std::string& text, TComponent* root, const std::string& source,
           const std::map<std::string, TNotifyEvent>& handlers)
        : lex_(text, source), root_(root), source_(source), handlers_(handlers) {
        Advance();
    }

    void ReadRoot() {
        ReadObject(nullptr);
        // A text holds one root object; a second one after it is an error.
        if (tok_.kind != Tok::End) lex_.Fail("text after the final 'end'");
    }

private:
    void Advance() { tok_ = lex_.Next(); }

    [[noreturn]] void FailAt(int line, const std::string& what) const {
        throw Exception(source_ + ", line " + std::to_string(line) + ": " + what);
    }

    std::string ExpectIdent(const char* what) {
        if (tok_.kind != Tok::Ident) FailAt(tok_.line, std::string("expected ") + what);
        // Copied before Advance, which overwrites tok_.
        std::string s = tok_.text;
        Advance();
        return s;
    }

    void Expect(Tok kind, const char* what) {
        if (tok_.kind != kind) FailAt(tok_.line, std::string("expected ") + what);
        Advance();
    }

    // "object Name: TClass" properties and nested objects, then "end".
    // `enclosing` is null for the root.
    void ReadObject(TComponent* enclosing, int depth = 1) {
        // Kept for Create, which runs when the name and the class have been read and tok_ may be
        // on a later line.
        const int line = tok_.line;
        if (tok_.kind != Tok::Ident || tok_.text != "object") FailAt(line, "expected 'object'");
        // The root is level 1, so level 64 is still read and level 65 is refused. The limit bounds
        // the use of the stack, whatever the text contains.
        if (depth > kMaxDepth)
            FailAt(line, "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
        Advance();
        const std::string name = ExpectIdent("a component name");
        Expect(Tok::Colon, "':' after the component name");
        const std::string className = ExpectIdent("a class name");

        TComponent* self = nullptr;
        if (!enclosing) {
            // The root is the caller's component and gets its name from the text. The class name
            // written there is used for error messages alone.
            self = root_;
            root_->set_Name(name);
        } else {
            self = Create(name, className, enclosing, line);
        }

        // Properties and nested objects may be mixed, and each takes effect as soon as it is read.
        // An error therefore leaves in place what came before it, and the order in the text is the
        // order in which the setters run.
        for (;;) {
            if (tok_.kind == Tok::End) FailAt(tok_.line, "missing 'end' of object " + name);
            if (tok_.kind != Tok::Ident) FailAt(tok_.line, "expected a property name");
            if (tok_.text == "end") {
                Advance();
                return;
            }
            if (tok_.text == "object") {
                // Returns behind the nested object's own "end", so the next token belongs to this
                // object again.
                ReadObject(self, depth + 1);
                continue;
            }
            const std::string property = tok_.text;
            // Saved before the value is read, as a set may run over several lines.
            const int propLine = tok_.line;
            Advance();
            Expect(Tok::Equals, "'=' after the property name");
            Value v = ReadValue();
            Assign(self, name, className, property, v, propLine);
        }
    }

    TComponent* Create(const std::string& name, const std::string& className, TComponent* enclosing,
                       int line) {
        auto it = Classes().find(className);
        // The class and the name are checked before anything is created, so these two errors leave
        // no new component behind.
        if (it == Classes().end()) FailAt(line, "unknown class '" + className + "' of object " + name);
        // Asked of the root, which is the owner given to every created component however deep it
        // lies, so a name must be unique in the whole form and not just within its enclosing
        // object.
        if (root_->FindComponent(name)) FailAt(line, "duplicate component name '" + name + "'");
        TWinControl* container = dynamic_cast<TWinControl*>(enclosing);
        // The owner is the root; the enclosing object becomes the parent below, and only for
        // controls.
        TComponent* c = it->second(root_);
        c->set_Name(name);
        // A component that is no control, such as a timer, gets no parent and may stand inside any
        // object. A control needs a TWinControl around it, so a label inside a timer is an error.
        if (TControl* control = dynamic_cast<TControl*>(c)) {
            if (!container)
                FailAt(line, "object " + name + " is a control but its enclosing object holds no controls");
            // Done before Create returns, so the properties that ReadObject assigns next reach a
            // control that already has its parent.
            control->set_Parent(container);
        }
        return c;
    }

    Value ReadValue() {
        Value v;
        v.line = tok_.line;
        switch (tok_.kind) {
        case Tok::Int:
            v.kind = Value::Int;
            v.num = tok_.num;
            Advance();
            return v;
        case Tok::String:
            v.kind = Value::String;
            v.text = tok_.text;
            Advance();
            return v;
        case Tok::Ident:
            // These two words are kept for the structure. Without this test, a property with its
            // value left out would take the "end" of its object as the value, and the error would
            // show up much later.
            if (tok_.text == "object" || tok_.text == "end") break;
            v.kind = Value::Ident;
            v.text = tok_.text;
            Advance();
            return v;
        case Tok::LBracket:
            v.kind = Value::Set;
            Advance();
            // The empty set is handled apart because the loop below starts with a member. For the
            // same reason "[fsBold,]" is refused: after a comma another name has to come.
            if (tok_.kind == Tok::RBracket) {
                Advance();
                return v;
            }
            for (;;) {
                v.items.push_back(ExpectIdent("a set member"));
                if (tok_.kind == Tok::RBracket) {
                    Advance();
                    return v;
                }
                Expect(Tok::Comma, "',' or ']' in a set");
            }
        default:
            break;
        }
        FailAt(tok_.line, "expected a value");
    }

    void Assign(TComponent* c, const std::string& name, const std::string& className,
                const std::string& property, const Value& v, int line) {
        // Made anew for each assignment, so an error names this property and its line.
        Context ctx{source_, handlers_, property, line};
        // A name that is not in the table and a name that belongs to another class give the same
        // message: "Interval" is as unknown to a TPanel as a misspelt word.
        auto it = Properties().find(property);
        if (it == Properties().end() || !it->second(c, v, ctx))
            FailAt(line, "unknown property '" + property + "' of " + name + ": " + className);
    }

    Lexer lex_;
    Token tok_;
    // Not owned; the components that are created get it as their owner.
    TComponent* root_;
    // Refers to the string in the TFormReader, like the handlers below, so a Parser must not
    // outlive its reader. Read keeps it as a local.
    const std::string& source_;
    const std::map<std::string, TNotifyEvent>& handlers_;
};

}  // namespace

TFormReader::TFormReader(TComponent* root, std::string source) : root_(root), source_(std::move(source)) {
    // The message uses the member, because the parameter of nearly the same name has been moved
    // from.
    if (!root_) throw Exception(source_ + ": no root component to read into");
}

void TFormReader::RegisterHandler(const std::string& name, TNotifyEvent handler) {
    // Registering a name again replaces its handler for later reads; components that were read
    // before keep the one they were given.
    handlers_[name] = std::move(handler);
}

void TFormReader::Read(const std::string& text) {
    // Each call starts with a fresh parser, while the root and the handlers are shared between
    // calls. A second text for the same root must bring new component names, as Create looks for
    // duplicates among all that the root holds.
    Parser parser(text, root_, source_, handlers_);
    parser.ReadRoot();
}

// Answers for nested objects, by the same table that Create uses.
bool TFormReader::IsKnownClass(const std::string& className) { return Classes().count(className) != 0; }

TComponent* TFormReader::Lookup(const std::string& name) const {
    TComponent* c = root_->FindComponent(name);
    // A missing name throws, so callers need no null check; the source name in the message tells
    // which form was meant.
    if (!c) throw Exception(source_ + ": no component named '" + name + "'");
    return c;
}

}  // namespace vcl
