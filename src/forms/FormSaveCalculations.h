#pragma once
// What each form's Save computes (SaveCalculation) and how its window names
// its rows, registered from the forms' own declarations for every path that
// stores or names a form's rows without its window: the ASCII import, both
// exports and both imports. The import library registers them as it loads
// (exchange/ImportedBoxes.cpp), so a program, tool or test that calls the
// imports gets them without the main window's registration of the windows.

namespace pd {

// Registers every form's Save calculation, its row words and its child rows'
// captions (again, where a caller replaced one).
void registerFormSaveCalculations();

}  // namespace pd
