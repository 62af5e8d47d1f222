#pragma once

#include <map>

// A field's figures as filed and as amended, for comparing the two summaries of a re-filed
// return. Nothing builds these yet; only the look-up exists.
struct _ReFileFieldCompareStru {
    double asFiled = 0.0;
    double amended = 0.0;
};

// True when at least one of the first count numbers is a key of the map.
bool foundFieldNumberInReFileCompareMap(const std::map<int, _ReFileFieldCompareStru>& map,
                                        int* numbers, int count);
