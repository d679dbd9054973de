// Form descriptions: builds a form's components from a text that names them,
// their classes and their properties, in this shape:
//
//   object Form1: TForm1
//     Caption = 'Velmor Gauge Test'
//     ClientWidth = 623
//     Font.Name = 'Tahoma'
//     Color = clBtnFace
//     OnShow = FormShow
//     object Panel1: TPanel
//       Align = alClient
//       Margins.Top = 100
//       Color = $00FFFFDB
//     end
//   end
//
// The outer object is the root component itself (its class name is not
// looked up); every nested object is created by class name, owned by the
// root, named, and made a child of the enclosing object when it is a control
// inside a windowed control. Properties are assigned in the order written,
// through the components' setters, after the component has its parent.
//
// Values: integers (decimal, or hexadecimal after '$', with an optional
// sign); strings in single quotes ('' for a quote) that may be joined with
// character codes (#13, #54620) written right after or between them, the text
// being UTF-8; identifiers (True, False, colour names such as clRed, and the
// members of the property's enumeration such as alClient or bvNone); sets in
// brackets ([] or [fsBold, fsItalic]). An event property takes the name of a
// handler registered with the reader.
//
// Anything the reader cannot use raises Exception with the line and the
// offending name: a syntax error, an unknown class, an unknown property of
// the component's class, a value of the wrong kind, an unknown handler, a
// duplicate component name, objects nested more than 64 levels deep, an
// integer outside its property's range (positions and margins within
// MaxControlExtent either way, sizes from 0 to it, font heights within
// MaxFontHeight, other integers within 32 bits), and text with a NUL or half
// of a UTF-16 pair (a pair of codes, #55357#56832, is one character).
#pragma once

#include <map>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

class VCL_API TFormReader {
public:
    // Reads into `root` (must not be null); `source` names the description
    // in error messages.
    explicit TFormReader(TComponent* root, std::string source = "form description");

    // Makes `handler` available to event properties under `name`.
    void RegisterHandler(const std::string& name, TNotifyEvent handler);

    // Reads the whole description: assigns the root's own properties and
    // creates, parents and sets up every nested object.
    void Read(const std::string& text);

    // Points `field` at the root's component called `name`. Raises Exception
    // when there is no such component or it is not a T.
    template <class T>
    void Bind(T*& field, const std::string& name) const {
        TComponent* c = Lookup(name);
        T* typed = dynamic_cast<T*>(c);
        if (!typed) throw Exception(source_ + ": component '" + name + "' has the wrong class");
        field = typed;
    }

    // The class names that descriptions may use for nested objects.
    static bool IsKnownClass(const std::string& className);

private:
    TComponent* Lookup(const std::string& name) const;

    TComponent* root_;
    std::string source_;
    std::map<std::string, TNotifyEvent> handlers_;
};

}  // namespace vcl
