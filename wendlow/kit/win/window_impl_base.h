#pragma once
// The kit's layout window: a top-level window whose client area is the paint
// manager's control tree, built from the layout the subclass names. It routes
// key-down, system-command and otherwise unhandled messages to three virtual
// operations, control notifications through the class's notification map,
// and ends the message loop when the window is destroyed (a window closed
// from outside leaves no windowless process behind).
#include "kit/notify_map.h"
#include "kit/win/paint_manager.h"

#include <windows.h>

namespace duikit {

class WindowImplBase {
public:
    WindowImplBase() = default;
    WindowImplBase(const WindowImplBase &) = delete;
    WindowImplBase &operator=(const WindowImplBase &) = delete;

    // The window's operations, in the order of their slots.
    virtual const wchar_t *WindowClassName() const = 0;
    virtual void OnFinalWindowMessage(HWND window);
    virtual ~WindowImplBase();
    virtual void OnWindowReady() {}
    virtual void OnClickNotify(TNotifyUI &) {}
    virtual const wchar_t *LayoutFileName() const = 0;
    virtual LRESULT OnSystemCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled);
    virtual LRESULT OnKeyPressed(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled);
    virtual LRESULT OnCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled);
    // The class's notification map (its base's map behind it).
    virtual const NotifyMap<WindowImplBase> *GetNotifyMap() const { return MessageMap(); }

    static const NotifyMap<WindowImplBase> *MessageMap();

    // Registers the class and creates the window; the layout is built while
    // it is created (a layout that cannot be built ends the process with the
    // kit's error and code 1), then OnWindowReady runs.
    HWND Create(HWND parent, const wchar_t *title, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                HMENU menu = nullptr);
    // Centres a window without owner on the work area of the monitor under
    // the pointer.
    void CenterWindow();
    void ShowWindow(int command);
    HWND GetHWND() const { return _window; }

    // Routes one notification through the map.
    void Notify(TNotifyUI &msg);

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    CPaintManagerUI m_pm;
    HWND _window = nullptr;

private:
    static const NotifyMapEntry<WindowImplBase> s_entries[];
    static const NotifyMap<WindowImplBase> s_map;
};

}  // namespace duikit
