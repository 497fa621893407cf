#pragma once
// The Escape key closes the top window (on the desktop and in the browser) the way the
// player would: by the window's own close button, with whatever that button does besides
// closing, or, for a window without one, by its tap-outside catcher. The main screen, passing
// tips and a top window that offers neither stay as they are.

class BaseWindow;

class EscapeKey {
public:
    /// Before a frame's tick (the tick ends the frame's key presses): closes the top window
    /// when Escape went down for this frame.
    static void BeforeTick();
    /// Closes the top open window; false when there is none or it cannot be closed now.
    static bool CloseTopWindow();

private:
    /// Clicks the window's close control; false when it has none that takes a tap now.
    static bool Close(BaseWindow& window);
};
