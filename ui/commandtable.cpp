// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: menu texts, status-bar prompts, tooltips and
// accelerators. Where a prompt string has a line break, the text before it
// is the status-bar prompt and the text after it the tooltip.
#include "ui/commandtable.h"

#include "ui/commandids.h"

namespace {

// Turns two hand-written arrays into the list of CommandInfo records that the user interface
// reads. kEntries holds the texts of the commands and kAccelerators their keys; BuildTable joins
// the two by id and splits each prompt into status tip and tooltip. CommandTable runs that join on
// its first call and keeps the result, and FindCommand searches this list and hands out pointers
// into it. A new command needs a row in kEntries, while its keys, if it has some, go into
// kAccelerators under the same id.
struct Entry {
    int id;
    // An ampersand marks the mnemonic letter and a tab sets off the key shown beside the item.
    // That key is plain text, not derived from kAccelerators, so changing a shortcut means editing
    // both arrays.
    const char* text;
    const char* prompt; // "status\ntooltip"
};

// One key for one command. An id may appear in several rows, each adding another shortcut; a row
// whose id is missing from kEntries is passed over silently and its key reaches no CommandInfo.
struct Accelerator {
    int id;
    // Parsed as PortableText, so names such as Ctrl and Del are read the same way in every locale.
    const char* key; // portable QKeySequence text
};

// Row order becomes the order of CommandTable. Keep a single row for each id, because FindCommand
// stops at the first match and would not return a second one.
const Entry kEntries[] = {
    // The program's own commands.
    {ID_KNOT_BAND_COLORS, "Change Colors of Bands in Knot", "Set the knot band's colors"},
    {ID_KNOT_EDGE_COLOR, "Change the Color of Band Edges", "Set the border color for all bands in the knot"},
    {ID_KNOT_FRAME_COLOR, "Change the Bitmap Frame color",
     "Set the knot frame color. (this is also the bitmap background color when the bitmap is saved)"},
    {ID_KNOT_BACKGROUND_COLOR, "BackGroundColor", "Set the window color behind the knot frame"},
    {ID_KNOT_CROSSINGS, "Number of Knot Intersections",
     "Set the number of knot crossings in both height and width \nSet the number of knot crossings"},
    {ID_KNOT_RANDOM, "Random New Knot", "Generate a random new knot in this window"},
    {ID_TOOLBAR_SAVE_BITMAP, "", "Save the knot as a bitmap\nSave the entire knot as a bitmap file"},
    {ID_KNOT_SYMMETRY_TB, "Top-Bottom Symmetry", "Attrempt to make the knot symetrical top to bottom"},
    {ID_KNOT_SYMMETRY_LR, "Left-Right Symmetry", "Attempt to make the knot symetrical left to right"},
    {ID_KNOT_SYMMETRY_ALL, "Symmetry on all Axis", "Atempt to make the knot symetrical, verticaly and horizontaly"},
    {ID_POPUP_SET_VERTICAL, "Set Vertical", "Set Closest knot betex to a non-crossing vertical pair"},
    {ID_POPUP_SET_HORIZONTAL, "Set Horizontal", "Set nearest knot vertex to a non-crossing horizontal pair"},
    {ID_POPUP_SET_CROSSING, "Set Crossing", "Set nearest vertex to a a crossing pair"},
    {ID_POPUP_UNDO, "UNDO", "This will undo the last knot horizontal. vertical or crossing  change"},
    {ID_FILE_SAVE_BITMAP, "Save Knot as Bitmap", ""},
    {ID_KNOT_IMAGE_SIZE, "Change Image Size",
     "Set the size in pixels of the knot \"frame\" \n(This is also the size of the bitmap when saved as a bitmap) "},
    {ID_POPUP_SET_BAND_COLOR, "Set Band Color", ""},
    {ID_KNOT_THICKNESS, "Set Thickness of Knot Bands", "Set the width of all band \"ribbons\" in the knot"},
    {ID_KNOT_TRANSFORM, "Tranform Knot View", "View a transformation of the knot image"},
    {ID_FILE_SAVE_JPEG, "Save Knot as \"JPEG\"", "Save the knot as a \"jpeg\" image"},
    {ID_TOOLBAR_SAVE_JPEG, "",
     "Save the knot image as a \"jpeg\" graphics file\nSave the knot image as a \"jpeg\" graphics file"},
    {ID_TOOLBAR_BAND_COLORS, "", "Set the knot band colors\nSet the colors of the knot bands"},
    {ID_FILE_SAVE_SVG, "Save Knot as SVG...",
     "Save the knot as an SVG vector picture\nSave the knot as a scalable vector (SVG) file"},
    {ID_FILE_SAVE_PNG, "Save Knot as PNG...", "Save the knot as a PNG picture\nSave the knot as a PNG file"},
    {ID_VIEW_SMOOTH_EDGES, "Smooth Edges",
     "Draw the knot with smooth edges in this window, its copies and its exports\nSmooth Edges"},
    {ID_KNOT_TRANSPARENT_BACKGROUND, "Transparent Background",
     "Leave the frame transparent in PNG and SVG exports and in the copied PNG\nTransparent Background"},
    {ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++", "Show the knot larger\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Show the knot smaller\nZoom Out"},
    {ID_VIEW_ZOOM_ACTUAL, "&Actual Size\tCtrl+0", "Show the knot at its image size\nActual Size"},
    {ID_VIEW_ZOOM_FIT, "&Fit in Window\tCtrl+9", "Show the whole knot in its window\nFit in Window"},
    {ID_WINDOW_NEXT, "", "Activate the next knot window\nNext Window"},
    {ID_WINDOW_PREVIOUS, "", "Activate the previous knot window\nPrevious Window"},

    // Standard commands with the conventional prompts.
    {ID_FILE_NEW, "&New\tCtrl+N", "Create a new document\nNew"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "&Close", "Close the active document\nClose"},
    {ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save &As...", "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_MRU_FILE1, "Recent File", "Open this document"},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "&Redo\tCtrl+Shift+Z", "Redo the previously undone action\nRedo"},
    {ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste"},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    {ID_WINDOW_NEW, "&New Window", "Open another window for the active document\nNew Window"},
    {ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_WINDOW_ARRANGE, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_HELP_FINDER, "&Help Topics", "List Help topics\nHelp Topics"},
    {ID_APP_ABOUT, "&About Plexora...", "Display program information, version number and copyright\nAbout"},
    {ID_HELP, "", "Display help for current task or command\nHelp"},
    {ID_CONTEXT_HELP, "", "Display help for clicked on buttons, menus and windows\nHelp"},
    {ID_NEXT_PANE, "", "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "", "Switch back to the previous window pane\nPrevious Pane"},
};

// The accelerator table. Where a command has two keys, the one its menu text
// names comes first, so menus and shortcuts agree.
const Accelerator kAccelerators[] = {
    {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_COPY, "Ctrl+Ins"},
    {ID_FILE_NEW, "Ctrl+N"},
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_PRINT, "Ctrl+P"},
    {ID_FILE_SAVE, "Ctrl+S"},
    {ID_EDIT_PASTE, "Ctrl+V"},
    {ID_EDIT_PASTE, "Shift+Ins"},
    {ID_EDIT_UNDO, "Ctrl+Z"},
    {ID_EDIT_UNDO, "Alt+Backspace"},
    {ID_EDIT_REDO, "Ctrl+Shift+Z"},
    {ID_EDIT_REDO, "Ctrl+Y"},
    {ID_VIEW_ZOOM_IN, "Ctrl++"},
    {ID_VIEW_ZOOM_IN, "Ctrl+="},
    {ID_VIEW_ZOOM_OUT, "Ctrl+-"},
    {ID_VIEW_ZOOM_ACTUAL, "Ctrl+0"},
    {ID_VIEW_ZOOM_FIT, "Ctrl+9"},
    {ID_WINDOW_NEXT, "Ctrl+Tab"},
    {ID_WINDOW_PREVIOUS, "Ctrl+Shift+Tab"},
    {ID_WINDOW_PREVIOUS, "Ctrl+Shift+Backtab"},
    {ID_EDIT_CUT, "Ctrl+X"},
    {ID_EDIT_CUT, "Shift+Del"},
    {ID_HELP, "F1"},
    {ID_CONTEXT_HELP, "Shift+F1"},
    {ID_NEXT_PANE, "F6"},
    {ID_PREV_PANE, "Shift+F6"},
};

// Goes through kEntries once and, for each row, through the whole of kAccelerators. The nested
// scan costs little because CommandTable keeps the result instead of building it again.
QList<CommandInfo> BuildTable()
{
    QList<CommandInfo> table;
    for (const Entry& e : kEntries) {
        CommandInfo info;
        info.id = e.id;
        info.text = QString::fromUtf8(e.text);
        const QString prompt = QString::fromUtf8(e.prompt);
        // Only the first break splits the prompt; a further one would stay inside the tooltip. The
        // result is -1 when there is no break.
        const int brk = prompt.indexOf(QLatin1Char('\n'));
        // For "Show the knot larger\nZoom In" brk is 20: left(20) gives the status tip and mid(21)
        // gives "Zoom In", so the break itself lands in neither. Spaces beside the break are kept.
        info.statusTip = brk < 0 ? prompt : prompt.left(brk);
        // Without a break the tooltip stays empty instead of repeating the prompt.
        info.toolTip = brk < 0 ? QString() : prompt.mid(brk + 1);
        // The scan goes on after a match, since a command can have more than one key. Keys are
        // appended in array order: Copy gets Ctrl+C and then Ctrl+Ins, which keeps the key named
        // in the menu text first.
        for (const Accelerator& a : kAccelerators)
            if (a.id == e.id)
                info.shortcuts << QKeySequence(QString::fromLatin1(a.key), QKeySequence::PortableText);
        table.push_back(info);
    }
    return table;
}

} // namespace

// Hands out the shared list by const reference. It must stay unchanged once built, because growing
// it could move the elements that FindCommand's pointers refer to.
const QList<CommandInfo>& CommandTable()
{
    // A function-local static is initialized once, on the first call, even if several threads
    // arrive together.
    static const QList<CommandInfo> table = BuildTable();
    return table;
}

// Linear search by id. The pointer leads into the static list, so the caller must not delete it
// and may keep it while the program runs.
const CommandInfo* FindCommand(int id)
{
    // Iterating by reference matters here: the address of a loop copy would dangle after the
    // return.
    for (const CommandInfo& info : CommandTable())
        if (info.id == id)
            return &info;
    return nullptr;
}
