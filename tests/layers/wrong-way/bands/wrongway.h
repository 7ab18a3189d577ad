// A lower layer reaching up into the document: must be reported.
#pragma once
#include "bands/knotpoint.h"
#include "model/plexoradoc.h"
