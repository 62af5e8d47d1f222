#pragma once

#include "cappconfig.h"
#include "cstring.h"

// Stand-in for the program's configuration object until it joins the application object.
// It holds only the values that start-up, the run log and shutdown use, under the names and
// with the built-in values the configuration object gives them, so that swapping the member's
// type is all the wiring there is. The configuration file sets Allow2nd and MODEDEBUG.
class StartupConfig : public CAppConfig {
public:
    StartupConfig();

    // Folder-derived defaults, from the program folder and the documents folder.
    void setDefaultValue(const CString& programFolder, const CString& docFolder);

    bool Allow2nd = false;
    bool MODEDEBUG = false;
    CString LeftPaneSize = "270";
    int LeftX = 0;
    int LeftY = 0;
    int Width = 0;
    int Height = 0;
    CString BKColor = "#d0f1ff";
    CString FontSize = "12";
    // The resources folder laid out beside the program.
    CString ResourcePath;
    CString RetPath;
    CString RetPdfPath;
    // Downloaded notices of assessment.
    CString NoaPath;
};
