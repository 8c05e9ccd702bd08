// A control with texts of its own answers WM_GETOBJECT for its client area with an object that
// wraps the system's standard one: its own name, value and description, and the system's answer
// to every other question.

#include "platform/window/win32/accessible_names.h"

// After windows.h, which they need.
#include <oleacc.h>

#include <map>
#include <type_traits>
#include <utility>

namespace platform::window_backend::msaa {
namespace {

bool comStarted = false;  // by the first screen reader's question, for the program's life

class NamedAccessible;
// The controls with texts of their own, and the window procedure each had before. They are
// kept here rather than in comctl32's subclass list, which Wine looks up through a window
// property, a round trip to its server, at every message a control gets.
struct Answering {
  NamedAccessible* accessible;
  WNDPROC original;
};
std::map<HWND, Answering> answering;

// The accessibility and automation libraries are loaded at the first question, not at every
// start: most runs never meet a screen reader.
struct Libraries {
  decltype(&CreateStdAccessibleObject) createStandard = nullptr;
  decltype(&LresultFromObject) reply = nullptr;
  decltype(&SysAllocStringLen) allocate = nullptr;
};

const Libraries& libraries() {
  static const Libraries loaded = [] {
    const HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
    const HMODULE automation = LoadLibraryW(L"oleaut32.dll");
    const auto find = [](HMODULE library, const char* name, auto& function) {
      if (library)
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            reinterpret_cast<void*>(GetProcAddress(library, name)));
    };
    Libraries found;
    find(accessibility, "CreateStdAccessibleObject", found.createStandard);
    find(accessibility, "LresultFromObject", found.reply);
    find(automation, "SysAllocStringLen", found.allocate);
    return found.createStandard && found.reply && found.allocate ? found : Libraries{};
  }();
  return loaded;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT give(const std::wstring& text, BSTR* result) {
  if (!result) return E_POINTER;
  *result = libraries().allocate(text.data(), static_cast<UINT>(text.size()));
  return *result ? S_OK : E_OUTOFMEMORY;
}

std::wstring captionOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

class NamedAccessible final : public IAccessible {
 public:
  explicit NamedAccessible(HWND control) : control_(control) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  Texts texts;

  // The reply to WM_GETOBJECT: a reference for the client that asked, or 0 for the system's
  // own reply.
  LRESULT answer(WPARAM flags) {
    // The object goes out through COM's marshalling, which wants COM on this thread.
    if (!comStarted) comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!standard()) return 0;
    const LRESULT reply = libraries().reply(__uuidof(IAccessible), flags, this);
    return reply < 0 ? 0 : reply;
  }

  // The control is gone: clients that still hold the object are told so from now on.
  void disconnect() {
    control_ = nullptr;
    if (standard_) std::exchange(standard_, nullptr)->Release();
    if (comStarted) CoDisconnectObject(static_cast<IAccessible*>(this), 0);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The control's window and its children: the system's object knows them.
    if ((id == __uuidof(IOleWindow) || id == __uuidof(IEnumVARIANT)) && standard())
      return standard_->QueryInterface(id, object);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // Late-bound calls go through the system's type information onto this object's methods.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return forward(&IAccessible::GetTypeInfoCount, count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return forward(&IAccessible::GetTypeInfo, index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* members) override {
    return forward(&IAccessible::GetIDsOfNames, id, names, count, locale, members);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    ITypeInfo* info = nullptr;
    const HRESULT found = GetTypeInfo(0, locale, &info);
    if (FAILED(found)) return found;
    const HRESULT done = info->Invoke(static_cast<IAccessible*>(this), member, flags, parameters,
                                      result, exception, badArgument);
    info->Release();
    return done;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (isSelf(child) && control_ && !texts.name.empty()) return give(texts.name, name);
    return forward(&IAccessible::get_accName, child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (isSelf(child) && control_ && texts.captionIsValue) return give(captionOf(control_), value);
    return forward(&IAccessible::get_accValue, child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (isSelf(child) && control_ && !texts.description.empty())
      return give(texts.description, description);
    return forward(&IAccessible::get_accDescription, child, description);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return forward(&IAccessible::get_accParent, parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return forward(&IAccessible::get_accChildCount, count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return forward(&IAccessible::get_accChild, child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return forward(&IAccessible::get_accRole, child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return forward(&IAccessible::get_accState, child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return forward(&IAccessible::get_accHelp, child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return forward(&IAccessible::get_accHelpTopic, file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return forward(&IAccessible::get_accKeyboardShortcut, child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return forward(&IAccessible::get_accFocus, child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return forward(&IAccessible::get_accSelection, children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return forward(&IAccessible::get_accDefaultAction, child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return forward(&IAccessible::accSelect, how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return forward(&IAccessible::accLocation, left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return forward(&IAccessible::accNavigate, direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return forward(&IAccessible::accHitTest, left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return forward(&IAccessible::accDoDefaultAction, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return forward(&IAccessible::put_accName, child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return forward(&IAccessible::put_accValue, child, value);
  }

 private:
  ~NamedAccessible() = default;

  // Made at the first question: most runs never meet a screen reader.
  IAccessible* standard() {
    if (!standard_ && control_ && libraries().createStandard)
      libraries().createStandard(control_, OBJID_CLIENT, __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&standard_));
    return standard_;
  }

  template <class Method, class... Arguments>
  HRESULT forward(Method method, Arguments... arguments) {
    IAccessible* const system = standard();
    return system ? (system->*method)(arguments...) : RPC_E_DISCONNECTED;
  }

  LONG references_ = 1;  // the control's own, given up when it goes
  HWND control_;
  IAccessible* standard_ = nullptr;
};

LRESULT CALLBACK answerScreenReaders(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = answering.find(control);
  if (found == answering.end()) return DefWindowProcW(control, message, wParam, lParam);
  const auto [accessible, original] = found->second;
  switch (message) {
    case WM_GETOBJECT:
      // Only the client area has texts of the layer's own; the frame's and the rest are the
      // system's.
      if (static_cast<LONG>(lParam) == OBJID_CLIENT)
        if (const LRESULT reply = accessible->answer(wParam)) return reply;
      break;
    case WM_SETTEXT: {
      const LRESULT result = CallWindowProcW(original, control, message, wParam, lParam);
      if (accessible->texts.captionIsValue)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
      return result;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      answering.erase(found);
      accessible->disconnect();
      accessible->Release();
      break;
    default:
      break;
  }
  return CallWindowProcW(original, control, message, wParam, lParam);
}

}  // namespace

Texts& texts(HWND control) {
  auto [entry, added] = answering.try_emplace(control, Answering{nullptr, nullptr});
  if (added) {
    entry->second.accessible = new NamedAccessible(control);
    entry->second.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answerScreenReaders)));
  }
  return entry->second.accessible->texts;
}

void stop() {
  if (comStarted) CoUninitialize();
  comStarted = false;
}

}  // namespace platform::window_backend::msaa
