/*
 * Gives a Win32 control a screen reader name and description chosen by its owner, while everything
 * else about it stays as the system describes it. name_for_assistive_technology puts named_control
 * in as the control's window procedure and keeps a Named record in its user data. When an
 * automation client sends WM_GETOBJECT for the client area, named_control builds the system's
 * standard object and wraps it in a NamedObject. That object answers the name and description for
 * the control itself from the AccessibleSource and passes every other call to the wrapped object.
 * Focus changes are reported to the source, and WM_NCDESTROY puts the old procedure back and frees
 * the record.
 */
#include "ui/win32/accessible_object.h"

#include <oleacc.h>

namespace unitfund::win32 {

namespace {

// A screen reader that reads live regions (UI Automation) hears this one.
constexpr DWORD live_region_changed = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED

// oleacc and oleaut32, loaded the first time an automation client asks for a
// control: most runs have none, and start without them.
struct Oleacc {
    using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using AllocString = BSTR(WINAPI*)(const OLECHAR*, UINT);
    // Each pointer stays null when its library or its export cannot be found; named_control checks
    // all three before it builds any object.
    CreateStd create_std = nullptr;
    FromObject from_object = nullptr;
    AllocString alloc_string = nullptr;
};

// Loads the library, or raises its load count if it is already loaded, and looks the export up by
// name. The result is null when either step fails. Nothing here frees the module, so a pointer it
// returns stays valid for the rest of the process.
template <typename Function> Function function_of(const wchar_t* dll, const char* name) {
    HMODULE module = LoadLibraryW(dll);
    return module == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The table is filled once, on the first call, through the function-local static's initialization,
// which C++ runs only once even across threads. Later calls return that same table, including any
// null pointers it holds.
const Oleacc& oleacc() {
    static const Oleacc loaded = [] {
        Oleacc o;
        o.create_std = function_of<Oleacc::CreateStd>(L"oleacc.dll", "CreateStdAccessibleObject");
        o.from_object = function_of<Oleacc::FromObject>(L"oleacc.dll", "LresultFromObject");
        o.alloc_string = function_of<Oleacc::AllocString>(L"oleaut32.dll", "SysAllocStringLen");
        return o;
    }();
    return loaded;
}

// The interface's identifier from the header itself: the import library's
// symbol of that name is a stub of code, not the identifier.
const IID& accessible_id = __uuidof(IAccessible);

// True only for the control itself, given as a 4-byte integer CHILDID_SELF. A child element, or a
// VARIANT of another type, is left to the system object.
bool is_self(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Keeps the BSTR out-parameter rules: the out pointer is nulled before anything else. An empty
// text gives S_FALSE with no string, which a client reads as no name or no description. A string
// that is returned belongs to the caller, who frees it.
HRESULT answer(const std::wstring& text, BSTR* out) {
    if (out == nullptr)
        return E_INVALIDARG;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    if (oleacc().alloc_string == nullptr)
        return E_FAIL;
    *out = oleacc().alloc_string(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's object for the control, with the name and the description
// replaced by the source's.
class NamedObject final : public IAccessible {
public:
    // Takes over the reference to `system` that the caller passes in, and gives it up only when
    // this object's own count reaches zero. The source is kept by reference.
    NamedObject(IAccessible* system, HWND control, const AccessibleSource& source)
        : system_(system)
        , control_(control)
        , source_(source) {}
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;

    // Answers for IUnknown, IDispatch and IAccessible with itself, so a client asking for any of
    // them reaches the replaced name and description. Any other interface is handed out by the
    // system object itself.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, accessible_id)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The window it stands for (IOleWindow), its children's enumeration:
        // the system object's.
        return system_->QueryInterface(id, out);
    }
    // Interlocked, so that AddRef and Release calls made at the same time still keep an exact
    // count.
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    // At zero the wrapped system object is released along with this one. `left` is kept in a
    // local, so the return value does not read the deleted object.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            system_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // The IDispatch methods pass unchanged to the system object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return system_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return system_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    // Only the control itself takes the source's name; its children keep the system's. The source
    // is asked on every call, so a name that has changed is read fresh without building a new
    // object.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!is_self(child))
            return system_->get_accName(child, name);
        return answer(source_.accessible_name(control_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!is_self(child))
            return system_->get_accDescription(child, description);
        return answer(source_.accessible_description(control_), description);
    }

    // The tree, role, state, location, actions and setters all pass to the system object as they
    // stand.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return system_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return system_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

private:
    // The destructor is private, so the object can end only through Release, never through a
    // delete from outside or as a stack object.
    ~NamedObject() = default;

    // Starts at one, for the reference held by whoever creates the object; that holder gives it up
    // with Release.
    LONG references_ = 1;
    IAccessible* system_;
    HWND control_;
    const AccessibleSource& source_;
};

// What a named control keeps: whom to ask, and the window procedure it had
// before. A window procedure of its own rather than a common-controls
// subclass, which looks its data up in a window property at every message,
// a round trip to the window server under wine.
struct Named {
    AccessibleSource& source;
    WNDPROC before;
};

LRESULT CALLBACK named_control(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* named = reinterpret_cast<Named*>(GetWindowLongPtrW(control, GWLP_USERDATA));
    // `before` is read at entry because WM_NCDESTROY deletes the record before the final call to
    // the old procedure.
    const WNDPROC before = named->before;
    switch (message) {
    case WM_GETOBJECT:
        // Only the client area is answered, and only when all three functions have loaded. In
        // every other case the message falls through to the control's own procedure.
        if (static_cast<LONG>(lparam) == OBJID_CLIENT && oleacc().create_std != nullptr &&
            oleacc().from_object != nullptr && oleacc().alloc_string != nullptr) {
            IAccessible* system = nullptr;
            if (SUCCEEDED(oleacc().create_std(control, OBJID_CLIENT, accessible_id,
                                              reinterpret_cast<void**>(&system)))) {
                auto* object = new NamedObject(system, control, named->source);
                // The result is returned as it is, even on failure. In that case the Release below
                // leaves no reference, which frees the wrapper together with the system object.
                const LRESULT result = oleacc().from_object(accessible_id, wparam, object);
                object->Release(); // the result holds its own reference
                return result;
            }
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The control's own procedure handles the focus change first, so when the source is told,
        // the focus has already moved.
        const LRESULT result = CallWindowProcW(before, control, message, wparam, lparam);
        named->source.focus_changed(control, message == WM_SETFOCUS);
        return result;
    }
    case WM_NCDESTROY:
        // The old procedure and an empty user data are put back before the record is freed, so
        // that no later message reaches named_control. The final call below uses the `before` read
        // at entry.
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(before));
        SetWindowLongPtrW(control, GWLP_USERDATA, 0);
        delete named;
        break;
    }
    return CallWindowProcW(before, control, message, wparam, lparam);
}

} // namespace

// The record goes into the user data before the procedure is swapped, because named_control reads
// it on the next message. `before` is then filled from the value SetWindowLongPtrW returns. From
// here on the control owns the record, which is freed at WM_NCDESTROY.
void name_for_assistive_technology(HWND control, AccessibleSource& source) {
    auto* named = new Named{source, nullptr};
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(named));
    named->before = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(named_control)));
}

// Raises two events: the name change itself, and a live region change so that clients listening
// through UI Automation announce the new name.
void notify_name_changed(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(live_region_changed, window, OBJID_CLIENT, CHILDID_SELF);
}

void notify_description_changed(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace unitfund::win32
