// Labels and check boxes.
#pragma once

#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// A line of text in the control's font.
class VCL_API TLabel : public TWinControl {
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;
    std::string get_Caption() const { return caption_; }
    void set_Caption(const std::string& v);

private:
    std::string caption_;
};

// A check box with a caption. OnClick runs when the user toggles it and when
// Checked is set to a different value.
class VCL_API TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    ~TCheckBox() override;
    std::string get_Caption() const { return caption_; }
    void set_Caption(const std::string& v);
    bool get_Checked() const;
    void set_Checked(bool v);

private:
    std::string caption_;
};

}  // namespace vcl
