#pragma once

// The options of last year's import, one byte each (1 = set). The import command presets them
// to 1, 0, 0, 0, 0 before the options dialog.
struct STRUCT_IMPORT_LASTYEAR_PARAM {
    unsigned char bKeepNotes = 1;   // 0: keep all tax notes
    unsigned char bIncludeSFD = 0;  // 1: copy self-business data (SFD forms)
    unsigned char bKeepForms = 0;   // 2: keep every form and slip, no carry-forward drop
    unsigned char bCopyData = 0;    // 3: copy all of old data (1) or without any data (0)
    unsigned char bMakeCoupled = 0; // 4: turn an uncoupled return into a coupled one
};
