// The document on the grid types below it: allowed.
#pragma once
#include "bands/knottypes.h"
#include "model/documentbase.h"
