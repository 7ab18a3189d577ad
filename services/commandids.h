// SPDX-License-Identifier: GPL-3.0-or-later
// Command identifiers of the editor. The program's own commands keep their
// numbers 32771..32803 and the standard commands (new, open, copy, undo, ...)
// fixed numbers of their own, so prompts, menus and the toolbar are keyed the
// same way throughout. A new command takes the number after the highest one
// of the program's own (the gaps below it stay free); the registry test
// refuses an id that two commands share.
#pragma once

enum CommandId : int {
    // The program's own commands.
    ID_KNOT_BAND_COLORS = 32771,
    ID_KNOT_EDGE_COLOR = 32772,
    ID_KNOT_FRAME_COLOR = 32773,
    ID_KNOT_BACKGROUND_COLOR = 32774,
    ID_KNOT_CROSSINGS = 32775,
    ID_KNOT_RANDOM = 32776,
    ID_TOOLBAR_SAVE_BITMAP = 32778,
    ID_KNOT_SYMMETRY_TB = 32784,
    ID_KNOT_SYMMETRY_LR = 32785,
    ID_KNOT_SYMMETRY_ALL = 32786,
    ID_POPUP_SET_VERTICAL = 32787,
    ID_POPUP_SET_HORIZONTAL = 32788,
    ID_POPUP_SET_CROSSING = 32789,
    ID_POPUP_UNDO = 32790,
    ID_FILE_SAVE_BITMAP = 32791,
    ID_KNOT_IMAGE_SIZE = 32794,
    ID_POPUP_SET_BAND_COLOR = 32795,
    ID_KNOT_THICKNESS = 32796,
    ID_KNOT_TRANSFORM = 32797,
    ID_FILE_SAVE_JPEG = 32801,
    ID_TOOLBAR_SAVE_JPEG = 32802,
    ID_TOOLBAR_BAND_COLORS = 32803,
    // Pictures for other programs: vector and PNG exports and their options.
    ID_FILE_SAVE_SVG = 32804,
    ID_FILE_SAVE_PNG = 32805,
    ID_VIEW_SMOOTH_EDGES = 32806,
    ID_KNOT_TRANSPARENT_BACKGROUND = 32807,
    // Added to the view: zoom.
    ID_VIEW_ZOOM_IN = 32810,
    ID_VIEW_ZOOM_OUT = 32811,
    ID_VIEW_ZOOM_ACTUAL = 32812,
    ID_VIEW_ZOOM_FIT = 32813,
    // Added to the main window: keyboard routes between knot windows.
    // (Ctrl+F4 and Ctrl+W close one: the knot window's own system menu.)
    ID_WINDOW_NEXT = 32815,
    ID_WINDOW_PREVIOUS = 32816,
    // Added to the File menu: a vector page.
    ID_FILE_SAVE_PDF = 32817,
    // Added for designing: a random knot with aims, and the templates.
    ID_KNOT_RANDOM_AIMED = 32818,
    ID_FILE_NEW_FROM_TEMPLATE = 32819,
    // Added to the Knot menu: the window's mirror for vertex edits (one
    // choice of five); to the View menu: the crossing points marked.
    ID_KNOT_MIRROR_OFF = 32820,
    ID_KNOT_MIRROR_LEFT_RIGHT = 32821,
    ID_KNOT_MIRROR_TOP_BOTTOM = 32822,
    ID_KNOT_MIRROR_BOTH_AXES = 32823,
    ID_KNOT_MIRROR_HALF_TURN = 32824,
    ID_VIEW_CROSSING_POINTS = 32825,
    // Added to the File menu: shapes for making things.
    ID_FILE_EXPORT_CUTTING = 32826,
    // Added to the View menu: the band panel.
    ID_VIEW_BANDS = 32827,
    // Added to the Knot menu: the window's band style (one choice of two).
    ID_KNOT_STYLE_CLASSIC = 32828,
    ID_KNOT_STYLE_CURVED = 32829,

    // Standard commands.
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    // Status bar panes.
    ID_SEPARATOR = 0,
    ID_INDICATOR_DATE = 103,
    ID_INDICATOR_TIME = 104,
    ID_INDICATOR_EXT = 59136,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};
