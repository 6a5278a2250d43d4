#pragma once
// The window side of a hosted control.
//
// A control (a tool, the station library browser, ...) is created through
// the component runtime like any other object; its host then asks it for
// its window with IControlWindow::CreateControlWindow and places that
// window in its own layout. The control's events are Qt signals of that
// window, with the event's own name; the host connects to them by name.
//
// Lifetime: the window belongs to the control object. It is destroyed when
// the last reference to the control is released; a host releases its
// references before it destroys the parent it gave. A control must cope
// with its parent being destroyed first (the window then goes with it and
// the object lives on without a window).
#include "platform/unknown.h"

class QWidget;

struct IControlWindow : IUnknown {
    static constexpr IID iid = MakeGuid("{8D47F7C3-6C80-4527-82E6-87745296D0CF}");

    // Creates the control's window once as a visible child of `parent`
    // (controlId is the host's id for it, kept as the window's "controlId"
    // property) and returns it in *window. A second call returns the same
    // window, reparented. E_POINTER when window is null.
    virtual HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) = 0;
};

// The commands a hosted control carries out for its host. The document
// window passes the program's File > Print and Print Preview to the
// control of its active tab first; a control that does not answer this
// interface, or does not offer the command, carries out none of them.
struct IControlCommands : IUnknown {
    static constexpr IID iid = MakeGuid("{5B0E2D71-3A8C-4F65-9E1B-7C2D48A0F391}");

    // S_OK when the control offers the command (*enabled then says whether
    // it can run now), S_FALSE when it does not (*enabled false).
    virtual HRESULT QueryCommand(int commandId, bool* enabled) = 0;
    // Carries the command out as the control's own button does: S_OK when
    // it ran, S_FALSE when the control does not offer it or it is disabled.
    virtual HRESULT RunCommand(int commandId) = 0;
};
