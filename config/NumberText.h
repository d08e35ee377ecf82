#pragma once

#include <wx/string.h>

// Numbers as the settings file holds them: decimal, in the C locale whatever
// the user's locale is. A text converts only when it is a whole number within
// the type's range (leading white space and a sign allowed, nothing after
// it); otherwise the output is left unchanged and the result is false.
class NumberText {
  public:
    static bool ToInt(const wxString& text, int& value);
    static bool ToInt64(const wxString& text, wxInt64& value);
    static bool ToDouble(const wxString& text, double& value);
    static bool ToFloat(const wxString& text, float& value);

    // The number of the text's leading decimal digits (0 when it starts with
    // none), or -1 when they exceed nine digits.
    static int LeadingDigits(const wxString& text);

    // Fixed point with six digits after the point, as "%f" gives it in C.
    static wxString FromDouble(double value);

  private:
    template <typename T>
    static bool Parse(const wxString& text, T& value);
};
