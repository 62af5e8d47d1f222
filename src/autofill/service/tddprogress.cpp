#include "tddprogress.h"

TddProgress::~TddProgress() = default;
