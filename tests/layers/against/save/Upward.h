#pragma once
// The layer check must refuse this: save lies below report.
#include "report/SaveDiff.h"
