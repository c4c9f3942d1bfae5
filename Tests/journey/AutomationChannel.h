#pragma once
// The automation channel of the journey test. Only the test's own build of the application holds it
// (sorvid-nucleora-automated, compiled with SORVID_AUTOMATION); even there it stays silent unless the
// environment variable SORVID_AUTOMATION_SOCKET names the local socket to listen on. The first process to
// connect is the only one served; the server stops listening at once. Each request is one line, each reply
// one line, "ok" or "fail" and what follows. Widgets are named by their object name, optionally inside a
// window ("window.phasing/phaseStart"); clicks and keys go through QTest to the real widgets, so what the
// channel does is what a user's mouse and keyboard would do.
//
//   names [WINDOW]            the object names of the visible widgets and actions (of one window)
//   windows                   the object names of the visible windows
//   visible NAME              ok 1 or ok 0
//   enabled NAME              ok 1 or ok 0
//   button TEXT               a left click on the visible, enabled button whose text or accessible name
//                             holds TEXT (WINDOW/TEXT: in that window)
//   click NAME                a left click in the middle of a visible, enabled widget, or of the toolbar
//                             button of an action (an action without a button is triggered)
//   text NAME                 the text of a label, button, line edit or combo box, the title of a
//                             window, the accessible name of any other widget
//   tip NAME                  the tool tip of a widget (the whole text of a shortened label)
//   pid                       the process id of the program
//   rows NAME                 the display texts of an item view's rows, columns split by \t, rows by \x1e
//   row NAME INDEX [ctrl]     a click on the first cell of row INDEX (Ctrl held: add to the selection)
//   items NAME                the entries of a combo box, split by \x1e
//   pick NAME TEXT            a combo box's first entry that contains TEXT is chosen through its list
//   type NAME TEXT            focuses a line edit and types TEXT
//   choose PATH               the open file dialog takes PATH and is accepted
//   frame NAME                the geometry of the window that holds NAME: x y width height
//   place NAME X Y W H        moves and sizes that window, as a window manager does at the user's drag
//   shot PATH                 a PNG of the whole screen
//   key KEYS                  the keys (a key sequence in its portable form: Tab, Shift+Tab, Return, Down,
//                             Space) pressed on the widget that has the keyboard focus, as typed
//   focus                     the window's and the object name of the widget with the keyboard focus
//                             ("window.main/fileTable"); a toolbar button goes by its action's name
//   activate NAME             raises the window that holds NAME and gives it the keyboard, as a click on
//                             its title bar does
//   combos WINDOW             the current texts of the window's visible combo boxes, split by \x1e
//   wheel WINDOW INDEX        one turn of the wheel (down) with the pointer over that window's INDEXth
//                             visible combo box, delivered as the window system does to the widget under it
//   close NAME                closes the window of that object name
//   quit                      closes every window, as the user's quit does

class QObject;

namespace sorvid {

/// Starts the channel, owned by parent, when the environment asks for it; does nothing otherwise.
void startAutomationChannel(QObject* parent);

} // namespace sorvid
