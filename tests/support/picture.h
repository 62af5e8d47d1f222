#pragma once

#include <QString>

class QWidget;

// Pictures of windows for the documentation, kept when VARNOOK_SCREENSHOT_DIR names a folder.
namespace picture {

// The home folder a picture shows: a preparer's plain one, not the test's temporary one.
extern const char* const kPlainHome;

// Every text of the window that names a path under the test's home folder names the same path
// under the plain home folder instead (the test-mode data folder as the real one), so that
// the picture shows folders as a preparer sees them.
void showPlainHome(QWidget* window);

// Shows the plain home folder in the widget, draws it and keeps the picture under the file name
// when pictures are kept; false when the widget could not be drawn.
bool keep(QWidget* widget, const QString& fileName);

} // namespace picture
