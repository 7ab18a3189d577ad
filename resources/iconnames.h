// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar icons by command: the freedesktop theme name to try first and the
// icon shipped in the resources as the fallback.
#pragma once

// Usage: QIcon::fromTheme(QLatin1String(entry.themeName),
//                         QIcon(QLatin1String(entry.resourcePath)))
// when themeName is not empty, else QIcon(QLatin1String(entry.resourcePath)).
// The knot-specific commands have no theme name: a themed icon would not
// say what they do.
struct ToolbarIconName {
    int commandId;
    const char* themeName;
    const char* resourcePath;
};

// In toolbar order.
inline constexpr ToolbarIconName kToolbarIconNames[] = {
    {57600, "document-new", ":/icons/toolbar-new.svg"},     // ID_FILE_NEW
    {57601, "document-open", ":/icons/toolbar-open.svg"},   // ID_FILE_OPEN
    {57603, "document-save", ":/icons/toolbar-save.svg"},   // ID_FILE_SAVE
    {57634, "edit-copy", ":/icons/toolbar-copy.svg"},       // ID_EDIT_COPY
    {57607, "document-print", ":/icons/toolbar-print.svg"}, // ID_FILE_PRINT
    {32778, "", ":/icons/toolbar-save-bitmap.svg"},         // ID_TOOLBAR_SAVE_BITMAP
    {32802, "", ":/icons/toolbar-save-jpeg.svg"},           // ID_TOOLBAR_SAVE_JPEG
    {32804, "", ":/icons/toolbar-save-svg.svg"},            // ID_FILE_SAVE_SVG
    {32794, "", ":/icons/toolbar-image-size.svg"},          // ID_KNOT_IMAGE_SIZE
    {32775, "", ":/icons/toolbar-crossings.svg"},           // ID_KNOT_CROSSINGS
    {32803, "", ":/icons/toolbar-band-colours.svg"},        // ID_TOOLBAR_BAND_COLORS
    {57664, "help-about", ":/icons/toolbar-about.svg"},     // ID_APP_ABOUT
};

inline constexpr int kToolbarIconCount = static_cast<int>(sizeof(kToolbarIconNames) / sizeof(kToolbarIconNames[0]));

// Returns the entry of a toolbar command, or nullptr for any other command.
inline constexpr const ToolbarIconName* FindToolbarIconName(int commandId)
{
    for (const ToolbarIconName& entry : kToolbarIconNames) {
        if (entry.commandId == commandId)
            return &entry;
    }
    return nullptr;
}

// The application's own icons: window icon and the .knot document icon.
inline constexpr const char kApplicationIconPath[] = ":/icons/plexora.svg";
inline constexpr const char kApplicationIconThemeName[] = "plexora";
inline constexpr const char kKnotDocumentIconPath[] = ":/icons/application-x-plexora-knot.svg";

// The start-up picture, 520 by 321 pixels.
inline constexpr const char kSplashImagePath[] = ":/images/splash.png";
inline constexpr int kSplashImageWidth = 520;
inline constexpr int kSplashImageHeight = 321;
