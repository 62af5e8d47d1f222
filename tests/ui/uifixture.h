#pragma once

#include <QString>

class BaseTaxPage;
class CFamilyTaxData;
class Form_Return;
class MainWindow;
class QLineEdit;
class QTreeWidgetItem;

// Returns and user actions shared by the widget tests of the main window and the return view.
namespace uifixture {

// A new Ontario return as the new-return wizard makes it (Alice Tremblay; with coupled, also
// her spouse Bob), recalculated. With a T4, each person gets one T4 slip from "Maple Works".
CFamilyTaxData* newFamily(bool coupled, bool withT4 = true);
// Writes a return file whole; the family's serialize code (0 when written).
int writeReturn(CFamilyTaxData& family, const QString& path);
// Reads a return file back; null when it cannot be read completely.
CFamilyTaxData* readReturn(const QString& path);

// The input of a field on the pages the view shows; its tab becomes the current tab.
QLineEdit* fieldInput(Form_Return* view, int fieldId);
// Types a value into an input and leaves it, as the user does.
void typeValue(QLineEdit* input, const QString& text);
// The tree row of the given text under a category row, or null.
QTreeWidgetItem* childRow(QTreeWidgetItem* category, const QString& startsWith);
// Takes a test's main window down: it stops being the application's main widget, goes with
// whatever return is still open (without questions), and the deletions it left pending run.
void closeMainWindow(MainWindow* window);

} // namespace uifixture
