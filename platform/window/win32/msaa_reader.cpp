// The MSAA reader: the object AccessibleObjectFromWindow gives, asked for its own texts.

#include "platform/window/win32/msaa_reader.h"

// After windows.h, which it needs.
#include <oleacc.h>

namespace platform::win32 {

// Fails only when no accessible object can be had, with texts already emptied; a single text that
// cannot be read is just left empty and the result is still S_OK.
HRESULT readMsaaTexts(HWND control, MsaaTexts& texts) {
  texts = {};
  IAccessible* accessible = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(found)) return found;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  const auto read = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    std::wstring read;
    // A getter without a text may return S_FALSE, which counts as success, with a null string, so
    // both are checked.
    if (SUCCEEDED((accessible->*get)(self, &text)) && text) read.assign(text, SysStringLen(text));
    // The caller owns the returned string; freeing null does nothing.
    SysFreeString(text);
    return read;
  };
  texts = {read(&IAccessible::get_accName), read(&IAccessible::get_accValue),
           read(&IAccessible::get_accDescription)};
  accessible->Release();
  return S_OK;
}

}  // namespace platform::win32
